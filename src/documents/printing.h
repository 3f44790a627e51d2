#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QPageLayout;
class QPainter;
class QPrinter;
class QWidget;
class RowListModel;

// What the list's printing draws on, in points with y growing downwards; a text line is
// drawn with its baseline at y. The printer's implementation draws with a QPainter; tests
// record the calls.
class PrinterGraphics {
public:
    virtual ~PrinterGraphics() = default;
    virtual int textHeight() const = 0;
    // How far a text line reaches below its baseline.
    virtual int textDescent() const = 0;
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawRect(int x, int y, int width, int height) = 0;
    // A block of plain text wrapped to the width; only the lines that fit whole within the
    // height are drawn.
    virtual void drawTextBlock(int x, int y, int width, int maxHeight, const QString& text,
                               const QFont& font) = 0;
    virtual void nextPage() = 0;
};

// The page geometry of a page set-up, in points, in the printer's drawing coordinates: their
// origin is the printable area's top-left corner.
struct PageGeometry {
    int L;  // left offset: the paper's left edge relative to the printable area (0 or less)
    int T;  // top offset: the paper's top edge relative to the printable area (0 or less)
    int PW; // printable width
    int H;  // paper height
    int W;  // paper width
    int PH; // printable height
};
PageGeometry pageGeometry(const QPageLayout& layout);
PageGeometry defaultPageGeometry();

namespace Module_impression {

// Lays the rows out from top to bottom over as many pages as needed, with the page number
// text "VekDuvida, page" + number at the foot of each page.
void PrintTwoCols(int left, int top, int column1, int column2, int paperHeight, int paperWidth,
                  const RowListModel& rows, PrinterGraphics& g);

// The first page's boxed comment, then the rows, all within the printable area.
void printList(const PageGeometry& page, const QString& comment, const RowListModel& rows,
               PrinterGraphics& g);

// "Imprimer la liste": asks for the comment, then the printer, in front of parent, and prints.
void printWithDialogs(QWidget* parent, const RowListModel& list);

} // namespace Module_impression

// Draws with a painter whose device has 72 dots per inch, so one unit is one point, in the
// printer's default text: the interface font in 12 points.
class PainterGraphics : public PrinterGraphics {
public:
    PainterGraphics(QPainter& painter, QPrinter& printer);
    // Pages that are not a printer's (a picture of each page, say) start with newPage.
    PainterGraphics(QPainter& painter, std::function<void()> newPage);
    int textHeight() const override;
    int textDescent() const override;
    void drawText(int x, int y, const QString& text) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawTextBlock(int x, int y, int width, int maxHeight, const QString& text,
                       const QFont& font) override;
    void nextPage() override;

private:
    QPainter& m_painter;
    std::function<void()> m_newPage;
};
