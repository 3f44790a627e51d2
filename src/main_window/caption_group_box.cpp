#include "main_window/caption_group_box.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QStringView>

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

QStringView CaptionGroupBox::withoutNumber(QStringView caption) {
    qsizetype words = caption.size();
    while (words > 0 && caption[words - 1].isDigit() && caption[words - 1].unicode() < 128)
        --words;
    return caption.first(words);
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
    const qreal advance = QFontMetricsF(m_measuredFont)
                              .horizontalAdvance(QString(run, second ? 2 : 1));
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
    const DrawnTextWatch watch(this);
    QGroupBox::paintEvent(event);
    // The caption's text drawn once, by a style that can be asked again.
    const DrawnText* drawn = nullptr;
    for (const DrawnText& t : watch.texts()) {
        if (t.text != caption)
            continue;
        if (drawn)
            return;
        drawn = &t;
    }
    if (drawn && drawn->style && !caption.isEmpty() && !caption.contains(u'&'))
        m_caption = Caption{look(), widthOf(caption), *drawn};
}
