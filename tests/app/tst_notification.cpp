// Run on a private session bus (the test command starts one with dbus-run-session), with a
// notification server of the test's own.
#include "run_fixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");

bool notificationServiceRegistered() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(notificationService);
}

// The test's notification server: what the program asked of it, and the person's clicks.
class NotificationServer {
public:
    ~NotificationServer() { static_cast<void>(stop()); }

    [[nodiscard]] bool start() {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(VEK_TEST_SUPPORT_DIR "/notification_server.py"),
                         m_dir.filePath(QStringLiteral("notifications.jsonl"))});
        return m_process.waitForReadyRead(10000) &&
               QTest::qWaitFor(notificationServiceRegistered, 10000);
    }
    [[nodiscard]] bool stop() {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.kill();
        m_process.waitForFinished();
        const bool gone = QTest::qWaitFor([] { return !notificationServiceRegistered(); }, 10000);
        // The bus told of the owner's change before it answered: the program forgets the old
        // server's numbers before the next test starts.
        QCoreApplication::processEvents();
        return gone;
    }

    // The Notify calls received so far; the server writes one whole line per call.
    QList<QJsonObject> calls() const {
        QList<QJsonObject> result;
        for (const QJsonObject& line : lines())
            if (!line.contains("closed"))
                result << line;
        return result;
    }
    // The ids the program asked the server to close, in order.
    QList<int> closed() const {
        QList<int> result;
        for (const QJsonObject& line : lines())
            if (line.contains("closed"))
                result << line.value("closed").toInt();
        return result;
    }
    // Once this returns, every call the program sent before it has reached the server.
    [[nodiscard]] bool roundTrip() const {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                notificationService, notificationPath, notificationService,
                QStringLiteral("GetServerInformation")));
        QCoreApplication::processEvents();
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    // Waits until the server has answered `count` calls and the program has read the answers.
    [[nodiscard]] bool waitForCalls(int count) {
        if (!QTest::qWaitFor([this, count] { return calls().size() >= count; }, 10000))
            return false;
        // The server writes the line before it answers, and answers in order: once a later
        // call is answered, the answer to Notify is in this process's queue.
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                notificationService, notificationPath, notificationService,
                QStringLiteral("GetServerInformation")));
        QCoreApplication::processEvents();
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    uint lastId() const { return calls().value(calls().size() - 1).value("id").toInt(); }

    // The server emits its signals before it answers, so once these return and the events
    // are processed, the program has handled what the click sent.
    void click(uint id, const QString& actionKey) {
        desktop(QStringLiteral("Click"), {id, actionKey});
    }
    void dismiss(uint id) { desktop(QStringLiteral("Dismiss"), {id}); }

private:
    QList<QJsonObject> lines() const {
        QFile file(m_dir.filePath(QStringLiteral("notifications.jsonl")));
        QList<QJsonObject> result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                result << QJsonDocument::fromJson(line).object();
        return result;
    }

    void desktop(const QString& method, const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(notificationService, notificationPath,
                                           QStringLiteral("org.vekrovuzu.test.Desktop"), method);
        call.setArguments(arguments);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// Ends a five-second countdown while the main window is not the active one.
void endCountdown(RunFixture& f) {
    f.chooseTimer(5);
    f.press(f.w->bt_depart());
    QVERIFY(!f.w->isActiveWindow());
    f.after(5);
    f.tick();
}

// What takes the notification back: the alert dismissed, the notification used, a new run.
enum class Withdrawal { AlertOk, AlertCloseBox, AlertEscape, NewRun, Reset, NotificationAction };

// Puts the main window out of the person's way: minimised, or behind another window.
enum class Away { Minimised, Behind };

} // namespace

Q_DECLARE_METATYPE(Away)
Q_DECLARE_METATYPE(Withdrawal)

class NotificationTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (Window1::exists())
            Window1::instance()->alert()->hide();
    }

    void countdownEndNotifiesWhenTheWindowIsNotActive() {
        NotificationServer server;
        QVERIFY(server.start());

        RunFixture f;
        Window1::instance()->preferences().alertMessage = QStringLiteral("Sortir <le> gâteau & servir");
        f.chooseTimer(5);
        f.press(f.w->bt_depart());
        QVERIFY(!f.w->isActiveWindow());
        f.after(5);
        f.tick();
        QCOMPARE(f.beeps, 3);
        QVERIFY(server.waitForCalls(1));
        const QJsonObject call = server.calls().first();
        QCOMPARE(call.value("summary").toString(), QStringLiteral("Vek Rovuzu"));
        QCOMPARE(call.value("app_name").toString(), QStringLiteral("Vek Rovuzu"));
        QCOMPARE(call.value("body").toString(),
                 QStringLiteral("Sortir &lt;le&gt; gâteau &amp; servir"));
        // The desktop shows it as the installed program's, with its icon.
        QCOMPARE(call.value("app_icon").toString(), QStringLiteral("org.vekrovuzu.VekRovuzu"));
        const QJsonObject hints = call.value("hints").toObject();
        QCOMPARE(hints.value("desktop-entry").toObject(),
                 (QJsonObject{{"type", "s"}, {"value", "org.vekrovuzu.VekRovuzu"}}));
        // Critical, and of the byte type the servers read: it stays until dismissed.
        QCOMPARE(hints.value("urgency").toObject(), (QJsonObject{{"type", "y"}, {"value", 2}}));
        QCOMPARE(call.value("timeout").toInt(-1), 0);
        QCOMPARE(call.value("actions").toArray(), (QJsonArray{"default", "Afficher"}));
        QCOMPARE(call.value("replaces_id").toInt(-1), 0);
    }

    void withoutAServerNothingElseChanges() {
        RunFixture f;
        f.chooseTimer(5);
        f.press(f.w->bt_depart());
        f.after(5);
        f.tick();
        QCOMPARE(f.beeps, 3);
        QVERIFY(Window1::instance()->alert()->isVisible());
        Window1::instance()->alert()->hide();
    }

    void theDefaultActionBringsTheMainWindowForward_data() {
        QTest::addColumn<Away>("away");
        QTest::newRow("minimised") << Away::Minimised;
        QTest::newRow("behind another window") << Away::Behind;
    }
    void theDefaultActionBringsTheMainWindowForward() {
        QFETCH(Away, away);
        NotificationServer server;
        QVERIFY(server.start());
        RunFixture f;
        endCountdown(f);
        QVERIFY(server.waitForCalls(1));

        QWidget other;
        other.setWindowTitle(QStringLiteral("Une autre fenêtre"));
        if (away == Away::Minimised) {
            f.w->showMinimized();
            QVERIFY(f.w->isMinimized());
        } else {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
        }
        QVERIFY(!f.w->isActiveWindow());

        server.click(server.lastId(), QStringLiteral("default"));
        QTRY_VERIFY(f.w->isActiveWindow());
        QVERIFY(f.w->isVisible());
        QVERIFY(!f.w->isMinimized());
    }

    // Only a click on the program's own notification, still on screen, on its default action,
    // sent by the notification server itself, moves the window.
    void otherSignalsLeaveTheWindowAlone_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("another program's notification") << QStringLiteral("other id");
        QTest::newRow("another action") << QStringLiteral("other action");
        QTest::newRow("dismissed before") << QStringLiteral("dismissed");
        QTest::newRow("a new server's notification of that number") << QStringLiteral("new server");
        QTest::newRow("a sender that is not the server") << QStringLiteral("impostor");
    }
    void otherSignalsLeaveTheWindowAlone() {
        QFETCH(QString, source);
        NotificationServer server;
        QVERIFY(server.start());
        RunFixture f;
        endCountdown(f);
        QVERIFY(server.waitForCalls(1));
        const uint ours = server.lastId();
        f.w->showMinimized();

        if (source == QStringLiteral("other id")) {
            server.click(ours + 1, QStringLiteral("default"));
        } else if (source == QStringLiteral("other action")) {
            server.click(ours, QStringLiteral("inline-reply"));
        } else if (source == QStringLiteral("dismissed")) {
            server.dismiss(ours);
            server.click(ours, QStringLiteral("default"));
        } else if (source == QStringLiteral("new server")) {
            NotificationServer restarted;
            QVERIFY(server.stop());
            QVERIFY(restarted.start());
            restarted.click(ours, QStringLiteral("default"));
        } else {
            QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                     QStringLiteral("impostor"));
            QVERIFY(impostor.isConnected());
            QDBusMessage signal = QDBusMessage::createSignal(notificationPath, notificationService,
                                                             QStringLiteral("ActionInvoked"));
            signal << ours << QStringLiteral("default");
            QVERIFY(impostor.send(signal));
            // The bus keeps each connection's messages in order: once both round trips are
            // answered, the signal has reached this process.
            const QDBusMessage ping = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
            QCOMPARE(impostor.call(ping).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(QDBusConnection::sessionBus().call(ping).type(), QDBusMessage::ReplyMessage);
            QCoreApplication::processEvents();
            QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
        }
        QVERIFY(f.w->isMinimized());
        QVERIFY(!f.w->isActiveWindow());
    }

    // A second end replaces the notification still on screen instead of adding another one.
    void theNotificationIsWithdrawn_data() {
        QTest::addColumn<Withdrawal>("withdrawal");
        QTest::addColumn<bool>("beforeTheServerAnswers");
        QTest::newRow("OK in the alert") << Withdrawal::AlertOk << false;
        QTest::newRow("the alert's close box") << Withdrawal::AlertCloseBox << false;
        QTest::newRow("Escape in the alert") << Withdrawal::AlertEscape << false;
        QTest::newRow("Départ") << Withdrawal::NewRun << false;
        QTest::newRow("Initialiser") << Withdrawal::Reset << false;
        QTest::newRow("the notification's action") << Withdrawal::NotificationAction << false;
        QTest::newRow("OK before the server answered") << Withdrawal::AlertOk << true;
        QTest::newRow("Départ before the server answered") << Withdrawal::NewRun << true;
    }
    void theNotificationIsWithdrawn() {
        QFETCH(Withdrawal, withdrawal);
        QFETCH(bool, beforeTheServerAnswers);
        NotificationServer server;
        QVERIFY(server.start());
        RunFixture f;
        endCountdown(f);
        if (!beforeTheServerAnswers) {
            QVERIFY(server.waitForCalls(1));
            // Shown and left alone, it stays.
            QVERIFY(server.roundTrip());
            QCOMPARE(server.closed(), QList<int>());
        }
        alerte_vek* alert = Window1::instance()->alert();
        QVERIFY(alert->isVisible());
        switch (withdrawal) {
        case Withdrawal::AlertOk:
            alert->PushButton1()->click();
            break;
        case Withdrawal::AlertCloseBox:
            alert->close();
            break;
        case Withdrawal::AlertEscape:
            QTest::keyClick(alert, Qt::Key_Escape);
            break;
        case Withdrawal::NewRun:
            f.press(f.w->bt_depart());
            break;
        case Withdrawal::Reset:
            f.press(f.w->reset());
            break;
        case Withdrawal::NotificationAction:
            server.click(server.lastId(), QStringLiteral("default"));
            break;
        }
        QVERIFY(server.waitForCalls(1));
        const int id = int(server.lastId());
        QTRY_COMPARE(server.closed(), QList<int>{id});
        // Once, however many of these follow.
        if (Window1::exists())
            Window1::instance()->alert()->hide();
        if (f.w->bt_depart()->text() == QStringLiteral("Départ"))
            f.press(f.w->bt_depart());
        QVERIFY(server.roundTrip());
        QCOMPARE(server.closed(), QList<int>{id});
    }

    // The first end's notification is gone before the second end's comes: withdrawn when still
    // shown, left alone when the person dismissed it already.
    void aSecondEndFollowsTheFirstOnesWithdrawal_data() {
        QTest::addColumn<bool>("dismissedBetween");
        QTest::newRow("still shown") << false;
        QTest::newRow("dismissed in between") << true;
    }
    void aSecondEndFollowsTheFirstOnesWithdrawal() {
        QFETCH(bool, dismissedBetween);
        NotificationServer server;
        QVERIFY(server.start());
        RunFixture f;
        Window1::instance()->preferences().alertMessage = QStringLiteral("Premier");
        endCountdown(f);
        QVERIFY(server.waitForCalls(1));
        const uint first = server.lastId();
        if (dismissedBetween)
            server.dismiss(first);

        Window1::instance()->preferences().alertMessage = QStringLiteral("Second");
        Window1::instance()->alert()->hide();
        endCountdown(f);
        QVERIFY(server.waitForCalls(2));
        const QJsonObject second = server.calls().at(1);
        QCOMPARE(second.value("body").toString(), QStringLiteral("Second"));
        QCOMPARE(second.value("replaces_id").toInt(-1), 0);
        QCOMPARE(server.closed(), dismissedBetween ? QList<int>() : QList<int>{int(first)});

        // The new notification on screen is still the program's own.
        f.w->showMinimized();
        server.click(server.lastId(), QStringLiteral("default"));
        QTRY_VERIFY(f.w->isActiveWindow());
    }
};

QTEST_MAIN(NotificationTest)
#include "tst_notification.moc"
