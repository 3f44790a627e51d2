/*
 * Pushes the main window to extremes: runs past 999 hours, a hundred thousand rows, 64 MiB in one
 * cell or comment line, and a day of ticks. Time comes from the fixture's sources, which the tests
 * move forward by hand, so hours pass without waiting. The file and print dialogs are replaced by
 * providers set on DocumentDialogs, and the handler that answers the modal comment prompt is
 * registered before the command that opens it.
 */
#include "core/rovuzu_document.h"
#include "dialogs/fenetre_answer.h"
#include "documents/document_dialogs.h"
#include "documents/printing.h"
#include "documents/recovery_journal.h"
#include "main_window/run_ticker.h"
#include "run_fixture.h"

#include <QAbstractItemDelegate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <memory>

namespace {
// Resident memory of this process, from the VmRSS line of Linux's /proc; -1 when the file can't be
// opened or has no such line.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Answers the next comment prompt with a fixed text and its second button. It is called anew
// before each command that prompts.
void confirmPrompt() {
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        prompt->EditField1()->setPlainText(QStringLiteral("longue liste"));
        prompt->PushButton2()->click();
    });
}
} // namespace

class LongRunsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { f = std::make_unique<RunFixture>(); }
    void cleanup() {
        // The providers are static and outlast the fixture, so they are emptied here; otherwise
        // the next test would be handed paths in a temporary directory that is gone.
        DocumentDialogs::setSaveProvider({});
        DocumentDialogs::setOpenProvider({});
        DocumentDialogs::setPrintProvider({});
        f.reset();
    }

    void chronometreRunOfAThousandHours() {
        Window1* w = f->w;
        f->press(w->bt_depart());
        for (int hour = 1; hour <= 999; ++hour)
            f->after(3600);
        QCOMPARE(f->display(), QStringLiteral("999:00:00:00"));
        // Stops 6 ms short of 1000 hours: the hundredths must be cut to 99, as rounding would
        // already show 1000:00:00:00.
        f->sources->advanceSeconds(3599.994);
        f->press(w->intermediaire());
        QCOMPARE(f->lastRow()[1], QStringLiteral("999:59:59:99"));
        f->after(0.006);
        QCOMPARE(f->display(), QStringLiteral("1000:00:00:00"));
        f->sources->advanceSeconds(0.5);
        f->press(w->bt_depart());
        const QList<QStringList> rows = f->rows();
        // The stop is third from the end, as the list goes on with two more rows after it.
        const QStringList stop = rows.at(rows.size() - 3);
        QCOMPARE(stop[1], QStringLiteral("1000:00:00:50"));
        // 0.506 s from the intermediate time at 999:59:59.994 to the stop.
        QCOMPARE(stop[2], QStringLiteral("+  0:00:00:51"));
    }

    void countdownOfNineHundredNinetyNineHours() {
        Window1* w = f->w;
        // 999 hours of 3600 seconds.
        f->chooseTimer(3596400);
        f->press(w->bt_depart());
        QCOMPARE(f->lastRow()[1], QStringLiteral("999:00:00:00"));
        f->after(0.01);
        QCOMPARE(f->display(), QStringLiteral("999:00:00:00")); // rounded up to the second
        // 998 steps of an hour: with the hundredth already gone, 3599.99 s are left, which again
        // shows rounded up, as 1:00:00:00.
        for (int hour = 1; hour < 999; ++hour)
            f->after(3600);
        QCOMPARE(f->display(), QStringLiteral("1:00:00:00"));
        f->after(3599.98); // a hundredth left: still running
        QCOMPARE(f->display(), QStringLiteral("0:00:01:00"));
        QVERIFY(w->Timer3()->isActive());
        f->after(0.01); // the whole 999 hours have run
        QVERIFY(!w->Timer3()->isActive());
        QCOMPARE(f->beeps, 3);
        QCOMPARE(f->rows().at(f->rows().size() - 3)[0],
                 QStringLiteral("Timer 2, temps écoulé à  ") + f->now());
        // Puts away the alert window once the countdown is over.
        Window1::instance()->alert()->hide();
    }

    void aHundredThousandRowsSavedOpenedAndPrinted() {
        QTemporaryDir dir;
        RowListModel* rows = f->w->ListBox1()->rows();
        std::vector<RowListModel::Row> many;
        many.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            many.push_back({QStringLiteral("Temps intermédiaire  %1:").arg(i + 1),
                            QStringLiteral("0:00:%1:00").arg(i % 60, 2, 10, QChar(u'0')),
                            QStringLiteral("+  0:00:01:00")});
        rows->replaceAllRows(many);
        const QString path = dir.filePath(QStringLiteral("longue"));
        DocumentDialogs::setSaveProvider(
            [path](const DocumentDialogs::SaveRequest&) { return path; });
        confirmPrompt();
        f->commands->_FileSauver_Action();
        // Emptied so that the rows counted below can only have come from the file.
        rows->removeAllRows();
        DocumentDialogs::setOpenProvider([path] { return path; });
        f->commands->_menfichierMenuouvrir_Action();
        QCOMPARE(rows->count(), 100000);
        // Compares all three cells of the last row, which a file cut short would lose.
        QCOMPARE(rows->rowAt(99999), many.back());
        // The comment comes back with a carriage return that was not in the text typed.
        QCOMPARE(Variables_globales::Commentaire_encours, QStringLiteral("longue liste\r"));

        const QString pdf = dir.filePath(QStringLiteral("longue.pdf"));
        DocumentDialogs::setPrintProvider([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // True lets the printing go on, as accepting the dialog would.
            return true;
        });
        confirmPrompt();
        f->commands->_menfichierImprimer_Action();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A floor of a million bytes rules out a file holding just a few of the rows.
        QVERIFY(file.size() > 1000000);
        rows->removeAllRows();
    }

    void aCellOfSixtyFourMebibytes_data() {
        QTest::addColumn<bool>("fromTheJournal");
        QTest::newRow("opened as a document") << false;
        QTest::newRow("recovered from the journal") << true;
    }

    // One line of 64 MiB: read, shown and drawn without laying the whole text out.
    void aCellOfSixtyFourMebibytes() {
        QFETCH(bool, fromTheJournal);
        QTemporaryDir dir;
        const QByteArray huge(64 * 1024 * 1024, 'x');
        const QString path = dir.filePath(QStringLiteral("longue"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A journal line opens with an "A" field before the three cells; a document has its "h"
        // and "-" lines before the first row.
        file.write(fromTheJournal ? "A\t" + huge + "\t1:00:00:00\t\n"
                                  : "h\n-\n" + huge + "\t1:00:00:00\t\n");
        file.close();
        QElapsedTimer clock;
        clock.start();
        RowListModel* rows = f->w->ListBox1()->rows();
        if (fromTheJournal) {
            auto recovered = RecoveryJournal::read(path);
            // Stops here when nothing could be read, before the result is dereferenced.
            QVERIFY(recovered);
            rows->replaceAllRows(std::move(*recovered));
        } else {
            DocumentDialogs::setOpenProvider([path] { return path; });
            f->commands->_menfichierMenuouvrir_Action();
        }
        f->w->grab(); // draws every visible cell
        qInfo("64 MiB cell read and drawn in %lld ms", clock.elapsed());
        QCOMPARE(rows->count(), 1);
        QCOMPARE(rows->cell(0, 0).size(), huge.size());
        QCOMPARE(rows->cell(0, 1), QStringLiteral("1:00:00:00"));
        // What the cell is drawn from is no longer than what a cell of the list can show.
        QStyleOptionViewItem option;
        option.initFrom(f->w->ListBox1());
        // The delegate's size hint reveals how much text it lays out: 67,108,864 characters on one
        // line would be far wider than the limit below.
        const QSize drawn = f->w->ListBox1()->itemDelegate()->sizeHint(option, rows->index(0, 0));
        QVERIFY2(drawn.width() < 100000, qPrintable(QString::number(drawn.width())));
    }

    // A comment line of 64 MiB: the comment prompt opens at once and keeps every character.
    void aCommentLineOfSixtyFourMebibytes() {
        QTemporaryDir dir;
        const qsizetype length = 64 * 1024 * 1024;
        const QString path = dir.filePath(QStringLiteral("longue"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The long line lies between the two "-" lines, where the comment goes, and one ordinary
        // row follows it.
        file.write("h\n-\n" + QByteArray(length, 'x') + "\n-\nTour\t0:00:01:00\t\n");
        file.close();
        DocumentDialogs::setOpenProvider([path] { return path; });
        f->commands->_menfichierMenuouvrir_Action();
        const QString saved = dir.filePath(QStringLiteral("sauvée"));
        DocumentDialogs::setSaveProvider(
            [saved](const DocumentDialogs::SaveRequest&) { return saved; });
        // Accepts the prompt without touching its text, so the saved file shows what the prompt
        // itself held.
        whenModalShown(
            [](QWidget* modal) { qobject_cast<fenetre_answer*>(modal)->PushButton2()->click(); },
            60000);
        f->commands->_FileSauver_Action();
        QFile back(saved);
        QVERIFY(back.open(QIODevice::ReadOnly));
        const QByteArray bytes = back.readAll();
        // Counting the letters catches a cut anywhere in the line; the check after it makes sure
        // the row still follows.
        QCOMPARE(bytes.count('x'), length);
        QVERIFY(bytes.endsWith("Tour\t0:00:01:00\t\n"));

        // Printed too: the comment box lays out no more of the line than it can show.
        const QString pdf = dir.filePath(QStringLiteral("longue.pdf"));
        DocumentDialogs::setPrintProvider([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        whenModalShown(
            [](QWidget* modal) { qobject_cast<fenetre_answer*>(modal)->PushButton2()->click(); },
            60000);
        f->commands->_menfichierImprimer_Action();
        // The extra character is the line end kept after the comment, like the "\r" after "longue
        // liste".
        QCOMPARE(Variables_globales::Commentaire_encours.size(), length + 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void memoryStaysFlatOverADayOfTicks() {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("AddressSanitizer keeps freed memory in quarantine: resident memory says nothing");
#endif
        Window1* w = f->w;
        f->press(w->bt_depart());
        // One tick per hundredth of a second, with the clock moved 10 ms before each: 360,000
        // ticks for an hour.
        auto tickFor = [this](int seconds) {
            for (int i = 0; i < seconds * 100; ++i) {
                f->sources->advanceMicros(10000);
                f->tick();
            }
        };
        tickFor(3600);
        // Handles the events the ticks have queued, so that waiting ones don't count as growth.
        QCoreApplication::processEvents();
        // The baseline is taken after an hour rather than at the start, so memory claimed once
        // while the run settles is left out.
        const qint64 afterAnHour = residentKiB();
        tickFor(23 * 3600);
        QCoreApplication::processEvents();
        const qint64 afterADay = residentKiB();
        QCOMPARE(f->display(), QStringLiteral("24:00:00:00"));
        qInfo("resident memory after 1 h of ticks: %lld KiB, after 24 h: %lld KiB", afterAnHour,
              afterADay);
        // 2048 KiB over the 8,280,000 ticks of 23 hours is about a quarter of a byte per tick, so
        // keeping even one byte each time would fail.
        QVERIFY2(afterADay - afterAnHour < 2048, "memory grows with the ticks");
        f->press(w->bt_depart());
    }

private:
    std::unique_ptr<RunFixture> f;
};

QTEST_MAIN(LongRunsTest)
#include "tst_long_runs.moc"
