#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

#include "core/user_preferences.h"
#include "documents/recovery_journal.h"

class JournalLock;

// The application object: the start-up, the close-time save of the preferences, and the
// desktop's request to show the preferences.
class appli : public QObject {
    Q_OBJECT
public:
    explicit appli(QObject* parent = nullptr);
    ~appli() override;

    // The start-up. Returns false when the user chose "Quitter" in the font warning: the
    // program then ends with status 0 and writes no preferences.
    bool Open();
    // Takes the hold on the crash-recovery journal for as long as the program runs, before
    // anything is read or written. False when another running program of the same user holds
    // it (in another session, or without a session bus): this start must then touch nothing.
    // When the hold cannot be taken at all (a read-only disk, say), the program runs without
    // the journal: it neither reads nor writes it, and says the list is not protected.
    bool claimTheJournal();
    enum class AlreadyOpen {
        OutOfReach,   // its journal is held from another session, or without a session bus
        NotAnswering, // it holds this session bus's name but does not answer
    };
    // Says, in a message and on standard error, that the program already runs for this user.
    static void tellAlreadyOpen(AlreadyOpen how);
    // The close-time steps of a quit through the quit command: writes the preferences file
    // whole (a failure is told in a message box) and removes the crash-recovery journal, since
    // the quit went through the offer to save. Does nothing when the start-up did not get as
    // far as the preferences, or when the program already ended without asking.
    void Close();
    // Ends the program without a question, for a termination signal or the end of the
    // desktop session, even while a dialog is open: writes the preferences (a failure goes to
    // standard error), keeps the journal when the list holds rows, so that the next start gets
    // them back, and ends the process at once.
    void endWithoutAsking();
    // "aevt"/"pref" (any letter case) opens the preferences dialog and returns true;
    // everything else returns false.
    bool HandleAppleEvent(const QString& eventClass, const QString& eventID);

    // The preferences file in the user's configuration folder; "" when there is none.
    static QString preferencesFilePath();

    // Whether the window system tells the program where its window is. A Wayland compositor
    // does not (the position reads 0,0), so there the preferences keep the left and top that
    // the window was stored with. Tests stand in for the platform with `known`; std::nullopt
    // gives the real answer back.
    static bool windowPositionIsKnown();
    static void setWindowPositionKnownForTesting(std::optional<bool> known);

    // Rows got back from the journal of a run that did not end normally (0 when none).
    int recoveredRows() const { return m_recoveredRows; }

protected:
    // The end of the desktop session reaches the application as a Quit event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ReportTo { MessageBox, StandardError };
    void writePreferences(ReportTo reportTo);
    void recoverTheList();
    // Shows the welcome window and returns once it is drawn (at most a quarter of a second
    // later), so that the user sees the program start before the main window is built.
    void showWelcomeDrawn();
    void tellOfTheRecoveryOnceShown();
    void tellTheListIsNotProtected(const QString& reason);
    void tellOfAJournalTooLarge(const RecoveryJournal::SetAside& aside);

    bool m_preferencesReady = false;
    // Left and top as the preferences file gave them (or the first-run ones).
    QPoint m_storedPlace{20, 50};
    bool m_ended = false;
    int m_recoveredRows = 0;
    UserPreferences m_preferences; // the user's preferences, the one value of them
    std::unique_ptr<JournalLock> m_lock;
    std::unique_ptr<RecoveryJournal> m_journal;
};
