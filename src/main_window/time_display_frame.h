#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a two-coloured border: dark on the top and left edges, light on the
// bottom and right, so the time display looks set into the window.
class TimeDisplayFrame : public QWidget {
    Q_OBJECT
public:
    explicit TimeDisplayFrame(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    int borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill{0xDE, 0xFF, 0xA3};
    QColor m_topLeft{0x24, 0x23, 0x26};
    QColor m_bottomRight{0xDD, 0xFF, 0xF5};
    int m_borderWidth = 2;
};
