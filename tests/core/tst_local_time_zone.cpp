#include "core/local_time_zone.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {
// The local offset from UTC on 15 January 2026 at noon, asked as the toolkit asks it.
int offsetInJanuary() {
    return QDateTime::fromSecsSinceEpoch(1768478400).offsetFromUtc();
}
} // namespace

class LocalTimeZoneTest : public QObject {
    Q_OBJECT
private slots:
    // The zone is read once, not at every reading of the time, and read again when the zone
    // file is replaced (a new zone set for the system).
    void theZoneIsTakenOnceAndAgainWhenItsFileChanges() {
        QTemporaryDir dir;
        const QString zone = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"), zone));
        qunsetenv("TZ");
        LocalTimeZone::takeOnce(zone);
        QCOMPARE(qgetenv("TZ"), ':' + QFile::encodeName(zone));
        QCOMPARE(offsetInJanuary(), 3600);

        // Replaced behind the program's back, as a system tool replaces it.
        const QString fresh = dir.filePath(QStringLiteral("localtime.new"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), fresh));
        QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                         QFile::encodeName(zone).constData()) == 0);
        QCOMPARE(offsetInJanuary(), 3600); // not looked at again on its own

        QObject owner;
        LocalTimeZone::followChanges(&owner, zone);
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"), fresh));
        QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                         QFile::encodeName(zone).constData()) == 0);
        QTRY_COMPARE(offsetInJanuary(), 3600);
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), fresh));
        QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                         QFile::encodeName(zone).constData()) == 0);
        QTRY_COMPARE(offsetInJanuary(), 9 * 3600);
    }

    // A zone the user set is theirs: left as it is.
    void aZoneSetByTheUserIsKept() {
        qputenv("TZ", "Asia/Tokyo");
        LocalTimeZone::takeOnce(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"));
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
        QCOMPARE(offsetInJanuary(), 9 * 3600);
    }
};

QTEST_GUILESS_MAIN(LocalTimeZoneTest)
#include "tst_local_time_zone.moc"
