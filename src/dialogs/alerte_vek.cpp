#include "dialogs/alerte_vek.h"

#include "desktop/fonts.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

namespace {

// The design: a 384 × 111 window, the message's label at (20, 14), 341 × 40, "OK" at (294, 73).
constexpr QSize designSize(384, 111);
constexpr QRect designLabel(20, 14, 341, 40);
constexpr QPoint designButton(294, 73);

// A label of plain text that wraps at word boundaries, and inside a word too long for a line
// (QLabel's own wrapping lets such a word run out of the label). heightForWidth is the height
// its text takes, so a label that tall shows all of it.
class MessageLabel : public QLabel {
public:
    explicit MessageLabel(QWidget* parent) : QLabel(parent) {}

    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        QTextLayout layout;
        return int(std::ceil(layOut(layout, width - margins.left() - margins.right()))) +
               margins.top() + margins.bottom();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect();
        QTextLayout layout;
        layOut(layout, area.width());
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, area.topLeft());
    }

private:
    // Lays the text out in lines `width` wide, spaced as QPainter spaces a text it wraps;
    // gives the height of the lines.
    qreal layOut(QTextLayout& layout, int width) const {
        QString shown = text();
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()));
        option.setTextDirection(layoutDirection());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal leading = fontMetrics().leading();
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (line.lineNumber() > 0)
                height += leading;
            line.setLineWidth(qMax(width, 1));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }
};

} // namespace

alerte_vek::alerte_vek()
    : m_StaticText1(new MessageLabel(this)),
      m_PushButton1(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("alerte_vek"));
    setWindowTitle(QStringLiteral("Vek Rovuzu message"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing it never takes the keyboard by itself: only showInFront(true) does.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    setFixedSize(designSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    m_StaticText1->setGeometry(designLabel);
    m_StaticText1->setFont(designFont(QStringLiteral("Helvetica"), 12));
    m_StaticText1->setTextFormat(Qt::PlainText);
    m_StaticText1->setWordWrap(true);
    m_StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_PushButton1->setGeometry(QRect(designButton, QSize(69, 20)));
    m_PushButton1->setFont(designFont(QStringLiteral("Helvetica"), 12));
    m_PushButton1->setDefault(true);
    connect(m_PushButton1, &QPushButton::clicked, this, &alerte_vek::PushButton1_Action);
}

void alerte_vek::setVisible(bool visible) {
    // Before the dialog places a window shown for the first time, so it places it whole.
    if (visible)
        fitToMessage();
    QDialog::setVisible(visible);
}

bool alerte_vek::event(QEvent* event) {
    // Posted when the label's text or font changes while the window is shown.
    if (event->type() == QEvent::LayoutRequest)
        fitToMessage();
    return QDialog::event(event);
}

void alerte_vek::fitToMessage() {
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    // The window manager's frame, once the window has one; a title bar's height before.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty() && !isVisible())
        frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize aroundLabel = designSize - designLabel.size();
    const int tallestLabel = available.height() - frame.height() - aroundLabel.height();
    const int widestLabel =
        qMax(designLabel.width(), available.width() - frame.width() - aroundLabel.width());

    // As designed while the message fits the screen's height; wider, a step at a time, when
    // it does not.
    QSize label(designLabel.width(), 0);
    for (;;) {
        label.setHeight(qMax(designLabel.height(), m_StaticText1->heightForWidth(label.width())));
        if (label.height() <= tallestLabel || label.width() >= widestLabel)
            break;
        label.setWidth(qMin(label.width() + 40, widestLabel));
    }
    label.setHeight(qMin(label.height(), qMax(designLabel.height(), tallestLabel)));

    const QSize grown = label - designLabel.size();
    m_StaticText1->setGeometry(QRect(designLabel.topLeft(), label));
    m_PushButton1->move(designButton + QPoint(grown.width(), grown.height()));
    setFixedSize(designSize + grown);

    // A window placed before (shown already, or shown earlier and moved since) is moved in
    // from any edge of the screen it now crosses.
    if (isVisible() || testAttribute(Qt::WA_Moved)) {
        const QRect outer(pos(), size() + frame);
        QPoint inside = outer.topLeft();
        inside.setX(
            qMax(available.left(), qMin(inside.x(), available.right() - outer.width() + 1)));
        inside.setY(
            qMax(available.top(), qMin(inside.y(), available.bottom() - outer.height() + 1)));
        if (inside != outer.topLeft())
            move(inside);
    }
}

void alerte_vek::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit dismissed();
}

void alerte_vek::PushButton1_Action() {
    hide();
}

void alerte_vek::showInFront(bool takeFocus) {
    show();
    raise();
    if (takeFocus) {
        activateWindow();
        m_PushButton1->setFocus(Qt::ActiveWindowFocusReason);
    }
}
