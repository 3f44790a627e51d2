// Run on a private session bus (the test command starts one with dbus-run-session), with a
// panel's StatusNotifierWatcher of the test's own, on a connection and a thread of its own, so
// that Qt finds it as it finds a desktop's. Qt makes its D-Bus status item only under a
// platform theme of the generic Unix family: the offscreen platform's own theme has none, so
// the test runs under qt6ct's, with a configuration folder of its own.
#include "run_fixture.h"

#include "app/status_item.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMutex>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString shownLabel = QStringLiteral("Afficher Vek Rovuzu");

} // namespace

// The panel's side: items register with it; it forgets an item whose name leaves the bus.
class PanelWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // Made in the main thread, then set up on the bus from its own thread.
    void setUp() {
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("panel-watcher"));
        m_names = new QDBusServiceWatcher(QString(), m_bus,
                                          QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_names, &QDBusServiceWatcher::serviceUnregistered, this,
                &PanelWatcher::nameLeft);
        m_ready = m_bus.registerObject(watcherPath, this, QDBusConnection::ExportAllContents) &&
                  m_bus.registerService(watcherService);
    }
    bool ready() const { return m_ready; }

    QStringList registeredItems() const {
        const QMutexLocker lock(&m_mutex);
        return m_items;
    }
    // Every registration received, in order: the name each item gave.
    QStringList registrations() const {
        const QMutexLocker lock(&m_mutex);
        return m_registrations;
    }
    static bool hostRegistered() { return true; }
    static int protocolVersion() { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item names its bus name (its path is then /StatusNotifierItem), or its path alone.
        const bool pathOnly = service.startsWith(QLatin1Char('/'));
        const QString name = pathOnly ? message.service() : service;
        const QString item = name + (pathOnly ? service : itemPath);
        {
            const QMutexLocker lock(&m_mutex);
            m_registrations << service;
            if (!m_items.contains(item))
                m_items << item;
        }
        m_names->addWatchedService(name);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    void nameLeft(const QString& name) {
        QStringList gone;
        {
            const QMutexLocker lock(&m_mutex);
            for (const QString& item : std::as_const(m_items))
                if (item.startsWith(name + QLatin1Char('/')))
                    gone << item;
            for (const QString& item : std::as_const(gone))
                m_items.removeAll(item);
        }
        m_names->removeWatchedService(name);
        for (const QString& item : std::as_const(gone))
            emit StatusNotifierItemUnregistered(item);
    }

    QDBusConnection m_bus{QString()};
    QDBusServiceWatcher* m_names = nullptr;
    bool m_ready = false;
    mutable QMutex m_mutex;
    QStringList m_items;
    QStringList m_registrations;
};

// Counts the D-Bus signals it is connected to.
class SignalCount : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void seen() { ++count; }
};

namespace {

// A call from the main thread to an object that may live in it (the item is this process's
// own): the events go on while the answer is awaited.
QDBusMessage callAndWait(const QDBusMessage& call) {
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 5000);
    static_cast<void>(QTest::qWaitFor([&pending] { return pending.isFinished(); }, 6000));
    // Signals sent before the answer are delivered before this returns.
    QCoreApplication::processEvents();
    return pending.reply();
}

QVariant busProperty(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, propertiesInterface,
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = callAndWait(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().front().value<QDBusVariant>().variant();
}

// The number of pixmaps of an a(iiay), read from where `argument` stands.
int readPixmaps(const QDBusArgument& argument) {
    int count = 0;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
        if (width > 0 && bytes.size() == qsizetype(width) * height * 4)
            ++count;
    }
    argument.endArray();
    return count;
}

struct ToolTip {
    QString title;
    QString text;
};

ToolTip readToolTip(const QVariant& value) {
    ToolTip tip;
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString iconName;
    argument.beginStructure();
    argument >> iconName;
    readPixmaps(argument);
    argument >> tip.title >> tip.text;
    argument.endStructure();
    return tip;
}

struct MenuEntry {
    int id = 0;
    QString label;
    bool enabled = true;
    bool separator = false;
};

void readLayout(const QDBusArgument& argument, QList<MenuEntry>& entries, bool top) {
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        readLayout(child.variant().value<QDBusArgument>(), entries, false);
    }
    argument.endArray();
    argument.endStructure();
    if (top || !properties.value(QStringLiteral("visible"), true).toBool())
        return;
    entries.append({id, properties.value(QStringLiteral("label")).toString(),
                     properties.value(QStringLiteral("enabled"), true).toBool(),
                     properties.value(QStringLiteral("type")).toString() ==
                         QStringLiteral("separator")});
}

// The status item of this process, as the panel sees it.
class PanelView {
public:
    explicit PanelView(QString service) : m_service(std::move(service)) {}
    const QString& service() const { return m_service; }

    QVariant itemProperty(const QString& name) const {
        return busProperty(m_service, itemPath, itemInterface, name);
    }
    ToolTip toolTip() const { return readToolTip(itemProperty(QStringLiteral("ToolTip"))); }

    // The menu's entries, separators left out.
    QList<MenuEntry> menu() const {
        const QString path = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, menuInterface,
                                                           QStringLiteral("GetLayout"));
        call << 0 << -1 << QStringList();
        const QDBusMessage reply = callAndWait(call);
        QList<MenuEntry> entries;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return entries;
        readLayout(reply.arguments().at(1).value<QDBusArgument>(), entries, true);
        QList<MenuEntry> shown;
        for (const MenuEntry& entry : std::as_const(entries))
            if (!entry.separator)
                shown << entry;
        return shown;
    }
    QStringList labels() const {
        QStringList result;
        for (const MenuEntry& entry : menu())
            result << entry.label;
        return result;
    }
    QString enabledStates() const {
        QString result;
        for (const MenuEntry& entry : menu())
            result += entry.enabled ? QLatin1Char('1') : QLatin1Char('0');
        return result;
    }
    // A click on an entry, as a panel sends it.
    bool click(const QString& label) const {
        const QString path = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        for (const MenuEntry& entry : menu()) {
            if (entry.label != label)
                continue;
            QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, menuInterface,
                                                               QStringLiteral("Event"));
            call << entry.id << QStringLiteral("clicked")
                 << QVariant::fromValue(QDBusVariant(QString())) << uint(0);
            return callAndWait(call).type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }
    // A click on the item itself.
    bool activate() const {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, itemPath, itemInterface,
                                                           QStringLiteral("Activate"));
        call << 10 << 10;
        return callAndWait(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    QString m_service;
};

// The names on the bus: an item is on its connection's unique name, which goes with it.
QStringList busNames() {
    const QDBusMessage reply = callAndWait(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
    QStringList names = reply.arguments().value(0).toStringList();
    names.sort();
    return names;
}

QString toolTipFor(const QString& display) {
    return QStringLiteral("Vek Rovuzu — ") + display;
}

} // namespace

class StatusItemTest : public QObject {
    Q_OBJECT

    QThread m_panelThread;
    PanelWatcher* m_watcher = nullptr;

    QStringList panelItems() const {
        return busProperty(watcherService, watcherPath, watcherService,
                        QStringLiteral("RegisteredStatusNotifierItems"))
            .toStringList();
    }

    // The presses named, on the window's buttons; "timer" chooses a one-minute countdown.
    static void pressAll(RunFixture& f, const QStringList& presses) {
        for (const QString& press : presses) {
            if (press == QStringLiteral("depart"))
                f.press(f.w->bt_depart());
            else if (press == QStringLiteral("pause"))
                f.press(f.w->bt_pause());
            else if (press == QStringLiteral("intermediaire"))
                f.press(f.w->intermediaire());
            else if (press == QStringLiteral("reset"))
                f.press(f.w->reset());
            else if (press == QStringLiteral("timer"))
                f.chooseTimer(60);
            else if (press == QStringLiteral("fin"))
                f.after(f.w->run().state().depart_timer);
            else
                QFAIL(qPrintable(QStringLiteral("pression inconnue : ") + press));
            f.after(0.25);
        }
    }

    // The item registered by the press of Départ that starts a run: the registration's name.
    std::optional<PanelView> startRun(RunFixture& f) {
        const qsizetype before = m_watcher->registrations().size();
        f.press(f.w->bt_depart());
        if (!QTest::qWaitFor([&] { return m_watcher->registrations().size() > before; }, 5000))
            return std::nullopt;
        return PanelView(m_watcher->registrations().last());
    }

private slots:
    void initTestCase() {
        m_watcher = new PanelWatcher;
        m_watcher->moveToThread(&m_panelThread);
        connect(&m_panelThread, &QThread::finished, m_watcher, &QObject::deleteLater);
        m_panelThread.start();
        QMetaObject::invokeMethod(m_watcher, &PanelWatcher::setUp, Qt::BlockingQueuedConnection);
        QVERIFY2(m_watcher->ready(), "Le bus de session de l'essai refuse l'observateur du panneau.");
        QVERIFY2(QSystemTrayIcon::isSystemTrayAvailable(),
                 "Qt ne voit pas le panneau : le thème qt6ct est-il installé ?");
    }
    void cleanupTestCase() {
        m_panelThread.quit();
        m_panelThread.wait();
    }
    void cleanup() {
        // The window and its item go with each fixture: nothing is left on the panel.
        QTRY_VERIFY_WITH_TIMEOUT(panelItems().isEmpty(), 5000);
    }

    void anIdleProgramRegistersNothing() {
        RunFixture f;
        const qsizetype before = m_watcher->registrations().size();
        const QStringList namesBefore = busNames();
        StatusItem::install(f.w);
        StatusItem::install(f.w); // a second install makes no second item
        // Seconds go by, the mode changes, the list is worked on: no run, no item.
        for (int second = 0; second < 3; ++second) {
            f.sources->advanceSeconds(1);
            f.w->heure_Action();
        }
        f.press(f.w->RadioButton2());
        f.press(f.w->RadioButton1());
        QTest::qWait(300);
        QCOMPARE(m_watcher->registrations().size(), before);
        QCOMPARE(busNames(), namesBefore);

        // The run starts: one item, once, as the panel knows it.
        const std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        QTest::qWait(200);
        QCOMPARE(m_watcher->registrations().size(), before + 1);
        QVERIFY(busNames().contains(item->service()));
        QCOMPARE(panelItems(), QStringList{item->service() + itemPath});
        QCOMPARE(item->itemProperty(QStringLiteral("Status")).toString(),
                 QStringLiteral("Active"));
        // The program's icon goes with it, drawn, at several sizes.
        QDBusMessage call = QDBusMessage::createMethodCall(item->service(), itemPath,
                                                           propertiesInterface,
                                                           QStringLiteral("Get"));
        call << itemInterface << QStringLiteral("IconPixmap");
        const QDBusMessage reply = callAndWait(call);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QDBusArgument pixmaps =
            reply.arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>();
        QVERIFY(readPixmaps(pixmaps) >= 2);
    }

    void theItemShowsTheRunAsTheWindowDoes_data() {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("enabled");
        const QString intermediaire = QStringLiteral("Intermédiaire");
        QTest::newRow("en marche") << QStringList{}
                                   << QStringList{"Stop", intermediaire, "Pause", shownLabel}
                                   << "1111";
        QTest::newRow("en pause") << QStringList{"pause"}
                                  << QStringList{"Stop", intermediaire, "Reprendre", shownLabel}
                                  << "1011";
        QTest::newRow("reprise") << QStringList{"pause", "pause"}
                                 << QStringList{"Stop", intermediaire, "Pause", shownLabel}
                                 << "1111";
        QTest::newRow("après un temps intermédiaire")
            << QStringList{"intermediaire", "intermediaire"}
            << QStringList{"Stop", intermediaire, "Pause", shownLabel} << "1111";
    }
    void theItemShowsTheRunAsTheWindowDoes() {
        QFETCH(QStringList, presses);
        QFETCH(QStringList, labels);
        QFETCH(QString, enabled);
        RunFixture f;
        StatusItem::install(f.w);
        const std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        // The item is there before these presses: they change it in place.
        QTRY_COMPARE(item->labels().size(), 4);
        pressAll(f, presses);
        QTRY_COMPARE(item->labels(), labels);
        QTRY_COMPARE(item->enabledStates(), enabled);
        // Each entry as its button, caption and state.
        const QList<QPushButton*> buttons{f.w->bt_depart(), f.w->intermediaire(),
                                          f.w->bt_pause()};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(labels.at(i), buttons.at(i)->text());
            QCOMPARE(enabled.at(i) == QLatin1Char('1'), buttons.at(i)->isEnabled());
        }
        // The tooltip gives the time as the display shows it once a new second has come.
        f.sources->advanceSeconds(1);
        f.w->heure_Action();
        QTRY_COMPARE(item->toolTip().title, toolTipFor(f.display()));
        QCOMPARE(item->itemProperty(QStringLiteral("Status")).toString(),
                 QStringLiteral("Active"));
    }

    void theMenuPressesTheButtons_data() {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("newRows");
        QTest::addColumn<bool>("itemStays");
        const QString intermediaire = QStringLiteral("Intermédiaire");
        QTest::newRow("Intermédiaire") << QStringList{} << intermediaire << int(RunPhase::Running)
                                       << 1 << true;
        QTest::newRow("Pause") << QStringList{} << "Pause" << int(RunPhase::Paused) << 1 << true;
        QTest::newRow("Reprendre") << QStringList{"pause"} << "Reprendre"
                                   << int(RunPhase::Running) << 1 << true;
        QTest::newRow("Stop") << QStringList{} << "Stop" << int(RunPhase::Stopped) << 3 << false;
        // Greyed in a pause; a panel that sends the click anyway records nothing.
        QTest::newRow("Intermédiaire grisé") << QStringList{"pause"} << intermediaire
                                             << int(RunPhase::Paused) << 0 << true;
    }
    void theMenuPressesTheButtons() {
        QFETCH(QStringList, presses);
        QFETCH(QString, entry);
        QFETCH(int, phase);
        QFETCH(int, newRows);
        QFETCH(bool, itemStays);
        RunFixture f;
        StatusItem::install(f.w);
        const std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        pressAll(f, presses);
        f.after(3);
        QTRY_VERIFY(item->labels().contains(entry));
        const qsizetype rowsBefore = f.rows().size();
        const QString displayBefore = f.display();

        QVERIFY(item->click(entry));
        QTRY_COMPARE(int(f.w->run().state().phase), phase);
        QTRY_COMPARE(f.rows().size(), rowsBefore + newRows);
        QTest::qWait(200); // nothing more comes
        QCOMPARE(f.rows().size(), rowsBefore + newRows);
        QCOMPARE(int(f.w->run().state().phase), phase);
        if (entry == QStringLiteral("Intermédiaire") && newRows == 1) {
            // The lap, at the time the menu was used, is in the list.
            QCOMPARE(f.lastRow().at(0), QStringLiteral("Temps intermédiaire  1:"));
            QCOMPARE(f.lastRow().at(1), displayBefore);
        }
        if (itemStays) {
            QTest::qWait(200);
            QVERIFY(busNames().contains(item->service()));
            QCOMPARE(panelItems(), QStringList{item->service() + itemPath});
            QCOMPARE(item->labels().at(2), f.w->bt_pause()->text());
        } else {
            QTRY_VERIFY(!busNames().contains(item->service()));
            QTRY_COMPARE(panelItems(), QStringList());
        }
    }

    void theItemBringsTheWindowForward_data() {
        QTest::addColumn<bool>("fromTheMenu");
        QTest::newRow("menu Afficher") << true;
        QTest::newRow("clic sur l'icône") << false;
    }
    void theItemBringsTheWindowForward() {
        QFETCH(bool, fromTheMenu);
        RunFixture f;
        StatusItem::install(f.w);
        const std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        QTRY_VERIFY(item->labels().contains(shownLabel));
        f.w->showMinimized();
        QTRY_VERIFY(f.w->isMinimized());
        QVERIFY(fromTheMenu ? item->click(shownLabel) : item->activate());
        QTRY_VERIFY(!f.w->isMinimized());
        QVERIFY(f.w->isVisible());
        QTRY_VERIFY(f.w->isActiveWindow());
        // Nothing was pressed.
        QCOMPARE(f.w->run().state().phase, RunPhase::Running);
    }

    void theItemGoesWithTheRunAndComesBackWithTheNext_data() {
        QTest::addColumn<QStringList>("setUp");
        QTest::addColumn<QStringList>("ending");
        QTest::addColumn<int>("phase");
        QTest::newRow("Stop") << QStringList{} << QStringList{"depart"} << int(RunPhase::Stopped);
        QTest::newRow("Stop en pause")
            << QStringList{} << QStringList{"pause", "depart"} << int(RunPhase::Stopped);
        QTest::newRow("Initialiser en pause")
            << QStringList{} << QStringList{"pause", "reset"} << int(RunPhase::Ready);
        QTest::newRow("Initialiser en marche")
            << QStringList{} << QStringList{"reset"} << int(RunPhase::Ready);
        QTest::newRow("fin du timer")
            << QStringList{"timer"} << QStringList{"fin"} << int(RunPhase::Ended);
    }
    void theItemGoesWithTheRunAndComesBackWithTheNext() {
        QFETCH(QStringList, setUp);
        QFETCH(QStringList, ending);
        QFETCH(int, phase);
        RunFixture f;
        StatusItem::install(f.w);
        pressAll(f, setUp);
        std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        QTRY_COMPARE(panelItems(), QStringList{item->service() + itemPath});
        pressAll(f, ending);
        QCOMPARE(int(f.w->run().state().phase), phase);
        QTRY_VERIFY(!busNames().contains(item->service()));
        QTRY_COMPARE(panelItems(), QStringList());
        const QStringList namesAfter = busNames();
        // Seconds go by: it does not come back on its own.
        for (int second = 0; second < 2; ++second) {
            f.sources->advanceSeconds(1);
            f.w->heure_Action();
        }
        QTest::qWait(200);
        QCOMPARE(busNames(), namesAfter);
        QCOMPARE(panelItems(), QStringList());

        // The next run brings it back, showing that run.
        if (f.w->run().state().phase == RunPhase::Stopped)
            f.press(f.w->reset());
        item = startRun(f);
        QVERIFY(item);
        QTRY_COMPARE(panelItems(), QStringList{item->service() + itemPath});
        QTRY_COMPARE(item->labels(), (QStringList{"Stop", QStringLiteral("Intermédiaire"),
                                                  "Pause", shownLabel}));
        f.after(1);
        QTRY_COMPARE(item->toolTip().title, toolTipFor(f.display()));
    }

    void theToolTipChangesOnANewSecondOnly() {
        RunFixture f;
        StatusItem::install(f.w);
        const std::optional<PanelView> item = startRun(f);
        QVERIFY(item);
        QTRY_COMPARE(item->toolTip().title, toolTipFor(QStringLiteral("0:00:00:00")));
        SignalCount newToolTips;
        QVERIFY(QDBusConnection::sessionBus().connect(item->service(), itemPath, itemInterface,
                                                      QStringLiteral("NewToolTip"), &newToolTips,
                                                      SLOT(seen())));
        // The clock started on a whole second. Each step: seconds on the clocks, then a display
        // tick ("tick") or, with the ticker stopped in a pause, the clock's own second
        // ("heure"), then a press of Pause/Reprendre or none; whether a new second is shown
        // then, and the number of tooltips sent so far. On a new second the tooltip is the
        // display as that tick left it; within a second it stays as it was.
        struct Step {
            double seconds;
            const char* how;
            bool pause;
            bool newSecond;
            int sent;
        };
        const QList<Step> steps{
            {0.5, "tick", false, false, 0},  // within the first second
            {0.49, "tick", false, false, 0}, //
            {0.01, "tick", false, true, 1},  // a new second, and the display's
            {0.3, "tick", false, false, 1},  //
            {0.7, "tick", true, true, 2},    // a new second, then the pause
            {1, "heure", false, true, 2},    // the time stands: the same text, nothing sent
            {1, "heure", false, true, 2},    //
            {0.5, "heure", true, false, 2},  // resumed half-way through a second
            {0.5, "tick", false, true, 2},   // a new second, the display as it was
            {0.5, "tick", false, false, 2},  // the display's second, not the clock's: it waits
            {0.5, "tick", false, true, 3},   // the clock's second: the display as now shown
            {0.25, "tick", false, false, 3}, //
        };
        QString shown = item->toolTip().title;
        for (const Step& step : steps) {
            if (qstrcmp(step.how, "tick") == 0) {
                f.after(step.seconds);
            } else {
                f.sources->advanceSeconds(step.seconds);
                f.w->heure_Action();
            }
            const QString display = f.display();
            if (step.pause)
                f.press(f.w->bt_pause());
            const QString context =
                QStringLiteral("après %1 s (%2), affichage %3, infobulle %4")
                    .arg(step.seconds)
                    .arg(QLatin1String(step.how), display, item->toolTip().title);
            if (step.newSecond)
                shown = toolTipFor(display);
            QTRY_VERIFY2(item->toolTip().title == shown, qPrintable(context));
            QTest::qWait(50);
            QVERIFY2(newToolTips.count == step.sent, qPrintable(context));
        }
    }

    // Without a panel's watcher the run goes on, and nothing is said: in a process of its own on
    // a bus of its own, since Qt looks for the watcher once a process.
    void withoutAPanelNothingIsSaid() {
        QProcess alone;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VEK_STATUS_ITEM_WITHOUT_PANEL"), QStringLiteral("1"));
        alone.setProcessEnvironment(environment);
        alone.start(QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QCoreApplication::applicationFilePath()});
        QVERIFY(alone.waitForFinished(60000));
        const QString output = QString::fromUtf8(alone.readAllStandardOutput() +
                                                 alone.readAllStandardError());
        QVERIFY2(alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0,
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : WithoutPanelTest::aRunWithoutAPanel")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("QWARN")) &&
                     !output.contains(QStringLiteral("QDEBUG")),
                 qPrintable(output));
    }
};

// Run by withoutAPanelNothingIsSaid, on a bus with no watcher.
class WithoutPanelTest : public QObject {
    Q_OBJECT
private slots:
    void aRunWithoutAPanel() {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService));
        RunFixture f;
        const QStringList namesBefore = busNames();
        StatusItem::install(f.w);
        f.press(f.w->bt_depart());
        f.after(1);
        QTest::qWait(300);
        f.press(f.w->intermediaire());
        f.after(1);
        QTest::qWait(300);
        QCOMPARE(busNames(), namesBefore);
        QCOMPARE(f.rows().size(), 2);
        f.press(f.w->bt_depart());
        QCOMPARE(f.w->run().state().phase, RunPhase::Stopped);
        QTest::qWait(300);
        QCOMPARE(busNames(), namesBefore);
    }
};

int main(int argc, char* argv[]) {
    // A platform theme of the generic Unix family, which has Qt's D-Bus status item, read from
    // a configuration folder of the test's own.
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet("VEK_STATUS_ITEM_WITHOUT_PANEL")) {
        WithoutPanelTest alone;
        return QTest::qExec(&alone, argc, argv);
    }
    StatusItemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_status_item.moc"
