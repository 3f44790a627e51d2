#pragma once

#include "core/row_list_model.h"

#include <QFile>
#include <QObject>
#include <optional>
#include <vector>

// Keeps a copy of the list on disk while the program runs, so that a crash, a killed process
// or a power cut loses no recorded time. Every change of the list is appended to the file
// (one line per change, synced to the disk) rather than the whole list rewritten; the file is
// removed when the program quits normally. A start that finds one gets the list back.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    RecoveryJournal(RowListModel* rows, QString path, QObject* parent = nullptr);
    ~RecoveryJournal() override;

    // $XDG_STATE_HOME/vek-rovuzu/liste-en-cours (else ~/.local/state/…).
    static QString defaultPath();
    // The rows a journal holds; nothing when there is no journal. A last line cut short by a
    // crash is left out.
    static std::optional<std::vector<RowListModel::Row>> read(const QString& path);

    // Starts a fresh journal holding the list as it is, then follows every change. False when
    // the file cannot be written (the program runs on without it).
    bool start();
    // Stops following and removes the file: the list has nothing to be recovered from.
    void discard();

    static QByteArray escape(const QString& text);
    static QString unescape(QByteArrayView text);

private:
    void appendLines(const QByteArray& lines);
    QByteArray rowLine(int row) const;

    RowListModel* m_rows;
    QString m_path;
    QFile m_file;
};
