// Run on a private session bus (the test command starts one with dbus-run-session), with a
// notification server of the test's own.
#include "run_fixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

class NotificationTest : public QObject {
    Q_OBJECT
private slots:
    void countdownEndNotifiesWhenTheWindowIsNotActive() {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("notifications.jsonl"));
        QProcess server;
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(VEK_TEST_SUPPORT_DIR "/notification_server.py"), log});
        QVERIFY(server.waitForReadyRead(10000));
        QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.Notifications")));

        RunFixture f;
        Variables_globales::pref_texte_timer = QStringLiteral("Sortir <le> gâteau & servir");
        f.chooseTimer(5);
        f.press(f.w->bt_depart());
        QVERIFY(!f.w->isActiveWindow());
        f.after(5);
        f.tick();
        QCOMPARE(f.beeps, 3);
        // The server writes one whole line per call.
        auto firstLine = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstLine().endsWith('\n'), 10000);
        const QJsonObject call = QJsonDocument::fromJson(firstLine().trimmed()).object();
        QCOMPARE(call.value("summary").toString(), QStringLiteral("Vek Rovuzu"));
        QCOMPARE(call.value("app_name").toString(), QStringLiteral("Vek Rovuzu"));
        QCOMPARE(call.value("body").toString(),
                 QStringLiteral("Sortir &lt;le&gt; gâteau &amp; servir"));
        alerte_vek::instance()->hide();
        server.kill();
        server.waitForFinished();
    }

    void withoutAServerNothingElseChanges() {
        RunFixture f;
        f.chooseTimer(5);
        f.press(f.w->bt_depart());
        f.after(5);
        f.tick();
        QCOMPARE(f.beeps, 3);
        QVERIFY(alerte_vek::instance()->isVisible());
        alerte_vek::instance()->hide();
    }
};

QTEST_MAIN(NotificationTest)
#include "tst_notification.moc"
