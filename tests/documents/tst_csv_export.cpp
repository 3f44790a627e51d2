/*
 * Triggers the CSV export from its menu action on a real main window, then compares the bytes
 * written, the name proposed, the messages shown and the files left on disk. Before each test or
 * data row, init() builds a new window and temporary folder and installs a save provider in place
 * of the file dialog: it records the request and returns savePath, where an empty path means the
 * user cancelled. Message boxes and the comment prompt are answered by callbacks that must be
 * armed before the command that opens them. The table of risky cells is also checked against the
 * clipboard's text and HTML, which quote differently from the file.
 */
#include "core/list_texts.h"
#include "dialogs/fenetre_answer.h"
#include "documents/document_dialogs.h"
#include "file_nodes.h"
#include "menus/Menu.h"
#include "run_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

namespace V = Variables_globales;

namespace {

// A file that cannot be opened gives a marker rather than an empty array, so it cannot be mistaken
// for a file that was written empty.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Dismisses the next message box and keeps its text.
void collectMessage(QStringList* messages) {
    // Keeps the pointer until the box appears, so the list must outlive the command that follows.
    // If no box comes, the answer stays armed until it is cleared.
    whenModalShown([messages](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        *messages << box->text();
        // The text is read before this click, because the click ends the box.
        box->button(QMessageBox::Ok)->click();
    });
}

// Labels a spreadsheet would split or mangle if they were written as they stand.
const std::vector<RowListModel::Row> awkwardRows{
    {"Départ; 1er tour", "0:00:05:67", ""},
    {"Il a dit \"vite\"", "0:01:02:03", "+  0:00:56:36"},
    {"a\tb", "12:00:00:00", "+  11:58:57:97"},
    {"deux\nlignes", "1234:59:59:99", "+  1222:59:59:99"},
    {"  blancs  ", "-0:00:00:30", ""},
    {separatorRow, "", ""},
    {"", "", ""},
    {"Arrêt à 10:00", "0:00:00:00", "+  -0:00:00:30"},
};

// Continues the comment prompt of the save command as it stands.
void continuePrompt() {
    // Presses the second button without typing anything, so the command goes on with the comment
    // already in the prompt.
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        QVERIFY(prompt);
        prompt->PushButton2()->click();
    });
}

} // namespace

class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exportsTheListForASpreadsheet();
    void cellsASpreadsheetWouldRunAreText_data();
    void cellsASpreadsheetWouldRunAreText();
    void menuItemFollowsSaving();
    void suggestedNameIsTheSaveCommandsWithCsv();
    void dialogIsTheExports();
    void suggestedNameFollowsTheDocument_data();
    void suggestedNameFollowsTheDocument();
    void nothingToExport();
    void exportIntoAMissingFolderSaysWhy();
    void whatAnExportReplaces_data();
    void whatAnExportReplaces();

private:
    void triggerExport() { f->w->menu()->FileExporterCSV()->trigger(); }
    std::unique_ptr<RunFixture> f;
    std::unique_ptr<QTemporaryDir> dir;
    // Filled by the save command as well as by the export, since both ask the same provider; tests
    // that use both count two entries.
    QStringList suggested;
    QList<DocumentDialogs::SaveRequest> requests;
    // Read at the moment a command asks for a path, so a test can change it between two commands.
    QString savePath;
};

void CsvExportTest::init() {
    f = std::make_unique<RunFixture>();
    dir = std::make_unique<QTemporaryDir>();
    suggested.clear();
    requests.clear();
    savePath = dir->filePath(QStringLiteral("liste.csv"));
    // Captures this and not a copy of the path, which is what lets a later change of savePath take
    // effect. The request is recorded even when the path returned is empty.
    DocumentDialogs::setSaveProvider([this](const DocumentDialogs::SaveRequest& request) {
        suggested << request.suggestedName;
        requests << request;
        return savePath;
    });
}

// The provider refers to this object and goes first. The fixture is destroyed here rather than by
// the next init(), so that the check after it sees only windows that were left behind.
void CsvExportTest::cleanup() {
    DocumentDialogs::setSaveProvider({});
    f.reset();
    QCOMPARE(shownWindows(), QStringList());
}

void CsvExportTest::exportsTheListForASpreadsheet() {
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    triggerExport();
    // The file starts with a UTF-8 byte-order mark, ends each row with CR LF and repeats both
    // times in seconds with a decimal comma: 0:01:02:03 is 62,03 and 1234:59:59:99 is 1234 × 3600
    // + 3599,99 = 4445999,99. Separators, quotes, line feeds and outer blanks cause quoting; a tab
    // does not. An empty time leaves its seconds empty. The literals are cut after \x89 because
    // the "ca" of "cart" would otherwise be read as more hexadecimal digits.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Libell\xC3\xA9;Temps;\xC3\x89" "cart;Temps (s);\xC3\x89" "cart (s)\r\n"
        "\"D\xC3\xA9part; 1er tour\";0:00:05:67;;5,67;\r\n"
        "\"Il a dit \"\"vite\"\"\";0:01:02:03;+  0:00:56:36;62,03;56,36\r\n"
        "a\tb;12:00:00:00;+  11:58:57:97;43200,00;43137,97\r\n"
        "\"deux\nlignes\";1234:59:59:99;+  1222:59:59:99;4445999,99;4402799,99\r\n"
        "\"  blancs  \";-0:00:00:30;;-0,30;\r\n"
        "--------------------------------------;;;;\r\n"
        ";;;;\r\n"
        "Arr\xC3\xAAt \xC3\xA0 10:00;0:00:00:00;+  -0:00:00:30;0,00;-0,30\r\n";
    QCOMPARE(contentsOf(savePath), expected);
    // Exporting is not saving: the next save still offers the same name.
    QCOMPARE(V::no_sauvetage, 1);
}

void CsvExportTest::cellsASpreadsheetWouldRunAreText_data() {
    // A cell put in one column of the row {"Tour", "0:00:01:00", "+  0:00:01:00"}; what the CSV
    // file, the clipboard's text and its HTML table hold in its place.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // The last two CSV fields, already joined by their semicolon: the time, then the difference,
    // in seconds. A cell that is not a valid time for its column leaves its side empty.
    QTest::addColumn<QByteArray>("seconds");
    // Used by every row that changes only the label: the two times of the base row are one second
    // each.
    const QByteArray bothSeconds = "1,00;1,00";
    // A label that would be taken for a formula gets an apostrophe in front, the same in all three
    // outputs. The rows after it do this for the other starting characters: plus, minus and at.
    QTest::newRow("formula") << 0 << "=1+1" << QByteArray("'=1+1") << "'=1+1"
                             << "'=1+1" << bothSeconds;
    QTest::newRow("plus") << 0 << "+1+1" << QByteArray("'+1+1") << "'+1+1"
                          << "'+1+1" << bothSeconds;
    QTest::newRow("minus") << 0 << "-1+1" << QByteArray("'-1+1") << "'-1+1"
                           << "'-1+1" << bothSeconds;
    // The semicolon makes the CSV field quoted, and the apostrophe goes inside the quotes, where a
    // spreadsheet finds it as the first character of the cell. The clipboard text is split by
    // tabs, so there the semicolon needs no quotes.
    QTest::newRow("at, with the separator: quoted around the apostrophe")
        << 0 << "@SUM(1;1)" << QByteArray("\"'@SUM(1;1)\"") << "'@SUM(1;1)"
        << "'@SUM(1;1)" << bothSeconds;
    // Double quotes inside the cell are doubled in both the CSV file and the clipboard text, while
    // the HTML writes them as entities.
    QTest::newRow("link with quotes")
        << 0 << "=HYPERLINK(\"http://example.invalid\";\"clic\")"
        << QByteArray("\"'=HYPERLINK(\"\"http://example.invalid\"\";\"\"clic\"\")\"")
        << "\"'=HYPERLINK(\"\"http://example.invalid\"\";\"\"clic\"\")\""
        << "'=HYPERLINK(&quot;http://example.invalid&quot;;&quot;clic&quot;)" << bothSeconds;
    // The reverse of the semicolon: a tab is harmless in the CSV file but separates the fields of
    // the clipboard text, so only the text is quoted.
    QTest::newRow("tab first") << 0 << "\t=1+1" << QByteArray("'\t=1+1") << "\"'\t=1+1\""
                               << "'\t=1+1" << bothSeconds;
    // A line break would split the row in both text forms, so both are quoted; in the HTML it
    // becomes a br element after the apostrophe.
    QTest::newRow("carriage return first")
        << 0 << "\r=1+1" << QByteArray("\"'\r=1+1\"") << "\"'\r=1+1\""
        << "'<br>=1+1" << bothSeconds;
    QTest::newRow("equals sign alone") << 0 << "=" << QByteArray("'=") << "'="
                                       << "'=" << bothSeconds;
    // Even a plain number is marked when it starts with a minus: the label column makes no
    // exception for values that look harmless.
    QTest::newRow("negative number") << 0 << "-5" << QByteArray("'-5") << "'-5"
                                     << "'-5" << bothSeconds;
    QTest::newRow("hyphens then more") << 0 << "--x" << QByteArray("'--x") << "'--x"
                                       << "'--x" << bothSeconds;
    // The same text stays unmarked in the difference column. In the label column no time is
    // expected, so the plus counts as the start of a formula.
    QTest::newRow("difference as a label")
        << 0 << "+  0:00:05:67" << QByteArray("'+  0:00:05:67") << "'+  0:00:05:67"
        << "'+  0:00:05:67" << bothSeconds;
    QTest::newRow("late time as a label")
        << 0 << "-0:00:00:30" << QByteArray("'-0:00:00:30") << "'-0:00:00:30"
        << "'-0:00:00:30" << bothSeconds;
    // A formula behind blanks or invisible characters, which a spreadsheet may drop first or the
    // user does not see.
    QTest::newRow("blank before the formula")
        << 0 << " =1+1" << QByteArray("\"' =1+1\"") << "' =1+1"
        << "' =1+1" << bothSeconds;
    // An ordinary blank in front, as in the row before, also makes the CSV field quoted; a
    // no-break space does not, so only the apostrophe is added.
    QTest::newRow("no-break space")
        << 0 << "\u00A0=1+1" << QByteArray("'\u00A0=1+1") << "'\u00A0=1+1"
        << "'\u00A0=1+1" << bothSeconds;
    QTest::newRow("narrow no-break space, plus")
        << 0 << "\u202F+1+1" << QByteArray("'\u202F+1+1") << "'\u202F+1+1"
        << "'\u202F+1+1" << bothSeconds;
    QTest::newRow("ideographic space, minus")
        << 0 << "\u3000-1+1" << QByteArray("'\u3000-1+1") << "'\u3000-1+1"
        << "'\u3000-1+1" << bothSeconds;
    QTest::newRow("em space") << 0 << "\u2003=1+1" << QByteArray("'\u2003=1+1") << "'\u2003=1+1"
                              << "'\u2003=1+1" << bothSeconds;
    QTest::newRow("zero-width space")
        << 0 << "\u200B=1+1" << QByteArray("'\u200B=1+1") << "'\u200B=1+1"
        << "'\u200B=1+1" << bothSeconds;
    // Several invisible characters in a row have to be passed over, not just one, before the
    // character that decides is found.
    QTest::newRow("joiners, at, with the separator")
        << 0 << "\u200C\u200D@SUM(1;1)" << QByteArray("\"'\u200C\u200D@SUM(1;1)\"")
        << "'\u200C\u200D@SUM(1;1)"
        << "'\u200C\u200D@SUM(1;1)" << bothSeconds;
    QTest::newRow("word joiner") << 0 << "\u2060=1+1" << QByteArray("'\u2060=1+1") << "'\u2060=1+1"
                                 << "'\u2060=1+1" << bothSeconds;
    QTest::newRow("byte-order mark behind a blank")
        << 0 << " \uFEFF=1+1" << QByteArray("\"' \uFEFF=1+1\"") << "' \uFEFF=1+1"
        << "' \uFEFF=1+1" << bothSeconds;
    QTest::newRow("mark of direction")
        << 0 << "\u200F=1+1" << QByteArray("'\u200F=1+1") << "'\u200F=1+1"
        << "'\u200F=1+1" << bothSeconds;
    QTest::newRow("Hangul filler")
        << 0 << "\u3164=1+1" << QByteArray("'\u3164=1+1") << "'\u3164=1+1"
        << "'\u3164=1+1" << bothSeconds;
    // This character takes two UTF-16 units in a QString. A search that went unit by unit would
    // stop at half a character and miss the equals sign behind it.
    QTest::newRow("tag space, past the first plane")
        << 0 << "\U000E0020=1+1" << QByteArray("'\U000E0020=1+1") << "'\U000E0020=1+1"
        << "'\U000E0020=1+1" << bothSeconds;
    QTest::newRow("control character") << 0 << "\x01=1+1" << QByteArray("'\x01=1+1") << "'\x01=1+1"
                                       << "'\x01=1+1" << bothSeconds;
    QTest::newRow("line feed first") << 0 << "\n=1+1" << QByteArray("\"'\n=1+1\"") << "\"'\n=1+1\""
                                     << "'<br>=1+1" << bothSeconds;
    // Mixes the kinds tested singly above. The CSV field is quoted for its leading blank, the
    // clipboard text for its tab.
    QTest::newRow("blanks of every kind") << 0 << " \u00A0\t\u3000\u200B\u2060=1+1"
                                          << QByteArray("\"' \u00A0\t\u3000\u200B\u2060=1+1\"")
                                          << "\"' \u00A0\t\u3000\u200B\u2060=1+1\""
                                          << "' \u00A0\t\u3000\u200B\u2060=1+1" << bothSeconds;
    // A leading tab is marked even when plain text follows. Compare the row "blanks before text"
    // below, where other blanks before the same word change nothing.
    QTest::newRow("tab before text") << 0 << "\tTour" << QByteArray("'\tTour") << "\"'\tTour\""
                                     << "'\tTour" << bothSeconds;
    // Hyphens alone make no formula, so they are exempt from the rule for minus. Without this the
    // separator rows of the list would come out with an apostrophe.
    QTest::newRow("separator row") << 0 << separatorRow << separatorRow.toUtf8() << separatorRow
                                   << separatorRow << bothSeconds;
    QTest::newRow("one hyphen") << 0 << "-" << QByteArray("-") << "-"
                                << "-" << bothSeconds;
    // The exemption still holds behind blanks; the CSV quotes come from the leading blanks and not
    // from the hyphens.
    QTest::newRow("blanks before hyphens") << 0 << "  ---" << QByteArray("\"  ---\"") << "  ---"
                                           << "  ---" << bothSeconds;
    QTest::newRow("blanks before text")
        << 0 << " \u00A0\u200BTour" << QByteArray("\" \u00A0\u200BTour\"") << " \u00A0\u200BTour"
        << " \u00A0\u200BTour" << bothSeconds;
    // With nothing visible after them, invisible characters leave the cell as it is.
    QTest::newRow("invisible only")
        << 0 << "\u200B\uFEFF" << QByteArray("\u200B\uFEFF") << "\u200B\uFEFF"
        << "\u200B\uFEFF" << bothSeconds;
    // The cell already starts with an apostrophe, so no second one is added.
    QTest::newRow("apostrophe already") << 0 << "'=1+1" << QByteArray("'=1+1") << "'=1+1"
                                        << "'=1+1" << bothSeconds;
    QTest::newRow("equals sign later") << 0 << "a=1+1" << QByteArray("a=1+1") << "a=1+1"
                                       << "a=1+1" << bothSeconds;
    QTest::newRow("empty") << 0 << "" << QByteArray("") << ""
                           << "" << bothSeconds;
    // The time columns keep their times as shown, and mark anything else that would run.
    QTest::newRow("late time") << 1 << "-0:00:00:30" << QByteArray("-0:00:00:30") << "-0:00:00:30"
                               << "-0:00:00:30" << QByteArray("-0,30;1,00");
    // The minus comes after the plus and the two blanks, and the seconds keep only the minus:
    // -0,30.
    QTest::newRow("late difference")
        << 2 << "+  -0:00:00:30" << QByteArray("+  -0:00:00:30") << "+  -0:00:00:30"
        << "+  -0:00:00:30" << QByteArray("1,00;-0,30");
    // A formula in a time column is marked like a label, and since it is no time its seconds stay
    // empty, while the other column still gives 1,00.
    QTest::newRow("formula as a time") << 1 << "=2+2" << QByteArray("'=2+2") << "'=2+2"
                                       << "'=2+2" << QByteArray(";1,00");
    QTest::newRow("formula as a difference") << 2 << "=3+3" << QByteArray("'=3+3") << "'=3+3"
                                             << "'=3+3" << QByteArray("1,00;");
    QTest::newRow("blank before a formula as a time")
        << 1 << " =2+2" << QByteArray("\"' =2+2\"") << "' =2+2"
        << "' =2+2" << QByteArray(";1,00");
    // One invisible character is enough for the text to be no longer a time: it loses the
    // exemption, gets the apostrophe and has no seconds.
    QTest::newRow("no-break space before a late time")
        << 1 << "\u00A0-0:00:00:30" << QByteArray("'\u00A0-0:00:00:30") << "'\u00A0-0:00:00:30"
        << "'\u00A0-0:00:00:30" << QByteArray(";1,00");
    QTest::newRow("zero-width space before a difference")
        << 2 << "\u200B+  0:00:05:67" << QByteArray("'\u200B+  0:00:05:67")
        << "'\u200B+  0:00:05:67"
        << "'\u200B+  0:00:05:67" << QByteArray("1,00;");
    // Each time column accepts only its own form. Here the plus of a difference is out of place;
    // in the next row it is the minus of a time without that plus.
    QTest::newRow("difference in the time column")
        << 1 << "+  0:00:05:67" << QByteArray("'+  0:00:05:67") << "'+  0:00:05:67"
        << "'+  0:00:05:67" << QByteArray(";1,00");
    QTest::newRow("time in the difference column")
        << 2 << "-0:00:00:30" << QByteArray("'-0:00:00:30") << "'-0:00:00:30"
        << "'-0:00:00:30" << QByteArray("1,00;");
    // Not a time, but nothing a spreadsheet would run either: written as it stands, without
    // seconds.
    QTest::newRow("text in the time column") << 1 << "fin" << QByteArray("fin") << "fin"
                                             << "fin" << QByteArray(";1,00");
}

void CsvExportTest::cellsASpreadsheetWouldRunAreText() {
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QByteArray, csv);
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QByteArray, seconds);
    RowListModel::Row row{"Tour", "0:00:01:00", "+  0:00:01:00"};
    row[size_t(column)] = cell;
    ListBox* list = f->w->ListBox1();
    list->rows()->replaceAllRows({row});

    triggerExport();
    // The expected row starts from the unchanged cells and only the tested column is replaced, so
    // the comparison also shows that its neighbours were left alone.
    QList<QByteArray> csvFields{"Tour", "0:00:01:00", "+  0:00:01:00"};
    csvFields[column] = csv;
    const QByteArray header = "\xEF\xBB\xBF"
                              "Libell\xC3\xA9;Temps;\xC3\x89"
                              "cart;Temps (s);\xC3\x89"
                              "cart (s)\r\n";
    QCOMPARE(contentsOf(savePath), header + csvFields.join(';') + ';' + seconds + "\r\n");

    // The copy command is triggered only once the list really has the focus, which can take a
    // moment to arrive after the window is activated.
    list->setFocus();
    QApplication::setActiveWindow(f->w);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // Emptied first, so that what the row before copied cannot satisfy the checks below.
    QGuiApplication::clipboard()->clear();
    f->w->menu()->EditCopy()->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QStringList textFields{"Tour", "0:00:01:00", "+  0:00:01:00"};
    textFields[column] = text;
    QCOMPARE(data->text(), textFields.join(u'\t') + u'\n');
    // The cells that are not under test need no escaping, so their text form serves for the HTML
    // as well.
    QStringList htmlFields = textFields;
    htmlFields[column] = html;
    // The pre style keeps runs of blanks, such as the two after the plus of a difference, which
    // HTML would otherwise fold into one.
    const QString cellStart = QStringLiteral("<td style=\"white-space:pre\">");
    const QString htmlRow =
        "<tr>" + cellStart + htmlFields.join("</td>" + cellStart) + "</td></tr>";
    // Looks for the table inside the HTML rather than comparing the whole, so whatever is put
    // around the table does not matter. On failure the full HTML is printed.
    QVERIFY2(data->html().contains("<table>" + htmlRow + "</table>"), qPrintable(data->html()));
}

void CsvExportTest::menuItemFollowsSaving() {
    QStringList names;
    for (QAction* action : f->w->menu()->fichier()->actions())
        names << action->objectName();
    // Compares the names in order, so the export has to stay directly after the save command.
    QCOMPARE(names, (QStringList{"menfichierMenuouvrir", "FileSauver", "FileExporterCSV",
                                 "menfichierImprimer", "UntitledMenu4", "menfichieritemquitter"}));
    QAction* item = f->w->menu()->FileExporterCSV();
    QCOMPARE(item->text(), QStringLiteral("Exporter en CSV..."));
    QVERIFY(item->shortcut().isEmpty());
    QVERIFY(item->isEnabled());
}

void CsvExportTest::suggestedNameIsTheSaveCommandsWithCsv() {
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    triggerExport();
    // A counter of 3 appears in the proposed name, while the starting value 1 gives a name without
    // a number.
    V::no_sauvetage = 3;
    savePath.clear(); // the user cancels the dialog: nothing is written
    triggerExport();
    QCOMPARE(suggested,
             (QStringList{"Document VekDuvida.csv", "Document VekDuvida 3.csv"}));
    // Neither the finished export nor the cancelled one moves the counter, which belongs to the
    // save command.
    QCOMPARE(V::no_sauvetage, 3);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"liste.csv"});
}

void CsvExportTest::dialogIsTheExports() {
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    // Only the save command asks for a comment before its file dialog. The export has no prompt,
    // so a single answer is armed for the two commands.
    continuePrompt();
    f->commands->_FileSauver_Action();
    triggerExport();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].title, QStringLiteral("Sauver la liste"));
    QCOMPARE(requests[0].filter, QStringLiteral("Tous les fichiers (*)"));
    QCOMPARE(requests[1].title, QStringLiteral("Exporter en CSV"));
    QCOMPARE(requests[1].filter, QStringLiteral("Fichiers CSV (*.csv)"));
}

// After a document was saved or opened, the export proposes its name with ".csv", next to it.
void CsvExportTest::suggestedNameFollowsTheDocument_data() {
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("csv");
    QTest::newRow("saved") << false << "Course du 12"
                           << "Course du 12.csv";
    QTest::newRow("saved with a dot") << false << "Tour 1.5"
                                      << "Tour 1.5.csv";
    QTest::newRow("opened") << true << "relevé"
                            << "relevé.csv";
    // An ending .TXT is replaced by .csv, whereas the ".5" of "Tour 1.5" above is part of the name
    // and stays.
    QTest::newRow("opened .txt") << true << "relevé.TXT"
                                 << "relevé.csv";
}

void CsvExportTest::suggestedNameFollowsTheDocument() {
    QFETCH(bool, opened);
    QFETCH(QString, document);
    QFETCH(QString, csv);
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    // A folder other than the one init() made, so that a proposal inside it can only come from the
    // document's own path.
    QTemporaryDir folder;
    const QString documentPath = folder.filePath(document);
    savePath = documentPath;
    continuePrompt();
    f->commands->_FileSauver_Action();
    QVERIFY(QFile::exists(documentPath));
    if (opened) {
        // Forgets the path noted by the save just done, so that the proposal checked below can
        // only come from opening the document.
        V::currentDocumentPath.clear();
        DocumentDialogs::setOpenProvider([documentPath] { return documentPath; });
        f->commands->_menfichierMenuouvrir_Action();
        // Taken away at once, because cleanup() resets the save provider only.
        DocumentDialogs::setOpenProvider({});
    }
    savePath.clear(); // the export is cancelled
    triggerExport();
    // One request from the save command and one from the export; the last is the export's.
    QCOMPARE(suggested.size(), 2);
    QCOMPARE(suggested.last(), folder.filePath(csv));
    // A save that fails leaves the proposal with the document that was written.
    savePath = folder.filePath(QStringLiteral("absent/liste"));
    QStringList messages;
    continuePrompt();
    // Armed after the prompt's answer, in the order the two windows appear: first the comment,
    // then the message about the failed write into a folder that does not exist.
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    QCOMPARE(messages.size(), 1);
    savePath.clear();
    triggerExport();
    QCOMPARE(suggested.last(), folder.filePath(csv));
}

// The list is left empty, so the message has to come before any file dialog: no name is proposed
// and no file appears.
void CsvExportTest::nothingToExport() {
    QStringList messages;
    collectMessage(&messages);
    triggerExport();
    QCOMPARE(messages, QStringList{QStringLiteral("Il n'y a rien à sauvegarder!")});
    QVERIFY(suggested.isEmpty());
    QVERIFY(!QFile::exists(savePath));
}

void CsvExportTest::exportIntoAMissingFolderSaysWhy() {
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    savePath = dir->filePath(QStringLiteral("absent/liste.csv"));
    QStringList messages;
    collectMessage(&messages);
    triggerExport();
    QCOMPARE(messages.size(), 1);
    // The reason in the middle comes from the system and can vary, so only the fixed beginning and
    // the final full stop are compared.
    QVERIFY2(messages[0].startsWith(
                 QStringLiteral("Le document « liste.csv » n'a pas pu être enregistré : ")),
             qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith(u'.'));
    // A reason is given, not an empty one.
    QVERIFY(!messages[0].endsWith(QStringLiteral(" : .")));
    QVERIFY(!QFile::exists(savePath));
}

void CsvExportTest::whatAnExportReplaces_data() {
    QTest::addColumn<QString>("target");  // a name laid out by FileNodes::layOut
    QTest::addColumn<QString>("written"); // the name that gets the file; "" when refused
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
    // An empty second column means the export must be refused; the reason is then the end of the
    // expected message.
    QTest::newRow("a link to a device") << "vers-appareil" << "" << notRegular;
    QTest::newRow("a FIFO") << "tube" << "" << notRegular;
    QTest::newRow("a folder") << "dossier" << "" << "c'est un dossier";
    // The export writes through the link: the document it points to gets the bytes and the link
    // itself remains.
    QTest::newRow("a link to a regular file") << "vers-document" << "document" << "";
}

void CsvExportTest::whatAnExportReplaces() {
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(QString, reason);
    QString device;
    FileNodes::layOut(dir->path(), &device);
    // A check that fails inside layOut leaves only that function, so the test has to stop here by
    // itself.
    if (QTest::currentTestFailed())
        return;
    // Only the row that needs a device is skipped when none could be made; the other rows go on.
    if (target.contains(QStringLiteral("appareil")) && device.isEmpty())
        QSKIP("root here may not make a device node, and the system's /dev/null is not risked");
    // A device outside the temporary folder would be missed by a snapshot of that folder alone, so
    // it is added by its path.
    const QStringList outside =
        device.startsWith(dir->path()) || device.isEmpty() ? QStringList() : QStringList{device};
    const QMap<QString, QString> before = FileNodes::snapshot(dir->path(), outside);
    f->w->ListBox1()->rows()->replaceAllRows(awkwardRows);
    savePath = dir->filePath(target);
    QStringList messages;
    // Armed for every row, even the one that should succeed: an unexpected message is then
    // collected and reported by the comparison instead of blocking the test.
    collectMessage(&messages);
    triggerExport();
    ModalAnswers::instance().clear(); // no message after an export that worked
    QMap<QString, QString> after = FileNodes::snapshot(dir->path(), outside);
    if (!reason.isEmpty()) {
        QCOMPARE(messages,
                 QStringList{QStringLiteral("Le document « %1 » n'a pas pu être enregistré : %2.")
                                 .arg(target, reason)});
        // A refused export must leave every file, link and node exactly as it was.
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(messages, QStringList());
    // The layout of the bytes is checked by the tests above; here it only matters that the right
    // file received them.
    QCOMPARE(contentsOf(dir->filePath(written)), ListTexts::csvBytes(*f->w->ListBox1()->rows()));
    // The file that was meant to change is taken out of both snapshots, so that all the rest can
    // be compared for equality.
    after.remove(written);
    QMap<QString, QString> expected = before;
    expected.remove(written);
    QCOMPARE(after, expected); // the link stays, nothing else is touched
}

QTEST_MAIN(CsvExportTest)
#include "tst_csv_export.moc"
