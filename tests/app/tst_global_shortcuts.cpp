// Run on a private session bus (the test command starts one with dbus-run-session), with a
// desktop portal of the test's own on a second connection of this process.
#include "app/global_shortcuts.h"
#include "run_fixture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <memory>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString markInterface = QStringLiteral("org.vekrovuzu.test.Mark");

// The four actions as the desktop is to show them: id, description, suggested trigger.
const QList<QStringList> expectedShortcuts{
    {"depart", "Départ / Stop", "CTRL+ALT+D"},
    {"intermediaire", "Temps intermédiaire", "CTRL+ALT+I"},
    {"pause", "Pause / Reprendre", "CTRL+ALT+P"},
    {"initialiser", "Initialiser", "CTRL+ALT+R"},
};

// Once this returns, every message `bus` sent before has reached the bus, and every message
// the bus had for it before is read: the bus answers in order.
void roundTrip(const QDBusConnection& bus) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
}

// The desktop portal: the GlobalShortcuts interface, or none, or no answer at all. Each request
// is answered with its Response *before* the call's reply, as a portal may: a program that
// listens only once the call has returned misses it. The calls it receives are kept.
class FakePortal : public QDBusVirtualObject {
public:
    enum class Kind { Shortcuts, WithoutShortcuts, Silent };
    Kind kind = Kind::Shortcuts;
    // The Response codes of the two requests; none: the request is never answered.
    std::optional<uint> createAnswer = 0;
    std::optional<uint> bindAnswer = 0;
    bool createFails = false;    // CreateSession answered with a D-Bus error
    bool handleAsString = false; // the session handle given as a string, as some portals do
    bool handleLeftOut = false;  // a session created, its handle not given
    // Request objects named by the portal itself, as portals before handle_token did, each
    // answered once the test says so (the person chose in the desktop's dialog).
    bool ownRequestPaths = false;

    FakePortal()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("portal"))) {}
    ~FakePortal() override {
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    [[nodiscard]] bool start() {
        return m_bus.isConnected() && m_bus.registerVirtualObject(portalPath, this) &&
               m_bus.registerService(portalService);
    }
    QDBusConnection& bus() { return m_bus; }

    // The members of the calls received, in order, without the test's marks.
    QStringList members() const {
        QMutexLocker lock(&m_mutex);
        QStringList result;
        for (const QDBusMessage& call : m_calls)
            if (call.interface() != markInterface)
                result << call.member();
        return result;
    }
    QDBusMessage received(const QString& member) const {
        QMutexLocker lock(&m_mutex);
        for (const QDBusMessage& call : m_calls)
            if (call.member() == member)
                return call;
        return {};
    }
    int marks() const {
        QMutexLocker lock(&m_mutex);
        return int(std::count_if(m_calls.cbegin(), m_calls.cend(), [](const QDBusMessage& call) {
            return call.interface() == markInterface;
        }));
    }
    QString session() const {
        QMutexLocker lock(&m_mutex);
        return m_session;
    }

    // Sends the Response kept for later.
    void answerNow() {
        QMutexLocker lock(&m_mutex);
        QVERIFY(m_later.type() == QDBusMessage::SignalMessage);
        QVERIFY(m_bus.send(std::exchange(m_later, QDBusMessage())));
    }

    // The person pressed a shortcut: the portal tells of it.
    void activate(const QString& session, const QString& id, quint64 timestamp) {
        QVERIFY(m_bus.send(activation(session, id, timestamp)));
    }
    static QDBusMessage activation(const QString& session, const QString& id, quint64 timestamp) {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, shortcutsInterface, QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id
               << QVariant::fromValue(qulonglong(timestamp)) << QVariantMap();
        return signal;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            // Called on this test's thread with Qt 6.4; locked should another Qt call it from
            // its D-Bus thread.
            QMutexLocker lock(&m_mutex);
            m_calls << message;
        }
        if (kind == Kind::Silent)
            return true;
        const QString member = message.member();
        if (message.interface() == markInterface) {
            connection.send(message.createReply());
        } else if (member == QStringLiteral("Get")) {
            if (kind == Kind::Shortcuts &&
                message.arguments() == QVariantList{shortcutsInterface, QStringLiteral("version")})
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            else
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                    QStringLiteral("No such interface")));
        } else if (kind == Kind::Shortcuts && member == QStringLiteral("CreateSession") &&
                   message.signature() == QStringLiteral("a{sv}")) {
            if (createFails) {
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.portal.Error.Failed"), QStringLiteral("non")));
                return true;
            }
            const QVariantMap options = optionsAt(message, 0);
            const QString session =
                portalPath + QStringLiteral("/session/") + senderPart(message) + QLatin1Char('/') +
                options.value(QStringLiteral("session_handle_token")).toString();
            {
                QMutexLocker lock(&m_mutex);
                m_session = session;
            }
            QVariantMap results;
            if (!handleLeftOut)
                results.insert(QStringLiteral("session_handle"),
                               handleAsString ? QVariant(session)
                                              : QVariant::fromValue(QDBusObjectPath(session)));
            answer(message, connection, 0, createAnswer, results, ownRequestPaths);
        } else if (kind == Kind::Shortcuts && member == QStringLiteral("BindShortcuts") &&
                   message.signature() == QStringLiteral("oa(sa{sv})sa{sv}")) {
            answer(message, connection, 3, bindAnswer,
                   {{QStringLiteral("shortcuts"), message.arguments().value(1)}}, ownRequestPaths);
        } else {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        }
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    static QVariantMap optionsAt(const QDBusMessage& message, int index) {
        return qdbus_cast<QVariantMap>(message.arguments().value(index).value<QDBusArgument>());
    }
    static QString senderPart(const QDBusMessage& message) {
        return message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    // The request's object named as the portal's version 1 names it, by the caller and its
    // handle_token, and answered before the reply; or named by the portal, answered later.
    void answer(const QDBusMessage& call, const QDBusConnection& connection, int optionsIndex,
                std::optional<uint> code, const QVariantMap& results, bool ownPath) {
        static int requests = 0;
        const QString request =
            portalPath + QStringLiteral("/request/") + senderPart(call) + QLatin1Char('/') +
            (ownPath
                 ? QStringLiteral("portal%1").arg(++requests)
                 : optionsAt(call, optionsIndex).value(QStringLiteral("handle_token")).toString());
        const QDBusMessage reply = call.createReply(QVariant::fromValue(QDBusObjectPath(request)));
        if (ownPath)
            connection.send(reply);
        if (code) {
            QDBusMessage response =
                QDBusMessage::createSignal(request, requestInterface, QStringLiteral("Response"));
            response << *code << (*code == 0 ? results : QVariantMap());
            if (ownPath) {
                QMutexLocker lock(&m_mutex);
                m_later = response;
            } else {
                connection.send(response);
            }
        }
        if (!ownPath)
            connection.send(reply);
    }

    QDBusConnection m_bus;
    QDBusMessage m_later; // a Response kept for later
    mutable QMutex m_mutex;
    QList<QDBusMessage> m_calls;
    QString m_session;
};

// Once this returns, the program has handled every signal the portal sent before, and every
// call it made in handling them has reached the portal.
void settle(FakePortal& portal) {
    for (int round = 0; round < 2; ++round) {
        roundTrip(portal.bus());
        roundTrip(QDBusConnection::sessionBus());
        QCoreApplication::processEvents();
    }
    const int before = portal.marks();
    QDBusConnection::sessionBus().send(
        QDBusMessage::createMethodCall(portalService, portalPath, markInterface, "Mark"));
    QTRY_COMPARE(portal.marks(), before + 1);
    QCoreApplication::processEvents();
}

// The shortcuts of a BindShortcuts call: id, description, preferred trigger, and any other key.
QList<QStringList> shortcutsOf(const QDBusMessage& bind) {
    QList<QStringList> result;
    const QDBusArgument argument = bind.arguments().value(1).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString id;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        argument.endStructure();
        QStringList row{id, properties.take(QStringLiteral("description")).toString(),
                        properties.take(QStringLiteral("preferred_trigger")).toString()};
        result << (row + properties.keys());
    }
    argument.endArray();
    return result;
}

const QStringList bound{"Get", "CreateSession", "BindShortcuts"};

// A portal's call or a delay in it must never hold the start: the portal here answers from this
// very thread, so a call that waited for it would wait out its whole time-out.
constexpr qint64 longestInstallMs = 500;

qint64 install(Window1* window) {
    QElapsedTimer clock;
    clock.start();
    GlobalShortcuts::install(window);
    return clock.elapsed();
}

// Nothing was shown: no question, no message, no window but the main one.
void nothingShown(const RunFixture& f) {
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(shownWindows(), QStringList{f.w->objectName().isEmpty()
                                             ? QString::fromLatin1(f.w->metaObject()->className())
                                             : f.w->objectName()});
    QCOMPARE(f.beeps, 0);
}

} // namespace

Q_DECLARE_METATYPE(FakePortal::Kind)
Q_DECLARE_METATYPE(RunPhase)

class GlobalShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Whatever happens with the portal, the program says nothing, not even in its log.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        portal = std::make_unique<FakePortal>();
    }
    void cleanup() {
        f.reset();
        portal.reset();
    }

    void theFourActionsAreBound_data() {
        QTest::addColumn<bool>("handleAsString");
        QTest::addColumn<bool>("ownRequestPaths");
        QTest::newRow("session handle as an object path") << false << false;
        QTest::newRow("session handle as a string") << true << false;
        QTest::newRow("request objects named by the portal") << false << true;
    }
    void theFourActionsAreBound() {
        QFETCH(bool, handleAsString);
        QFETCH(bool, ownRequestPaths);
        portal->handleAsString = handleAsString;
        portal->ownRequestPaths = ownRequestPaths;
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        QCOMPARE_LT(install(f->w), longestInstallMs);

        if (ownRequestPaths)
            for (const QString& step : {"CreateSession", "BindShortcuts"}) {
                QTRY_VERIFY(portal->members().contains(step));
                settle(*portal); // the program has read the reply and the request's path
                portal->answerNow();
            }
        QTRY_COMPARE(portal->members(), bound);
        QCOMPARE(portal->received("Get").arguments(),
                 (QVariantList{shortcutsInterface, QStringLiteral("version")}));

        const QDBusMessage create = portal->received("CreateSession");
        const QVariantMap options =
            qdbus_cast<QVariantMap>(create.arguments().value(0).value<QDBusArgument>());
        const QString handleToken = options.value(QStringLiteral("handle_token")).toString();
        const QString sessionToken =
            options.value(QStringLiteral("session_handle_token")).toString();
        // Each becomes the last element of an object path.
        const QRegularExpression pathElement(QStringLiteral("^[A-Za-z0-9_]+$"));
        QVERIFY2(pathElement.match(handleToken).hasMatch(), qPrintable(handleToken));
        QVERIFY2(pathElement.match(sessionToken).hasMatch(), qPrintable(sessionToken));

        const QDBusMessage bind = portal->received("BindShortcuts");
        QCOMPARE(bind.signature(), QStringLiteral("oa(sa{sv})sa{sv}"));
        QCOMPARE(bind.arguments().value(0).value<QDBusObjectPath>().path(), portal->session());
        QCOMPARE(shortcutsOf(bind), expectedShortcuts);
        const QVariantMap bindOptions =
            qdbus_cast<QVariantMap>(bind.arguments().value(3).value<QDBusArgument>());
        const QString bindToken = bindOptions.value(QStringLiteral("handle_token")).toString();
        QVERIFY2(pathElement.match(bindToken).hasMatch(), qPrintable(bindToken));
        QVERIFY(bindToken != handleToken);

        // Bound: nothing more is asked.
        settle(*portal);
        QCOMPARE(portal->members(), bound);
        nothingShown(*f);
    }

    // A lap by its shortcut, handled 10 s after the start: dated by the portal's timestamp
    // when that fits the event clock, else when handled (as a key press is).
    void aLapIsDatedByItsShortcut_data() {
        QTest::addColumn<qint64>("ageMicros");
        QTest::addColumn<std::optional<quint64>>("timestamp"); // one of no known clock
        QTest::addColumn<QString>("recorded");
        const std::optional<quint64> none;
        QTest::newRow("handled at once") << 0LL << none << "0:00:10:00";
        QTest::newRow("40 ms old") << 40'000LL << none << "0:00:09:96";
        QTest::newRow("1.5 s old") << 1'500'000LL << none << "0:00:08:50";
        QTest::newRow("3 s old: dated when handled") << 3'000'000LL << none << "0:00:10:00";
        QTest::newRow("50 ms in the future: dated when handled")
            << -50'000LL << none << "0:00:10:00";
        QTest::newRow("of another clock: dated when handled")
            << 0LL << std::optional<quint64>(1'234'567) << "0:00:10:00";
        QTest::newRow("zero: dated when handled")
            << 0LL << std::optional<quint64>(0) << "0:00:10:00";
    }
    void aLapIsDatedByItsShortcut() {
        QFETCH(qint64, ageMicros);
        QFETCH(std::optional<quint64>, timestamp);
        QFETCH(QString, recorded);
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        install(f->w);
        QTRY_COMPARE(portal->members(), bound);
        settle(*portal);

        // Départ by its shortcut too, pressed and handled at once.
        portal->activate(portal->session(), QStringLiteral("depart"), f->sources->eventTimestamp());
        QTRY_COMPARE(f->rows().size(), 1);
        f->typeComment(QStringLiteral("virage"));
        f->sources->advanceSeconds(10);
        const quint64 stamp = timestamp ? *timestamp
                              : ageMicros >= 0
                                  ? f->sources->eventTimestamp(ageMicros)
                                  : f->sources->eventTimestamp(0) + quint64(-ageMicros / 1000);
        portal->activate(portal->session(), QStringLiteral("intermediaire"), stamp);
        QTRY_COMPARE(f->rows().size(), 2);
        QCOMPARE(f->lastRow().value(1), recorded);
        // As the button does: the comment field's text is the lap's comment.
        QVERIFY(f->lastRow().join(QLatin1Char('|')).contains(QStringLiteral("virage")));
        QCOMPARE(f->w->run().state().phase, RunPhase::Running);
        nothingShown(*f);
    }

    // Each shortcut presses its own button, whatever the button's caption says now.
    void eachShortcutPressesItsButton_data() {
        QTest::addColumn<QStringList>("clicked"); // buttons clicked first, a second apart
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<RunPhase>("phase");
        QTest::newRow("Départ") << QStringList{} << "depart" << RunPhase::Running;
        QTest::newRow("Stop") << QStringList{"depart"} << "depart" << RunPhase::Stopped;
        QTest::newRow("Pause") << QStringList{"depart"} << "pause" << RunPhase::Paused;
        QTest::newRow("Reprendre")
            << QStringList{"depart", "pause"} << "pause" << RunPhase::Running;
        QTest::newRow("Initialiser")
            << QStringList{"depart", "depart"} << "initialiser" << RunPhase::Ready;
    }
    void eachShortcutPressesItsButton() {
        QFETCH(QStringList, clicked);
        QFETCH(QString, shortcut);
        QFETCH(RunPhase, phase);
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        install(f->w);
        QTRY_COMPARE(portal->members(), bound);
        settle(*portal);
        for (const QString& button : clicked) {
            f->press(button == QStringLiteral("depart") ? f->w->bt_depart() : f->w->bt_pause());
            f->after(1);
        }
        const RunPhase before = f->w->run().state().phase;
        QVERIFY(before != phase);
        portal->activate(portal->session(), shortcut, f->sources->eventTimestamp());
        QTRY_COMPARE(f->w->run().state().phase, phase);
        nothingShown(*f);
    }

    // What the portal says is taken from the portal, about this program's session and its
    // four actions only. Each odd signal is followed by a true lap: exactly one lap comes.
    void otherActivationsAreIgnored_data() {
        QTest::addColumn<QString>("odd");
        QTest::newRow("another session") << QStringLiteral("another session");
        QTest::newRow("an unknown id") << QStringLiteral("unknown id");
        QTest::newRow("an action that is not a run button") << QStringLiteral("preferences");
        QTest::newRow("an id of other case") << QStringLiteral("Intermediaire");
        QTest::newRow("sent by another program than the portal") << QStringLiteral("impostor");
    }
    void otherActivationsAreIgnored() {
        QFETCH(QString, odd);
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        install(f->w);
        QTRY_COMPARE(portal->members(), bound);
        settle(*portal);
        f->press(f->w->bt_depart());
        f->after(2);
        const QString ours = portal->session();
        const quint64 now = f->sources->eventTimestamp();
        if (odd == QStringLiteral("another session")) {
            portal->activate(ours.left(ours.lastIndexOf(QLatin1Char('/'))) +
                                 QStringLiteral("/autre"),
                             QStringLiteral("intermediaire"), now);
        } else if (odd == QStringLiteral("unknown id")) {
            portal->activate(ours, QStringLiteral("effacer"), now);
        } else if (odd == QStringLiteral("impostor")) {
            QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                     QStringLiteral("impostor"));
            QVERIFY(impostor.isConnected());
            QVERIFY(
                impostor.send(FakePortal::activation(ours, QStringLiteral("intermediaire"), now)));
            roundTrip(impostor);
            QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
        } else {
            portal->activate(ours, odd, now);
        }
        settle(*portal);
        QCOMPARE(f->rows().size(), 1);

        portal->activate(ours, QStringLiteral("intermediaire"), now);
        QTRY_COMPARE(f->rows().size(), 2);
        settle(*portal);
        QCOMPARE(f->rows().size(), 2);
        QCOMPARE(portal->members(), bound);
        nothingShown(*f);
    }

    // A shortcut whose button cannot be pressed now does nothing, without a sound or a word.
    void aButtonThatCannotBePressedIsLeftAlone() {
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        install(f->w);
        QTRY_COMPARE(portal->members(), bound);
        settle(*portal);
        QVERIFY(!f->w->intermediaire()->isEnabled());
        QVERIFY(!f->w->bt_pause()->isEnabled());
        for (const char* shortcut : {"intermediaire", "pause"})
            portal->activate(portal->session(), QString::fromLatin1(shortcut),
                             f->sources->eventTimestamp());
        settle(*portal);
        QCOMPARE(f->rows().size(), 0);
        QCOMPARE(f->w->run().state().phase, RunPhase::Ready);
        nothingShown(*f);

        // Still listening.
        portal->activate(portal->session(), QStringLiteral("depart"), f->sources->eventTimestamp());
        QTRY_COMPARE(f->w->run().state().phase, RunPhase::Running);
    }

    // No portal, or one without global shortcuts (Debian 12's), or one that never answers:
    // the start goes on at once and nothing is shown.
    void withoutTheInterfaceNothingHappens_data() {
        QTest::addColumn<bool>("portalRuns");
        QTest::addColumn<FakePortal::Kind>("kind");
        QTest::newRow("no portal") << false << FakePortal::Kind::Shortcuts;
        QTest::newRow("a portal without global shortcuts")
            << true << FakePortal::Kind::WithoutShortcuts;
        QTest::newRow("a portal that never answers") << true << FakePortal::Kind::Silent;
    }
    void withoutTheInterfaceNothingHappens() {
        QFETCH(bool, portalRuns);
        QFETCH(FakePortal::Kind, kind);
        if (!portalRuns &&
            QDBusConnection::sessionBus().interface()->activatableServiceNames().value().contains(
                portalService))
            QSKIP("this session bus starts a desktop portal of its own");
        portal->kind = kind;
        if (portalRuns)
            QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        QCOMPARE_LT(install(f->w), longestInstallMs);

        if (portalRuns) {
            QTRY_COMPARE(portal->members(), QStringList{"Get"});
            if (kind == FakePortal::Kind::Silent)
                QTest::qWait(200); // unanswered, it asks nothing else
            else
                settle(*portal);
            QCOMPARE(portal->members(), QStringList{"Get"});
        } else {
            roundTrip(QDBusConnection::sessionBus());
            QCoreApplication::processEvents();
        }
        // The window works as ever.
        f->press(f->w->bt_depart());
        f->after(1);
        f->press(f->w->intermediaire());
        QCOMPARE(f->rows().size(), 2);
        nothingShown(*f);
    }

    // A request the portal refuses, cancels or never answers ends it: nothing more is asked,
    // nothing is shown, and no press the portal tells of afterwards is taken.
    void aRefusalEndsIt_data() {
        QTest::addColumn<std::optional<uint>>("createAnswer");
        QTest::addColumn<std::optional<uint>>("bindAnswer");
        QTest::addColumn<QString>("oddity");
        QTest::addColumn<QStringList>("asked");
        const QStringList created{"Get", "CreateSession"};
        const std::optional<uint> never;
        QTest::newRow("session cancelled") << std::optional<uint>(1) << never << "" << created;
        QTest::newRow("session refused") << std::optional<uint>(2) << never << "" << created;
        QTest::newRow("session never answered") << never << never << "" << created;
        QTest::newRow("session answered with an error")
            << std::optional<uint>(0) << never << "error" << created;
        QTest::newRow("session without a handle")
            << std::optional<uint>(0) << never << "no handle" << created;
        QTest::newRow("binding cancelled")
            << std::optional<uint>(0) << std::optional<uint>(1) << "" << bound;
        QTest::newRow("binding refused")
            << std::optional<uint>(0) << std::optional<uint>(2) << "" << bound;
    }
    void aRefusalEndsIt() {
        QFETCH(std::optional<uint>, createAnswer);
        QFETCH(std::optional<uint>, bindAnswer);
        QFETCH(QString, oddity);
        QFETCH(QStringList, asked);
        portal->createAnswer = createAnswer;
        portal->bindAnswer = bindAnswer;
        portal->createFails = oddity == QStringLiteral("error");
        portal->handleLeftOut = oddity == QStringLiteral("no handle");
        QVERIFY(portal->start());
        f = std::make_unique<RunFixture>();
        QCOMPARE_LT(install(f->w), longestInstallMs);
        QTRY_COMPARE(portal->members(), asked);
        settle(*portal);
        QCOMPARE(portal->members(), asked);

        f->press(f->w->bt_depart());
        f->after(1);
        if (!portal->session().isEmpty()) {
            portal->activate(portal->session(), QStringLiteral("intermediaire"),
                             f->sources->eventTimestamp());
            settle(*portal);
        }
        QCOMPARE(f->rows().size(), 1);
        QCOMPARE(portal->members(), asked);
        nothingShown(*f);
    }

private:
    std::unique_ptr<FakePortal> portal;
    std::unique_ptr<RunFixture> f;
};

QTEST_MAIN(GlobalShortcutsTest)
#include "tst_global_shortcuts.moc"
