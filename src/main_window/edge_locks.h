#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// The edges of the window's content area that a control keeps its distance from when the
// window is resized. Locked to both left and right (or top and bottom) it stretches; locked
// to neither it keeps its left (or top) position.
enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)
Q_DECLARE_OPERATORS_FOR_FLAGS(Edges)

// A content area laid out in design coordinates: each control is placed at its design
// geometry and moved or stretched by its locks when the area changes size.
class ContentArea : public QWidget {
    Q_OBJECT
public:
    ContentArea(QSize designSize, QWidget* parent = nullptr);

    void place(QWidget* control, QRect designGeometry, Edges locks);
    QSize designSize() const { return m_designSize; }

    // The geometry of a control locked to the given edges, for a content area of this size.
    static QRect lockedGeometry(QRect design, Edges locks, QSize designSize, QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QWidget* control;
        QRect design;
        Edges locks;
    };
    QSize m_designSize;
    std::vector<Placement> m_placements;
};
