// Document costs on a 100,000-row list: writing and reading the document (bytes and file),
// exporting it to CSV, appending one row, and printing 10,000 rows to PDF.
#include "core/list_texts.h"
#include "core/rovuzu_document.h"
#include "core/row_list_model.h"
#include "documents/document_files.h"
#include "documents/printing.h"
#include "documents/recovery_journal.h"
#include "main_window/list_box.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

namespace {
// Row i gets a label of its own and a time whose minutes and seconds come from i, each wrapping at
// 60. Row 3725 gives 3725 / 60 % 60 = 2 and 3725 % 60 = 5, hence "1:02:05:37". The hour is fixed,
// so the times repeat every 3600 rows.
std::vector<RovuzuDocument::Row> sampleRows(int count) {
    std::vector<RovuzuDocument::Row> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("Temps intermédiaire  %1:").arg(i),
                        QStringLiteral("1:%1:%2:37")
                            .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                            .arg(i % 60, 2, 10, QChar(u'0')),
                        QStringLiteral("+  0:00:01:00")});
    return rows;
}
// One temporary directory, made on the first call and deleted with its contents at exit. The
// benchmarks share it, so each must keep to a file name of its own.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
} // namespace

static void SaveDocument(benchmark::State& state) {
    // The rows are built before the loop; an iteration covers both turning them into bytes and
    // writing the file, over the same path each time.
    const RowStore rows(sampleRows(static_cast<int>(state.range(0))));
    const QString path = folder().filePath(QStringLiteral("liste"));
    for (auto _ : state) {
        const QByteArray bytes = RovuzuDocument::write(
            RovuzuDocument::headerLine("14/03/2026", "09:26"), QStringLiteral("Commentaire"), rows);
        benchmark::DoNotOptimize(DocumentFiles::writeWhole(path, bytes));
    }
}
BENCHMARK(SaveDocument)->Arg(100000)->Unit(benchmark::kMillisecond);

// The CSV export from the list's model to the file on disk.
static void ExportCsv(benchmark::State& state) {
    RowListModel model;
    model.replaceAllRows(sampleRows(static_cast<int>(state.range(0))));
    const QString path = folder().filePath(QStringLiteral("liste.csv"));
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentFiles::writeWhole(path, ListTexts::csvBytes(model)));
}
BENCHMARK(ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

static void OpenDocument(benchmark::State& state) {
    const auto rows = sampleRows(static_cast<int>(state.range(0)));
    const QString path = folder().filePath(QStringLiteral("ouvrir"));
    // The file is written once, outside the timing.
    DocumentFiles::writeWhole(path, RovuzuDocument::write("h", "c", rows));
    ListBox list;
    list.resize(501, 167);
    list.show();
    for (auto _ : state) {
        auto bytes = std::get<QByteArray>(DocumentFiles::readWhole(path));
        RovuzuDocument::Contents contents = RovuzuDocument::read(bytes);
        // The first iteration fills an empty list; later ones also pay for dropping the rows of
        // the one before. Moving the rows avoids timing a copy, and processEvents then brings the
        // shown list's repaint into the measure.
        list.rows()->replaceAllRows(std::move(contents.rows));
        QApplication::processEvents();
    }
}
BENCHMARK(OpenDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void AppendOneRowToLongList(benchmark::State& state) {
    ListBox list;
    list.resize(501, 167);
    std::vector<RovuzuDocument::Row> rows = sampleRows(100000);
    list.rows()->replaceAllRows(rows);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const int row = list.rows()->addRow(QStringLiteral("Temps intermédiaire  1:"));
        list.rows()->setCell(row, 1, QStringLiteral("0:00:12:34"));
        list.selectLastRow();
        QApplication::processEvents(); // the repaint that follows
        state.PauseTiming();
        // Taking the row out again keeps the list at 100,000 rows for each iteration; the clock is
        // stopped so that the removal isn't counted as part of the append.
        list.rows()->removeRowAt(row);
        state.ResumeTiming();
    }
}
BENCHMARK(AppendOneRowToLongList)->Unit(benchmark::kMicrosecond);

// What the crash-recovery journal adds to recording one row (a row, then its time cell),
// synced to the disk, on a short list and on a 100,000-row one.
static void RecordRowWithJournal(benchmark::State& state) {
    RowListModel model;
    model.replaceAllRows(sampleRows(static_cast<int>(state.range(0))));
    RecoveryJournal journal(&model, folder().filePath(QStringLiteral("journal")));
    journal.start();
    for (auto _ : state) {
        // The group lives until the end of the loop body, so its destructor runs after both
        // changes and inside the timed iteration. The rows are not removed: the benchmark's
        // argument is the starting size, and the list grows by one each time.
        const RowListModel::ChangeGroup lap(&model); // as a lap: one record
        const int row = model.addRow(QStringLiteral("Temps intermédiaire  1:"));
        model.setCell(row, 1, QStringLiteral("0:00:12:34"));
    }
    journal.discard();
}
BENCHMARK(RecordRowWithJournal)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Reading a journal of n lines: an ordinary one (a lap per line), and a crafted one whose
// every line claims a change of all the lines after it. Both must take time in proportion.
static void ReadJournal(benchmark::State& state) {
    const bool crafted = state.range(1) != 0;
    const auto lines = static_cast<int>(state.range(0));
    QByteArray bytes = "A\tun\t0:00:01:00\t\n";
    // With lines = 3 the crafted journal holds G 2, G 1 and G 0 after its first row, each number
    // being the count of lines still to come. The ordinary text is split after \xa9 because the
    // hex escape would otherwise take in the "d" that follows.
    for (int i = 0; i < lines; ++i)
        bytes += crafted ? "G\t" + QByteArray::number(lines - 1 - i) + '\n'
                         : "A\tTemps interm\xc3\xa9" "diaire  " + QByteArray::number(i) +
                               ":\t1:00:00:37\t+  0:00:01:00\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(RecoveryJournal::parse(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
// The two crafted sizes are a factor of ten apart: proportional reading takes about ten times as
// long on the larger, quadratic reading about a hundred times.
BENCHMARK(ReadJournal)
    ->ArgNames({"lines", "crafted"})
    ->Args({80000, 0})
    ->Args({80000, 1})
    ->Args({800000, 1})
    ->Unit(benchmark::kMillisecond);

static void PrintToPdf(benchmark::State& state) {
    RowListModel model;
    model.replaceAllRows(sampleRows(static_cast<int>(state.range(0))));
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder().filePath(QStringLiteral("liste.pdf")));
        // At 72 dots per inch one device unit is one point, so the 12-point font below measures 12
        // units.
        printer.setResolution(72);
        QPainter painter(&printer);
        QFont font = painter.font();
        font.setPointSize(12);
        painter.setFont(font);
        struct CountingGraphics : PainterGraphics {
            using PainterGraphics::PainterGraphics;
            // Starts at 1 because the first page is already open when the painter begins; nextPage
            // is counted on top of it, so two calls make three pages. The override must still call
            // the base, which does the actual page change.
            int pages = 1;
            void nextPage() override {
                ++pages;
                PainterGraphics::nextPage();
            }
        } graphics(painter, printer);
        Module_impression::printList(defaultPageGeometry(), QStringLiteral("Commentaire"), model,
                                     graphics);
        // Ending the painter finishes the PDF, so that work falls within the timed iteration, as
        // does setting up the printer.
        painter.end();
        pages = graphics.pages;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PrintToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

VEK_BENCHMARK_MAIN()
