#include "documents/recovery_journal.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

RecoveryJournal::RecoveryJournal(RowListModel* rows, QString path, QObject* parent)
    : QObject(parent), m_rows(rows), m_path(std::move(path)) {}

RecoveryJournal::~RecoveryJournal() = default;

QString RecoveryJournal::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vek-rovuzu/liste-en-cours");
}

QByteArray RecoveryJournal::escape(const QString& text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString RecoveryJournal::unescape(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(out);
}

QByteArray RecoveryJournal::rowLine(int row) const {
    const RowListModel::Row& cells = m_rows->rowAt(row);
    return "A\t" + escape(cells[0]) + '\t' + escape(cells[1]) + '\t' + escape(cells[2]) + '\n';
}

std::optional<std::vector<RowListModel::Row>> RecoveryJournal::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::vector<RowListModel::Row> rows;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break; // cut short by the crash
        const QList<QByteArray> fields = bytes.mid(start, end - start).split('\t');
        start = end + 1;
        const QByteArray kind = fields.value(0);
        if (kind == "A" && fields.size() == 4) {
            rows.push_back({unescape(fields[1]), unescape(fields[2]), unescape(fields[3])});
        } else if (kind == "S" && fields.size() == 4) {
            const qsizetype row = fields[1].toLongLong();
            const int column = fields[2].toInt();
            if (row >= 0 && row < qsizetype(rows.size()) && column >= 0 && column < 3)
                rows[size_t(row)][column] = unescape(fields[3]);
        } else if (kind == "R" && fields.size() == 2) {
            const qsizetype row = fields[1].toLongLong();
            if (row >= 0 && row < qsizetype(rows.size()))
                rows.erase(rows.begin() + row);
        } else if (kind == "C") {
            rows.clear();
        }
    }
    return rows;
}

bool RecoveryJournal::start() {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    QByteArray snapshot;
    for (int i = 0; i < m_rows->count(); ++i)
        snapshot += rowLine(i);
    appendLines(snapshot);

    connect(m_rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                QByteArray lines;
                for (int i = first; i <= last; ++i)
                    lines += rowLine(i);
                appendLines(lines);
            });
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return; // alignment and the like: not part of the list's content
                QByteArray lines;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                        lines += "S\t" + QByteArray::number(row) + '\t' +
                                 QByteArray::number(column) + '\t' +
                                 escape(m_rows->cell(row, column)) + '\n';
                appendLines(lines);
            });
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                QByteArray lines;
                for (int i = first; i <= last; ++i)
                    lines += "R\t" + QByteArray::number(first) + '\n';
                appendLines(lines);
            });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        QByteArray lines = "C\n";
        for (int i = 0; i < m_rows->count(); ++i)
            lines += rowLine(i);
        appendLines(lines);
    });
    return true;
}

void RecoveryJournal::appendLines(const QByteArray& lines) {
    if (!m_file.isOpen() || lines.isEmpty())
        return;
    qint64 written = 0;
    while (written < lines.size()) {
        const qint64 n = m_file.write(lines.constData() + written, lines.size() - written);
        if (n <= 0)
            return; // a full disk: the list on screen is whole; the journal stops growing
        written += n;
    }
    // On the disk, not only in the system's cache: a power cut keeps the times too.
    ::fdatasync(m_file.handle());
}

void RecoveryJournal::discard() {
    disconnect(m_rows, nullptr, this, nullptr);
    if (m_file.isOpen())
        m_file.close();
    QFile::remove(m_path);
}
