#include "main_window/caption_group_box.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QStringView>
#include <algorithm>

namespace {
// How far left of where a changed run of text starts its ink may reach: a glyph's negative
// bearing, its antialiased edge, and the rounding of advances measured pair by pair.
constexpr int inkLeftOfAdvance = 3;
// A line edit's frame is rounded with a 2-pixel radius and antialiased a pixel further: so
// near its corners, what lies under the control shows through.
constexpr int roundedCornerReach = 3;

// A caption without its number: its last digits (ASCII ones).
QStringView withoutNumber(QStringView caption) {
    qsizetype words = caption.size();
    while (words > 0 && caption[words - 1].isDigit() && caption[words - 1].unicode() < 128)
        --words;
    return caption.first(words);
}

// What a control with rounded corners hides of what lies under it: all of it but its corners.
QRegion hiddenUnder(const QRect& control) {
    const int reach = roundedCornerReach;
    const QRect corner(0, 0, reach, reach);
    QRegion hidden(control);
    for (const QPoint& at : {control.topLeft(), QPoint(control.right() - reach + 1, control.top()),
                             QPoint(control.left(), control.bottom() - reach + 1),
                             control.bottomRight() - QPoint(reach - 1, reach - 1)})
        hidden -= corner.translated(at);
    return hidden;
}
} // namespace

void CaptionGroupBox::setCaption(const QString& caption, const QWidget* over) {
    if (!updatesEnabled()) { // set as Qt sets it: the whole group is drawn when updates resume
        setTitle(caption);
        return;
    }
    const QString shown = title();
    // QGroupBox::setTitle repaints the whole group, and the control over it with it, at every
    // lap; no call sets a title without that, and setUpdatesEnabled(true) would repaint it all
    // again: the attribute alone is turned off around it.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setTitle(caption);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    // A caption of another width moves the frame's gap too, and may be placed anew.
    QRegion changed(rect());
    if (const QRect text = captionChangeRect(shown, caption); !text.isEmpty())
        changed = changedPart(text);
    if (over && over->isVisible() && over->parentWidget() == parentWidget())
        changed -= hiddenUnder(over->geometry().translated(-pos()));
    update(changed);
}

QRect CaptionGroupBox::changedPart(const QRect& text) const {
    if (m_caption->tailStart < 0)
        return text;
    // As wide, two captions share their head: only what follows it changes.
    const int from = text.left() + int(m_caption->tailStart) - inkLeftOfAdvance;
    return QRect(QPoint(std::clamp(from, text.left(), text.right()), text.top()),
                 text.bottomRight());
}

CaptionGroupBox::Look CaptionGroupBox::look() const {
    return {size(),
            font(),
            palette().cacheKey(),
            style(),
            styleSheet(),
            qApp->styleSheet(),
            isEnabled(),
            isActiveWindow(),
            underMouse(),
            isFlat(),
            isCheckable(),
            alignment(),
            layoutDirection(),
            devicePixelRatioF()};
}

CaptionGroupBox::Width CaptionGroupBox::widthOf(const QString& caption) const {
    const qsizetype digits = caption.size() - withoutNumber(caption).size();
    if (digits == 0 || digits == caption.size())
        return {caption, 0, 0}; // as wide as itself only
    const qsizetype head = caption.size() - digits - 1;
    const QString tail = caption.mid(head);
    return {caption.left(head), advanceOf(tail), advanceOf(tail + u' ')};
}

qreal CaptionGroupBox::measured(char16_t first, char16_t second) const {
    if (m_measuredFont != font()) {
        m_measured.clear();
        m_measuredFont = font();
    }
    const quint32 key = quint32(first) << 16 | second;
    const auto found = m_measured.constFind(key);
    if (found != m_measured.cend())
        return *found;
    const QChar run[] = {QChar(first), QChar(second)};
    const qreal advance =
        QFontMetricsF(m_measuredFont).horizontalAdvance(QString(run, second ? 2 : 1));
    m_measured.insert(key, advance);
    return advance;
}

qreal CaptionGroupBox::advanceOf(QStringView run) const {
    qreal advance = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char16_t c = run[i].unicode();
        advance += measured(c);
        if (i > 0) { // the pair's own spacing
            const char16_t before = run[i - 1].unicode();
            advance += measured(before, c) - measured(before) - measured(c);
        }
    }
    return advance;
}

qreal CaptionGroupBox::tailStartOf(const Width& width, const DrawnText& drawn) const {
    if (drawn.direction != Qt::LeftToRight)
        return -1;
    const qreal head = advanceOf(width.head);
    const qreal room = drawn.rect.width() - head - width.tail;
    const Qt::Alignment placed =
        QStyle::visualAlignment(drawn.direction, Qt::Alignment(drawn.flags));
    return head + (placed & Qt::AlignRight ? room : placed & Qt::AlignHCenter ? room / 2 : 0);
}

bool CaptionGroupBox::asWide(const QString& caption) const {
    if (caption == m_caption->drawn.text || caption == m_asWide)
        return true;
    // A mnemonic's marker would be measured and drawn as it is not here.
    if (caption.isEmpty() || caption.contains(u'&') || widthOf(caption) != m_caption->width)
        return false;
    m_asWide = caption;
    return true;
}

QRect CaptionGroupBox::captionChangeRect(const QString& shown, const QString& next) const {
    if (!m_caption || m_caption->look != look() || !asWide(shown) || !asWide(next))
        return {};
    return m_caption->drawn.rect;
}

void CaptionGroupBox::itemTextDrawn(const DrawnText& text) {
    if (m_drawnTexts)
        m_drawnTexts->append(text);
}

void CaptionGroupBox::paintEvent(QPaintEvent* event) {
    const QString caption = title();
    if (m_caption && m_caption->drawn.style &&
        m_caption->drawn.rect.contains(event->region().boundingRect()) &&
        m_caption->look == look() && asWide(caption)) {
        const DrawnText& drawn = m_caption->drawn;
        QPainter painter(this);
        painter.setFont(drawn.font);
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(drawn.hints, true);
        painter.setLayoutDirection(drawn.direction);
        painter.setBrushOrigin(drawn.brushOrigin);
        drawn.style->drawItemText(&painter, drawn.rect, drawn.flags, drawn.palette, drawn.enabled,
                                  caption, drawn.role);
        ++m_captionOnlyPaints;
        return;
    }

    m_caption.reset();
    m_asWide.clear();
    QList<DrawnText> texts;
    m_drawnTexts = &texts;
    QGroupBox::paintEvent(event);
    m_drawnTexts = nullptr;
    // The caption's text drawn once, by a style that can be asked again.
    const DrawnText* drawn = nullptr;
    for (const DrawnText& t : texts) {
        if (t.text != caption)
            continue;
        if (drawn)
            return;
        drawn = &t;
    }
    if (drawn && drawn->style && !caption.isEmpty() && !caption.contains(u'&')) {
        const Width width = widthOf(caption);
        m_caption = Caption{look(), width, tailStartOf(width, *drawn), *drawn};
    }
}
