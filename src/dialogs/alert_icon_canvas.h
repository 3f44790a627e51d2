#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// A canvas whose drawing is done by its owner's paint handler.
class PaintCanvas : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter&)>;
    explicit PaintCanvas(QWidget* parent = nullptr);
    void setPaintHandler(PaintHandler handler) { m_handler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintHandler m_handler;
};

// The alert icons of the dialogs: 1 the note icon, 2 the stop icon, any other value the
// caution icon, 32 by 32 at the canvas's top-left corner. The note and stop icons are the
// style's information and critical icons; the caution icon is drawn as shapes, since the
// style's warning icon is a small bitmap that enlarges into blocks on a high-density screen.
enum class AlertIcon { Note, Stop, Caution };
AlertIcon alertIconFor(int iconNumber);
void drawAlertIcon(QPainter& painter, const QWidget* canvas, AlertIcon icon);
// A yellow triangle holding an exclamation mark with a round dot, smoothed, in a square
// of side `side` at the painter's origin.
void drawCautionSign(QPainter& painter, qreal side);
