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
// caution icon; drawn from the style's information, critical and warning icons.
enum class AlertIcon { Note, Stop, Caution };
AlertIcon alertIconFor(int iconNumber);
void drawAlertIcon(QPainter& painter, const QWidget* canvas, AlertIcon icon);
