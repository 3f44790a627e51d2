#pragma once

#include "core/single_instance.h"
#include "core/timing_run.h"
#include "core/user_preferences.h"
#include "main_window/run_button.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <optional>

class ContentArea;
class LittleArrows;
class Menu;
class ListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class Demande_message_timer;
class alerte_vek;
class RunTicker;
class TimeDisplayFrame;

// The main window: the running-time display, the date and the time of day, the list of
// recorded times and the buttons. One instance for the whole run, created hidden.
class Window1 : public QMainWindow, public SingleInstance<Window1> {
    Q_OBJECT
public:
    Window1();
    ~Window1() override;

    static constexpr QSize designSize{520, 383};
    static constexpr QSize smallestSize{420, 357};
    static constexpr QSize largestSize{600, 800};

    // One accessor per control, in creation order.
    TimeDisplayFrame* Rectangle1() const { return m_Rectangle1; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QPushButton* bt_depart() const { return m_bt_depart; }
    QPushButton* bt_pause() const { return m_bt_pause; }
    LittleArrows* LittleArrows1() const { return m_LittleArrows1; }
    ListBox* ListBox1() const { return m_ListBox1; }
    QPushButton* intermediaire() const { return m_intermediaire; }
    QRadioButton* RadioButton1() const { return m_RadioButton1; }
    QRadioButton* RadioButton2() const { return m_RadioButton2; }
    QGroupBox* GroupBox1() const { return m_GroupBox1; }
    QPushButton* reset() const { return m_reset; }
    QLabel* StaticText4() const { return m_StaticText4; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QLineEdit* Commentaire() const { return m_Commentaire; }
    QGroupBox* GroupBox2() const { return m_GroupBox2; }
    QPushButton* efface_liste() const { return m_efface_liste; }

    // The run this window shows: its rules and its state.
    TimingRun& run() { return m_run; }
    const TimingRun& run() const { return m_run; }
    // The controls as the run's phase and mode want them.
    void showRunControls();

    // The periodic timers.
    RunTicker* Timer3() const { return m_Timer3; }
    QTimer* heure() const { return m_heure; }

    // The area below the menu bar in which the controls stand; sizes and positions of the
    // window designs measure it.
    ContentArea* contentArea() const { return m_content; }

    // A press of a run button asked from outside the window (the command line, the desktop's
    // application interface, the status item), dated `at` on the counter: what the button
    // does, under its rules. `comment`, when given, is the lap's comment instead of the comment
    // field's text, which then stays as the user left it.
    enum class RunAction { Depart, Intermediaire, Pause, Initialiser };
    enum class ActionAnswer { Done, ButtonDisabled, QuestionOpen };
    ActionAnswer runAction(RunAction action, double at,
                           const std::optional<QString>& comment = std::nullopt);

    // Control and timer handlers.
    void bt_depart_Action();
    void bt_pause_Action();
    void Timer3_Action();
    // An arrow pressed, with the modifier keys of the click or key that pressed it.
    void LittleArrows1_Up(Qt::KeyboardModifiers modifiers);
    void LittleArrows1_Down(Qt::KeyboardModifiers modifiers);
    void intermediaire_Action();
    void RadioButton1_Action();
    void RadioButton2_Action();
    void reset_Action();
    void heure_Action();
    void efface_liste_Action();
    // The message the countdown's alert is to show, as the question at a start chose it.
    void keepAlertMessage(const QString& message);

    // The user's preferences this window reads what it shows from: the application's value,
    // given once at start-up (until then, and for a window made alone, a default one; nullptr
    // goes back to it, when the application's value goes before the window).
    void usePreferences(UserPreferences* preferences) {
        m_preferences = preferences ? preferences : &m_defaultPreferences;
    }
    UserPreferences& preferences() const { return *m_preferences; }
    // The windows this window owns, made at their first use: the question for the alert's
    // message (its field filled then), and the countdown's alert (made anew after its close
    // box destroyed it).
    Demande_message_timer* alertMessageQuestion();
    alerte_vek* alert();
    void ListBox1_DoubleClick();
    void ListBox1_CellAction(qint32 row, qint32 column);

    // The menu commands that act on the window and its list alone. Those that reach the
    // documents, printing, the preferences and the About window are wired from the
    // application (app/menu_commands.h).
    void _meneditionitemeffacerlaligne_Action();
    void _EditClear_Action();

    Menu* menu() const { return m_menu; }

    // The window's place: left and top of its frame, and the size of its content area below
    // the menu bar, which is what the window designs and the preferences measure.
    void placeWindow(int left, int top, int height, int width);
    QRect windowPlace() const;
    int menuBarHeight() const;
    // Once the window manager has put its frame around the window (known only after the first
    // show), brings the whole frame inside this area, once: the place fitted before the show
    // counted the menu bar but not the title bar and borders.
    void fitFrameInsideOnceKnown(const QRect& available);

    // The default mark: the button that the Return key presses.
    void setDefaultButton(QPushButton* button, bool marked);

    // Shows or removes the help tags that the preferences switch; the arrows' tag stays.
    void setHelpTags(bool shown);

signals:
    // A new run started: the last countdown's end is old news.
    void runStarted();
    // The window manager asked the window to close: the quit command answers, with its
    // offer to save; the window itself never closes.
    void quitRequested();
    // A countdown ended while this window was not the active one.
    void countdownEndedUnseen(const QString& message);
    // The clock shows a new second (once a second, idle or running): what needs a look now
    // and then is done here, without a wake-up of its own.
    void clockSecondShown();
    // A press, a countdown's end, a mode chosen or a reset has changed the run (its phase, its
    // rows or its display): what shows the run outside this window looks at it again.
    void runChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A new palette (a dark theme) gets colours readable on it.
    void changeEvent(QEvent* event) override;
    // Return and Enter press the default button, when it is enabled.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFrameIfKnown();
    QRect m_frameFitArea;

    void createControls();
    void applyDesignColours();
    void setTabOrder();
    void connectHandlers();
    void AddMenuHandlers();

    // What the run asks for after an action or a tick, shown in a fixed order.
    void applyRunOutcome(const RunOutcome& outcome);
    // The comment of the press being handled: the action's own, or the comment field's text.
    QString commentOfThePress() const;
    void applyPressOutcome(RunOutcome outcome);
    // A new row: its label, then the cells given.
    void addRowCells(const QStringList& cells);
    // Shared by the two arrows: one accepted or refused step of the countdown setting.
    void stepCountdownSetting(int direction, Qt::KeyboardModifiers modifiers);

    Menu* m_menu = nullptr;
    ContentArea* m_content = nullptr;
    TimeDisplayFrame* m_Rectangle1 = nullptr;
    QLabel* m_StaticText2 = nullptr;
    // The comment of a lap asked with one from outside the window, while it is recorded.
    std::optional<QString> m_actionComment;
    RunButton* m_bt_depart = nullptr;
    RunButton* m_bt_pause = nullptr;
    LittleArrows* m_LittleArrows1 = nullptr;
    ListBox* m_ListBox1 = nullptr;
    RunButton* m_intermediaire = nullptr;
    QRadioButton* m_RadioButton1 = nullptr;
    QRadioButton* m_RadioButton2 = nullptr;
    QGroupBox* m_GroupBox1 = nullptr;
    RunButton* m_reset = nullptr;
    QLabel* m_StaticText4 = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QLineEdit* m_Commentaire = nullptr;
    QGroupBox* m_GroupBox2 = nullptr;
    QPushButton* m_efface_liste = nullptr;

    TimingRun m_run;

    RunTicker* m_Timer3 = nullptr;
    QTimer* m_heure = nullptr;
    qint64 m_shownSecond = -1; // the second of the time of day shown, and its text
    QString m_shownTime;
    // A limit message of the countdown arrows is on screen.
    bool m_limitMessageShown = false;
    // Top-level windows of their own (no parent, so that the window system places them as
    // before), destroyed with this window.
    QPointer<Demande_message_timer> m_alertMessageQuestion;
    QPointer<alerte_vek> m_alert;
    UserPreferences m_defaultPreferences;
    UserPreferences* m_preferences = &m_defaultPreferences;
};
