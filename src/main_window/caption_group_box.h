#pragma once

#include "main_window/drawn_text_watch.h"

#include <QGroupBox>
#include <QHash>
#include <optional>

// A group box whose caption changes in its last digits (the number of the next lap). Drawn
// whole, through its style sheet, it draws its frame and measures its caption's text four
// times over, and measuring a text costs about as much however short it is. Once a whole
// paint has shown where the style draws the caption's text, a caption as wide as that one is
// drawn again in the same rectangle, by the same style, and nothing else: the frame stops at
// the caption, and the caption has no background of its own (under its text is what is under
// the group).
class CaptionGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // Where a caption shown now changes into another: the rectangle in which the style draws
    // them both, and nothing but their text. Empty until a whole paint has shown it in the
    // group's present look, and when the two captions are not as wide.
    QRect captionChangeRect(const QString& shown, const QString& next) const;

    // A caption without its number: its last digits (ASCII ones).
    static QStringView withoutNumber(QStringView caption);

    // The paints that drew the caption alone.
    int captionOnlyPaints() const { return m_captionOnlyPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What, besides the caption's text, decides how the group is drawn.
    struct Look {
        QSize size;
        QFont font;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        QString styleSheet, applicationStyleSheet;
        bool enabled = true, active = false, underMouse = false, flat = false, checkable = false;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    // What the style's two measures of a caption's width (its advance, and with a space after
    // it) follow from, short of measuring the whole caption: its text up to the character
    // before its last digits, and the advances of that character with the digits, and with
    // the digits and a space. (A font spaces a pair of characters by the two alone: with the
    // same text before them, the same advances make the same widths.)
    struct Width {
        QString head;
        qreal tail = 0, spacedTail = 0;
        bool operator==(const Width&) const = default;
    };
    Width widthOf(const QString& caption) const;
    // A run of characters' advance, from each one's and each neighbouring pair's, measured
    // once each.
    qreal advanceOf(QStringView run) const;
    qreal measured(char16_t first, char16_t second = 0) const;
    // Whether this caption, the one drawn, or the last one found as wide, is as wide as it.
    bool asWide(const QString& caption) const;

    struct Caption {
        Look look;
        Width width;
        DrawnText drawn;
    };
    std::optional<Caption> m_caption;
    mutable QString m_asWide; // the last caption found as wide as the drawn one
    mutable QFont m_measuredFont;
    mutable QHash<quint32, qreal> m_measured; // by character, and by pair of characters
    int m_captionOnlyPaints = 0;
};
