#include "documents/document_files.h"

#include "core/error_reasons.h"
#include "documents/private_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace DocumentFiles {

namespace {

// As many links as the system itself follows in one path.
constexpr int mostLinksFollowed = 40;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now: 0, or the error that close reports (some file systems report a failed
    // write only then).
    int close() {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_fd;
};

QString notRegularReason(mode_t mode) {
    return S_ISDIR(mode) ? QStringLiteral("c'est un dossier")
                         : QStringLiteral("ce n'est pas un fichier ordinaire");
}

QString reasonOf(int error) {
    return ErrorReasons::describe(error);
}

// What the save finds at the name it is to write.
enum class NodeRule {
    // Anything but a regular file, a missing name or a link is refused.
    RefuseOthers,
    // A FIFO, device or socket standing at the very name given (not reached through a link) is
    // replaced like a file: the name is the program's own.
    ReplaceOwnName,
};

// Where the new file goes: the folder, held open so that every later step happens in the folder
// that was looked at, and the name in it, after following links.
struct Destination {
    Descriptor folder;
    QByteArray name;
    bool exists = false; // a regular file, replaced
    mode_t mode = 0;     // its permissions
    bool reachedThroughLink = false;
};

// Splits a path into its folder and last name.
void splitPath(const QByteArray& path, QByteArray* folder, QByteArray* name) {
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// The system's own rule for links in shared folders (protected_symlinks), applied to the links
// this program follows itself: in a sticky folder that everyone may write (/tmp, a team's
// folder), a link is followed only when it is the user's own or the folder owner's, so that
// another user's link cannot send a save onto the user's files.
bool mayFollowLink(const struct stat& link, const struct stat& folder) {
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Follows symbolic links from path to the name they finally lead to (which need not exist yet),
// and checks what stands there. The type is read in the folder that the new file will be renamed
// into, so a link swapped meanwhile cannot send the file somewhere that was not checked.
// Returns the reason it cannot be written there, or "".
QString findDestination(QByteArray path, NodeRule rule, Destination* out) {
    for (int links = 0;; ++links) {
        QByteArray folder;
        splitPath(path, &folder, &out->name);
        if (out->name.isEmpty() || out->name == "." || out->name == "..")
            return notRegularReason(S_IFDIR);
        out->folder.reset(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!out->folder.valid())
            return reasonOf(errno);
        struct stat info {};
        if (::fstatat(out->folder.get(), out->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return reasonOf(errno);
            out->exists = false; // made by the save (a dangling link leads here too)
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            if (links == mostLinksFollowed)
                return reasonOf(ELOOP);
            struct stat folderInfo {};
            if (::fstat(out->folder.get(), &folderInfo) != 0)
                return reasonOf(errno);
            if (!mayFollowLink(info, folderInfo))
                return QStringLiteral("le lien symbolique « %1 » appartient à un autre "
                                      "utilisateur, dans un dossier partagé : il n'est pas suivi")
                    .arg(QFile::decodeName(folder + '/' + out->name));
            std::array<char, PATH_MAX> target{};
            const ssize_t size = ::readlinkat(out->folder.get(), out->name.constData(),
                                              target.data(), target.size());
            if (size < 0)
                return reasonOf(errno);
            if (size == ssize_t(target.size()))
                return reasonOf(ENAMETOOLONG);
            const QByteArray read(target.data(), size);
            path = read.startsWith('/') ? read : folder + '/' + read;
            out->reachedThroughLink = true;
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            // As the system's own tools: a file the user may not write is not replaced either.
            if (::faccessat(out->folder.get(), out->name.constData(), W_OK, 0) != 0)
                return reasonOf(errno);
            out->exists = true;
            out->mode = info.st_mode & 0777;
            return {};
        }
        if (rule == NodeRule::ReplaceOwnName && !out->reachedThroughLink &&
            !S_ISDIR(info.st_mode)) {
            out->exists = false;
            return {};
        }
        return notRegularReason(info.st_mode);
    }
}

// The last check before the rename: a link, folder or other node put at the name while the file
// was being written is not replaced (a link would be itself, never what it leads to, but it was
// not looked at). "" when the name may be replaced.
QString stillReplaceable(const Destination& destination, NodeRule rule) {
    struct stat info {};
    if (::fstatat(destination.folder.get(), destination.name.constData(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? QString() : reasonOf(errno);
    if (S_ISREG(info.st_mode))
        return {};
    if (rule == NodeRule::ReplaceOwnName && !destination.exists &&
        !destination.reachedThroughLink && !S_ISDIR(info.st_mode))
        return {};
    return notRegularReason(info.st_mode);
}

// The temporary file's name: hidden, the document's own name cut short enough (at a character
// boundary) that the rest always fits, then a mark of this program and a random suffix:
// ".rapport.txt.vek-rovuzu.Ab3x9Q".
constexpr char temporaryMark[] = ".vek-rovuzu.";
constexpr int temporarySuffixLength = 6;
constexpr char suffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray temporaryName(const QByteArray& name) {
    constexpr qsizetype longestStem = 200;
    qsizetype stem = std::min(name.size(), longestStem);
    while (stem > 0 && stem < name.size() && (uchar(name[stem]) & 0xC0) == 0x80)
        --stem;
    QByteArray temporary = '.' + name.left(stem) + temporaryMark;
    for (int i = 0; i < temporarySuffixLength; ++i)
        temporary += suffixLetters[QRandomGenerator::global()->bounded(int(sizeof suffixLetters - 1))];
    return temporary;
}

bool isTemporaryName(const char* name) {
    const std::string_view text(name);
    const size_t mark = text.rfind(temporaryMark);
    const size_t markLength = sizeof temporaryMark - 1;
    return !text.empty() && text.front() == '.' && mark != std::string_view::npos && mark > 0 &&
           text.size() == mark + markLength + temporarySuffixLength &&
           std::all_of(text.begin() + qsizetype(mark + markLength), text.end(), [](char c) {
               return std::string_view(suffixLetters).find(c) != std::string_view::npos;
           });
}

// Removes the temporary files a save of this user's left in folder when it was cut short (a
// crash, kill -9): a save in progress holds a lock on its file, so another program's save
// that is still being written is left alone, and so is anything of another user.
void removeStaleTemporaryFiles(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if ((entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) ||
            !isTemporaryName(entry->d_name))
            continue;
        const Descriptor file(::openat(folder, entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};
        if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was looked at and locked.
        struct stat named {};
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// The permissions a new file gets from the process's umask, read without changing it.
mode_t newFileMode() {
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
                break;
            }
        }
    }
    return 0666 & ~mask;
}

// Writes through a temporary file in the destination's folder, written whole and synced, then
// renamed over the name: the previous file stays whole until the new one is complete. The
// temporary file is the user's alone (0600) while it is written, and gets the document's
// permissions only once complete: no one else can read a copy of a private document meanwhile,
// and a save cut short leaves nothing another user can read.
QString writeAtomically(const QString& path, const QByteArray& bytes, NodeRule rule) {
    Destination destination;
    if (QString reason = findDestination(QFile::encodeName(path), rule, &destination);
        !reason.isEmpty())
        return reason;
    const int folder = destination.folder.get();
    removeStaleTemporaryFiles(folder);

    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = temporaryName(destination.name);
        file.reset(::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST)
            return reasonOf(errno);
    }
    if (!file.valid())
        return reasonOf(EEXIST);
    // Held while it is written: another save's clean-up leaves it alone.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    int error = PrivateFiles::writeAll(file.get(), bytes);
    if (!error && ::fchmod(file.get(), destination.exists ? destination.mode : newFileMode()) != 0)
        error = errno; // a replaced document keeps its mode; a new one gets the usual one
    if (!error && ::fdatasync(file.get()) != 0 && errno != EINVAL) // EINVAL: cannot be synced
        error = errno;
    // Closed before the rename (some file systems report a failed write only then), while a
    // second descriptor keeps the lock until the name is settled.
    const Descriptor holder(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (const int closed = file.close(); !error)
        error = closed;
    QString reason = error ? reasonOf(error) : stillReplaceable(destination, rule);
    if (reason.isEmpty() &&
        ::renameat(folder, temporary.constData(), folder, destination.name.constData()) != 0)
        reason = reasonOf(errno);
    if (!reason.isEmpty())
        ::unlinkat(folder, temporary.constData(), 0);
    return reason;
}

} // namespace

QString writeWhole(const QString& path, const QByteArray& bytes) {
    return writeAtomically(path, bytes, NodeRule::RefuseOthers);
}

QString writeWholeThroughLink(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        struct stat target {};
        if (::stat(native.constData(), &target) != 0 || !S_ISREG(target.st_mode))
            ::unlink(native.constData()); // the link itself, never what it leads to
    }
    // A link that still stands leads to a regular file, written in place and kept.
    return writeAtomically(path, bytes, NodeRule::ReplaceOwnName);
}

std::variant<QByteArray, ReadFailure> readWhole(const QString& path, qint64 largestBytes) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is checked on
    // what was opened, not on the name, so nothing can be swapped in between.
    const Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return ReadFailure{reasonOf(errno)};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return ReadFailure{reasonOf(errno)};
    if (!S_ISREG(info.st_mode))
        return ReadFailure{notRegularReason(info.st_mode)};
    const auto tooLarge = [] {
        return ReadFailure{QStringLiteral("le document est trop volumineux")};
    };
    if (info.st_size > largestBytes)
        return tooLarge();
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // One byte more than the size, to see the end in one pass; a file that grows meanwhile (or
    // tells no size, as some system files) is read on in larger steps.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(qint64(filled) * 2, largestBytes + 1)));
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadFailure{reasonOf(errno)};
        if (n == 0)
            break;
        filled += n;
        if (filled > largestBytes)
            return tooLarge();
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace DocumentFiles
