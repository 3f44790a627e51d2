/*
 * Checks the main window and its small up/down arrow control with Qt Test, mostly by reading back
 * what the widgets hold or draw. Before and after every test the window singleton is dropped
 * through startFresh(), so a test that calls Window1::instance() builds a new window. The
 * table-driven tests pass a control's name to a lookup that returns the live widget, then compare
 * its rectangle in content-area coordinates. Tests that show the window must hide it again before
 * they end. Two tests of the arrows build their own widgets and listen to the press signals
 * instead of using the main window.
 */
#include "app/startup_defaults.h"
#include "core/single_instance.h"
#include "fake_sources.h"
#include "main_window/Window1.h"
#include "main_window/colour_contrast.h"
#include "main_window/edge_locks.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"
#include "main_window/time_display_frame.h"
#include "run_state.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

// Qt Test runs each private slot as a test, except init, cleanup and those ending in _data, which
// fill the table for the slot of the same name. With a table, init and cleanup run around every
// row, so no row sees the window of the row before.
class Window1Test : public QObject {
    Q_OBJECT
private slots:
    void init() { startFresh(); }
    void cleanup() {
        // exists() is asked first because instance() would create a window just to look at it. The
        // check comes before startFresh(), which would remove the evidence. It also reports a test
        // that stopped on a failure before reaching its own hide().
        QVERIFY2(!Window1::exists() || !Window1::instance()->isVisible(), "window left shown");
        startFresh();
    }

    void createdOnceAndHidden();
    void designState_data();
    void designState();
    void designColours();
    void textsReadableOnLightAndDarkPalettes_data();
    void textsReadableOnLightAndDarkPalettes();
    void tabOrder();
    void resizing_data();
    void resizing();
    void sizeLimits();
    void hiddenStores();
    void timers();
    void clockShowsTheLongTimeEverySecond();
    void userTextIsPlain();
    void littleArrows();
    void heldArrowRepeatsWithTheModifiersOfItsLatestEvent();
    void arrowsKeys_data();
    void arrowsKeys();

private:
    static QWidget* control(const QString& name);
};

// Turns a name from the data tables into the live widget, creating the window if there is none
// yet. The table is rebuilt on each call, so it holds no pointers into a window that startFresh()
// has dropped. An unlisted name gives a null pointer, so a new row in a _data function needs its
// entry here.
QWidget* Window1Test::control(const QString& name) {
    Window1* w = Window1::instance();
    const QHash<QString, QWidget*> controls{
        {"Rectangle1", w->Rectangle1()},
        {"StaticText2", w->StaticText2()},
        {"bt_depart", w->bt_depart()},
        {"bt_pause", w->bt_pause()},
        {"LittleArrows1", w->LittleArrows1()},
        {"ListBox1", w->ListBox1()},
        {"intermediaire", w->intermediaire()},
        {"RadioButton1", w->RadioButton1()},
        {"RadioButton2", w->RadioButton2()},
        {"GroupBox1", w->GroupBox1()},
        {"reset", w->reset()},
        {"StaticText4", w->StaticText4()},
        {"StaticText3", w->StaticText3()},
        {"Commentaire", w->Commentaire()},
        {"GroupBox2", w->GroupBox2()},
        {"efface_liste", w->efface_liste()},
    };
    return controls.value(name);
}

// Reads the visible text whatever the widget's type: push and radio buttons both go through
// QAbstractButton, and a group box gives its title. Any other type gives an empty string, which is
// what the rows for Rectangle1, LittleArrows1 and ListBox1 expect.
static QString textOf(QWidget* widget) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget))
        return g->title();
    return {};
}

// Geometry in the coordinates of the window's content area.
static QRect designGeometry(QWidget* widget) {
    Window1* w = Window1::instance();
    // mapTo() adds up the offsets through every parent in between, so a nested control compares in
    // the same coordinates as a direct child. It requires the content area to be an ancestor of
    // the widget.
    return QRect(widget->mapTo(w->contentArea(), QPoint(0, 0)), widget->size());
}

void Window1Test::createdOnceAndHidden() {
    // Holds only because init() has just run; any earlier call to instance() in this test would
    // make it fail.
    QVERIFY(!Window1::exists());
    Window1* first = Window1::instance();
    QVERIFY(Window1::exists());
    QCOMPARE(Window1::instance(), first);
    QVERIFY(!first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Vek Rovuzu"));
    QVERIFY(!(first->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(first->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(first->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(first->contentArea()->size(), QSize(520, 383));
}

// Each rectangle is x, y, width, height. For example, Rectangle1 spans x 13 to 160 and StaticText2
// spans 17 to 155, so the time lies inside its frame, and LittleArrows1 starts 3 pixels to the
// right at 163.
void Window1Test::designState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    // The text is decoded as UTF-8 because captions such as "Départ" have accents; names and font
    // families are plain ASCII. An empty family with size 0 marks a control whose font is not
    // checked.
    auto row = [](const char* name, QRect r, const char* text, const char* family, int size) {
        QTest::newRow(name) << QString::fromLatin1(name) << r << QString::fromUtf8(text)
                            << QString::fromLatin1(family) << size;
    };
    row("Rectangle1", {13, 241, 147, 38}, "", "", 0);
    row("StaticText2", {17, 249, 138, 26}, "0:00:00:00", "Helvetica", 24);
    row("bt_depart", {409, 242, 101, 20}, "Départ", "Helvetica", 12);
    row("bt_pause", {409, 271, 101, 20}, "Pause", "Helvetica", 12);
    row("LittleArrows1", {163, 251, 13, 23}, "", "", 0);
    row("ListBox1", {8, 21, 501, 167}, "", "Courier", 12);
    row("intermediaire", {409, 300, 101, 21}, "Intermédiaire", "Helvetica", 12);
    row("RadioButton1", {22, 303, 109, 18}, "Chronomètre", "Helvetica", 12);
    row("RadioButton2", {22, 324, 69, 20}, "Timer", "Helvetica", 12);
    row("GroupBox1", {14, 286, 125, 65}, "Mode", "Helvetica", 12);
    row("reset", {409, 329, 101, 22}, "Initialiser", "Helvetica", 12);
    row("StaticText4", {408, 3, 100, 20}, "Label:", "Helvetica", 12);
    row("StaticText3", {7, 3, 236, 20}, "Label:", "Helvetica", 12);
    row("Commentaire", {14, 203, 378, 21}, "", "Helvetica", 12);
    row("GroupBox2", {9, 190, 390, 39}, "Etiquette pour le temps de départ", "Helvetica", 10);
    row("efface_liste", {411, 202, 98, 21}, "Effacer la liste", "Helvetica", 9);
}

void Window1Test::designState() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, size);
    QWidget* widget = control(name);
    QVERIFY(widget);
    QCOMPARE(designGeometry(widget), geometry);
    QCOMPARE(textOf(widget), text);
    if (!family.isEmpty()) {
        QCOMPARE(widget->font().family(), family);
        // pixelSize() is -1 for a font sized in points, so this also requires the size to have
        // been set in pixels.
        QCOMPARE(widget->font().pixelSize(), size);
    }
    QVERIFY(widget->isEnabled());
    // isHidden() rather than isVisible(): the window is not shown here, so isVisible() would be
    // false for every control, while isHidden() tells only whether the control itself was hidden.
    QVERIFY(!widget->isHidden());
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QVERIFY2(!button->isDefault(), "no default button at creation");
}

void Window1Test::designColours() {
    Window1* w = Window1::instance();
    QCOMPARE(w->StaticText2()->palette().color(QPalette::WindowText), QColor("#502C99"));
    QCOMPARE(w->StaticText3()->palette().color(QPalette::WindowText), QColor("#280D93"));
    QCOMPARE(w->StaticText4()->palette().color(QPalette::WindowText), QColor("#280D93"));
    // alignment() also carries vertical flags, so the horizontal one is tested as a bit instead of
    // comparing the whole value.
    QVERIFY(w->StaticText2()->alignment() & Qt::AlignRight);
    QVERIFY(w->StaticText4()->alignment() & Qt::AlignRight);
    QVERIFY(w->StaticText3()->alignment() & Qt::AlignLeft);
    QVERIFY(w->RadioButton1()->isChecked());
    QVERIFY(!w->RadioButton2()->isChecked());

    // The frame of the display as drawn: fill, dark top-left edges, light bottom-right edges.
    const QImage frame = w->Rectangle1()->grab().toImage();
    // grab() draws the widget without showing it. The frame is 147 by 38, so its last column is
    // 146 and its last row 37: x 145 and y 36 lie one pixel in from the right and bottom, as 1
    // does from the left and top. The indices count image pixels, so they assume a device pixel
    // ratio of 1.
    QCOMPARE(QColor(frame.pixel(1, 20)), QColor("#242326"));
    QCOMPARE(QColor(frame.pixel(70, 1)), QColor("#242326"));
    QCOMPARE(QColor(frame.pixel(145, 20)), QColor("#DDFFF5"));
    QCOMPARE(QColor(frame.pixel(70, 36)), QColor("#DDFFF5"));
    QCOMPARE(QColor(frame.pixel(3, 3)), QColor("#DEFFA3"));
}

void Window1Test::textsReadableOnLightAndDarkPalettes_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Builds the window under each palette, collects the text and background colours really in use,
// and requires enough contrast for every pair. The light row keeps the palette the application
// already has, so it relies on that one being light.
void Window1Test::textsReadableOnLightAndDarkPalettes() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    if (dark) {
        palette.setColor(QPalette::Window, QColor("#2B2B2B"));
        palette.setColor(QPalette::WindowText, QColor("#E6E6E6"));
        palette.setColor(QPalette::Base, QColor("#1E1E1E"));
        palette.setColor(QPalette::Text, QColor("#F0F0F0"));
        palette.setColor(QPalette::Button, QColor("#353535"));
        palette.setColor(QPalette::ButtonText, QColor("#F0F0F0"));
    }
    // A desktop's dark theme is the application's palette from the start.
    startFresh();
    QApplication::setPalette(palette);
    Window1* w = Window1::instance();
    const QColor window = w->palette().color(QPalette::Window);
    // Confirms that the palette reached the window before any contrast is measured. Lightness runs
    // from 0 to 255: the dark window colour #2B2B2B gives 43, below 128, so the comparison is true
    // and matches the row.
    QCOMPARE(window.lightness() < 128, dark);
    // The display's background is taken from a drawn pixel near the middle of the frame, so the
    // contrast is measured against the fill as painted, not against a palette entry.
    const QColor display = w->Rectangle1()->grab().toImage().pixelColor(70, 20);
    const struct {
        const char* what;
        QColor text;
        QColor background;
    } texts[] = {
        {"date", w->StaticText3()->palette().color(QPalette::WindowText), window},
        {"time of day", w->StaticText4()->palette().color(QPalette::WindowText), window},
        {"comment field", w->Commentaire()->palette().color(QPalette::Text),
         w->Commentaire()->palette().color(QPalette::Base)},
        {"display", w->StaticText2()->palette().color(QPalette::WindowText), display},
        {"group caption", w->GroupBox2()->palette().color(QPalette::WindowText), window},
    };
    for (const auto& t : texts) {
        const double ratio = ColourContrast::ratio(t.text, t.background);
        // Logged before the check, because a failing QVERIFY2 leaves the function at once; the
        // colours and the ratio of the failing pair are then already in the output.
        qInfo("%s palette, %s: %s on %s, contrast %.1f:1", dark ? "dark" : "light", t.what,
              qPrintable(t.text.name()), qPrintable(t.background.name()), ratio);
        QVERIFY2(ratio >= 4.5, t.what);
    }
    // On a dark palette only the contrast counts and the exact colours may differ.
    if (!dark) { // the design's colours on a light palette
        QCOMPARE(w->StaticText3()->palette().color(QPalette::WindowText), QColor("#280D93"));
        QCOMPARE(w->Commentaire()->palette().color(QPalette::Base), QColor(Qt::white));
    }
    // The palette belongs to the whole application, so it is put back for the tests that follow,
    // and the window built under it is dropped.
    QApplication::setPalette(before);
    startFresh();
}

// Checks the order twice: first by walking the focus chain of a window not yet shown, then by
// sending real Tab keys from the list once it holds rows.
void Window1Test::tabOrder() {
    Window1* w = Window1::instance();
    const QList<QWidget*> expected{w->bt_depart(),     w->bt_pause(),     w->ListBox1(),
                                   w->intermediaire(), w->RadioButton1(), w->RadioButton2(),
                                   w->reset(),         w->Commentaire(),  w->efface_liste()};
    QList<QWidget*> seen;
    QWidget* current = w->bt_depart();
    do {
        // TabFocus is one bit, also set in StrongFocus and WheelFocus, so this keeps every widget
        // that Tab can reach. The chain is a ring through all the window's widgets, so the walk
        // ends on returning to bt_depart; the limit of 40 collected widgets stops a ring that
        // never comes back to it.
        if (current->focusPolicy() & Qt::TabFocus)
            seen << current;
        current = current->nextInFocusChain();
    } while (current != w->bt_depart() && seen.size() < 40);
    // The list box's scroll bars and the like are not in the focus chain we care about.
    QList<QWidget*> named;
    for (QWidget* widget : seen)
        if (expected.contains(widget))
            named << widget;
    // Two checks together pin the chain down: the listed controls must come in exactly this order,
    // and then no other widget may be a Tab stop. The second names the stray widget's class.
    QCOMPARE(named, expected);
    for (QWidget* widget : seen)
        QVERIFY2(expected.contains(widget), qPrintable(widget->metaObject()->className()));
    QCOMPARE(w->LittleArrows1()->focusPolicy(), Qt::NoFocus);

    // The list holding rows is one Tab stop: Tab and Shift+Tab leave it from any cell.
    StartupDefaults::applyBuiltInStart();
    w->show();
    QApplication::setActiveWindow(w);
    // QApplication::focusWidget() belongs to the active window, so the focus checks below mean
    // nothing until the window is active.
    QTRY_COMPARE(QApplication::activeWindow(), w);
    for (const char* label : {"un", "deux", "trois"})
        w->ListBox1()->rows()->addRow(QString::fromLatin1(label));
    // After the built-in start, Tab from the list goes to RadioButton1 and Shift+Tab to bt_depart.
    // The nearer neighbours in the chain, intermediaire and bt_pause, are passed over in that
    // state. The casts give both pairs the same type, which the braced list needs.
    for (const auto& [key, expectedNext] :
         {std::pair{Qt::Key_Tab, static_cast<QWidget*>(w->RadioButton1())},
          std::pair{Qt::Key_Backtab, static_cast<QWidget*>(w->bt_depart())}}) {
        w->ListBox1()->setFocus();
        // The current cell is in the middle row of three, so a list that used Tab to step between
        // its cells would still have somewhere to go and would keep the focus.
        w->ListBox1()->setCurrentIndex(w->ListBox1()->rows()->index(1, 1));
        QTest::keyClick(w->ListBox1(), key);
        QCOMPARE(QApplication::focusWidget(), expectedNext);
    }
    w->hide();
}

void Window1Test::resizing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The window made as small as it goes: 100 narrower and 26 lower.
    QTest::newRow("bt_depart") << "bt_depart" << QRect(309, 216, 101, 20);
    // The buttons on the right keep their size and follow both edges: from 409, 271 this one goes
    // to 409 - 100 = 309 and 271 - 26 = 245.
    QTest::newRow("bt_pause") << "bt_pause" << QRect(309, 245, 101, 20);
    QTest::newRow("intermediaire") << "intermediaire" << QRect(309, 274, 101, 21);
    QTest::newRow("reset") << "reset" << QRect(309, 303, 101, 22);
    QTest::newRow("efface_liste") << "efface_liste" << QRect(311, 176, 98, 21);
    // The list stays at its top-left corner and takes up the whole change: 501 - 100 = 401 wide
    // and 167 - 26 = 141 high.
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 21, 401, 141);
    // The comment field gives way in width only, 378 - 100 = 278, and moves up with the bottom
    // edge, 203 - 26 = 177. Its group box GroupBox2 does the same, so the field stays inside it.
    QTest::newRow("Commentaire") << "Commentaire" << QRect(14, 177, 278, 21);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(9, 164, 290, 39);
    // The controls at the bottom left keep x and size and only move up, here 241 - 26 = 215.
    QTest::newRow("Rectangle1") << "Rectangle1" << QRect(13, 215, 147, 38);
    QTest::newRow("StaticText2") << "StaticText2" << QRect(17, 223, 138, 26);
    QTest::newRow("LittleArrows1") << "LittleArrows1" << QRect(163, 225, 13, 23);
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(22, 277, 109, 18);
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(22, 298, 69, 20);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(14, 260, 125, 65);
    QTest::newRow("StaticText3") << "StaticText3" << QRect(7, 3, 236, 20);
    // StaticText4 follows the right edge alone, 408 - 100 = 308, while StaticText3 does not move
    // at all.
    QTest::newRow("StaticText4") << "StaticText4" << QRect(308, 3, 100, 20);
}

void Window1Test::resizing() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Window1* w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The change is subtracted from the present window size, which includes the menu bar, so its
    // height need not be known: the content goes from 520 by 383 to 420 by 357.
    w->resize(w->size() - QSize(100, 26));
    // Retried because a shown window may get its new size only after events have been handled.
    QTRY_COMPARE(w->contentArea()->size(), QSize(420, 357));
    QCOMPARE(designGeometry(control(name)), geometry);
    w->hide();
}

void Window1Test::sizeLimits() {
    Window1* w = Window1::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Far beyond the limit on both axes, so the resulting size is the maximum itself; the request
    // for 10 by 10 below finds the minimum in the same way.
    w->resize(2000, 2000);
    QTRY_COMPARE(w->contentArea()->size(), QSize(600, 800));
    // The window itself holds the limits, so the window manager is told them: no grey band
    // around a content area that stopped growing.
    QCOMPARE(w->size(), QSize(600, 800 + w->menuBarHeight()));
    // The window stands at its largest here, so its own maximum must equal its present size, menu
    // bar included.
    QCOMPARE(w->maximumSize(), w->size());
    w->resize(10, 10);
    QTRY_COMPARE(w->contentArea()->size(), QSize(420, 357));
    QCOMPARE(w->size(), QSize(420, 357 + w->menuBarHeight()));
    w->hide();
}

// Checks the stored texts a new window starts with, then puts a recognisable marker into two of
// them and searches every child widget for it.
void Window1Test::hiddenStores() {
    Window1* w = Window1::instance();
    // The trailing space is part of the stored text.
    QCOMPARE(w->run().state().preftexteligne, QStringLiteral("Temps intermédiaire "));
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("0"));
    QCOMPARE(w->run().state().setting.Preference_vek_Timer, QStringLiteral("préftemps"));
    putRunInState(w->run(), [](RunState& s) { s.setting.StaticText1 = QStringLiteral("300"); });
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("300"));
    // Nothing on screen ever shows a stored text: no control of the window carries it, in any
    // of the properties a control shows or reads out.
    const QString marker = QStringLiteral("§ valeur cachée §");
    w->run().configure({.countdownSetting = marker});
    // Each call names a single field. The one set by the call before must stay as it was, which
    // the last comparison of this test confirms.
    w->run().configure({.intermediateLabel = marker});
    w->show();
    w->resize(600, 800);
    // property() gives an invalid value, read as an empty string, when a widget lacks that
    // property, so one list of names serves all widget types.
    for (QWidget* control : w->findChildren<QWidget*>())
        for (const char* property : {"text", "title", "plainText", "toolTip", "accessibleName"})
            QVERIFY2(!control->property(property).toString().contains(marker),
                     qPrintable(QStringLiteral("%1.%2").arg(
                         QString::fromLatin1(control->metaObject()->className()),
                         QString::fromLatin1(property))));
    // Shows that the marker was still stored during the search; otherwise finding it nowhere would
    // prove nothing.
    QCOMPARE(w->run().state().setting.StaticText1, marker);
    w->hide();
}

// Describes a window that has only been created: the clock timer already runs, while the 10 ms
// Timer3 waits.
void Window1Test::timers() {
    Window1* w = Window1::instance();
    QCOMPARE(w->Timer3()->interval(), 10);
    QVERIFY(!w->Timer3()->isActive());
    QCOMPARE(w->heure()->interval(), 1000);
    QVERIFY(w->heure()->isActive());
}

void Window1Test::clockShowsTheLongTimeEverySecond() {
    // Freezes the wall clock, so the text computed here and the one set by the window's handler
    // come from the same moment, even if the real second changes in between.
    FakeSources sources;
    Window1* w = Window1::instance();
    QCOMPARE(w->StaticText4()->text(), QStringLiteral("Label:"));
    QSignalSpy ticks(w->heure(), &QTimer::timeout);
    // Returns at the first timeout, normally after about a second; 5000 ms only leaves room for a
    // slow machine.
    QVERIFY(ticks.wait(5000)); // the real timer drives the handler
    QCOMPARE(w->StaticText4()->text(), WallClock::longTimeText(sources.wallClock()));
    sources.advanceSeconds(1);
    // Calling the handler directly saves waiting for another real tick. The fake clock has moved
    // from 9:26:53 to 9:26:54, and the label has to follow it.
    w->heure_Action();
    QCOMPARE(w->StaticText4()->text(), WallClock::longTimeText(sources.wallClock()));
    // The date label is left alone.
    QCOMPARE(w->StaticText3()->text(), QStringLiteral("Label:"));
}

void Window1Test::userTextIsPlain() {
    Window1* w = Window1::instance();
    // A QLabel guesses its format by default, so a text that looks like HTML would be drawn as
    // markup; each label must therefore be set to plain text.
    for (QLabel* label : w->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void Window1Test::littleArrows() {
    QCOMPARE(Window1::instance()->LittleArrows1()->focusPolicy(), Qt::NoFocus);
    LittleArrows widget;
    widget.resize(13, 23);
    LittleArrows* arrows = &widget;
    QSignalSpy up(arrows, &LittleArrows::upPressed);
    QSignalSpy down(arrows, &LittleArrows::downPressed);
    widget.show();
    // The three clicks differ on purpose: Ctrl on the up arrow, Alt on the down arrow, then the
    // down arrow with nothing held. The last one would show an Alt remembered from the click
    // before.
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton, Qt::AltModifier);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.count(), 2);
    // Each press carries its own click's modifiers, none left over from the click before.
    const auto modifiersOf = [](const QList<QVariant>& press) {
        return press.at(0).value<Qt::KeyboardModifiers>();
    };
    QCOMPARE(modifiersOf(up.at(0)), Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(modifiersOf(down.at(0)), Qt::KeyboardModifiers(Qt::AltModifier));
    QCOMPARE(modifiersOf(down.at(1)), Qt::KeyboardModifiers());
    QCOMPARE(arrows->upButton()->focusPolicy(), Qt::NoFocus);
    QVERIFY(arrows->upButton()->autoRepeat());
    // bottom() is the last row inside the rectangle, y + height - 1, so a strict comparison means
    // that the up button ends above the down button without sharing a row.
    QVERIFY(arrows->upButton()->geometry().bottom() < arrows->downButton()->geometry().top());
}

// Holds the up arrow down with the mouse while Alt is pressed and released, and reads the
// modifiers of the newest repeated press after each change.
void Window1Test::heldArrowRepeatsWithTheModifiersOfItsLatestEvent() {
    LittleArrows arrows;
    arrows.resize(13, 23);
    arrows.show();
    QSignalSpy up(&arrows, &LittleArrows::upPressed);
    const auto lastModifiers = [&up] {
        // The value -1 sets every bit and equals none of the expected combinations, so an empty
        // spy makes a comparison fail instead of reading a press that is not there.
        return up.isEmpty() ? Qt::KeyboardModifiers(-1)
                            : up.last().at(0).value<Qt::KeyboardModifiers>();
    };
    // A key as the desktop gives it: its modifiers are those held before it.
    const auto key = [&arrows](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers before) {
        // The event for Alt going down carries only Ctrl, and the one for its release still
        // carries Ctrl and Alt. The control has to add or remove the key itself to reach the
        // expected modifiers.
        QKeyEvent event(type, k, before);
        QApplication::sendEvent(&arrows, &event);
    };
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers ctrlAlt(Qt::ControlModifier | Qt::AltModifier);
    QTest::mousePress(arrows.upButton(), Qt::LeftButton, ctrl);
    QTRY_VERIFY(!up.isEmpty()); // the first repetition
    QCOMPARE(lastModifiers(), ctrl);
    // Alt pressed on the keyboard meanwhile, wherever the keys go, counts from the next one.
    key(QEvent::KeyPress, Qt::Key_Alt, ctrl);
    // The count is taken right after the key was sent, with no event handling in between, so the
    // next press to arrive is the first one made after the change.
    qsizetype seen = up.count();
    QTRY_VERIFY(up.count() > seen);
    QCOMPARE(lastModifiers(), ctrlAlt);
    key(QEvent::KeyRelease, Qt::Key_Alt, ctrlAlt);
    seen = up.count();
    QTRY_VERIFY(up.count() > seen);
    QCOMPARE(lastModifiers(), ctrl);
    QTest::mouseRelease(arrows.upButton(), Qt::LeftButton, ctrl);
    QCOMPARE(lastModifiers(), ctrl); // the release's own press
    // Once let go, neither that press nor a key changes a press that has no mouse event.
    QCoreApplication::processEvents();
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    // click() presses the button from code, without a mouse event, and must therefore report
    // neither the Ctrl of the finished hold nor the Alt just sent.
    arrows.upButton()->click();
    QCOMPARE(lastModifiers(), Qt::KeyboardModifiers());
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
}

void Window1Test::arrowsKeys_data() {
    // Keys and modifiers travel as int, and values must have exactly the column's type, hence the
    // int() casts in the rows.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("arrows"); // "shown", "hidden" or "disabled"
    QTest::addColumn<bool>("inTextField");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("+") << int(Qt::Key_Plus) << none << "shown" << false << 1 << 0;
    QTest::newRow("-") << int(Qt::Key_Minus) << none << "shown" << false << 0 << 1;
    QTest::newRow("Ctrl -") << int(Qt::Key_Minus) << ctrl << "shown" << false << 0 << 1;
    QTest::newRow("Alt +") << int(Qt::Key_Plus) << alt << "shown" << false << 1 << 0;
    // The parentheses are needed because << binds more tightly than |.
    QTest::newRow("Ctrl Alt +") << int(Qt::Key_Plus) << (ctrl | alt) << "shown" << false << 1 << 0;
    QTest::newRow("hidden arrows") << int(Qt::Key_Plus) << none << "hidden" << false << 0 << 0;
    QTest::newRow("disabled arrows") << int(Qt::Key_Minus) << none << "disabled" << false << 0 << 0;
    QTest::newRow("in a text field") << int(Qt::Key_Plus) << none << "shown" << true << 0 << 0;
}

// Builds a small window with the arrows, a button and a text field, sends one key to whichever has
// the focus, and counts the presses the arrows signal.
void Window1Test::arrowsKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, arrows);
    QFETCH(bool, inTextField);
    QFETCH(int, ups);
    QFETCH(int, downs);
    QWidget window;
    window.resize(200, 100);
    auto* control = new LittleArrows(&window);
    control->setGeometry(10, 10, 13, 23);
    auto* button = new QPushButton(QStringLiteral("Départ"), &window);
    button->setGeometry(40, 10, 100, 20);
    auto* field = new QLineEdit(&window);
    field->setGeometry(40, 50, 100, 20);
    control->takeKeysIn(&window);
    // Set before the window is shown: a child hidden explicitly stays hidden when its parent
    // appears.
    control->setVisible(arrows != QLatin1String("hidden"));
    control->setEnabled(arrows != QLatin1String("disabled"));
    QSignalSpy up(control, &LittleArrows::upPressed);
    QSignalSpy down(control, &LittleArrows::downPressed);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus decides the case: on the button, plus and minus are free for the arrows, while in
    // the field they are ordinary characters. The cast gives both branches of the conditional a
    // common type.
    QWidget* focus = inTextField ? static_cast<QWidget*>(field) : button;
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(up.count(), ups);
    QCOMPARE(down.count(), downs);
    // The press carries the key's modifiers.
    for (const QSignalSpy* presses : {&up, &down})
        for (const QList<QVariant>& press : *presses)
            QCOMPARE(press.at(0).value<Qt::KeyboardModifiers>(),
                     Qt::KeyboardModifiers(modifiers));
    // A text field keeps its character.
    QCOMPARE(field->text(), inTextField ? QStringLiteral("+") : QString());
}

// Supplies main() with the QApplication that widgets need. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(Window1Test)
#include "tst_window1.moc"
