#include "documents/printing.h"

#include "core/Variables_globales.h"
#include "core/row_list_model.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/message_box.h"
#include "documents/document_dialogs.h"
#include "main_window/Window1.h"
#include "main_window/fonts.h"
#include "main_window/list_box.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <cmath>

namespace {
constexpr int printerResolution = 72; // one device unit is one point

QString pageNumberText(int page) {
    return QStringLiteral("VekDuvida, page") + QString::number(page);
}
} // namespace

PageGeometry defaultPageGeometry() {
    // A printer with the default settings, as a page set-up that is never shown: the paper
    // rectangle and the printable (paint) rectangle of its page layout, in points. The
    // printable area is the drawing origin, so the paper's edges lie at minus the margins.
    QPrinter printer;
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    PageGeometry g{};
    g.L = -qRound(printable.left() - paper.left());
    g.T = -qRound(printable.top() - paper.top());
    g.PW = qRound(printable.width());
    g.H = qRound(paper.height());
    g.W = qRound(paper.width());
    return g;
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
    g.drawText(page.L + 20, page.T + 40, QStringLiteral("Commentaire:"));
    g.drawRect(page.L + 20, page.T + 45, page.PW - 45, 130);
    g.drawTextBlock(page.L + 23, page.T + 47, 540, 135, comment, systemDesignFont(12));
    PrintTwoCols(page.L, page.T, page.PW - 185, page.PW - 105, page.H, page.W, rows, g);
}

PainterGraphics::PainterGraphics(QPainter& painter, QPrinter& printer)
    : m_painter(painter), m_printer(printer) {}

int PainterGraphics::textHeight() const {
    return QFontMetrics(m_painter.font()).height();
}

void PainterGraphics::drawText(int x, int y, const QString& text) {
    m_painter.drawText(QPoint(x, y), text);
}

void PainterGraphics::drawRect(int x, int y, int width, int height) {
    m_painter.drawRect(x, y, width, height);
}

void PainterGraphics::drawTextBlock(int x, int y, int width, int maxHeight, const QString& text,
                                    const QFont& font) {
    QTextDocument block;
    block.setDocumentMargin(0);
    block.setDefaultFont(font);
    block.setPlainText(text);
    block.setTextWidth(width);
    m_painter.save();
    m_painter.translate(x, y);
    const QRectF visible(0, 0, width, maxHeight);
    m_painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, m_painter.pen().color());
    block.documentLayout()->draw(&m_painter, context);
    m_painter.restore();
}

void PainterGraphics::nextPage() {
    m_printer.newPage();
}

bool Window1::_menfichierImprimer_Action() {
    const PageGeometry page = defaultPageGeometry();
    Fonctions_fenetres_divreses::Type_answer(
        QStringLiteral("Entrez un commentaire pour votre chronométrage."),
        Variables_globales::Commentaire_encours, QStringLiteral("Annuler"),
        QStringLiteral("Continuer"), QString(), 1, 0);
    if (!fenetre_answer::instance()->OK)
        return false;
    QPrinter printer;
    if (!DocumentDialogs::choosePrinter(this, printer))
        return false;
    printer.setResolution(printerResolution);
    QPainter painter;
    if (!painter.begin(&printer)) {
        showModalWarning(this, QStringLiteral("L'impression n'a pas pu commencer."));
        return false;
    }
    // The printer's default text: the interface font in 12 points.
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    PainterGraphics graphics(painter, printer);
    Module_impression::printList(page, fenetre_answer::instance()->EditField1()->toPlainText(),
                                 *m_ListBox1->rows(), graphics);
    painter.end();
    return false;
}
