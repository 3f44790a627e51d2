// In-process costs: the time texts, and appending to and scrolling a long list.
#include "app/focus_ring_style.h"
#include "app/startup_defaults.h"
#include "core/Methodes.h"
#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"
#include "core/row_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

static void RunningTimeText(benchmark::State& state) {
    qint64 micros = 3'723'450'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Methodes::runningTimeText(micros));
        micros += 10'000;
    }
}
BENCHMARK(RunningTimeText);

static void TickText(benchmark::State& state) {
    // What the 10 ms display tick builds: the whole-second text of a counter reading.
    const double departMicro = MicrosecondCounter::read();
    for (auto _ : state) {
        const double seconds = (MicrosecondCounter::read() - departMicro) / 1e6;
        benchmark::DoNotOptimize(Methodes::regle_timer(seconds));
    }
}
BENCHMARK(TickText);

static void AppendRowsToShownList(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ListBox list;
        list.resize(501, 167);
        list.show();
        for (int i = 0; i < rows; ++i) {
            const int row = list.rows()->addRow(QStringLiteral("Temps intermédiaire  %1:").arg(i));
            list.rows()->setCell(row, 1, QStringLiteral("0:00:12:34"));
            list.rows()->setCell(row, 2, QStringLiteral("+  0:00:01:00"));
        }
        list.selectLastRow();
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(AppendRowsToShownList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void ScrollLongList(benchmark::State& state) {
    ListBox list;
    list.resize(501, 167);
    for (int i = 0; i < 100000; ++i)
        list.rows()->addRow(QString::number(i));
    list.show();
    QApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step * 7919) % (bar->maximum() + 1));
        list.viewport()->repaint();
        ++step;
    }
}
BENCHMARK(ScrollLongList)->Unit(benchmark::kMicrosecond);

// One display tick while a Chronomètre run runs. With the counter held still the text does
// not change and the label is left alone; moved on a second each time, the label is written.
static void DisplayTick(benchmark::State& state) {
    const bool textChanges = state.range(0) != 0;
    double counter = 1e11;
    MicrosecondCounter::setSource([&counter] { return counter; });
    StartupDefaults::applyBuiltInStart();
    Window1* window = Window1::instance();
    window->bt_depart()->click();
    for (auto _ : state) {
        if (textChanges)
            counter += 1e6;
        window->Timer3_Action();
    }
    window->bt_depart()->click();
    MicrosecondCounter::setSource({});
}
BENCHMARK(DisplayTick)->ArgName("text_changes")->Arg(0)->Arg(1);

// Return pressed during a Chronomètre run, as the keyboard gives it (to the comment field),
// until the window has repainted: the lap's handler, the list's update and the painting, on
// a list already holding so many rows, under the program's own style, which tells the group
// box where it draws its caption. The X server's share is measured by bench/measure.sh.
static void LapPainted(benchmark::State& state) {
    if (!qobject_cast<FocusRingStyle*>(QApplication::style()))
        FocusRingStyle::installOnApplication();
    StartupDefaults::applyBuiltInStart();
    Window1* window = Window1::instance();
    RowStore rows;
    for (int i = 0; i < state.range(0); ++i)
        rows.append(QStringLiteral("Tour %1").arg(i).toUtf8(), "0:00:12:34", "+  0:00:01:00");
    window->ListBox1()->rows()->replaceAllRows(std::move(rows));
    window->show();
    QApplication::processEvents();
    window->bt_depart()->click();
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(window->Commentaire(), Qt::Key_Return);
        QApplication::processEvents();
    }
    window->bt_depart()->click();
    window->ListBox1()->rows()->removeAllRows();
    window->hide();
}
BENCHMARK(LapPainted)->ArgName("rows")->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

VEK_BENCHMARK_MAIN()
