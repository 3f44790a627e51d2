#include "documents/printing.h"

#include "core/Variables_globales.h"
#include "core/long_lines.h"
#include "core/row_list_model.h"
#include "desktop/fonts.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/message_box.h"
#include "documents/document_dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace {
constexpr int printerResolution = 72; // one device unit is one point

// Room kept between the drawing and the printable area's edges, for half a rectangle's stroke
// and a glyph's antialiased fringe.
constexpr int edgeClearance = 1;

// The comment's text keeps the same distance from the box's right edge as from its left one.
constexpr int commentInset = 3;

// The toolkit's PDF writer takes two buffers of 16 MiB for each page it compresses. Mapped
// afresh for every page and given back after it, their pages cost thousands of page faults per
// list printed, a fifth of the printing time. While a list prints, such buffers come from the
// program's own heap and freed memory stays there (up to this much); at the end the usual
// rules come back and the memory is given back.
class MemoryKeptWhilePrinting {
public:
    MemoryKeptWhilePrinting() {
        ::mallopt(M_MMAP_THRESHOLD, keptBytes);
        ::mallopt(M_TRIM_THRESHOLD, 2 * keptBytes);
        ::mallopt(M_TOP_PAD, keptBytes);
    }
    ~MemoryKeptWhilePrinting() {
        ::mallopt(M_TOP_PAD, usualPad);
        ::mallopt(M_TRIM_THRESHOLD, 2 * usualPad);
        ::mallopt(M_MMAP_THRESHOLD, usualPad);
        ::malloc_trim(0);
    }
    MemoryKeptWhilePrinting(const MemoryKeptWhilePrinting&) = delete;
    MemoryKeptWhilePrinting& operator=(const MemoryKeptWhilePrinting&) = delete;

private:
    static constexpr int keptBytes = 64 << 20;
    static constexpr int usualPad = 128 * 1024; // the C library's own
};

QString pageNumberText(int page) {
    return QStringLiteral("VekDuvida, page") + QString::number(page);
}

// The printer draws from the printable area's corner, while the layout places its texts from the
// paper's edges. A margin wider than the layout's own inset (20 points at the left, 30 above a
// later page's first row) or a paper foot far below the printable foot would put texts where
// nothing is printed, so the origin and the foot move just far enough to keep every text inside;
// where the page already holds everything, nothing moves.
PageGeometry keptInsidePrintableArea(const PageGeometry& page, int lineHeight, int descent) {
    const int ascent = lineHeight - descent;
    PageGeometry kept = page;
    kept.L = std::max(page.L, edgeClearance - 20);
    kept.T = std::max(page.T, ascent + edgeClearance - 30);
    // A page break draws its number 20 below the next row, which stands less than a line below
    // the threshold H - 50; the lowest number it can give must end above the printable foot. The
    // last page's number at H - 30 is then inside too.
    kept.H = std::min(page.H, page.PH - edgeClearance - descent - (lineHeight - 1) - 20 + 50);
    return kept;
}
} // namespace

PageGeometry pageGeometry(const QPageLayout& layout) {
    // The paper rectangle and the printable (paint) rectangle, in points. The printable area is
    // the drawing origin, so the paper's edges lie at minus the margins.
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    PageGeometry g{};
    g.L = -qRound(printable.left() - paper.left());
    g.T = -qRound(printable.top() - paper.top());
    g.PW = qRound(printable.width());
    g.H = qRound(paper.height());
    g.W = qRound(paper.width());
    g.PH = qRound(printable.height());
    return g;
}

PageGeometry defaultPageGeometry() {
    // A printer with the default settings, as a page set-up that is never shown.
    return pageGeometry(QPrinter().pageLayout());
}

void Module_impression::PrintTwoCols(int left, int top, int column1, int column2, int paperHeight,
                                     int paperWidth, const RowListModel& rows, PrinterGraphics& g) {
    const int h = g.textHeight();
    int p = 1;
    int y = top + 200;
    // W / 2 - 50 + 20 in floating point, made whole by rounding halves away from zero.
    const int pageNumberX = static_cast<int>(std::lround(paperWidth / 2.0 - 50 + 20));
    const int count = rows.count();
    for (int i = 0; i < count; ++i) {
        const RowListModel::Row& row = rows.rowAt(i);
        g.drawText(left + 20, y, row[0]);
        g.drawText(left + column1, y, row[1]);
        g.drawText(left + column2, y, row[2]);
        y += h;
        if (y >= paperHeight - 50 && i != count - 1) {
            y += 20;
            g.drawText(pageNumberX, y, pageNumberText(p));
            ++p;
            y = top + 30;
            g.nextPage();
        }
    }
    g.drawText(pageNumberX, paperHeight - 30, pageNumberText(p));
}

void Module_impression::printList(const PageGeometry& page, const QString& comment,
                                  const RowListModel& rows, PrinterGraphics& g) {
    const MemoryKeptWhilePrinting memory;
    const PageGeometry kept = keptInsidePrintableArea(page, g.textHeight(), g.textDescent());
    const int boxWidth = kept.PW - 45;
    g.drawText(kept.L + 20, kept.T + 40, QStringLiteral("Commentaire:"));
    g.drawRect(kept.L + 20, kept.T + 45, boxWidth, 130);
    // 540 wide where the box is wide enough; on a narrower printable width, the box's inside.
    const int textWidth = std::min(540, boxWidth - 2 * commentInset);
    g.drawTextBlock(kept.L + 20 + commentInset, kept.T + 47, textWidth, 135, comment,
                    systemDesignFont(12));
    PrintTwoCols(kept.L, kept.T, kept.PW - 185, kept.PW - 105, kept.H, kept.W, rows, g);
}

PainterGraphics::PainterGraphics(QPainter& painter, QPrinter& printer)
    : PainterGraphics(painter, [&printer] { printer.newPage(); }) {}

PainterGraphics::PainterGraphics(QPainter& painter, std::function<void()> newPage)
    : m_painter(painter), m_newPage(std::move(newPage)) {
    QFont font = m_painter.font();
    font.setPointSize(12);
    m_painter.setFont(font);
}

int PainterGraphics::textHeight() const {
    return m_painter.fontMetrics().height();
}

int PainterGraphics::textDescent() const {
    return m_painter.fontMetrics().descent();
}

void PainterGraphics::drawText(int x, int y, const QString& text) {
    if (text.isEmpty())
        return; // nothing to lay out: an empty cell costs nothing on the page
    m_painter.drawText(QPoint(x, y), text);
}

void PainterGraphics::drawRect(int x, int y, int width, int height) {
    m_painter.drawRect(x, y, width, height);
}

void PainterGraphics::drawTextBlock(int x, int y, int width, int maxHeight, const QString& text,
                                    const QFont& font) {
    QTextDocument block;
    block.documentLayout()->setPaintDevice(m_painter.device());
    block.setDocumentMargin(0);
    block.setDefaultFont(font);
    // A line of megabytes would be laid out whole; broken every few thousand characters it
    // prints the same, as the box shows far fewer.
    block.setPlainText(LongLines::broken(text).text);
    block.setTextWidth(width);
    m_painter.save();
    m_painter.translate(x, y);
    // The width still bounds the drawing, for glyphs that overhang their line.
    m_painter.setClipRect(QRectF(0, 0, width, maxHeight));
    // Line by line rather than through a clip at the height, which would draw the top of the
    // first line that does not fit.
    bool fits = true;
    for (QTextBlock paragraph = block.begin(); fits && paragraph.isValid();
         paragraph = paragraph.next()) {
        // Asking for a paragraph's place lays the text out up to it, and no further: a long
        // comment is not laid out past what the box shows.
        if (block.documentLayout()->blockBoundingRect(paragraph).top() >= maxHeight)
            break;
        const QTextLayout* layout = paragraph.layout();
        const QPointF origin = layout->position();
        for (int i = 0; fits && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            fits = origin.y() + line.rect().bottom() <= maxHeight;
            if (fits)
                line.draw(&m_painter, origin);
        }
    }
    m_painter.restore();
}

void PainterGraphics::nextPage() {
    m_newPage();
}

void Module_impression::printWithDialogs(QWidget* parent, const RowListModel& list) {
    const PageGeometry page = defaultPageGeometry();
    const std::optional<QString> comment = Fonctions_fenetres_divreses::Type_answer(
        QStringLiteral("Entrez un commentaire pour votre chronométrage."),
        Variables_globales::Commentaire_encours, QStringLiteral("Annuler"),
        QStringLiteral("Continuer"), QString(), 1, 0);
    if (!comment)
        return;
    Variables_globales::Commentaire_encours = *comment; // the list's comment from now on
    QPrinter printer;
    if (!DocumentDialogs::choosePrinter(parent, printer))
        return;
    printer.setResolution(printerResolution);
    QPainter painter;
    if (!painter.begin(&printer)) {
        showModalWarning(parent, QStringLiteral("L'impression n'a pas pu commencer."));
        return;
    }
    PainterGraphics graphics(painter, printer);
    printList(page, *comment, list, graphics);
    painter.end();
}
