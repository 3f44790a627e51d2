#include "main_window/Window1.h"

#include "core/clock_sources.h"
#include "core/preferences_file.h"
#include "desktop/fonts.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/alerte_vek.h"
#include "main_window/caption_group_box.h"
#include "main_window/colour_contrast.h"
#include "main_window/edge_locks.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"
#include "main_window/time_display_frame.h"

#include "menus/Menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace {

const QString helvetica = QStringLiteral("Helvetica");
const QString courier = QStringLiteral("Courier");

void setTextColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* makeLabel(const QString& text, QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

template <class Button = QPushButton>
Button* makeButton(const QString& caption, int fontSize, QWidget* parent) {
    auto* button = new Button(caption, parent);
    button->setFont(designFont(helvetica, fontSize));
    button->setAutoDefault(false);
    return button;
}

} // namespace

Window1::Window1() {
    setWindowTitle(QStringLiteral("Vek Rovuzu"));
    // No close box: the program ends through its quit command.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    m_menu = new Menu(this);
    setMenuBar(m_menu);

    m_content = new ContentArea(designSize, this);
    m_content->setMinimumSize(smallestSize);
    m_content->setMaximumSize(largestSize);
    setCentralWidget(m_content);
    createControls();
    setTabOrder();
    applyDesignColours();
    resize(designSize.width(), designSize.height() + m_menu->sizeHint().height());
    // The window manager is told the limits too, measured with the menu bar.
    setMinimumSize(smallestSize.width(), smallestSize.height() + m_menu->sizeHint().height());
    setMaximumSize(largestSize.width(), largestSize.height() + m_menu->sizeHint().height());

    m_Timer3 = new RunTicker(10, this);
    m_Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(m_Timer3, &RunTicker::timeout, this, &Window1::Timer3_Action);

    m_heure = new QTimer(this);
    m_heure->setObjectName(QStringLiteral("heure"));
    m_heure->setInterval(1000);
    connect(m_heure, &QTimer::timeout, this, &Window1::heure_Action);
    m_heure->start();
    // While a run ticks, its ticks show the time of day too, on the same phase as the running
    // time: one wake-up and one repaint a second instead of two of each.
    connect(m_Timer3, &RunTicker::activeChanged, this, [this](bool running) {
        if (running) {
            m_heure->stop();
        } else {
            heure_Action();
            m_heure->start();
        }
    });
    connectHandlers();
    AddMenuHandlers();
    // The help tags as designed: the preferences switch all of them but the arrows' one.
    setHelpTags(true);
    m_LittleArrows1->setToolTip(
        QStringLiteral("Augmente ou diminue le timer par pas d'une seconde. Conseil: Ctrl-clic "
                       "fait augmenter le timer par minutes, Alt-clic par heures."));
}

void Window1::setHelpTags(bool shown) {
    auto tag = [shown](QWidget* control, const QString& text) {
        control->setToolTip(shown ? text : QString());
    };
    tag(m_ListBox1, QStringLiteral("Cette zone liste les temps intermédiaires à droite, et leur "
                                   "commentaire à gauche. Elle peut être sauvegardée."));
    tag(m_efface_liste,
        QStringLiteral("Cliquez sur ce bouton pour effacer le contenu de la liste."));
    tag(m_bt_depart, QStringLiteral("Ce bouton fait démarrer le chronomètre ou le timer s'il "
                                    "affiche \"Départ\", l'arrête s'il affiche \"Stop\"."));
    tag(m_bt_pause,
        QStringLiteral("Ce bouton met le chronomètre en mode pause lorsqu'il affiche "
                       "\"Pause\", reprend le décompte lorsqu'il affiche \"Reprendre\""));
    tag(m_intermediaire, QStringLiteral("Ce bouton entre dans la liste le temps intermédiaire "
                                        "correspondant exactement au moment du clic."));
    tag(m_reset, QStringLiteral("Ce bouton remet à 0:00:00:00 l'afficheur en mode Chronomètre, ou "
                                "remet l'afficheur au temps désiré en mode Timer."));
    tag(m_Commentaire,
        QStringLiteral(
            "Entrez dans cette zone un commentaire pour le prochain temps intermédiaire. "
            "Si vous laissez vide,  le commentaire choisi dans les préférences sera "
            "utilisé."));
    tag(m_RadioButton1, QStringLiteral("Permet de passer en mode Chronomètre (le temps augmente à "
                                       "partir de 0:00:00:00)."));
    tag(m_RadioButton2, QStringLiteral("Permet de passer en mode Timer (le temps diminue à partir "
                                       "d'un temps donné)."));
    tag(m_Rectangle1, QStringLiteral("Affiche le temps qui augmente en mode Chronomètre ou diminue "
                                     "en mode Timer."));
}

void Window1::connectHandlers() {
    connect(m_bt_depart, &QPushButton::clicked, this, &Window1::bt_depart_Action);
    connect(m_bt_pause, &QPushButton::clicked, this, &Window1::bt_pause_Action);
    connect(m_LittleArrows1, &LittleArrows::upPressed, this, &Window1::LittleArrows1_Up);
    connect(m_LittleArrows1, &LittleArrows::downPressed, this, &Window1::LittleArrows1_Down);
    connect(m_intermediaire, &QPushButton::clicked, this, &Window1::intermediaire_Action);
    // Chosen by the user (a click or the arrow keys), not when the program selects it.
    connect(m_RadioButton1, &QRadioButton::clicked, this, &Window1::RadioButton1_Action);
    connect(m_RadioButton2, &QRadioButton::clicked, this, &Window1::RadioButton2_Action);
    connect(m_reset, &QPushButton::clicked, this, &Window1::reset_Action);
    connect(m_efface_liste, &QPushButton::clicked, this, &Window1::efface_liste_Action);
    connect(m_ListBox1, &QAbstractItemView::doubleClicked, this, &Window1::ListBox1_DoubleClick);
    // F2, the desktop's key for editing in place, does what a double-click does; only while
    // the list itself has the focus, so an open editor keeps its own keys.
    auto* editKey = new QShortcut(QKeySequence(Qt::Key_F2), m_ListBox1);
    editKey->setContext(Qt::WidgetShortcut);
    connect(editKey, &QShortcut::activated, this, &Window1::ListBox1_DoubleClick);
    connect(m_ListBox1, &ListBox::cellEditEnded, this, &Window1::ListBox1_CellAction);
    // "+" and "-" (with Ctrl for minutes, Alt for hours) do what the arrows do.
    m_LittleArrows1->takeKeysIn(this);
}

void Window1::AddMenuHandlers() {
    connect(m_menu->EditClear(), &QAction::triggered, this, &Window1::_EditClear_Action);
    connect(m_menu->meneditionitemeffacerlaligne(), &QAction::triggered, this,
            &Window1::_meneditionitemeffacerlaligne_Action);

    // Cut, copy and paste act on the text field that has the keyboard focus.
    auto focusedField = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    connect(m_menu->EditCut(), &QAction::triggered, this, [focusedField] {
        if (QLineEdit* field = focusedField())
            field->cut();
    });
    // The list has a copy of its own: its rows as tab-separated text and as a table.
    connect(m_menu->EditCopy(), &QAction::triggered, this, [this, focusedField] {
        if (QLineEdit* field = focusedField())
            field->copy();
        else if (QApplication::focusWidget() == m_ListBox1)
            m_ListBox1->copyRows();
    });
    connect(m_menu->EditPaste(), &QAction::triggered, this, [focusedField] {
        if (QLineEdit* field = focusedField())
            field->paste();
    });
}

Window1::~Window1() {
    delete m_alertMessageQuestion.data();
    delete m_alert.data();
}

void Window1::createControls() {
    ContentArea* area = m_content;
    using E = Edge;

    m_Rectangle1 = new TimeDisplayFrame(area);
    area->place(m_Rectangle1, {13, 241, 147, 38}, E::Left | E::Bottom);

    // The display is a child of its frame, so it moves with it; its design position is
    // (17, 249) in the window.
    m_StaticText2 = makeLabel(QStringLiteral("0:00:00:00"), m_Rectangle1, Qt::AlignRight);
    m_StaticText2->setGeometry(17 - 13, 249 - 241, 138, 26);
    m_StaticText2->setFont(designFont(helvetica, 24));
    setTextColor(m_StaticText2, QColor(0x50, 0x2C, 0x99));

    m_bt_depart = makeButton<RunButton>(QStringLiteral("Départ"), 12, area);
    area->place(m_bt_depart, {409, 242, 101, 20}, E::Right | E::Bottom);

    m_bt_pause = makeButton<RunButton>(QStringLiteral("Pause"), 12, area);
    area->place(m_bt_pause, {409, 271, 101, 20}, E::Right | E::Bottom);

    m_LittleArrows1 = new LittleArrows(area);
    area->place(m_LittleArrows1, {163, 251, 13, 23}, E::Bottom);

    m_ListBox1 = new ListBox(area);
    m_ListBox1->setFont(designFont(courier, 12));
    m_ListBox1->verticalHeader()->setDefaultSectionSize(m_ListBox1->fontMetrics().height() + 4);
    area->place(m_ListBox1, {8, 21, 501, 167}, E::Left | E::Top | E::Right | E::Bottom);

    m_intermediaire = makeButton<RunButton>(QStringLiteral("Intermédiaire"), 12, area);
    area->place(m_intermediaire, {409, 300, 101, 21}, E::Right | E::Bottom);

    m_RadioButton1 = new QRadioButton(QStringLiteral("Chronomètre"), area);
    m_RadioButton1->setFont(designFont(helvetica, 12));
    m_RadioButton1->setChecked(true);
    area->place(m_RadioButton1, {22, 303, 109, 18}, E::Left | E::Bottom);

    m_RadioButton2 = new QRadioButton(QStringLiteral("Timer"), area);
    m_RadioButton2->setFont(designFont(helvetica, 12));
    area->place(m_RadioButton2, {22, 324, 69, 20}, E::Left | E::Bottom);

    m_GroupBox1 = new QGroupBox(QStringLiteral("Mode"), area);
    m_GroupBox1->setFont(designFont(helvetica, 12));
    area->place(m_GroupBox1, {14, 286, 125, 65}, E::Left | E::Bottom);

    m_reset = makeButton<RunButton>(QStringLiteral("Initialiser"), 12, area);
    area->place(m_reset, {409, 329, 101, 22}, E::Right | E::Bottom);

    m_StaticText4 = makeLabel(QStringLiteral("Label:"), area, Qt::AlignRight);
    m_StaticText4->setFont(designFont(helvetica, 12));
    area->place(m_StaticText4, {408, 3, 100, 20}, E::Top | E::Right);

    m_StaticText3 = makeLabel(QStringLiteral("Label:"), area, Qt::AlignLeft);
    m_StaticText3->setFont(designFont(helvetica, 12));
    area->place(m_StaticText3, {7, 3, 236, 20}, E::Left | E::Top);

    m_Commentaire = new QLineEdit(area);
    m_Commentaire->setFont(designFont(helvetica, 12));
    m_Commentaire->setMaxLength(32767 * 1024); // effectively no limit
    m_Commentaire->installEventFilter(this);
    area->place(m_Commentaire, {14, 203, 378, 21}, E::Left | E::Right | E::Bottom);

    m_GroupBox2 = new CaptionGroupBox(QStringLiteral("Etiquette pour le temps de départ"), area);
    m_GroupBox2->setFont(designFont(helvetica, 10));
    area->place(m_GroupBox2, {9, 190, 390, 39}, E::Left | E::Right | E::Bottom);

    m_efface_liste = makeButton(QStringLiteral("Effacer la liste"), 9, area);
    area->place(m_efface_liste, {411, 202, 98, 21}, E::Right | E::Bottom);

    // The group boxes are drawn around controls created before them: keep them underneath
    // so the controls they frame still take the clicks.
    m_GroupBox1->lower();
    m_GroupBox2->lower();
    // The date and the time of day reach a pixel into the list's frame: drawn under the list
    // (their text is clear of it), they leave the list unoverlapped, so that a scroll of the
    // list moves its pixels instead of drawing all its rows again.
    m_StaticText3->stackUnder(m_ListBox1);
    m_StaticText4->stackUnder(m_ListBox1);
    // The caption sits on the frame's top line, so the frame starts within the caption's
    // height and the controls placed below the caption stay clear of both.
    for (QGroupBox* box : {m_GroupBox1, m_GroupBox2})
        box->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.5em; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: 6px; padding: 0 2px; }"));

    // What a screen reader says of the controls without a caption of their own; the time
    // display's name is its text, so it reads what it shows.
    m_Rectangle1->setAccessibleName(QStringLiteral("Affichage du temps"));
    m_StaticText2->setAccessibleDescription(QStringLiteral("Temps du chronomètre ou du timer"));
    m_LittleArrows1->setAccessibleName(QStringLiteral("Réglage du timer"));
    m_LittleArrows1->upButton()->setAccessibleName(QStringLiteral("Augmenter le timer"));
    m_LittleArrows1->downButton()->setAccessibleName(QStringLiteral("Diminuer le timer"));
    m_ListBox1->setAccessibleName(QStringLiteral("Liste des temps"));
    m_StaticText3->setAccessibleDescription(QStringLiteral("Date"));
    m_StaticText4->setAccessibleDescription(QStringLiteral("Heure"));
    m_Commentaire->setAccessibleName(QStringLiteral("Commentaire du prochain temps"));
    m_content->setAccessibleName(QStringLiteral("Vek Rovuzu"));
    m_menu->setAccessibleName(QStringLiteral("Barre de menus"));

    const QList<QWidget*> focusless{m_Rectangle1,  m_StaticText2, m_StaticText3,
                                    m_StaticText4, m_GroupBox1,   m_GroupBox2};
    for (QWidget* control : focusless)
        control->setFocusPolicy(Qt::NoFocus);
}

void Window1::setTabOrder() {
    const QList<QWidget*> order{m_bt_depart,     m_bt_pause,     m_ListBox1,
                                m_intermediaire, m_RadioButton1, m_RadioButton2,
                                m_reset,         m_Commentaire,  m_efface_liste};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (QPushButton* button : std::initializer_list<QPushButton*>{
             m_bt_depart, m_bt_pause, m_intermediaire, m_reset, m_efface_liste})
        button->setFocusPolicy(Qt::StrongFocus);
}

int Window1::menuBarHeight() const {
    return menuWidget() ? menuWidget()->sizeHint().height() : 0;
}

void Window1::applyDesignColours() {
    const QColor background = palette().color(QPalette::Window);
    // The design's dark blue for the date and the time of day, unless the palette is dark:
    // then a light violet, or the palette's own text colour should that not be readable either.
    const QColor designBlue(0x28, 0x0D, 0x93);
    const QColor lightViolet(0xC8, 0xBE, 0xFF);
    QColor clock = designBlue;
    if (ColourContrast::ratio(clock, background) < ColourContrast::readableText)
        clock = ColourContrast::ratio(lightViolet, background) >= ColourContrast::readableText
                    ? lightViolet
                    : palette().color(QPalette::WindowText);
    for (QLabel* label : {m_StaticText3, m_StaticText4})
        setTextColor(label, clock);
    // The comment field is white with black text on a light palette, as designed; a dark
    // palette keeps its own field colours.
    QPalette field = palette();
    if (background.lightness() >= 128) {
        field.setColor(QPalette::Base, Qt::white);
        field.setColor(QPalette::Text, Qt::black);
    }
    m_Commentaire->setPalette(field);
    // The mode buttons are disabled while a run goes on, yet the checked one still tells which
    // mode runs: their disabled captions stay readable, where a theme fades disabled texts.
    for (QRadioButton* mode : {m_RadioButton1, m_RadioButton2}) {
        QPalette modeColours = palette();
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            modeColours.setColor(
                QPalette::Disabled, role,
                ColourContrast::readableOn(modeColours.color(QPalette::Disabled, role),
                                           modeColours.color(QPalette::Disabled, QPalette::Window),
                                           modeColours.color(QPalette::Active, role)));
        mode->setPalette(modeColours);
    }
}

void Window1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyDesignColours();
}

void Window1::placeWindow(int left, int top, int height, int width) {
    move(left, top);
    resize(width, height + menuBarHeight());
}

void Window1::fitFrameInsideOnceKnown(const QRect& available) {
    m_frameFitArea = available;
    fitFrameIfKnown();
}

// The frame is known when the window manager has framed the window: Qt then reports it, on
// X11 from the frame extents the window manager publishes.
void Window1::fitFrameIfKnown() {
    if (!m_frameFitArea.isValid() || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (frame == inner)
        return;
    const QRect area = m_frameFitArea;
    m_frameFitArea = QRect(); // once: the user may move the window where they like afterwards
    const QMargins around(inner.left() - frame.left(), inner.top() - frame.top() + menuBarHeight(),
                          frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize content(width(), height() - menuBarHeight());
    const QRect placed = PreferencesFile::placeInside(pos(), content, area, around);
    if (placed.topLeft() != pos() || placed.size() != content)
        placeWindow(placed.left(), placed.top(), placed.height(), placed.width());
}

void Window1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitFrameIfKnown();
}

void Window1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitFrameIfKnown();
}

// From the window's own size, so it holds before the window is first shown too. A maximised
// or full-screen window gives its normal place and size: those are what the next start should
// open with, not the screen's.
QRect Window1::windowPlace() const {
    if ((isMaximized() || isFullScreen()) && normalGeometry().isValid()) {
        const QRect normal = normalGeometry();
        const QPoint frameOffset = geometry().topLeft() - pos();
        return QRect(normal.topLeft() - frameOffset,
                     QSize(normal.width(), normal.height() - menuBarHeight()));
    }
    return QRect(pos(), QSize(width(), height() - menuBarHeight()));
}

void Window1::heure_Action() {
    // The text changes with the second: within the one shown, nothing to write.
    const qint64 second = WallClock::secondsSinceEpoch();
    if (second == m_shownSecond && m_StaticText4->text() == m_shownTime)
        return;
    m_shownSecond = second;
    m_shownTime = WallClock::longTimeText(WallClock::now());
    m_StaticText4->setText(m_shownTime);
    emit clockSecondShown();
}

void Window1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The run says which button is the default and whether it can be pressed.
        using D = RunControls::DefaultButton;
        const RunControls c = m_run.controls();
        if (c.defaultButton == D::Depart)
            m_bt_depart->clickPressedBy(event);
        else if (c.defaultButton == D::Reset)
            m_reset->clickPressedBy(event);
        else if (c.intermediaireEnabled)
            m_intermediaire->clickPressedBy(event);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    // Return in the comment field presses the default button, and that is all it does there:
    // its release would restart the caret's blinking, and so draw the field, and the group
    // under it, once more at every lap, for a caret that is already shown.
    if (watched == m_Commentaire && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::closeEvent(QCloseEvent* event) {
    // The window has no close box, but a window manager may still ask it to close: that is
    // the quit command, with its offer to save; the window itself never closes.
    event->ignore();
    emit quitRequested();
}
