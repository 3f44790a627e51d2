// Every text of the main window, the countdown's alert and a question is readable (contrast at
// least 4.5:1) under a desktop's dark set-up: the set-up is named on the command line, loaded
// for real (the test fails when its theme or style did not load), and the texts are measured
// on the widgets as they are drawn.
#include "app/focus_ring_style.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/fenetre_message.h"
#include "main_window/colour_contrast.h"
#include "main_window/time_display_frame.h"
#include "run_fixture.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMap>
#include <QProxyStyle>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// One row of the table of desktops. An empty qt6ctScheme means that no qt6ct settings are written,
// and an invalid window colour means that only the darkness of the palette is checked.
struct SetUp {
    const char* name;
    // The environment the desktop gives the program; the others of these are unset.
    QMap<QByteArray, QByteArray> environment;
    // A qt6ct colour scheme, or none.
    QString qt6ctScheme;
    // A plugin that must be in the process once the application is made.
    const char* plugin;
    // The window colour the set-up gives, when it is known exactly.
    QColor window;
};

// Has to be defined before setUps, whose initialiser uses it: objects of one source file are
// initialised in the order of their definitions.
const QString supportDir = QStringLiteral(VEK_TEST_SUPPORT_DIR);

const SetUp setUps[] = {
    {"gtk-adwaita-dark",
     {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}},
     QString(),
     "libqgtk3.so",
     QColor()},
    // KDE's Breeze Dark colours through qt6ct: Debian has no KDE platform theme for Qt 6.
    {"breeze-dark",
     {{"QT_QPA_PLATFORMTHEME", "qt6ct"}},
     supportDir + QStringLiteral("/dark_themes/breeze_dark.conf"),
     "libqt6ct.so",
     QColor(0x2a, 0x2e, 0x32)},
    {"qt6ct-darker",
     {{"QT_QPA_PLATFORMTHEME", "qt6ct"}},
     QStringLiteral("/usr/share/qt6ct/colors/darker.conf"),
     "libqt6ct.so",
     QColor(0x22, 0x20, 0x20)},
    {"adwaita-dark-style",
     {{"QT_STYLE_OVERRIDE", "Adwaita-Dark"}},
     QString(),
     "adwaita.so",
     QColor()},
};

// Returns a pointer into the static table, valid for the whole program, or null for an unknown
// name, which main() answers with the usage text.
const SetUp* findSetUp(const QByteArray& name) {
    for (const SetUp& setUp : setUps)
        if (name == setUp.name)
            return &setUp;
    return nullptr;
}

// Looks for the library among the files mapped into this process. Qt falls back to another theme
// or style without failing when a plugin cannot be used, so the environment variables alone prove
// nothing. The leading slash makes the match start at a file name.
bool pluginLoaded(const char* fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QByteArray("/") + fileName);
}

// Sum of the differences of the three channels, from 0 for equal colours to 765 between black and
// white.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The colour most of the area is painted with: what the text stands on.
QColor dominantColour(const QImage& image, const QRect& area) {
    // The alpha bits are forced to opaque so that pixels equal in red, green and blue share one
    // count.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    // Starting below zero lets the first colour win whatever its count. On a tie the colour met
    // first is kept, and the iteration order of QHash is unspecified; an empty area gives black.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// Of the colours the palette gives for text, the first one the drawing shows (a few pixels of
// it: glyph stems); else the pixel that stands out most from the background.
QColor textColour(const QImage& image, const QRect& area, const QColor& background,
                  const QList<QColor>& candidates, bool* fromPalette) {
    for (const QColor& candidate : candidates) {
        // A candidate this near the background is skipped because background pixels could pass for
        // it. With 60 here and 48 as the matching radius below, a pixel of exactly the background
        // colour never counts as text.
        if (distance(candidate, background) < 60)
            continue;
        int seen = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (distance(image.pixelColor(x, y), candidate) < 48)
                    ++seen;
        // Antialiasing leaves few pixels in the pure text colour, so four close ones are enough.
        // The order of the candidates matters: the first that reaches four is returned without
        // looking at the others.
        if (seen >= 4) {
            *fromPalette = true;
            return candidate;
        }
    }
    *fromPalette = false;
    // The search begins with the background itself, so an area where nothing is drawn returns the
    // background colour. Its contrast is then 1:1 and measure() fails instead of passing on a
    // blank.
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ColourContrast::ratio(image.pixelColor(x, y), background) >
                ColourContrast::ratio(ink, background))
                ink = image.pixelColor(x, y);
    return ink;
}

// Converts to a format without transparency, so that the colours compared afterwards are opaque
// ones.
QImage drawn(QWidget* widget) {
    QImage image = widget->grab().toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Runs against an application whose style is already installed. main() has to load the desktop's
// set-up, save the theme's palette and install the style before it builds this object.
class DarkThemesTest : public QObject {
    Q_OBJECT
public:
    // `themePalette`: the application's palette before the program's style came on it.
    DarkThemesTest(const SetUp& setUp, const QPalette& themePalette)
        : m_setUp(setUp), m_themePalette(themePalette) {}

private slots:
    // Qt Test runs these slots in the order of declaration, so the log first tells whether the
    // set-up was really loaded. A failure there does not stop the two measuring tests.
    void theSetUpIsLoaded();
    void theThemesSelectionIsKeptWhenReadable();
    void everyTextIsReadable();

private:
    // Measures one text drawn in an area of a widget, and fails below 4.5:1.
    void measure(const char* what, QWidget* widget, QRect area, const QList<QColor>& candidates);
    // A reference into the static table of set-ups, which outlives the test object.
    const SetUp& m_setUp;
    // A copy, since the application's palette can change once the program's style is installed.
    const QPalette m_themePalette;
};

void DarkThemesTest::theSetUpIsLoaded() {
    QVERIFY2(pluginLoaded(m_setUp.plugin), m_setUp.plugin);
    if (QByteArrayView(m_setUp.name) == "adwaita-dark-style") {
        // The application's style is a proxy around the desktop's one, so the name to compare is
        // that of the base style; asking the proxy would not show which style it wraps.
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle()->name(), QStringLiteral("adwaita-dark"));
    }
    const QPalette palette = QApplication::palette();
    qInfo("%s: window %s, text %s on base %s, highlight %s, button %s", m_setUp.name,
          qPrintable(palette.color(QPalette::Window).name()),
          qPrintable(palette.color(QPalette::Text).name()),
          qPrintable(palette.color(QPalette::Base).name()),
          qPrintable(palette.color(QPalette::Highlight).name()),
          qPrintable(palette.color(QPalette::Button).name()));
    // Lightness goes from 0 to 255. This catches a theme whose plugin was loaded but which gave
    // its light colours.
    QVERIFY2(palette.color(QPalette::Window).lightness() < 100, "the palette is not dark");
    if (m_setUp.window.isValid())
        QCOMPARE(palette.color(QPalette::Window), m_setUp.window);
}

// Compares the selection colour of the theme with the one in use, both under the same text colour.
// A theme colour that is already readable must be kept unchanged; otherwise the replacement must
// reach the limit without exceeding it by more than selectionMargin, so that it stays near what
// the theme gave.
void DarkThemesTest::theThemesSelectionIsKeptWhenReadable() {
    const QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor theme = m_themePalette.color(group, QPalette::Highlight);
        // Taken from the palette in use and not from the theme's, because this is the text that is
        // drawn over the selection.
        const QColor text = palette.color(group, QPalette::HighlightedText);
        const QColor shown = palette.color(group, QPalette::Highlight);
        const double before = ColourContrast::ratio(theme, text);
        const double after = ColourContrast::ratio(shown, text);
        qInfo("%s, %s: selection %s under %s, %.2f:1, shown %s, %.2f:1", m_setUp.name,
              group == QPalette::Active ? "active" : "inactive", qPrintable(theme.name()),
              qPrintable(text.name()), before, qPrintable(shown.name()), after);
        if (before >= ColourContrast::readableText)
            QCOMPARE(shown, theme);
        else
            QVERIFY(after >= ColourContrast::readableText &&
                    after <= ColourContrast::readableText + ColourContrast::selectionMargin);
    }
}

// The widget is drawn afresh, the commonest colour of the area is taken as background, and the
// text colour is looked for against it. A failed check returns from this method alone, so
// everyTextIsReadable() goes on and one run reports every unreadable text it measures.
void DarkThemesTest::measure(const char* what, QWidget* widget, QRect area,
                             const QList<QColor>& candidates) {
    const QImage image = drawn(widget);
    // Clipping keeps the pixel loops inside the image when a geometry or a margin reaches beyond
    // the widget.
    area &= image.rect();
    const QColor background = dominantColour(image, area);
    bool fromPalette = false;
    const QColor text = textColour(image, area, background, candidates, &fromPalette);
    const double ratio = ColourContrast::ratio(text, background);
    // Logged before the check, so the colours are known for passing texts too. "(drawn ink)" marks
    // a text colour found by contrast and not from the palette.
    qInfo("%-20s %-24s %s on %s%s  %.2f:1", m_setUp.name, what, qPrintable(text.name()),
          qPrintable(background.name()), fromPalette ? "" : " (drawn ink)", ratio);
    QVERIFY2(ratio >= ColourContrast::readableText,
             qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(what)).arg(ratio, 0, 'f', 2)));
}

void DarkThemesTest::everyTextIsReadable() {
    RunFixture f;
    Window1* w = f.w;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // A run of three rows, the second selected, the timer's mode buttons disabled meanwhile.
    f.press(w->bt_depart());
    f.after(1.5);
    f.typeComment(QStringLiteral("Tour rapide"));
    f.press(w->intermediaire());
    f.after(2.0);
    f.press(w->intermediaire());
    f.typeComment(QStringLiteral("Montée"));
    w->bt_pause()->setFocus(); // no focus ring on what is measured
    ListBox* list = w->ListBox1();
    list->setSelectedRow(1);
    // Lets the pending events run, so that the selection and the change of focus have taken effect
    // before the drawing.
    QTest::qWait(50);

    const QPalette listColours = list->palette();
    // Joins the rectangles of the first and last columns into the whole row, then takes one pixel
    // off each side to leave out the edges shared with the neighbouring rows.
    const auto rowArea = [list](int row) {
        const int last = list->model()->columnCount() - 1;
        return list->visualRect(list->model()->index(row, 0))
            .united(list->visualRect(list->model()->index(row, last)))
            .adjusted(1, 1, -1, -1);
    };
    measure("list row", list->viewport(), rowArea(0), {listColours.color(QPalette::Text)});
    measure("another row", list->viewport(), rowArea(2), {listColours.color(QPalette::Text)});
    // Two candidates, because a style may draw a selected row with its highlighted text colour or
    // keep the normal one.
    measure("selected row", list->viewport(), rowArea(1),
            {listColours.color(QPalette::HighlightedText), listColours.color(QPalette::Text)});
    // geometry() is given in the coordinates of the parent, so the surrounding frame is drawn and
    // not the label; this also captures the background the text stands on.
    measure("display", w->Rectangle1(), w->StaticText2()->geometry(),
            {w->StaticText2()->palette().color(QPalette::WindowText)});

    // The colours a style may use for a button's text, in the order in which textColour() tries
    // them. A default button can be filled with the highlight colour and so use HighlightedText.
    const auto buttonText = [](QWidget* button) {
        const QPalette p = button->palette();
        return QList<QColor>{p.color(QPalette::ButtonText), p.color(QPalette::HighlightedText),
                             p.color(QPalette::WindowText)};
    };
    // Cuts off the frame, 5 pixels at the sides and 4 at top and bottom, whose lines could
    // otherwise be taken for ink.
    const auto inside = [](QWidget* button) { return button->rect().adjusted(5, 4, -5, -4); };
    // Makes sure that the next measurement is of a button drawn as the default one; without this
    // it could pass on an ordinary button.
    QVERIFY(w->intermediaire()->isDefault());
    measure("default button", w->intermediaire(), inside(w->intermediaire()),
            buttonText(w->intermediaire()));
    measure("button", w->reset(), inside(w->reset()), buttonText(w->reset()));

    for (QLabel* label : {w->StaticText3(), w->StaticText4()})
        measure(label == w->StaticText3() ? "date label" : "time label", w->centralWidget(),
                label->geometry(), {label->palette().color(QPalette::WindowText)});
    // Only a strip at the top is measured, as high as one line of text plus 2 pixels. The rest of
    // the box holds other widgets, whose colours would mix with the caption's.
    QGroupBox* caption = w->GroupBox2();
    measure("group caption", w->centralWidget(),
            QRect(caption->pos(), QSize(caption->width(), caption->fontMetrics().height() + 2)),
            {caption->palette().color(QPalette::WindowText)});
    // Disabled during the run, the checked mode button still tells which mode runs.
    QRadioButton* mode = w->RadioButton1();
    QVERIFY(!mode->isEnabled() && mode->isChecked());
    // The first 22 pixels hold the round indicator, whose dot and outline are not text.
    measure("mode during a run", w->centralWidget(), mode->geometry().adjusted(22, 0, 0, 0),
            {mode->palette().color(QPalette::Disabled, QPalette::WindowText),
             mode->palette().color(QPalette::Disabled, QPalette::ButtonText),
             mode->palette().color(QPalette::Disabled, QPalette::Text)});
    QLineEdit* comment = w->Commentaire();
    measure("comment field", comment, comment->rect().adjusted(3, 3, -3, -3),
            {comment->palette().color(QPalette::Text)});

    // The countdown's alert, its OK button marked as the default one.
    alerte_vek* alert = Window1::instance()->alert();
    alert->StaticText1()->setText(QStringLiteral("Fin du timer"));
    alert->showInFront(false);
    QVERIFY(QTest::qWaitForWindowExposed(alert));
    measure("alert message", alert, alert->StaticText1()->geometry(),
            {alert->StaticText1()->palette().color(QPalette::WindowText)});
    measure("alert OK", alert->PushButton1(), inside(alert->PushButton1()),
            buttonText(alert->PushButton1()));
    alert->hide();

    // A question: its message and both buttons, the second one marked.
    whenModalShown([&](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QVERIFY(question);
        // Takes the focus ring off both buttons, as was done for the main window.
        question->PushButton1()->clearFocus();
        question->PushButton2()->clearFocus();
        measure("question message", question, question->StaticText1()->geometry(),
                {question->StaticText1()->palette().color(QPalette::WindowText)});
        measure("question button", question->PushButton1(), inside(question->PushButton1()),
                buttonText(question->PushButton1()));
        measure("question default", question->PushButton2(), inside(question->PushButton2()),
                buttonText(question->PushButton2()));
        // Answers the question, which lets type_message() return.
        question->PushButton1()->click();
    });
    Fonctions_fenetres_divreses::type_message(QStringLiteral("Effacer la liste ?"),
                                              QStringLiteral("Annuler"), QStringLiteral("Effacer"),
                                              QString(), 3, 2);
    // Proves that the handler ran. If no question had appeared, its measurements would have been
    // skipped without any failure.
    QVERIFY(!ModalAnswers::instance().pending());
    f.press(w->bt_depart()); // Stop
}

// The order matters: environment and settings file first, since Qt picks its platform theme and
// style while QApplication is built; then the theme's palette, then the program's style, then the
// tests.
int main(int argc, char* argv[]) {
    const SetUp* setUp = argc > 1 ? findSetUp(argv[1]) : nullptr;
    if (!setUp) {
        std::fputs("usage: tst_dark_themes gtk-adwaita-dark|breeze-dark|qt6ct-darker|"
                   "adwaita-dark-style [test options]\n",
                   stderr);
        return 2;
    }
    // Takes the set-up's name out of the arguments, as Qt Test would read it as the name of a test
    // function. For example {program, breeze-dark, -v2} becomes {program, -v2}, with argc going
    // from 3 to 2.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    // Variables inherited from the session that runs the tests would mix with those of the chosen
    // set-up.
    for (const char* variable : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME"})
        qunsetenv(variable);
    for (auto it = setUp->environment.cbegin(); it != setUp->environment.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    // qt6ct reads its settings from the user's configuration folder: a private one here.
    QTemporaryDir home;
    if (!setUp->qt6ctScheme.isEmpty()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        QDir(home.path()).mkpath(QStringLiteral("qt6ct"));
        // Local to this block: the file is closed, and its contents written out, before
        // QApplication is built and the theme reads it.
        QFile settings(home.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (!settings.open(QIODevice::WriteOnly))
            return 1;
        settings.write(QStringLiteral("[Appearance]\ncolor_scheme_path=%1\ncustom_palette=true\n"
                                      "style=Fusion\n")
                           .arg(setUp->qt6ctScheme)
                           .toUtf8());
    }
    QApplication application(argc, argv);
    // Has to come before installOnApplication(); afterwards the theme's own selection colour might
    // no longer be there to compare with.
    const QPalette themePalette = QApplication::palette();
    FocusRingStyle::installOnApplication();
    DarkThemesTest test(*setUp, themePalette);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dark_themes.moc"
