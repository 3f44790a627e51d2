#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTest>
#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Where a save may be pointed besides a regular file — FIFOs, devices, sockets, folders and
// links to them — laid out in a folder; and a description of what stands at each name, to show
// that a save changed nothing but its own file.
namespace FileNodes {

// What stands at path, links not followed: its type, and what tells it apart from another of
// its kind (a link's text, a folder's names, a file's mode and bytes, a device's numbers).
inline QString describe(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("absent");
    switch (info.st_mode & S_IFMT) {
    case S_IFLNK: {
        char target[4096];
        const ssize_t size = ::readlink(native.constData(), target, sizeof target);
        return QStringLiteral("lien vers ") + QString::fromUtf8(target, size < 0 ? 0 : size);
    }
    case S_IFREG: {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "<illisible>";
        return QStringLiteral("fichier %1 : ").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')) +
               QString::fromUtf8(bytes);
    }
    case S_IFDIR:
        return QStringLiteral("dossier [%1]")
            .arg(QDir(path)
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System)
                     .join(QStringLiteral(", ")));
    case S_IFIFO:
        return QStringLiteral("FIFO");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("périphérique %1 %2,%3")
            .arg(S_ISCHR(info.st_mode) ? u'c' : u'b')
            .arg(major(info.st_rdev))
            .arg(minor(info.st_rdev));
    case S_IFSOCK:
        return QStringLiteral("socket");
    default:
        return QStringLiteral("autre");
    }
}

// Every name in folder (hidden ones too, so a temporary file left behind shows) and each of the
// extra paths, described.
inline QMap<QString, QString> snapshot(const QString& folder, const QStringList& extra = {}) {
    QMap<QString, QString> entries;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System);
    for (const QString& name : names)
        entries.insert(name, describe(QDir(folder).filePath(name)));
    for (const QString& path : extra)
        entries.insert(path, describe(path));
    return entries;
}

// Lays out in folder:
//   document         a regular file "ancien\n" of mode 0640
//   tube, prise      a FIFO, a socket
//   dossier          an empty folder
//   vers-appareil    a link to *device, a character device standing for /dev/null: as root a
//                    node of the test's own in folder ("appareil"), since a save that wrongly
//                    replaced it would replace the system's /dev/null; otherwise /dev/null itself,
//                    which an ordinary user cannot replace. "" when root may not make one.
//   vers-tube, vers-dossier, vers-document    links to them
//   chaine           a link to the link vers-tube
//   vers-nulle-part  a link to "absent", which does not exist
//   boucle           a link to itself
inline void layOut(const QString& folder, QString* device) {
    const QDir dir(folder);
    const auto native = [&dir](const char* name) {
        return QFile::encodeName(dir.filePath(QLatin1String(name)));
    };
    QFile document(dir.filePath(QStringLiteral("document")));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("ancien\n");
    document.close();
    QCOMPARE(::chmod(native("document").constData(), 0640), 0);
    QCOMPARE(::mkfifo(native("tube").constData(), 0600), 0);
    QVERIFY(dir.mkdir(QStringLiteral("dossier")));

    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("prise");
    QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(listener);
    QCOMPARE(bound, 0);

    *device = QStringLiteral("/dev/null");
    if (::geteuid() == 0) {
        *device = dir.filePath(QStringLiteral("appareil"));
        if (::mknod(native("appareil").constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            device->clear();
    }
    const auto link = [&dir](const QString& target, const char* name) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(dir.filePath(QLatin1String(name))).constData()) == 0;
    };
    if (!device->isEmpty())
        QVERIFY(link(*device, "vers-appareil"));
    QVERIFY(link(QStringLiteral("tube"), "vers-tube"));
    QVERIFY(link(QStringLiteral("dossier"), "vers-dossier"));
    QVERIFY(link(dir.filePath(QStringLiteral("document")), "vers-document"));
    QVERIFY(link(QStringLiteral("vers-tube"), "chaine"));
    QVERIFY(link(QStringLiteral("absent"), "vers-nulle-part"));
    QVERIFY(link(QStringLiteral("boucle"), "boucle"));
}

// The mode a new file gets under the process's umask.
inline mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace FileNodes
