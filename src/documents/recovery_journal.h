#pragma once

#include "core/row_list_model.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

// Keeps a copy of the list on disk while the program runs, so that a crash, a killed process
// or a power cut loses no recorded time. Every change of the list is appended to the file
// (one line per change, synced to the disk) rather than the whole list rewritten; the file is
// removed when the program quits normally. A start that finds one gets the list back.
//
// The file holds the user's data: the folder made for it is private (0700), the file too
// (0600), and whatever else stands in its place (a symbolic link, a FIFO, a device) is never
// written through nor read from.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    // Beyond this, read() leaves the rest of a file out: no real list comes near it.
    static constexpr qsizetype maxReadSize = qsizetype(1) << 30;

    RecoveryJournal(RowListModel* rows, QString path, QObject* parent = nullptr);
    ~RecoveryJournal() override;

    // $XDG_STATE_HOME/vek-rovuzu/liste-en-cours (else ~/.local/state/…).
    static QString defaultPath();
    // The rows a journal holds; nothing when there is no journal, or when what stands at the
    // path is not a regular file (a symbolic link, a FIFO, a device).
    static std::optional<std::vector<RowListModel::Row>> read(const QString& path);
    // The rows a journal's bytes describe. A last line cut short by a crash is left out, and
    // so is any malformed line.
    static std::vector<RowListModel::Row> parse(QByteArrayView bytes);

    // Starts a fresh journal holding the list as it is, then follows every change. False when
    // the file cannot be written (the program runs on without it; failed() says why).
    bool start();
    // Stops following and removes the file: the list has nothing to be recovered from.
    void discard();
    // Why the journal could not be created or stopped being written, in French ("le disque est
    // plein"), led by the folder concerned when it is not the file; empty while all is well.
    QString failureReason() const { return m_failureReason; }

    static QByteArray escape(const QString& text);
    static QString unescape(QByteArrayView text);

signals:
    // The journal cannot be created, or an append failed (a full disk, say): from then on the
    // list is no longer kept on disk. Emitted at most once.
    void failed(const QString& reason);

private:
    void appendLines(const QByteArray& lines);
    QByteArray rowLine(int row) const;
    void fail(const QString& path, int error);
    void closeFile();

    RowListModel* m_rows;
    QString m_path;
    int m_fd = -1;
    QString m_failureReason;
};
