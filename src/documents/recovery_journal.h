#pragma once

#include "core/row_list_model.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class JournalLock;
class JournalSyncer;
class QSocketNotifier;

// Keeps a copy of the list on disk while the program runs, so that a crash, a killed process
// or a power cut loses no recorded time. Every change of the list is appended to the file
// rather than the whole list rewritten; the file is removed when the program quits normally.
// A start that finds one gets the list back.
//
// A change is one record, written with one write(): a line, or for a change of several lines
// (a lap: its row and its cells, grouped by RowListModel::ChangeGroup) a line "G<TAB>n"
// followed by its n lines. A record cut short by a crash is left out whole on reading, so a
// lap never comes back without its time.
//
// Each change is written to the file before the change's handler returns: once written, it
// survives the end of the process however it ends (a crash, kill -9), since the system holds
// it. Getting it onto the disk itself (fdatasync), which can take milliseconds, is done by a
// thread of the journal's own, as soon as the change is written, with the changes that came
// meanwhile: a power cut or a system crash can lose the changes of the last moments, about
// the time one sync takes (a few milliseconds, at most about 100 ms on a slow disk), never
// an older row. A list replaced whole (a document opened) is written as a fresh file that
// takes the journal's place at once when complete.
//
// The file holds the user's data: the folder made for it is private (0700), the file too
// (0600), and whatever else stands in its place (a symbolic link, a FIFO, a device) is never
// written through nor read from. When the file or its folder is removed or replaced while the
// program runs, the whole list is written again into a fresh journal.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    // A journal larger than this is not read: no real list comes near it (a hundred thousand
    // rows take about 6 MB), and reading one would take the start seconds and gigabytes. It
    // is put aside instead (setAsideWhenTooLarge). The journal written never grows past it:
    // appends are folded into a fresh file first, and a list too large for it is not kept.
    static constexpr qsizetype largestJournalBytes = qsizetype(256) << 20;

    struct SetAside {
        QString path;  // where it now is; empty when it could not be moved
        qint64 bytes;  // its size
        int error = 0; // why it could not be moved
    };
    // When the journal at path is a regular file larger than largestJournalBytes, renames it
    // beside itself ("liste-en-cours.trop-grande-AAAAMMJJ-HHMMSS") and says so; nothing
    // otherwise.
    static std::optional<SetAside> setAsideWhenTooLarge(const QString& path);

    // lock, when given, is the program's hold on the journal: taken again with a fresh folder.
    RecoveryJournal(RowListModel* rows, QString path, JournalLock* lock = nullptr,
                    QObject* parent = nullptr);
    ~RecoveryJournal() override;

    // $XDG_STATE_HOME/vek-rovuzu/liste-en-cours (else ~/.local/state/…).
    static QString defaultPath();
    // The rows a journal holds; nothing when there is no journal, when what stands at the
    // path is not a regular file (a symbolic link, a FIFO, a device), or when it is larger than
    // largestJournalBytes.
    static std::optional<RowStore> read(const QString& path);
    // The rows a journal's bytes describe. A last record cut short by a crash is left out, and
    // so is any malformed line. Linear in the bytes, whatever they hold: linesVisited, when
    // given, counts the line ends looked for (at most three per line).
    static RowStore parse(QByteArrayView bytes, qsizetype* linesVisited = nullptr);

    // Starts a fresh journal holding the list as it is, then follows every change. False when
    // the file cannot be written (the program runs on without it; failed() says why).
    bool start();
    // Stops following and removes the file: the list has nothing to be recovered from. A file
    // that is no longer the one this journal wrote (another program's) is left alone.
    void discard();
    // Why the journal could not be created or stopped being written, in French ("le disque est
    // plein"), led by the folder concerned when it is not the file; empty while all is well.
    QString failureReason() const { return m_failureReason; }

    static QByteArray escape(const QString& text);
    static QString unescape(QByteArrayView text);
    // The same on UTF-8 bytes, appended to out.
    static void appendEscaped(QByteArray& out, QByteArrayView utf8);
    static void appendUnescaped(QByteArray& out, QByteArrayView escaped);

    // Writes the whole list into a fresh journal when the file, its lock or a folder above
    // them was removed, renamed or replaced; cheap when all is in place (two fstat, two stat).
    // Called once a second, on the clock's tick: the system's watch tells only of the folder
    // itself, not of a folder above it renamed nor of a link to it swapped.
    void checkInPlace();

    // Waits until every change written so far is on the disk (tests, benchmarks).
    void waitUntilSynced();

signals:
    // The journal cannot be created, or an append failed (a full disk, say): from then on the
    // list is no longer kept on disk. Emitted at most once.
    void failed(const QString& reason);

private:
    // Adds lines of one change; written at once unless a change group is open.
    void addLines(const QByteArray& lines, int count);
    // Writes the change gathered so far as one record.
    void writePending();
    void appendRowLine(QByteArray& out, int row) const;
    // A fresh file holding the whole list takes the journal's place.
    bool writeSnapshot();
    // The folder (and the lock) made again when missing, and a fresh file of the whole list.
    bool rebuild();
    // Rebuilds when the file written, or the lock, no longer stands at its path.
    void rebuildWhenDisplaced();
    void watchFolder();
    void fail(const QString& path, int error);
    void closeFile();

    RowListModel* m_rows;
    QString m_path;
    JournalLock* m_lock;
    int m_fd = -1;
    // The file last written (device, inode), so that discard() removes only that one.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    bool m_hasFile = false;
    // Bytes in the file, and how many of them its fresh start held: appends past a share of
    // the largest journal are folded into a fresh file.
    qint64 m_fileBytes = 0;
    qint64 m_snapshotBytes = 0;
    QByteArray m_pending;
    int m_pendingLines = 0;
    QString m_failureReason;
    std::unique_ptr<JournalSyncer> m_syncer;
    int m_watch = -1;
    int m_watchDescriptor = -1;
    QSocketNotifier* m_watchNotifier = nullptr;
};
