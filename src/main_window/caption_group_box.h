#pragma once

#include "main_window/drawn_text.h"

#include <QGroupBox>
#include <QHash>
#include <optional>

// A group box whose caption changes in its last digits (the number of the next lap), and
// repaints what that changes and no more. Drawn whole, through its style sheet, it draws its
// frame and measures its caption's text four times over, and measuring a text costs about as
// much however short it is. Once a whole paint has shown where the style draws the caption's
// text, a caption as wide as that one is drawn again in the same rectangle, by the same style,
// and nothing else: the frame stops at the caption, and the caption has no background of its
// own (under its text is what is under the group). Its captions are the program's own, in
// French: written left to right, their number is drawn after their words.
//
// Where the caption's text is drawn, the program's style tells the group as it draws it (see
// DrawnTextListener); under a style that does not, the group is drawn whole.
class CaptionGroupBox : public QGroupBox, public DrawnTextListener {
public:
    using QGroupBox::QGroupBox;

    // Shows a new caption. `over` is the control kept above the group, over its frame (the
    // comment field): its pixels hide the group's, but at its rounded corners, and it is
    // repainted only where a corner lies in what the caption changes.
    void setCaption(const QString& caption, const QWidget* over);

    // Where a caption shown now changes into another: the rectangle in which the style draws
    // them both, and nothing but their text. Empty until a whole paint has shown it in the
    // group's present look, and when the two captions are not as wide.
    QRect captionChangeRect(const QString& shown, const QString& next) const;

    // The paints that drew the caption alone.
    int captionOnlyPaints() const { return m_captionOnlyPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Told by the style while it draws the group whole.
    void itemTextDrawn(const DrawnText& text) override;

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
    // once each in the group's font: the group's one measure of its captions.
    qreal advanceOf(QStringView run) const;
    qreal measured(char16_t first, char16_t second = 0) const;
    // Whether this caption, the one drawn, or the last one found as wide, is as wide as it.
    bool asWide(const QString& caption) const;
    // Where the text after a caption's head starts, from the left of the rectangle it is
    // drawn in; -1 when that is not known.
    qreal tailStartOf(const Width& width, const DrawnText& drawn) const;
    // Of the rectangle two captions as wide are drawn in, the part their texts differ in.
    QRect changedPart(const QRect& text) const;

    struct Caption {
        Look look;
        Width width;
        qreal tailStart = -1;
        DrawnText drawn;
    };
    std::optional<Caption> m_caption;
    QList<DrawnText>* m_drawnTexts = nullptr; // while the group is drawn whole
    mutable QString m_asWide;                 // the last caption found as wide as the drawn one
    mutable QFont m_measuredFont;
    mutable QHash<quint32, qreal> m_measured; // by character, and by pair of characters
    int m_captionOnlyPaints = 0;
};
