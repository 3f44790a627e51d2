#pragma once

#include <QString>

// One program at a time owns the recovery journal of a user: the one that holds a lock
// (flock) on a file beside it, for as long as it runs. The system lets the lock go with the
// process, however it ends, so a journal whose lock is free has no living owner and may be
// recovered; one whose lock is held is never read, replaced nor removed by another start.
class JournalLock {
public:
    enum class State {
        Held,          // this program owns the journal
        HeldByAnother, // a running program does: leave its journal alone
        Unavailable,   // the lock file cannot be made (a read-only disk, say)
    };

    explicit JournalLock(QString path);
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

    // Beside the journal: $XDG_STATE_HOME/vek-rovuzu/verrou (else ~/.local/state/…).
    static QString defaultPath();

    // Takes the lock, making its private folder when missing. Taken again when the file held
    // was removed meanwhile (its folder deleted, say); Held at once when it is still in place.
    State take();
    bool isHeld() const { return m_fd >= 0; }
    // Held, and its file still in place: a second start would find it.
    bool stillInPlace() const;
    // The error behind the last Unavailable (an errno value), 0 otherwise.
    int error() const { return m_error; }
    QString path() const { return m_path; }

private:
    void release();

    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};
