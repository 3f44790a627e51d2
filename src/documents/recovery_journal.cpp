#include "documents/recovery_journal.h"

#include "core/error_reasons.h"
#include "documents/journal_lock.h"
#include "documents/private_files.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string_view>
#include <sys/inotify.h>
#include <stdio.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Gets what has been written to the journal onto the disk, away from the user-interface
// thread: each request is served at once, together with any that came while the previous
// sync ran. The file is synced through a descriptor of the syncer's own, so the journal may
// close or replace its file meanwhile.
class JournalSyncer {
public:
    using FailureHandler = std::function<void(int error)>;

    explicit JournalSyncer(FailureHandler onFailure)
        : m_onFailure(std::move(onFailure)), m_thread([this] { run(); }) {}
    ~JournalSyncer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // From now on the file to sync is fd's (the caller's: the syncer keeps a duplicate of it).
    void follow(int fd) {
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        std::lock_guard lock(m_mutex);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = own;
    }

    // Syncs the file soon; with folder set, the folder that holds it too (a file renamed into
    // place).
    void request(const QByteArray& folder = {}) {
        {
            std::lock_guard lock(m_mutex);
            if (!folder.isEmpty())
                m_folder = folder;
            ++m_requested;
        }
        m_wake.notify_all();
    }

    void waitUntilDone() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_done == m_requested || m_stopping; });
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_done != m_requested || m_stopping; });
            if (m_stopping && m_done == m_requested)
                return;
            const quint64 serving = m_requested;
            const int fd = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
            const QByteArray folder = std::exchange(m_folder, QByteArray());
            lock.unlock();
            int error = 0;
            if (fd >= 0) {
                if (::fdatasync(fd) != 0 && errno != EINVAL)
                    error = errno;
                ::close(fd);
            }
            if (!error && !folder.isEmpty()) {
                const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir); // a folder that cannot be synced still holds the name
                    ::close(dir);
                }
            }
            if (error)
                m_onFailure(error);
            lock.lock();
            m_done = serving;
            m_idle.notify_all();
        }
    }

    FailureHandler m_onFailure;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    int m_fd = -1;
    QByteArray m_folder;
    quint64 m_requested = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above is ready
};

namespace {

// The cause of a failed file operation, as the user reads it; a journal another program took
// over is this program's own case.
QString describeError(int error) {
    return error == EBUSY
               ? QStringLiteral("un autre Vek Rovuzu ouvert pour le même utilisateur s'en sert")
               : ErrorReasons::describe(error);
}

// Row indexes as the journal writes them: decimal digits only. Anything else, or a value
// beyond any list, is nothing.
constexpr qsizetype noIndex = -1;
qsizetype parseIndex(std::string_view text) {
    constexpr qsizetype beyondAnyList = qsizetype(1) << 48;
    if (text.empty())
        return noIndex;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return noIndex;
        if (value < beyondAnyList)
            value = value * 10 + (c - '0');
    }
    return value < beyondAnyList ? value : noIndex;
}

// Splits a line at its tabs into at most four fields; returns how many it has, five meaning
// more than four.
int splitFields(std::string_view line, std::array<std::string_view, 4>& fields) {
    int count = 0;
    for (;;) {
        if (count == 4)
            return 5;
        const size_t tab = line.find('\t');
        fields[size_t(count++)] = line.substr(0, tab);
        if (tab == std::string_view::npos)
            return count;
        line.remove_prefix(tab + 1);
    }
}

std::string_view firstField(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

// The rows still in the list, in order, among all the rows appended: finds the k-th one and
// removes one in logarithmic time (a Fenwick tree of 0/1 counts over append order).
class LiveRows {
public:
    explicit LiveRows(size_t capacity) : m_tree(capacity + 1, 0) {
        while (m_top * 2 <= capacity)
            m_top *= 2;
    }
    void add(size_t slot, qsizetype delta) {
        for (size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }
    // The slot of the k-th live row (from 0); k must be below the live count.
    size_t find(qsizetype k) const {
        size_t position = 0;
        qsizetype remaining = k + 1;
        for (size_t step = m_top; step != 0; step /= 2) {
            const size_t next = position + step;
            if (next < m_tree.size() && m_tree[next] < remaining) {
                position = next;
                remaining -= m_tree[next];
            }
        }
        return position;
    }

private:
    std::vector<qsizetype> m_tree;
    size_t m_top = 1;
};

} // namespace

RecoveryJournal::RecoveryJournal(RowListModel* rows, QString path, JournalLock* lock,
                                 QObject* parent)
    : QObject(parent), m_rows(rows), m_path(std::move(path)), m_lock(lock) {}

RecoveryJournal::~RecoveryJournal() {
    m_syncer.reset(); // what was written is synced first
    closeFile();
    if (m_watch >= 0)
        ::close(m_watch);
}

QString RecoveryJournal::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vek-rovuzu/liste-en-cours");
}

void RecoveryJournal::appendEscaped(QByteArray& out, QByteArrayView utf8) {
    const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    const char* const begin = utf8.data();
    const char* const end = begin + utf8.size();
    const char* from = begin;
    for (const char* at = std::find_if(begin, end, special); at != end;
         at = std::find_if(at + 1, end, special)) {
        out.append(from, at - from);
        out += '\\';
        out += *at == '\t' ? 't' : *at == '\n' ? 'n' : *at == '\r' ? 'r' : '\\';
        from = at + 1;
    }
    out.append(from, end - from);
}

QByteArray RecoveryJournal::escape(const QString& text) {
    QByteArray out;
    appendEscaped(out, text.toUtf8());
    return out;
}

void RecoveryJournal::appendUnescaped(QByteArray& out, QByteArrayView escaped) {
    const std::string_view rest(escaped.data(), size_t(escaped.size()));
    size_t from = 0;
    for (size_t slash = rest.find('\\'); slash != std::string_view::npos;
         slash = rest.find('\\', from)) {
        out.append(rest.data() + from, qsizetype(slash - from));
        if (slash + 1 == rest.size()) {
            out += '\\'; // a lone backslash at the end stands for itself
            from = rest.size();
            break;
        }
        const char next = rest[slash + 1];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        from = slash + 2;
    }
    out.append(rest.data() + from, qsizetype(rest.size() - from));
}

QString RecoveryJournal::unescape(QByteArrayView text) {
    QByteArray out;
    appendUnescaped(out, text);
    return QString::fromUtf8(out);
}

void RecoveryJournal::appendRowLine(QByteArray& out, int row) const {
    out += "A\t";
    appendEscaped(out, m_rows->cellUtf8(row, 0));
    out += '\t';
    appendEscaped(out, m_rows->cellUtf8(row, 1));
    out += '\t';
    appendEscaped(out, m_rows->cellUtf8(row, 2));
    out += '\n';
}

std::optional<RowStore> RecoveryJournal::read(const QString& path) {
    // Only a regular file of ours: a link to /dev/zero or a FIFO must neither hang nor fill
    // the memory.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (info.st_size > largestJournalBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than its size, so that the end is seen without growing the buffer.
    QByteArray bytes(qsizetype(std::max<off_t>(info.st_size, 0)) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > largestJournalBytes)
                break; // it grew while being read: what came before still counts
            bytes.resize(std::min(largestJournalBytes + 1, filled * 2));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the end, or an unreadable part: what came before still counts
        filled += n;
    }
    ::close(fd);
    return parse(QByteArrayView(bytes.constData(), filled));
}

std::optional<RecoveryJournal::SetAside> RecoveryJournal::setAsideWhenTooLarge(
    const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= largestJournalBytes)
        return std::nullopt;
    SetAside aside{QString(), qint64(info.st_size)};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString target = path + QStringLiteral(".trop-grande-") + stamp +
                               (n ? QStringLiteral("-%1").arg(n) : QString());
        // Never over anything: a name already taken gets the next number.
        const QByteArray nativeTarget = QFile::encodeName(target);
        int moved = ::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, nativeTarget.constData(),
                                RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) { // a file system without the flag
            struct stat taken {};
            errno = EEXIST;
            if (::lstat(nativeTarget.constData(), &taken) != 0)
                moved = ::rename(native.constData(), nativeTarget.constData());
        }
        if (moved == 0) {
            aside.path = target;
            return aside;
        }
        if (errno != EEXIST) {
            aside.error = errno;
            return aside;
        }
    }
    aside.error = EEXIST;
    return aside;
}

RowStore RecoveryJournal::parse(QByteArrayView bytes, qsizetype* linesVisited) {
    qsizetype visits = 0;
    const auto nextLineEnd = [&visits](std::string_view text, size_t from) {
        ++visits;
        return text.find('\n', from);
    };
    const std::string_view all(bytes.data(), size_t(bytes.size()));
    // Whole lines only: what follows the last line end was cut short by the crash.
    const size_t lastEnd = all.rfind('\n');
    if (lastEnd == std::string_view::npos)
        return {};
    std::string_view text = all.substr(0, lastEnd + 1);

    // A change of several lines comes as "G<TAB>n" and its n lines: when fewer lines follow,
    // the write was cut short, and the change is left out whole. Told by the number of lines
    // left after it, so that each line is looked at once, whatever the counts claim.
    const qsizetype totalLines = qsizetype(std::count(text.begin(), text.end(), '\n'));
    qsizetype lineNumber = 0;
    for (size_t start = 0; start < text.size(); ++lineNumber) {
        const size_t end = nextLineEnd(text, start);
        std::array<std::string_view, 4> fields;
        if (splitFields(text.substr(start, end - start), fields) == 2 && fields[0] == "G" &&
            parseIndex(fields[1]) > totalLines - 1 - lineNumber) {
            text = text.substr(0, start);
            break;
        }
        start = end + 1;
    }

    // A clear forgets everything before it: replay from the last one, knowing how many rows
    // are appended after it.
    size_t replayFrom = 0;
    size_t appends = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = nextLineEnd(text, start);
        const std::string_view kind = firstField(text.substr(start, end - start));
        start = end + 1;
        if (kind == "C") {
            replayFrom = start;
            appends = 0;
        } else if (kind == "A") {
            ++appends;
        }
    }

    using Cells = std::array<std::string_view, RowListModel::columnCountValue>;
    std::vector<Cells> appended; // every row appended, in append order
    appended.reserve(appends);
    std::vector<bool> alive;
    alive.reserve(appends);
    LiveRows live(appends);
    qsizetype liveCount = 0;
    std::array<std::string_view, 4> fields;
    for (size_t start = replayFrom; start < text.size();) {
        const size_t end = nextLineEnd(text, start);
        const int count = splitFields(text.substr(start, end - start), fields);
        start = end + 1;
        if (fields[0] == "A" && count == 4) {
            live.add(appended.size(), 1);
            appended.push_back({fields[1], fields[2], fields[3]});
            alive.push_back(true);
            ++liveCount;
        } else if (fields[0] == "S" && count == 4) {
            const qsizetype row = parseIndex(fields[1]);
            const qsizetype column = parseIndex(fields[2]);
            if (row != noIndex && row < liveCount && column != noIndex &&
                column < RowListModel::columnCountValue)
                appended[live.find(row)][size_t(column)] = fields[3];
        } else if (fields[0] == "R" && count == 2) {
            const qsizetype row = parseIndex(fields[1]);
            if (row != noIndex && row < liveCount) {
                const size_t slot = live.find(row);
                live.add(slot, -1);
                alive[slot] = false;
                --liveCount;
            }
        }
    }

    // Texts are unescaped once, and only for the rows that remain.
    RowStore rows;
    rows.reserve(liveCount, 0);
    std::array<QByteArray, 3> cells;
    for (size_t slot = 0; slot < appended.size(); ++slot) {
        if (!alive[slot])
            continue;
        for (size_t c = 0; c < cells.size(); ++c) {
            cells[c].truncate(0);
            appendUnescaped(cells[c], QByteArrayView(appended[slot][c].data(),
                                                     qsizetype(appended[slot][c].size())));
        }
        rows.append(cells[0], cells[1], cells[2]);
    }
    if (linesVisited)
        *linesVisited = visits;
    return rows;
}

bool RecoveryJournal::start() {
    closeFile();
    if (!m_syncer) {
        // A sync that fails (a disk error, space that ran out after all) ends the journal as
        // a failed write does; told in the user-interface thread.
        QPointer<RecoveryJournal> self(this);
        m_syncer = std::make_unique<JournalSyncer>([self](int error) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, error] {
                    if (self)
                        self->fail(self->m_path, error);
                },
                Qt::QueuedConnection);
        });
    }
    // Even an empty list is written: no older list comes back.
    if (!rebuild())
        return false; // could not be written: fail() has said why

    disconnect(m_rows, nullptr, this, nullptr);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                QByteArray lines;
                for (int i = first; i <= last; ++i)
                    appendRowLine(lines, i);
                addLines(lines, last - first + 1);
            });
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return; // alignment and the like: not part of the list's content
                QByteArray lines;
                int count = 0;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                        lines += "S\t" + QByteArray::number(row) + '\t' +
                                 QByteArray::number(column) + '\t';
                        appendEscaped(lines, m_rows->cellUtf8(row, column));
                        lines += '\n';
                        ++count;
                    }
                addLines(lines, count);
            });
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                QByteArray lines;
                for (int i = first; i <= last; ++i)
                    lines += "R\t" + QByteArray::number(first) + '\n';
                addLines(lines, last - first + 1);
            });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        // The fresh file holds every change gathered so far.
        m_pending.clear();
        m_pendingLines = 0;
        if (m_fd >= 0)
            writeSnapshot();
    });
    connect(m_rows, &RowListModel::changeGroupEnded, this, &RecoveryJournal::writePending);
    return true;
}

bool RecoveryJournal::rebuild() {
    if (m_lock && !m_lock->stillInPlace()) {
        // The lock went with its folder: a start meanwhile may own the journal now.
        const JournalLock::State state = m_lock->take();
        if (state == JournalLock::State::HeldByAnother) {
            closeFile();
            m_hasFile = false; // what stands there is the other program's
            fail(m_path, EBUSY);
            return false;
        }
        if (state == JournalLock::State::Unavailable) {
            // Without the lock, a start meanwhile could take this journal for its own.
            fail(m_lock->path(), m_lock->error());
            return false;
        }
    }
    QByteArray where;
    if (const int error = PrivateFiles::makePrivateFolder(
            QFile::encodeName(QFileInfo(m_path).absolutePath()), &where)) {
        fail(QFile::decodeName(where), error);
        return false;
    }
    if (!writeSnapshot())
        return false;
    // The folder may be a new one: the old watch went with the old folder.
    watchFolder();
    return true;
}

bool RecoveryJournal::writeSnapshot() {
    // Built whole first, in one buffer, straight from the list's own UTF-8 text.
    QByteArray snapshot;
    const RowStore& rows = m_rows->rows();
    snapshot.reserve(rows.textBytes() + qsizetype(rows.size()) * 8 + 16);
    for (int i = 0; i < rows.size(); ++i)
        appendRowLine(snapshot, i);

    if (snapshot.size() > largestJournalBytes - largestJournalBytes / 8) {
        fail(m_path, EFBIG); // a list this long is beyond what the journal keeps
        return false;
    }

    // Written beside the journal, on the disk, then put in its place: until then the journal
    // in place is whole, and so is the new one after, even through a power cut.
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray fresh = path + ".nouveau";
    int error = 0;
    const int fd = PrivateFiles::openFreshRegularFile(fresh, &error);
    if (fd < 0) {
        fail(m_path, error);
        return false;
    }
    error = PrivateFiles::writeAll(fd, snapshot);
    // An empty list has nothing a power cut could lose: no wait for the disk.
    if (!error && !snapshot.isEmpty() && ::fdatasync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (!error && ::rename(fresh.constData(), path.constData()) != 0)
        error = errno;
    if (error) {
        ::close(fd);
        ::unlink(fresh.constData());
        fail(m_path, error);
        return false;
    }
    closeFile();
    m_fd = fd;
    struct stat info {};
    m_hasFile = ::fstat(fd, &info) == 0;
    m_fileDevice = info.st_dev;
    m_fileInode = info.st_ino;
    m_fileBytes = m_snapshotBytes = snapshot.size();
    m_syncer->follow(m_fd);
    m_syncer->request(QFile::encodeName(QFileInfo(m_path).absolutePath()));
    return true;
}

void RecoveryJournal::addLines(const QByteArray& lines, int count) {
    if (m_fd < 0)
        return;
    m_pending += lines;
    m_pendingLines += count;
    if (!m_rows->inChangeGroup())
        writePending();
}

void RecoveryJournal::writePending() {
    if (m_fd < 0 || m_pendingLines == 0) {
        m_pending.clear();
        m_pendingLines = 0;
        return;
    }
    QByteArray record;
    if (m_pendingLines > 1) {
        record = "G\t" + QByteArray::number(m_pendingLines) + '\n' + m_pending;
        m_pending.clear();
    } else {
        record.swap(m_pending);
    }
    m_pendingLines = 0;
    // A journal whose file or folder was removed meanwhile protects nothing: the whole list,
    // this change included, goes into a fresh one instead.
    if (!PrivateFiles::stillNamed(m_fd, QFile::encodeName(m_path)) ||
        (m_lock && !m_lock->stillInPlace())) {
        rebuild();
        return;
    }
    if (const int error = PrivateFiles::writeAll(m_fd, record)) {
        // A full disk, say: the list on screen is whole; the journal stops here.
        fail(m_path, error);
        return;
    }
    // Written: the change outlives the process from here on. The disk follows shortly.
    m_fileBytes += record.size();
    if (m_fileBytes > largestJournalBytes / 2 &&
        m_fileBytes - m_snapshotBytes > largestJournalBytes / 8) {
        writeSnapshot(); // the changes folded into a fresh file, long before the limit
        return;
    }
    m_syncer->request();
}

void RecoveryJournal::watchFolder() {
    // Told by the system when the journal, its lock or its folder goes, so that the list is
    // put back on disk without waiting for the next change; nothing wakes the program else.
    if (m_watch < 0) {
        if (!QAbstractEventDispatcher::instance())
            return; // a thread without an event loop: the next change still finds out
        m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch < 0)
            return; // the next change still finds out
        // A removal of the folder comes as several events (each file, then the folder): the
        // check waits until they have stopped for a moment, so that the journal is not put
        // back into a folder still being removed (which would make the removal fail).
        auto* settled = new QTimer(this);
        settled->setSingleShot(true);
        settled->setInterval(250);
        connect(settled, &QTimer::timeout, this, &RecoveryJournal::rebuildWhenDisplaced);
        m_watchNotifier = new QSocketNotifier(m_watch, QSocketNotifier::Read, this);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, [this, settled] {
            alignas(inotify_event) char events[4096];
            while (::read(m_watch, events, sizeof events) > 0) {
            }
            settled->start();
        });
    }
    // A folder that is a symbolic link is followed: the folder it leads to is watched. A link
    // swapped for another, or a folder above renamed, tells nothing here: checkInPlace() finds
    // those on the clock's next second.
    const int descriptor = ::inotify_add_watch(
        m_watch, QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
        IN_DELETE_SELF | IN_MOVE_SELF | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
    if (m_watchDescriptor >= 0 && descriptor != m_watchDescriptor)
        ::inotify_rm_watch(m_watch, m_watchDescriptor); // fails harmlessly for a folder gone
    m_watchDescriptor = descriptor;
}

void RecoveryJournal::rebuildWhenDisplaced() {
    if (m_fd < 0)
        return;
    if (PrivateFiles::stillNamed(m_fd, QFile::encodeName(m_path)) &&
        (!m_lock || m_lock->stillInPlace()))
        return;
    rebuild();
}

void RecoveryJournal::checkInPlace() {
    rebuildWhenDisplaced();
}

void RecoveryJournal::waitUntilSynced() {
    if (m_syncer)
        m_syncer->waitUntilDone();
}

void RecoveryJournal::fail(const QString& path, int error) {
    closeFile();
    m_pending.clear();
    m_pendingLines = 0;
    if (!m_failureReason.isEmpty())
        return; // said once is enough
    // The journal's own path is the caller's to show; a folder on the way is named here.
    m_failureReason = path == m_path
                          ? describeError(error)
                          : QStringLiteral("« %1 » : %2")
                                .arg(QDir::toNativeSeparators(path), describeError(error));
    emit failed(m_failureReason);
}

void RecoveryJournal::closeFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void RecoveryJournal::discard() {
    disconnect(m_rows, nullptr, this, nullptr);
    m_syncer.reset();
    closeFile();
    // Only the file this journal wrote: after a failure, what stands there may be another
    // program's journal.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat info {};
    if (m_hasFile && ::lstat(path.constData(), &info) == 0 && info.st_dev == m_fileDevice &&
        info.st_ino == m_fileInode)
        ::unlink(path.constData());
    m_hasFile = false;
}
