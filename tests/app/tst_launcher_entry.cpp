// Run on a private session bus (the test command starts one with dbus-run-session): the
// launcher entry's updates are received by a connection of their own, as a dock would.
#include "run_fixture.h"

#include "app/launcher_entry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <utility>

namespace {

const QString entryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString applicationUri = QStringLiteral("application://org.vekrovuzu.VekRovuzu.desktop");
const QString listenerName = QStringLiteral("listener");

// Once both connections' calls are answered, every signal the program sent before has reached
// the listener, and is waiting as an event for `receiver`: the bus keeps each connection's
// messages in order. Only those events are handled, so that the window's own timers do not
// tick in between the test's steps.
void roundTrips(const QDBusConnection& listener, QObject* receiver) {
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    QCOMPARE(QDBusConnection::sessionBus().call(ping).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(QDBusConnection(listener).call(ping).type(), QDBusMessage::ReplyMessage);
    QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}

bool holds(const QVariant& value, QMetaType type) {
    return value.metaType() == type;
}

// One update as a line: "progress P, count N" for a shown bar, "cleared" for one taken away,
// and anything else spelled out, so that a wrong key or type fails the comparison.
QString describe(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != QStringLiteral("sa{sv}") || arguments.size() != 2)
        return QStringLiteral("signature ") + message.signature();
    if (arguments[0].toString() != applicationUri)
        return QStringLiteral("application ") + arguments[0].toString();
    const QVariantMap p = qdbus_cast<QVariantMap>(arguments[1]);
    const QMetaType boolean = QMetaType::fromType<bool>();
    const QStringList keys = p.keys();
    if (keys == QStringList{"count-visible", "progress-visible"} &&
        holds(p["progress-visible"], boolean) && holds(p["count-visible"], boolean) &&
        !p["progress-visible"].toBool() && !p["count-visible"].toBool())
        return QStringLiteral("cleared");
    if (keys == QStringList{"count", "count-visible", "progress", "progress-visible"} &&
        holds(p["progress-visible"], boolean) && p["progress-visible"].toBool() &&
        holds(p["count-visible"], boolean) && p["count-visible"].toBool() &&
        holds(p["progress"], QMetaType::fromType<double>()) &&
        holds(p["count"], QMetaType::fromType<qlonglong>()))
        return QStringLiteral("progress %1, count %2")
            .arg(p["progress"].toDouble())
            .arg(p["count"].toLongLong());
    QStringList spelled;
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        spelled << it.key() + QLatin1Char('=') + QLatin1String(it.value().typeName()) +
                       QLatin1Char(':') + it.value().toString();
    return spelled.join(QStringLiteral("; "));
}

// Another program on the bus listening to every launcher entry update.
class UpdateListener : public QObject {
    Q_OBJECT
public:
    UpdateListener() {
        // What the program sent before (a window of an earlier test going) is not heard.
        roundTrips(QDBusConnection::sessionBus(), this);
        m_bus.connect(QString(), QString(), entryInterface, QStringLiteral("Update"), this,
                      SLOT(received(QDBusMessage)));
    }
    ~UpdateListener() override { QDBusConnection::disconnectFromBus(listenerName); }

    bool connected() const { return m_bus.isConnected(); }
    // The updates received since the last call.
    QStringList take() {
        roundTrips(m_bus, this);
        return std::exchange(m_updates, {});
    }
    // The path of every update heard, which a dock has no reason to see change.
    QStringList paths() const { return m_paths; }

private slots:
    void received(const QDBusMessage& message) {
        if (message.service() != QDBusConnection::sessionBus().baseService())
            m_updates << QStringLiteral("from another sender ") + message.service();
        else
            m_updates << describe(message);
        if (!m_paths.contains(message.path()))
            m_paths << message.path();
    }

private:
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, listenerName);
    QStringList m_updates;
    QStringList m_paths;
};

// One step: what is done, then the updates heard after it, in order.
struct Step {
    QString action;
    QStringList heard;
};

// Actions: "timer N" (the mode chosen, its setting N s), "depart" (Départ or Stop), "lap",
// "pause" (Pause or Reprendre), "reset"; "after S" moves the clocks S s on and lets the
// ticker tick, "wait S" moves them without a tick (a press between two ticks), "clock S" moves
// them while no run ticks and the one-second clock shows the new second; "tick" ticks with
// the clocks held, "second" and "changed" are the window's two signals given with nothing
// changed; "window closed" destroys the main window.
void play(RunFixture& f, const QString& action) {
    const QStringList words = action.split(QLatin1Char(' '));
    const double number = words.value(1).toDouble();
    if (words[0] == QStringLiteral("timer")) {
        f.chooseTimer(int(number));
    } else if (action == QStringLiteral("depart")) {
        f.press(f.w->bt_depart());
    } else if (action == QStringLiteral("lap")) {
        f.press(f.w->intermediaire());
    } else if (action == QStringLiteral("pause")) {
        f.press(f.w->bt_pause());
    } else if (action == QStringLiteral("reset")) {
        f.press(f.w->reset());
    } else if (action == QStringLiteral("chronometre")) {
        f.press(f.w->RadioButton1());
    } else if (words[0] == QStringLiteral("after")) {
        f.after(number);
    } else if (words[0] == QStringLiteral("wait")) {
        f.sources->advanceSeconds(number);
    } else if (words[0] == QStringLiteral("clock")) {
        f.sources->advanceSeconds(number);
        f.w->heure_Action();
    } else if (action == QStringLiteral("tick")) {
        f.tick();
    } else if (action == QStringLiteral("second")) {
        emit f.w->clockSecondShown();
    } else if (action == QStringLiteral("changed")) {
        emit f.w->runChanged();
    } else if (action == QStringLiteral("window closed")) {
        startFresh();
    } else {
        QFAIL(qPrintable(QStringLiteral("no such action: ") + action));
    }
}

struct Case {
    const char* name;
    QList<Step> steps;
};

// Each countdown's first row is its start row, so the count starts at 1 on an empty list.
QList<Case> cases() {
    const QStringList none;
    return {
        {"a countdown shows its elapsed part and the rows",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 5", {"progress 0.5, count 1"}},
          {"after 1", {"progress 0.6, count 1"}},
          {"after 3", {"progress 0.9, count 1"}}}},
        {"nothing is sent when nothing changed",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"tick", none},
          {"second", none},
          {"changed", none},
          {"after 2", {"progress 0.2, count 1"}},
          {"second", none},
          {"changed", none}}},
        {"a change within a second waits for the next second",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"wait 0.5", none},
          {"lap", none},
          {"after 0.5", {"progress 0.1, count 2"}},
          {"wait 0.2", none},
          {"lap", none},
          {"lap", none},
          {"after 0.8", {"progress 0.2, count 4"}}}},
        {"a lap between two ticks changes the count",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"wait 1", none},
          {"lap", {"progress 0, count 2"}},
          {"after 1", {"progress 0.2, count 2"}},
          {"wait 1", none},
          {"lap", {"progress 0.2, count 3"}}}},
        {"progress is sent in thousandths",
         {{"timer 4000", none},
          {"depart", {"progress 0, count 1"}},
          {"after 1", none},
          {"after 2", {"progress 0.001, count 1"}},
          {"after 4", {"progress 0.002, count 1"}}}},
        {"a pause keeps the bar where it was",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 3", {"progress 0.3, count 1"}},
          {"wait 1", none},
          {"pause", {"progress 0.3, count 2"}},
          {"clock 1", none},
          {"clock 4", none},
          {"pause", {"progress 0.3, count 3"}},
          {"after 1", {"progress 0.5, count 3"}}}},
        {"a pause's row comes with the change held back before it",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"wait 0.5", none},
          {"lap", none},
          // The clock shows a new second as the pause stops the ticker, before its row is in.
          {"wait 0.5", none},
          {"pause", {"progress 0, count 3"}},
          {"clock 1", none}}},
        {"a tick a little after its second shows that second",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 2.009", {"progress 0.2, count 1"}},
          {"after 0.5", none},
          {"after 0.5", {"progress 0.3, count 1"}}}},
        {"the countdown's end clears it",
         {{"timer 5", none},
          {"depart", {"progress 0, count 1"}},
          {"after 2", {"progress 0.4, count 1"}},
          {"after 3", {"cleared"}},
          {"after 1", none},
          {"clock 1", none}}},
        {"Stop clears it at once",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 2", {"progress 0.2, count 1"}},
          {"depart", {"cleared"}},
          {"clock 1", none},
          {"chronometre", none}}},
        {"Initialiser clears it at once",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 2", {"progress 0.2, count 1"}},
          {"reset", {"cleared"}},
          {"clock 1", none}}},
        {"Initialiser in a pause clears it",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 2", {"progress 0.2, count 1"}},
          {"wait 1", none},
          {"pause", {"progress 0.2, count 2"}},
          {"reset", {"cleared"}}}},
        {"a new countdown right after a stop shows at once",
         {{"timer 10", none},
          {"depart", {"progress 0, count 1"}},
          {"after 4", {"progress 0.4, count 1"}},
          {"depart", {"cleared"}},
          // The stop's three rows and the new start row.
          {"depart", {"progress 0, count 5"}},
          {"after 1", {"progress 0.1, count 5"}}}},
        {"the window going away in a countdown clears it",
         {{"timer 10", none}, {"depart", {"progress 0, count 1"}}, {"window closed", {"cleared"}}}},
        {"a chronometer run sends nothing",
         {{"depart", none},
          {"after 5", none},
          {"lap", none},
          {"pause", none},
          {"clock 2", none},
          {"pause", none},
          {"depart", none},
          {"reset", none}}},
        {"nothing before a countdown runs",
         {{"timer 10", none}, {"clock 1", none}, {"second", none}, {"changed", none}}},
    };
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class LauncherEntryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (Window1::exists())
            Window1::instance()->alert()->hide();
    }

    void updates_data() {
        QTest::addColumn<QList<Step>>("steps");
        for (const Case& c : cases())
            QTest::newRow(c.name) << c.steps;
    }
    void updates() {
        QFETCH(QList<Step>, steps);
        RunFixture f;
        UpdateListener listener;
        QVERIFY(listener.connected());
        // Asked twice, as a second start-up path might: still one update each time.
        LauncherEntry::install(f.w);
        LauncherEntry::install(f.w);
        for (const Step& step : steps) {
            play(f, step.action);
            QCOMPARE(listener.take(), step.heard);
        }
        // A dock knows the entry by one object.
        QVERIFY(listener.paths().size() <= 1);
    }
};

QTEST_MAIN(LauncherEntryTest)
#include "tst_launcher_entry.moc"
