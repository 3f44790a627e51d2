// Run on a private session bus (the test command starts one with dbus-run-session).
#include "app/appli.h"
#include "app/application_interface.h"
#include "app/pref_interm.h"
#include "run_fixture.h"

#include <QDBusConnection>
#include <QProcess>
#include <memory>

namespace V = Variables_globales;

namespace {
// Calls a method of the program's application interface with gdbus, the way the desktop does.
std::pair<int, QString> callWithGdbus(const QString& method, const QStringList& arguments) {
    QProcess gdbus;
    gdbus.setProcessChannelMode(QProcess::MergedChannels);
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{"call", "--session", "--dest", ApplicationInterface::applicationId,
                            "--object-path", ApplicationInterface::objectPath, "--method",
                            "org.freedesktop.Application." + method} +
                    arguments);
    // The program answers from this event loop, so wait while processing events.
    if (!gdbus.waitForStarted(5000))
        return {-1, QStringLiteral("gdbus did not start")};
    for (int waited = 0; gdbus.state() != QProcess::NotRunning && waited < 10000; waited += 10)
        QTest::qWait(10);
    return {gdbus.exitCode(), QString::fromUtf8(gdbus.readAll())};
}
} // namespace

class DesktopInterfaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    }

    void preferencesActionOpensTheDialog() {
        RunFixture f;
        appli app;
        ApplicationInterface desktop(app);
        QCOMPARE(desktop.registerOnSessionBus(), ApplicationInterface::Registration::Registered);

        auto [refused, error] = callWithGdbus("ActivateAction", {"quit", "[]", "{}"});
        QVERIFY(refused != 0);
        QVERIFY2(error.contains(QStringLiteral("NotSupported")), qPrintable(error));
        QVERIFY(!pref_interm::instance()->isVisible());

        // Asked before the start-up has finished: it waits for the preferences to be loaded.
        auto [status, output] = callWithGdbus("ActivateAction", {"preferences", "[]", "{}"});
        QCOMPARE(status, 0);
        pref_interm* d = pref_interm::instance();
        QVERIFY(!d->isVisible());
        f.w->preftexteligne().setText(QStringLiteral("Tour "));
        V::pref_texte_timer = QStringLiteral("Pizza");
        desktop.startUpFinished();
        QVERIFY(d->isVisible());
        QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Tour "));
        QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Pizza"));
        d->hide();

        auto [activated, _] = callWithGdbus("Activate", {"{}"});
        QCOMPARE(activated, 0);
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
        QDBusConnection::sessionBus().unregisterObject(ApplicationInterface::objectPath);
    }

    void aSecondRegistrationIsRefused() {
        appli app;
        ApplicationInterface first(app);
        ApplicationInterface second(app);
        QCOMPARE(first.registerOnSessionBus(), ApplicationInterface::Registration::Registered);
        // A second process has a connection of its own.
        const QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        QCOMPARE(second.registerOnSessionBus(other),
                 ApplicationInterface::Registration::AlreadyRunning);
        QVERIFY(ApplicationInterface::activateRunningInstance());
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
        QDBusConnection::sessionBus().unregisterObject(ApplicationInterface::objectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
        startFresh();
    }
};

QTEST_MAIN(DesktopInterfaceTest)
#include "tst_desktop_interface.moc"
