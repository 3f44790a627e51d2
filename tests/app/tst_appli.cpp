/*
 * Tests the start and end of the program through appli: Open() reads the preferences, warns about
 * fonts, recovers an interrupted list and shows the welcome window, and Close() writes the
 * preferences back. The usual path is to prepare files in a temporary folder, open, look at the
 * shared window instances, close, then read the files again. The windows are reached through
 * instance(), so state could pass from one test to the next; init() and cleanup() reset it around
 * each one. Where a dialog is expected, whenModalShown() is called before the step that opens it,
 * because the handler has to answer it while that step is still running.
 */
#include "app/Bienvenue.h"
#include "app/appli.h"
#include "app/font_check.h"
#include "app/french_translation.h"
#include "app/pref_interm.h"
#include "core/preferences_file.h"
#include "dialogs/fenetre_message.h"
#include "documents/recovery_journal.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "menus/Menu.h"
#include "run_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace V = Variables_globales;

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. init() and cleanup() run around each row, not just around each function.
// Helpers stay out of the slots section so that they are not run as tests.
class AppliTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fontWarnings_data();
    void fontWarnings();
    void systemFontsCountThroughTheFontConfiguration();
    void quitterInTheFontWarningEndsWithoutWritingPreferences();
    void continuerStartsTheProgram();
    void fontWarningAnsweredFromTheKeyboard_data();
    void fontWarningAnsweredFromTheKeyboard();
    void firstRunDefaultsAndFile();
    void storedPreferencesComeBack();
    void offScreenPlaceIsCorrected_data();
    void offScreenPlaceIsCorrected();
    void placeWrittenAtTheEnd_data();
    void placeWrittenAtTheEnd();
    void maximisedWindowKeepsItsNormalPlace();
    void welcomeCountdownThenMainWindow();
    void welcomePictureAtTheScreensDensity_data();
    void welcomePictureAtTheScreensDensity();
    void aboutShowsTheWindowWithoutCountdown();
    void preferencesRequest();
    void qtTextsInFrench();
    void listOfAnInterruptedRunIsRecovered();
    void unwritableFoldersAreSaidAndLoseNothing();
    void whatStandsInPlaceOfThePreferences_data();
    void whatStandsInPlaceOfThePreferences();

private:
    QByteArray preferencesBytes() const;
    void writePreferences(const PreferencesFile::Preferences& p);
    // Replaced in init(), which deletes the previous test's folder with its contents.
    std::unique_ptr<QTemporaryDir> config;
    // The font names reported as installed while a test runs; a test changes them before calling
    // Open().
    QStringList fonts;
};

// The environment is set before a test asks for a path, since the preferences and journal paths
// follow these variables. This keeps the tests out of the user's own folders. The state folder is
// only named here, not created.
void AppliTest::init() {
    startFresh();
    config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    qputenv("XDG_STATE_HOME", config->filePath(QStringLiteral("state")).toUtf8());
    // Helvetica and Courier are both present, one in lower case, so by default Open() raises no
    // font warning.
    fonts = {QStringLiteral("Nimbus Sans"), QStringLiteral("helvetica"), QStringLiteral("Courier")};
    // The lambda reads the member at each call, so a test can change the list after init() has
    // run.
    FontCheck::setInstalledNamesSource([this] { return fonts; });
}

// Removes the forced answers first, so that the next test starts from the real behaviour. The
// final comparison makes a test that leaves a window on the screen fail itself instead of
// disturbing the next one.
void AppliTest::cleanup() {
    appli::setWindowPositionKnownForTesting(std::nullopt);
    FontCheck::setInstalledNamesSource({});
    startFresh();
    QCOMPARE(shownWindows(), QStringList());
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray AppliTest::preferencesBytes() const {
    QFile file(appli::preferencesFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY here leaves only this helper: the failure is recorded, but the calling test
// goes on. The file is closed on return, so its bytes are written out before appli reads them.
void AppliTest::writePreferences(const PreferencesFile::Preferences& p) {
    QFile file(appli::preferencesFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PreferencesFile::write(p));
}

void AppliTest::fontWarnings_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("warning");
    // The second paragraph follows a carriage return in the text itself; the dialog shows it as a
    // newline, which the "Quitter" test checks.
    const QString end =
        QStringLiteral("\rSi vous voulez lancer VekDuvida malgré tout, cliquez sur \"Continuer\".");
    // An empty warning means that nothing is missing.
    QTest::newRow("none missing, any letter case") << QStringList{"HELVETICA", "courier"} << "";
    QTest::newRow("Courier missing")
        << QStringList{"Helvetica"}
        << "La police \"Courier\" n'est pas installée. Certains problèmes d'affichage peuvent se "
           "poser." +
               end;
    QTest::newRow("Helvetica missing")
        << QStringList{"Courier"}
        << "La police \"Helvetica\" n'est pas installée. Certains problèmes d'affichage peuvent "
           "se poser." +
               end;
    // Two missing fonts change the sentence to the plural and are listed with Helvetica first,
    // whatever else is installed.
    QTest::newRow("both missing")
        << QStringList{"DejaVu Sans"}
        << "Les polices \"Helvetica\", \"Courier\" ne sont pas installées. Certains problèmes "
           "d'affichage peuvent se poser." +
               end;
}

void AppliTest::fontWarnings() {
    QFETCH(QStringList, installed);
    QFETCH(QString, warning);
    QCOMPARE(FontCheck::missingFontsWarning(installed), warning);
}

void AppliTest::systemFontsCountThroughTheFontConfiguration() {
    // The set-up installs fonts-urw-base35: Helvetica and Courier map to Nimbus Sans and
    // Nimbus Mono PS, so this machine gets no warning.
    FontCheck::setInstalledNamesSource({});
    // With the source from init() removed, this asks the system itself.
    const QStringList installed = FontCheck::installedNames();
    QVERIFY2(FontCheck::missingFontsWarning(installed).isEmpty(), qPrintable(installed.join(", ")));
    // An invented name must be absent; otherwise a source that claimed to have every font would
    // pass the check above.
    QVERIFY(!installed.contains(QStringLiteral("vek-rovuzu-no-such-font"), Qt::CaseInsensitive));
}

// The stored values differ from the first-run defaults, so rewriting the file with defaults would
// change its bytes. Comparing raw bytes also catches a rewrite that keeps the values but alters
// the layout.
void AppliTest::quitterInTheFontWarningEndsWithoutWritingPreferences() {
    PreferencesFile::Preferences stored;
    stored.left = 111;
    stored.countdownSetting = QStringLiteral("90");
    writePreferences(stored);
    const QByteArray before = preferencesBytes();
    // Courier is left out, which is enough to bring up the warning.
    fonts = {QStringLiteral("Helvetica")};
    whenModalShown([](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QVERIFY(question->StaticText1()->text().contains(u'\n'));
        QVERIFY(question->hasDefaultMark(question->PushButton1()));
        QCOMPARE(question->PushButton1()->text(), QStringLiteral("Quitter"));
        question->PushButton1()->click();
    });
    appli app;
    QVERIFY(!app.Open());
    // Closing after a refused start must leave the file alone.
    app.Close();
    QCOMPARE(preferencesBytes(), before);
    // exists() is asked first so that instance() is not called when there is no welcome window.
    QVERIFY(!Bienvenue::exists() || !Bienvenue::instance()->isVisible());
}

void AppliTest::continuerStartsTheProgram() {
    // With no font at all both names are missing, and the second button still lets the program
    // start.
    fonts.clear();
    whenModalShown(
        [](QWidget* modal) { qobject_cast<fenetre_message*>(modal)->PushButton2()->click(); });
    appli app;
    QVERIFY(app.Open());
    QVERIFY(Bienvenue::instance()->isVisible());
    Bienvenue::instance()->hide();
}

void AppliTest::fontWarningAnsweredFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("started");
    QTest::newRow("Entrée: Quitter") << int(Qt::Key_Return) << false;
    QTest::newRow("Entrée du pavé: Quitter") << int(Qt::Key_Enter) << false;
    QTest::newRow("espace: Quitter") << int(Qt::Key_Space) << false;
    // Escape is the one key in this table that continues; the others press the default button and
    // quit.
    QTest::newRow("Échap: Continuer") << int(Qt::Key_Escape) << true;
}

void AppliTest::fontWarningAnsweredFromTheKeyboard() {
    // The focus is on the button marked as default, so Return and the space bar agree.
    QFETCH(int, key);
    QFETCH(bool, started);
    fonts = {QStringLiteral("Courier")};
    whenModalShown([key](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QVERIFY(question);
        // Focus arrives only once the window system has activated the dialog, hence the retrying
        // comparison.
        QTRY_COMPARE(QApplication::focusWidget(), question->PushButton1());
        QVERIFY(question->PushButton1()->isDefault());
        QCOMPARE(question->PushButton1()->text(), QStringLiteral("Quitter"));
        // Sent to the focused widget, as a real key press would be: the button handles Return or
        // space itself, while Escape is passed up to the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    appli app;
    QCOMPARE(app.Open(), started);
    // Whatever the answer, the warning must be gone from the screen when Open() returns.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<fenetre_message*>(window) || !window->isVisible());
    if (started) {
        QVERIFY(Bienvenue::instance()->isVisible());
        Bienvenue::instance()->hide();
    }
    app.Close();
}

// init() left an empty folder, so there is no preferences file and the values checked below are
// the built-in defaults.
void AppliTest::firstRunDefaultsAndFile() {
    // The welcome window is on the screen before the main window is built.
    QVERIFY(!Window1::exists());
    // Three outcomes are told apart: still empty if the welcome window was never painted, true if
    // the main window already existed at that moment, false as wanted. A plain bool would hide the
    // first case.
    std::optional<bool> mainWindowBuiltAtFirstPaint;
    QObject::connect(Bienvenue::instance(), &Bienvenue::firstPainted,
                     [&] { mainWindowBuiltAtFirstPaint = Window1::exists(); });
    appli app;
    QVERIFY(app.Open());
    QCOMPARE(mainWindowBuiltAtFirstPaint, std::optional<bool>(false));
    Window1* w = Window1::instance();
    QVERIFY(!w->isVisible());
    QVERIFY(Bienvenue::instance()->isVisible());
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 1);
    QCOMPARE(V::no_sauvetage, 1);
    // The place is left 20, top 50, width 520 and height 357. The file checked below holds the
    // height before the width.
    QCOMPARE(w->windowPlace(), QRect(20, 50, 520, 357));
    QVERIFY(w->RadioButton1()->isChecked());
    QVERIFY(w->LittleArrows1()->isHidden());
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("300"));
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Temps écoulé!"));
    QVERIFY(!Window1::instance()->preferences().askForAlertMessage && Window1::instance()->preferences().showDifferences && Window1::instance()->preferences().showHelpTags);
    QVERIFY(w->bt_depart()->isDefault());
    QVERIFY(!w->bt_pause()->isEnabled());
    QVERIFY(!pref_interm::instance()->isVisible());
    Bienvenue::instance()->hide();
    app.Close();
    // The first-run file, record by record.
    auto record = [](const QByteArray& text) { return char(text.size()) + text; };
    // Each value is one length byte followed by its text in UTF-8: "300" becomes 3, then the three
    // digits. The length counts bytes, not letters, so "Temps écoulé!" has 13 characters but a
    // length of 15, each é taking two. The letter c is written as \x63, and the last literal is
    // split before "diaire", because a letter from a to f right after a hexadecimal escape would
    // be read as part of it.
    QCOMPARE(preferencesBytes(), record("20") + record("50") + record("357") + record("520") +
                                     record("0") + record("1") + record("1") +
                                     record("Temps \xc3\xa9\x63oul\xc3\xa9!") + record("300") +
                                     record("1") +
                                     record("Temps interm\xc3\xa9"
                                            "diaire "));
}

// Each stored value differs from its first-run default, so a field that is not read back shows up
// as a mismatch.
void AppliTest::storedPreferencesComeBack() {
    PreferencesFile::Preferences stored;
    stored.left = 33;
    stored.top = 44;
    stored.height = 500;
    stored.width = 580;
    stored.askForAlertMessage = true;
    stored.showDifferences = false;
    stored.showHelpTags = false;
    stored.alertMessage = QStringLiteral("Pizza");
    stored.countdownSetting = QStringLiteral("90");
    stored.chronometreMode = false;
    // An empty label is not kept: the program falls back to "Intermédiaire", and Close() writes
    // that word to the file.
    stored.intermediateLabel = QString();
    writePreferences(stored);
    appli app;
    QVERIFY(app.Open());
    Window1* w = Window1::instance();
    QCOMPARE(w->windowPlace(), QRect(33, 44, 580, 500));
    QVERIFY(w->RadioButton2()->isChecked());
    QVERIFY(!w->LittleArrows1()->isHidden());
    QVERIFY(Window1::instance()->run().state().mode == RunMode::Timer);
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("90"));
    QCOMPARE(w->run().state().setting.Preference_vek_Timer, QStringLiteral("90"));
    // The setting is in seconds: 90 is shown as 1 minute 30.
    QCOMPARE(w->StaticText2()->text(), QStringLiteral("0:01:30:00"));
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Pizza"));
    QCOMPARE(w->run().state().preftexteligne, QStringLiteral("Intermédiaire"));
    QVERIFY(Window1::instance()->preferences().askForAlertMessage && !Window1::instance()->preferences().showDifferences && !Window1::instance()->preferences().showHelpTags);
    QVERIFY(pref_interm::instance()->CheckBox1()->isChecked());
    QVERIFY(!pref_interm::instance()->CheckBox2()->isChecked());
    // With help tags switched off, the button has no tooltip at all.
    QCOMPARE(w->bt_depart()->toolTip(), QString());
    // The column widths wait for the preferences dialog.
    QCOMPARE(w->ListBox1()->columnWidths(), QStringLiteral("50%,25%,25%"));
    Bienvenue::instance()->hide();
    app.Close();
    // Read from the file again, which shows that Close() writes the values in use and not the
    // defaults.
    const PreferencesFile::Preferences back = PreferencesFile::read(preferencesBytes());
    QCOMPARE(back.left, 33);
    QCOMPARE(back.top, 44);
    QCOMPARE(back.height, 500);
    QCOMPARE(back.width, 580);
    QCOMPARE(back.chronometreMode, false);
    QCOMPARE(back.alertMessage, QStringLiteral("Pizza"));
    QCOMPARE(back.intermediateLabel, QStringLiteral("Intermédiaire"));
}

// In the table below: the place where the window ends on the area's right or bottom edge, and
// the height that the area leaves below the menu bar.
constexpr int lastPlace = -1;
// Equal to lastPlace but not confused with it: lastPlace is looked for only in the coordinates,
// areaHeight only in the height column.
constexpr int areaHeight = -1;

void AppliTest::offScreenPlaceIsCorrected_data() {
    // The rows are built from the real screen, because the corrected places depend on its size.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QPoint>("placed");
    QTest::addColumn<int>("placedHeight");
    const QSize design(520, 357);
    QTest::newRow("inside") << QPoint(10, 20) << design << QPoint(10, 20) << 357;
    // QRect::bottom() is the last row inside the rectangle. For an area 600 high starting at 0 it
    // is 599, so the stored top is 600, the first row below the screen.
    QTest::newRow("top equal to the screen height")
        << QPoint(10, area.bottom() + 1) << design << QPoint(10, lastPlace) << 357;
    QTest::newRow("left beyond the width")
        << QPoint(area.right() + 2, 30) << design << QPoint(lastPlace, 30) << 357;
    QTest::newRow("negative") << QPoint(-50, -20) << design << area.topLeft() << 357;
    // Adding a width or height to such a coordinate does not fit in an int, so this row catches a
    // correction that adds before it compares.
    QTest::newRow("largest integers")
        << QPoint(2147483647, 2147483647) << design << QPoint(lastPlace, lastPlace) << 357;
    // Saved at its largest on a taller screen: the height is cut to what the area leaves.
    QTest::newRow("taller than the area")
        << QPoint(30, 40) << QSize(600, 800) << QPoint(30, area.top()) << areaHeight;
}

void AppliTest::offScreenPlaceIsCorrected() {
    QFETCH(QPoint, stored);
    QFETCH(QSize, storedSize);
    QFETCH(QPoint, placed);
    QFETCH(int, placedHeight);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a taller screen the 800-high row would fit and nothing would be cut, so the test stops
    // here instead of failing with a misleading rectangle.
    QVERIFY2(area.height() < 800, "the test needs a screen lower than the tallest window");
    PreferencesFile::Preferences p;
    p.left = stored.x();
    p.top = stored.y();
    p.height = storedSize.height();
    p.width = storedSize.width();
    p.chronometreMode = true;
    writePreferences(p);
    appli app;
    QVERIFY(app.Open());
    Window1* w = Window1::instance();
    const int menuBar = w->menuBarHeight();
    // The height is settled first because the vertical place below uses it. The window's stored
    // height leaves out the menu bar, which takes its own share of the area. With an area of 800
    // by 600 at 0,0 and a menu bar of 20, the tall window gets 580; one of 520 by 357 pushed to
    // the far corner gets left 800 - 520 = 280 and top 600 - 357 - 20 = 223.
    if (placedHeight == areaHeight)
        placedHeight = area.height() - menuBar;
    if (placed.x() == lastPlace)
        placed.setX(area.right() + 1 - storedSize.width());
    if (placed.y() == lastPlace)
        placed.setY(area.bottom() + 1 - placedHeight - menuBar);
    QCOMPARE(w->windowPlace(), QRect(placed, QSize(storedSize.width(), placedHeight)));
    Bienvenue::instance()->hide();
    // Shown, every button lies inside the area.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (const QPushButton* button : w->findChildren<QPushButton*>()) {
        // Buttons that are not shown have no place on the screen worth checking.
        if (!button->isVisible())
            continue;
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(area.contains(onScreen), qPrintable(button->objectName()));
    }
    w->hide();
}

void AppliTest::placeWrittenAtTheEnd_data() {
    QTest::addColumn<bool>("positionKnown");
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("reported");
    QTest::addColumn<QPoint>("written");
    // Under X11 the window is where the window system says; a Wayland compositor says 0,0
    // wherever the window is, and the place it was stored with is kept.
    QTest::newRow("known: where the window is")
        << true << QPoint(33, 44) << QPoint(60, 70) << QPoint(60, 70);
    QTest::newRow("unknown: as stored")
        << false << QPoint(33, 44) << QPoint(0, 0) << QPoint(33, 44);
    // The place is corrected for display at the start, but the correction must not reach the file
    // when the real position cannot be known.
    QTest::newRow("unknown: as stored, though off the screen at start")
        << false << QPoint(5000, 4000) << QPoint(0, 0) << QPoint(5000, 4000);
}

void AppliTest::placeWrittenAtTheEnd() {
    QFETCH(bool, positionKnown);
    QFETCH(QPoint, stored);
    QFETCH(QPoint, reported);
    // Forces the answer about the window system, so both cases run on whatever platform hosts the
    // tests; cleanup() withdraws it.
    appli::setWindowPositionKnownForTesting(positionKnown);
    PreferencesFile::Preferences p;
    p.left = stored.x();
    p.top = stored.y();
    p.height = 400;
    p.width = 500;
    writePreferences(p);
    appli app;
    QVERIFY(app.Open());
    Bienvenue::instance()->hide();
    // The user moved and resized the window.
    Window1::instance()->placeWindow(reported.x(), reported.y(), 450, 550);
    app.Close();
    const PreferencesFile::Preferences back = PreferencesFile::read(preferencesBytes());
    // QTEST looks up the "written" column by itself, which is why it is not fetched above.
    QTEST(QPoint(back.left, back.top), "written");
    // placeWindow() takes the height before the width, so 450, 550 comes back as 550 wide and 450
    // high. The new size is written in every row, even where the position is kept as stored.
    QCOMPARE(QSize(back.width, back.height), QSize(550, 450));
}

void AppliTest::maximisedWindowKeepsItsNormalPlace() {
    PreferencesFile::Preferences p;
    p.left = 40;
    p.top = 50;
    p.height = 400;
    p.width = 500;
    writePreferences(p);
    appli app;
    QVERIFY(app.Open());
    Bienvenue::instance()->hide();
    Window1* w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Taken once the window is on the screen, to recognise below that maximising has really
    // changed it.
    const QSize normalSize = w->size();
    w->showMaximized();
    // The state flag can change before the new size arrives, so both are awaited; closing earlier
    // could pass without testing a maximised window.
    QTRY_VERIFY(w->isMaximized() && w->size() != normalSize);
    // Closed while still maximised: the file must get the place the window would return to, not
    // the size of the screen.
    app.Close();
    w->hide();
    const PreferencesFile::Preferences back = PreferencesFile::read(preferencesBytes());
    QCOMPARE(QRect(back.left, back.top, back.width, back.height), QRect(40, 50, 500, 400));
}

void AppliTest::welcomeCountdownThenMainWindow() {
    appli app;
    QVERIFY(app.Open());
    Bienvenue* welcome = Bienvenue::instance();
    QCOMPARE(welcome->size(), QSize(478, 349));
    QVERIFY(!Bienvenue::picture().isNull());
    // The countdown starts at 2. One step is made by hand, giving 1, and the real timer does the
    // rest.
    QCOMPARE(welcome->Temporise()->text(), QStringLiteral("2"));
    // A click hides it at once; the main window still waits for the countdown.
    QTest::mouseClick(welcome, Qt::LeftButton);
    QVERIFY(!welcome->isVisible());
    QVERIFY(!Window1::instance()->isVisible());
    QVERIFY(welcome->Timer1()->isActive());
    // Called directly to avoid waiting for a real tick, and to show that the count goes on
    // although the window is hidden.
    welcome->Timer1_Action();
    QCOMPARE(welcome->Temporise()->text(), QStringLiteral("1"));
    QVERIFY(!Window1::instance()->isVisible());
    // The real timer ends the countdown.
    QTRY_VERIFY_WITH_TIMEOUT(Window1::instance()->isVisible(), 5000);
    // The timer must stop when the main window appears, or it would go on ticking behind it.
    QVERIFY(!welcome->Timer1()->isActive());
    QVERIFY(!Window1::instance()->bt_pause()->isEnabled());
    Window1::instance()->hide();
}

void AppliTest::welcomePictureAtTheScreensDensity_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("1") << 1.0 << QSize(478, 349);
    // 349 x 1.5 is 523.5, rounded up to 524 pixels; the width is exact, 478 x 1.5 = 717.
    QTest::newRow("1.5") << 1.5 << QSize(717, 524);
    QTest::newRow("2") << 2.0 << QSize(956, 698);
}

// How sharp a picture is: how many neighbouring pixels differ by a sharp step in lightness
// (a blurred edge spreads its step over several pixels, none of them that large).
static qint64 edgeEnergy(const QImage& image) {
    // One byte per pixel, so neighbouring values can be subtracted directly as lightness.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        // Starts at 1 because each pixel is compared with the one on its left; steps between rows
        // are not counted. An edge from 0 to 200 in one step counts once, while the same edge
        // spread as 0, 50, 100, 150, 200 counts for nothing, no step being above 60.
        for (int x = 1; x < grey.width(); ++x)
            sum += std::abs(int(line[x]) - int(line[x - 1])) > 60 ? 1 : 0;
    }
    return sum;
}

void AppliTest::welcomePictureAtTheScreensDensity() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    const QPixmap picture = Bienvenue::picture(ratio);
    QCOMPARE(picture.size(), pixels);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    // At 1.5 the height comes to 524 / 1.5 = 349.33, which rounds back to 349, so the layout size
    // is the same at each density.
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(478, 349));
    const QImage drawing(QStringLiteral(":/VekDuvida.jpg"));
    const QImage twice(QStringLiteral(":/VekDuvida@2x.jpg"));
    QCOMPARE(twice.size(), QSize(956, 698));
    // At normal density the picture must be the small drawing itself, pixel for pixel. Both sides
    // are converted to one format so that only the colours are compared.
    if (ratio == 1.0) {
        QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
                 drawing.convertToFormat(QImage::Format_RGB32));
        return;
    }
    // Sharper than the small drawing enlarged to the same pixels: the larger drawing's.
    const QImage enlarged = drawing.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qint64 shown = edgeEnergy(picture.toImage());
    const qint64 blurred = edgeEnergy(enlarged);
    // The margin of 1.3 keeps a small difference in scaling from passing as real extra detail.
    QVERIFY2(shown > blurred * 1.3,
             qPrintable(QStringLiteral("%1 against %2").arg(shown).arg(blurred)));
    // The welcome window paints it at that density, one picture pixel to one device pixel.
    Bienvenue* welcome = Bienvenue::instance();
    QImage painted(pixels, QImage::Format_RGB32);
    // With the ratio set, the window draws in its own 478 by 349 units and the painter maps them
    // to the larger pixel grid. It has to be set before render().
    painted.setDevicePixelRatio(ratio);
    welcome->render(&painted);
    QVERIFY(edgeEnergy(painted) > blurred * 1.3);
}

void AppliTest::aboutShowsTheWindowWithoutCountdown() {
    // A timing is started first, to show that opening the about window does not disturb it.
    RunFixture f;
    f.press(f.w->bt_depart());
    f.w->menu()->AppleAproposdeVekDuvida()->trigger();
    Bienvenue* about = Bienvenue::instance();
    QVERIFY(about->isVisible());
    about->Timer1()->stop(); // its start-up countdown, long over in the program
    about->hide();
    // The second opening is the one that counts: with the timer stopped beforehand, an active
    // timer could only come from the menu entry.
    f.w->menu()->AppleAproposdeVekDuvida()->trigger();
    QVERIFY(about->isVisible());
    QVERIFY(!about->Timer1()->isActive());
    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    // The timing went on untouched.
    QCOMPARE(f.w->bt_depart()->text(), QStringLiteral("Stop"));
    QVERIFY(f.w->bt_pause()->isEnabled());
    // Pressed again to end the timing, so that none is left running when the test finishes.
    f.press(f.w->bt_depart());
}

// Open() is not called here: the request works on the main window made by the fixture. The result
// says whether the event was taken.
void AppliTest::preferencesRequest() {
    RunFixture f;
    appli app;
    f.w->run().configure({.intermediateLabel = QStringLiteral("Tour ")});
    Window1::instance()->preferences().alertMessage = QStringLiteral("Pizza");
    // Only the preferences request is taken among the events tried here; "quit" is refused and
    // opens nothing.
    QVERIFY(!app.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("quit")));
    QVERIFY(!pref_interm::instance()->isVisible());
    // The codes match whatever the case of their letters.
    QVERIFY(app.HandleAppleEvent(QStringLiteral("AEVT"), QStringLiteral("Pref")));
    pref_interm* d = pref_interm::instance();
    QVERIFY(d->isVisible());
    QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Tour "));
    // Asked again while open: what was typed in it stays.
    d->timer_defaut()->setText(QStringLiteral("pas encore enregistré"));
    QVERIFY(app.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref")));
    QCOMPARE(d->timer_defaut()->text(), QStringLiteral("pas encore enregistré"));
    // Closed and opened again: filled again from the current values.
    d->hide();
    QVERIFY(app.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref")));
    // This field holds the alert message, so "Pizza" coming back shows that text typed but not
    // saved was dropped.
    QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Pizza"));
    d->hide();
}

void AppliTest::qtTextsInFrench() {
    QVERIFY(FrenchTranslation::install(qApp));
    // translate() gives back the source text when it finds no translation, so "Cancel" here would
    // mean that the French texts are not loaded.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
}

void AppliTest::listOfAnInterruptedRunIsRecovered() {
    // A run that ended without quitting left its journal.
    const QString journal = RecoveryJournal::defaultPath();
    // Checked before anything is written, so that a wrong path cannot touch the user's real
    // journal.
    QVERIFY(journal.startsWith(config->path()));
    // init() names the state folder without creating it.
    QDir().mkpath(QFileInfo(journal).absolutePath());
    QFile file(journal);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines beginning with A add a row, with its cells separated by tabs; the S line then sets a
    // single cell. Rows and columns count from 0, so "1, 1" is the second cell of the second row,
    // which the A line left empty and which reads 0:00:01:50 after recovery.
    file.write("A\tChronom\xc3\xa8tre 1, d\xc3\xa9part \xc3\xa0: 09:26:53\t0:00:00:00\t\n"
               "A\tTemps interm\xc3\xa9"
               "diaire  1:\t\t\nS\t1\t1\t0:00:01:50\n");
    // Closed so that the text is on disk before Open() looks for it.
    file.close();
    appli app;
    QVERIFY(app.Open());
    QCOMPARE(app.recoveredRows(), 2);
    RowListModel* rows = Window1::instance()->ListBox1()->rows();
    QCOMPARE(rows->count(), 2);
    QCOMPARE(rows->cell(1, 1), QStringLiteral("0:00:01:50"));
    // Once the main window is shown, one message with one button says so.
    QString said;
    // Set before the main window is shown, since showing it is what brings up the message.
    whenModalShown([&said](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        said = box->text();
        QCOMPARE(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    Bienvenue::instance()->hide();
    // Shown directly instead of waiting for the welcome countdown to end.
    Window1::instance()->show();
    // The message comes later, from the event loop, so its text has to be waited for.
    QTRY_VERIFY(!said.isEmpty());
    QVERIFY(said.contains(QStringLiteral("2 lignes")));
    // The journal goes on with the recovered list, and a normal end removes it.
    rows->addRow(QStringLiteral("après"));
    // Two recovered rows and the new one: had the journal been started afresh without them, only
    // one would be read.
    QCOMPARE(RecoveryJournal::read(journal)->size(), size_t(3));
    app.Close();
    QVERIFY(!QFile::exists(journal));
    Window1::instance()->hide();
}

void AppliTest::unwritableFoldersAreSaidAndLoseNothing() {
    // Configuration and state "folders" that are files: nothing can be created in them.
    const QString blocker = config->filePath(QStringLiteral("un-fichier"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A path that runs through a regular file cannot be created even by root, whereas a folder
    // made read-only would not stop root. The test thus gives the same result whatever account
    // runs it.
    qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_STATE_HOME", (blocker + QStringLiteral("/state")).toUtf8());
    appli app;
    QVERIFY(app.Open()); // defaults, and the program runs without its journal
    Window1::instance()->ListBox1()->rows()->addRow(QStringLiteral("gardée à l'écran"));
    Bienvenue::instance()->hide();
    QString said;
    // Close() waits for this message to be answered, so the handler must be in place before it.
    whenModalShown([&said](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        said = box->text();
        box->buttons().first()->click();
    });
    app.Close();
    QVERIFY2(said.startsWith(QStringLiteral("Les préférences n'ont pas pu être enregistrées")),
             qPrintable(said));
    // In French, though the tests run under the C locale.
    QVERIFY2(said.endsWith(QStringLiteral(" : un élément du chemin n'est pas un dossier.")),
             qPrintable(said));
    // The failed save must not cost the user the list: the row is still there after Close().
    QCOMPARE(Window1::instance()->ListBox1()->rows()->count(), 1);
}

// Only a link to a regular file is followed, for reading as for writing. In the other rows the
// defaults are used at the start, and a regular file takes the place of what stood there.
void AppliTest::whatStandsInPlaceOfThePreferences_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("storedValuesRead");
    QTest::addColumn<bool>("linkKept");
    QTest::newRow("a link to a regular file") << "link" << true << true;
    QTest::newRow("a FIFO") << "fifo" << false << false;
    QTest::newRow("a link to /dev/zero") << "zero" << false << false;
    QTest::newRow("a link to nowhere") << "dangling" << false << false;
    QTest::newRow("a link to a FIFO") << "fifo-link" << false << false;
}

void AppliTest::whatStandsInPlaceOfThePreferences() {
    QFETCH(QString, kind);
    QFETCH(bool, storedValuesRead);
    QFETCH(bool, linkKept);
    const QString path = appli::preferencesFilePath();
    const QString target = config->filePath(QStringLiteral("dotfiles/pref"));
    PreferencesFile::Preferences stored;
    stored.left = 70;
    stored.top = 80;
    stored.height = 400;
    stored.width = 500;
    stored.countdownSetting = QStringLiteral("90");
    // Created for all kinds, although only the two that put something at the target need it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (kind == u"link") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PreferencesFile::write(stored));
        file.close();
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"fifo") {
        // Opening a FIFO for reading normally waits until something opens it for writing, so a
        // plain open would hang the start.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"fifo-link") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"zero") {
        // Reading /dev/zero never reaches an end, so reading the whole file would not finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // The target is never created, which leaves the link dangling.
        QVERIFY(QFile::link(config->filePath(QStringLiteral("nulle-part")), path));
    }
    appli app;
    QVERIFY(app.Open()); // never blocks, never reads without end
    const QRect expectedPlace = storedValuesRead ? QRect(70, 80, 500, 400) : QRect(20, 50, 520, 357);
    QCOMPARE(Window1::instance()->windowPlace(), expectedPlace);
    Bienvenue::instance()->hide();
    // 90 differs from both the stored 70 and the default 20, so finding it in the file proves that
    // Close() wrote it.
    Window1::instance()->move(90, 100);
    app.Close();
    QCOMPARE(QFileInfo(path).isSymLink(), linkKept);
    // If the link was kept, the new values must be in the file it leads to; otherwise they are in
    // the file that replaced it.
    const QString written = linkKept ? target : path;
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(PreferencesFile::read(file.readAll()).left, 90);
    // isFile() follows links, so this holds both for a kept link to a regular file and for a plain
    // file in its place.
    QCOMPARE(QFileInfo(path).isFile(), true);
    if (kind == u"fifo-link") {
        // The link was replaced, never what it led to.
        struct stat info {};
        // lstat() looks at the entry itself and does not open it, so the check cannot block on the
        // FIFO.
        QCOMPARE(::lstat(QFile::encodeName(target).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
}

// Supplies main() with an application object. The test class is declared in a source file, so its
// generated moc code has to be included after it.
QTEST_MAIN(AppliTest)
#include "tst_appli.moc"
