// Run on a private session bus (the test command starts one with dbus-run-session).
#include "app/activation_token.h"
#include "app/appli.h"
#include "app/application_interface.h"
#include "app/pref_interm.h"
#include "run_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace V = Variables_globales;

namespace {
// Calls a method of the program's application interface with gdbus, the way the desktop does.
std::pair<int, QString> callWithGdbus(const QString& method, const QStringList& arguments) {
    // Returns the exit code of gdbus with all it printed. Both output channels are merged because
    // gdbus writes D-Bus errors to the error channel, where the tests look for names such as
    // NotSupported. A code of -1 means that gdbus did not start or got no answer.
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
    // Polls with qWait() because the interface answers from this very thread: a plain
    // waitForFinished() would block it, and gdbus would wait for an answer that cannot come.
    for (int waited = 0; gdbus.state() != QProcess::NotRunning && waited < 10000; waited += 10)
        QTest::qWait(10);
    if (gdbus.state() != QProcess::NotRunning) {
        // The process is ended and reaped before the QProcess is destroyed, so a missing answer
        // does not leave a gdbus behind for the next test.
        gdbus.kill();
        gdbus.waitForFinished();
        return {-1, QStringLiteral("no answer within 10 s")};
    }
    return {gdbus.exitCode(), QString::fromUtf8(gdbus.readAll())};
}

// Calls a method of the interface from a connection of its own, as another program on the
// session bus does, and waits for the answer while this event loop runs.
QDBusMessage callFromAnotherProgram(const QString& method, const QVariantList& arguments,
                                    int timeoutMs = 20000) {
    // connectToBus() returns the existing connection when the name is already in use, so repeated
    // calls share one connection to the bus.
    const QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        ApplicationInterface::applicationId, ApplicationInterface::objectPath,
        QStringLiteral("org.freedesktop.Application"), method);
    call.setArguments(arguments);
    // Asynchronous on purpose: a blocking call would hold up the thread that has to answer it.
    const QDBusPendingCall pending = other.asyncCall(call, timeoutMs);
    // Waits 5 seconds longer than the call's own timeout, so that D-Bus normally reports the
    // timeout first and its error reaches the caller. The error made up here is left for a call
    // that does not finish at all.
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, timeoutMs + 5000))
        return QDBusMessage::createError(QStringLiteral("org.vekrovuzu.Test.NoAnswer"),
                                         QStringLiteral("no answer at all"));
    return pending.reply();
}

// Builds the platform data with a single entry, the form in which the desktop passes an activation
// token or a start-up id.
QVariant platformData(const QString& key, const QVariant& value) {
    return QVariantMap{{key, value}};
}

// Wrapped with fromValue() so that the empty list stays one argument, the action's empty parameter
// array.
const QVariant noParameter = QVariant::fromValue(QVariantList());
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString notSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");

// A token of exactly `bytes` ASCII bytes that no other number gives.
QString distinctToken(int number, qsizetype bytes = ActivationToken::maximumBytes) {
    // The number comes before the padding, so tokens differ near their start: number 7 gives
    // "jeton-7-xxx…". The length asked for has to exceed this beginning, because resize() would
    // cut it off otherwise. The text is ASCII, so characters and UTF-8 bytes are equal in number.
    QString token = QStringLiteral("jeton-%1-").arg(number);
    token.resize(bytes, u'x');
    return token;
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's quarantine holds freed memory: there the figures are only printed.
constexpr bool memoryIsBounded = false;
#else
// With this set, memoryStaysFlatOverManyTokens() enforces its limits; without it, the same figures
// are logged and the comparison is passed over.
constexpr bool memoryIsBounded = true;
#endif

// Reads the process's resident size from the kernel's status file: from a line such as "VmRSS:
// 51200 kB" the label is cut, the spaces are trimmed and the first word, 51200, is returned. Gives
// -1 when the file or the line is not there.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The offscreen platform cannot raise a window and says so at each activation: a thousand
// activations would bury the test's own output.
class QuietRaises {
public:
    // Installs the filter for the lifetime of the object and puts the former handler back at its
    // end. One object at a time: a second one would save handle() itself as the former handler,
    // which would then call itself.
    QuietRaises() { previous = qInstallMessageHandler(&QuietRaises::handle); }
    ~QuietRaises() { qInstallMessageHandler(previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        // Drops this one message and passes every other to the former handler, so real warnings
        // still show in the test's output.
        if (!text.contains(QLatin1String("does not support raise()")))
            previous(type, context, text);
    }
    // Static because a Qt message handler is a plain function, without an object to read the
    // pointer from.
    static inline QtMessageHandler previous = nullptr;
};

// The interface registered on the test's session bus, its start-up over; gone afterwards.
class RegisteredInterface {
public:
    // A constructor cannot end a test, so the outcome is kept in registration and the tests check
    // it themselves. The start-up is declared over at once; otherwise the interface would hold
    // actions back until it is.
    RegisteredInterface() : desktop(app) {
        registration = desktop.registerOnSessionBus();
        desktop.startUpFinished();
    }
    // Gives back the name and the object path on the shared session connection, so that the next
    // test or data row can register again in the same process.
    ~RegisteredInterface() {
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
        QDBusConnection::sessionBus().unregisterObject(ApplicationInterface::objectPath);
    }
    // Must stay before desktop: members are built in this order and destroyed in reverse, and
    // desktop is built from app.
    appli app;
    ApplicationInterface desktop;
    ApplicationInterface::Registration registration;
};
} // namespace

class DesktopInterfaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A failure in initTestCase() makes Qt Test skip the other tests, so a missing bus gives
        // this one message and not a failure in each of them.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    }

    // Follows the preferences action through a start-up. An unknown action is refused at once,
    // while a known one is acknowledged but opens the dialog only when startUpFinished() is
    // called.
    void preferencesActionOpensTheDialog() {
        RunFixture f;
        appli app;
        ApplicationInterface desktop(app);
        QCOMPARE(desktop.registerOnSessionBus(), ApplicationInterface::Registration::Registered);

        // An unknown action does not wait for the end of the start-up: gdbus has to exit with a
        // failure now, and the dialog has to stay closed.
        auto [refused, error] = callWithGdbus("ActivateAction", {"quit", "[]", "{}"});
        QVERIFY(refused != 0);
        QVERIFY2(error.contains(QStringLiteral("NotSupported")), qPrintable(error));
        QVERIFY(!pref_interm::instance()->isVisible());

        // Asked before the start-up has finished: it waits for the preferences to be loaded.
        auto [status, output] = callWithGdbus("ActivateAction", {"preferences", "[]", "{}"});
        QCOMPARE(status, 0);
        pref_interm* d = pref_interm::instance();
        QVERIFY(!d->isVisible());
        // These values are set after the action was asked for and before the start-up ends. The
        // dialog must show them, which proves that it is filled when it opens and not when the
        // call arrives.
        f.w->run().configure({.intermediateLabel = QStringLiteral("Tour ")});
        Window1::instance()->preferences().alertMessage = QStringLiteral("Pizza");
        desktop.startUpFinished();
        QVERIFY(d->isVisible());
        QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Tour "));
        QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Pizza"));
        // The dialog is a shared instance, and other tests expect to find it hidden.
        d->hide();

        // A plain activation with empty platform data has to succeed too.
        auto [activated, _] = callWithGdbus("Activate", {"{}"});
        QCOMPARE(activated, 0);
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
        QDBusConnection::sessionBus().unregisterObject(ApplicationInterface::objectPath);
    }

    // Two interfaces in one process stand for two copies of the program: the first gets the name,
    // the second must learn that it is taken, and the running one can then be activated.
    void aSecondRegistrationIsRefused() {
        appli app;
        ApplicationInterface first(app);
        ApplicationInterface second(app);
        QCOMPARE(first.registerOnSessionBus(), ApplicationInterface::Registration::Registered);
        // A second process has a connection of its own.
        const QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        // A bus name belongs to a connection. Through the first interface's connection the bus
        // would see the owner asking again, and the conflict would not arise.
        QCOMPARE(second.registerOnSessionBus(other),
                 ApplicationInterface::Registration::AlreadyRunning);
        QVERIFY(ApplicationInterface::activateRunningInstance());
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
        QDBusConnection::sessionBus().unregisterObject(ApplicationInterface::objectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
        startFresh();
    }

    // Each row is one call that must end in the given D-Bus error. InvalidArgs is for a known
    // method with unacceptable data, NotSupported for something the program does not offer.
    void refusesWhatItDoesNotTake_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("error");
        // One character over the limit. In the next text each é takes two bytes: for a limit of
        // 4096 it has 2049 characters and 4098 bytes, so a check that counted characters would let
        // it through.
        const QString tooLong(ActivationToken::maximumBytes + 1, u'x');
        // Within the limit in characters, over it in UTF-8 bytes (two for each).
        const QString tooManyBytes(ActivationToken::maximumBytes / 2 + 1, QChar(0xE9));
        const QString token = QStringLiteral("activation-token");
        const QString startupId = QStringLiteral("desktop-startup-id");
        QTest::newRow("Activate, token too long")
            << "Activate" << QVariantList{platformData(token, tooLong)} << invalidArgs;
        QTest::newRow("Activate, token of too many bytes")
            << "Activate" << QVariantList{platformData(token, tooManyBytes)} << invalidArgs;
        // The value is a number under a key that has to hold a text.
        QTest::newRow("Activate, token not a text")
            << "Activate" << QVariantList{platformData(token, 7)} << invalidArgs;
        QTest::newRow("Activate, start-up id too long")
            << "Activate" << QVariantList{platformData(startupId, tooLong)} << invalidArgs;
        QTest::newRow("Open, token too long")
            << "Open" << QVariantList{QStringList(), platformData(token, tooLong)} << invalidArgs;
        // The platform data is empty here, so the refusal can come only from the file; "Open" with
        // no file is accepted in takesWhatItNeeds().
        QTest::newRow("Open, a file")
            << "Open" << QVariantList{QStringList{"file:///tmp/liste"}, QVariantMap()}
            << notSupported;
        QTest::newRow("preferences, start-up id too long")
            << "ActivateAction"
            << QVariantList{"preferences", noParameter, platformData(startupId, tooLong)}
            << invalidArgs;
        QTest::newRow("preferences, token too long")
            << "ActivateAction"
            << QVariantList{"preferences", noParameter, platformData(token, tooLong)}
            << invalidArgs;
        // The action takes no parameter: a list with one element is refused and not ignored.
        QTest::newRow("preferences with a parameter")
            << "ActivateAction"
            << QVariantList{"preferences", QVariant::fromValue(QVariantList{1}), QVariantMap()}
            << invalidArgs;
        QTest::newRow("unknown action")
            << "ActivateAction" << QVariantList{"quitter", noParameter, QVariantMap()}
            << notSupported;
    }

    // Refused with a D-Bus error that says why, and nothing done.
    void refusesWhatItDoesNotTake() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        // The main window and its run have to exist before the interface that acts on them.
        RunFixture f;
        RegisteredInterface desktop;
        QCOMPARE(desktop.registration, ApplicationInterface::Registration::Registered);

        const QDBusMessage reply = callFromAnotherProgram(method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        // The error name is for programs; whoever reads the message must get a reason as well.
        QVERIFY(!reply.errorMessage().isEmpty());
        QVERIFY(!pref_interm::instance()->isVisible());
    }

    // The run's actions press its buttons, under their rules, dated by the caller's time.
    void runActionsPressTheButtons_data() {
        QTest::addColumn<QString>("phase"); // before: ready, running (5 s), paused
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantList>("parameter");
        QTest::addColumn<QVariant>("pressTime");  // µs before now (a number), or any other value
        QTest::addColumn<QString>("error");       // empty: done
        QTest::addColumn<QStringList>("lastRow"); // after; the phase's own when nothing changed
        QTest::addColumn<QString>("field");       // the comment field after ("en cours" before)
        const QVariant none;
        const QString refused = QString::fromLatin1(ApplicationInterface::refusedError);
        // Gives a 64-bit integer variant. runActionsPressTheButtons() recognises a press time to
        // convert by this type and sends any other value as it is.
        const auto before = [](qint64 micros) { return QVariant(qlonglong(micros)); };
        // The row a start writes when "en cours" is in the comment field: number and comment, then
        // a time of zero.
        const QStringList started{"1: en cours", "0:00:00:00", ""};
        const QStringList lapStart{"Chronomètre 1, départ à: 09:26:53", "0:00:00:00", ""};
        const QVariantList comment{QStringLiteral("Arrivée")};
        QTest::newRow("depart from ready, dated by the caller 2 s back")
            << "ready"
            << "depart" << QVariantList() << before(2'000'000) << "" << started << "";
        // The run has lasted 5 s and the press is dated 1 s back, hence a time of 4 s. The comment
        // came with the call, so what the user was typing in the field must survive.
        QTest::newRow("intermediaire with a comment: the field stays")
            << "running"
            << "intermediaire" << comment << before(1'000'000) << ""
            << QStringList{"1: Arrivée", "0:00:04:00", ""} << "en cours";
        // Without a press time the moment of the call counts, so the full 5 s are expected. The
        // field's text becomes the comment and the field is emptied, as when the button is
        // pressed.
        QTest::newRow("intermediaire alone: the field's comment, as the button")
            << "running"
            << "intermediaire" << QVariantList() << none << ""
            << QStringList{"1: en cours", "0:00:05:00", ""} << "";
        QTest::newRow("pause, then the time of the pause")
            << "running"
            << "pause" << QVariantList() << before(500'000) << ""
            << QStringList{"Chronomètre mis en pause à 09:26:58", "", ""} << "en cours";
        // The three empty texts are a row to compare with, unlike the empty lists of the refused
        // rows, which skip that comparison.
        QTest::newRow("initialiser while paused")
            << "paused"
            << "initialiser" << QVariantList() << none << "" << QStringList{"", "", ""} << "";
        QTest::newRow("intermediaire while ready: its button is disabled")
            << "ready"
            << "intermediaire" << QVariantList() << none << refused << QStringList() << "en cours";
        QTest::newRow("intermediaire while paused: its button is disabled")
            << "paused"
            << "intermediaire" << comment << none << refused << QStringList() << "en cours";
        // A negative value of "before now" gives a press time 1,000 µs ahead of the clock, which
        // must be refused however small it is.
        QTest::newRow("a time in the future") << "running"
                                              << "intermediaire" << QVariantList() << before(-1000)
                                              << invalidArgs << QStringList() << "en cours";
        // One microsecond beyond 30 s, so the row tests the very edge of what is accepted.
        QTest::newRow("a time older than 30 s")
            << "running"
            << "intermediaire" << QVariantList() << before(30'000'001) << invalidArgs
            << QStringList() << "en cours";
        QTest::newRow("a time that is a text")
            << "running"
            << "intermediaire" << QVariantList() << QVariant(QStringLiteral("12")) << invalidArgs
            << QStringList() << "en cours";
        QTest::newRow("a time that is not whole")
            << "running"
            << "intermediaire" << QVariantList() << QVariant(2.5) << invalidArgs << QStringList()
            << "en cours";
        // As with the tokens, the limit is in bytes: at 64 KiB this makes 32,769 characters of two
        // bytes, 65,538 bytes in all.
        QTest::newRow("a comment over 64 KiB")
            << "running"
            << "intermediaire"
            << QVariantList{QString(ApplicationInterface::maximumCommentBytes / 2 + 1, QChar(0xE9))}
            << none << invalidArgs << QStringList() << "en cours";
        QTest::newRow("a comment that is not a text") << "running"
                                                      << "intermediaire" << QVariantList{5} << none
                                                      << invalidArgs << QStringList() << "en cours";
        QTest::newRow("two comments") << "running"
                                      << "intermediaire" << QVariantList{"a", "b"} << none
                                      << invalidArgs << QStringList() << "en cours";
        // The comment is a valid text, but "pause" takes no parameter.
        QTest::newRow("pause with a parameter")
            << "running"
            << "pause" << comment << none << invalidArgs << QStringList() << "en cours";
    }

    void runActionsPressTheButtons() {
        QFETCH(QString, phase);
        QFETCH(QString, action);
        QFETCH(QVariantList, parameter);
        QFETCH(QVariant, pressTime);
        QFETCH(QString, error);
        QFETCH(QStringList, lastRow);
        QFETCH(QString, field);
        RunFixture f;
        RegisteredInterface desktop;
        QCOMPARE(desktop.registration, ApplicationInterface::Registration::Registered);
        // Brings the run to the phase of the row: "ready" presses nothing, "running" starts it and
        // lets 5 s pass, "paused" also presses pause.
        if (phase != "ready") {
            f.press(f.w->bt_depart());
            f.after(5);
            if (phase == "paused")
                f.press(f.w->bt_pause());
        }
        // Typed after the phase is set up, since starting the run would have used the text as its
        // own comment.
        f.typeComment(QStringLiteral("en cours"));
        // Rows and state are saved just before the call, to prove afterwards that a refused action
        // changed nothing.
        const QList<QStringList> rowsBefore = f.rows();
        const QString stateBefore = f.w->run().statusLine(f.display());
        QVariantMap data;
        // An invalid variant means that no press time is sent at all, which is different from
        // sending a bad one.
        if (pressTime.isValid()) {
            // Press times are absolute values of the program's counter. The row's number is
            // subtracted from the counter here, after the phase has moved the clock; a text such
            // as "12" or a fraction such as 2.5 goes out untouched to be refused.
            const bool number = pressTime.metaType().id() == QMetaType::LongLong;
            data.insert(QString::fromLatin1(ApplicationInterface::pressTimeKey),
                        number ? QVariant(qlonglong(f.sources->counter()) - pressTime.toLongLong())
                               : pressTime);
        }
        const QDBusMessage reply = callFromAnotherProgram(
            "ActivateAction", {action, QVariant::fromValue(parameter), data});
        if (error.isEmpty()) {
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        } else {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), error);
            // The reason has to be one of the French texts: a quotation mark or an accented letter
            // tells it from a generic English error.
            QVERIFY2(reply.errorMessage().contains(u'«') || reply.errorMessage().contains(u'é'),
                     qPrintable(reply.errorMessage()));
            // Nothing changed.
            QCOMPARE(f.rows(), rowsBefore);
            QCOMPARE(f.w->run().statusLine(f.display()), stateBefore);
        }
        // An empty list means that the row says nothing about the last line; refused calls are
        // covered by the comparison with rowsBefore.
        if (!lastRow.isEmpty())
            QCOMPARE(f.lastRow(), lastRow);
        QCOMPARE(f.w->Commentaire()->text(), field);
        if (phase == "ready" && error.isEmpty()) {
            f.tick(); // the run started 2 s before the call
            QCOMPARE(f.display(), QStringLiteral("0:00:02:00"));
        }
    }

    // The action chosen, "depart", would succeed in this phase. The refusal and the empty list can
    // therefore be put down to the open question alone.
    void anActionWhileAQuestionWaitsIsRefused() {
        RunFixture f;
        RegisteredInterface desktop;
        QDialog question(f.w);
        // Made modal and shown without exec(), so that the dialog blocks the window while this
        // function goes on and can send the call.
        question.setModal(true);
        question.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
        const QDBusMessage reply =
            callFromAnotherProgram("ActivateAction", {"depart", noParameter, QVariantMap()});
        QCOMPARE(reply.errorName(), QString::fromLatin1(ApplicationInterface::refusedError));
        QVERIFY(f.rows().isEmpty());
    }

    // Asked before the window is up, an action is answered once it has been done.
    void anActionWaitsForTheEndOfTheStartUp() {
        // The interface is built by hand because RegisteredInterface ends the start-up in its
        // constructor, and here the call has to arrive before that.
        RunFixture f;
        appli app;
        ApplicationInterface desktop(app);
        QCOMPARE(desktop.registerOnSessionBus(), ApplicationInterface::Registration::Registered);
        const QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("early"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            ApplicationInterface::applicationId, ApplicationInterface::objectPath,
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        // The call is made and kept pending here, since callFromAnotherProgram() would wait for an
        // answer that must not come yet.
        call << QStringLiteral("depart") << QVariant::fromValue(QVariantList()) << QVariantMap();
        const QDBusPendingCall pending = other.asyncCall(call, 20000);
        // Leaves the call time to arrive. An answer already sent by then would show that the
        // caller was told of success before anything was done.
        QTest::qWait(300);
        QVERIFY(!pending.isFinished());
        QVERIFY(f.rows().isEmpty());
        desktop.startUpFinished();
        QTRY_VERIFY(pending.isFinished());
        QVERIFY2(!pending.isError(), qPrintable(pending.error().message()));
        // The start has written its row by the time the answer is there.
        QCOMPARE(f.rows().size(), 1);
        // The run's state line, as --etat prints it.
        QDBusMessage ask = QDBusMessage::createMethodCall(
            ApplicationInterface::applicationId, RunStatusInterface::objectPath,
            QStringLiteral("org.vekrovuzu.VekRovuzu.Etat"), QStringLiteral("Ligne"));
        const QDBusPendingCall line = other.asyncCall(ask, 20000);
        QTRY_VERIFY(line.isFinished());
        QCOMPARE(line.reply().arguments().value(0).toString(),
                 QStringLiteral("en-marche chronometre 0:00:00:00 1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("early"));
        QDBusConnection::sessionBus().unregisterService(ApplicationInterface::applicationId);
    }

    void takesWhatItNeeds_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("opensPreferences");
        const QString token = QStringLiteral("activation-token");
        const QString startupId = QStringLiteral("desktop-startup-id");
        // Exactly the limit, where refusesWhatItDoesNotTake_data() goes one over it. The next
        // token reaches the same limit with half as many two-byte characters, so the two tables
        // fix the edge from both sides.
        const QString longest = distinctToken(1);
        const QString longestInBytes(ActivationToken::maximumBytes / 2, QChar(0xE9));
        QTest::newRow("Activate, the longest token")
            << "Activate" << QVariantList{platformData(token, longest)} << false;
        QTest::newRow("Activate, the longest token in two-byte characters")
            << "Activate" << QVariantList{platformData(token, longestInBytes)} << false;
        // A key that the program does not know must be ignored, whatever the type of its value.
        QTest::newRow("Activate, both and another key")
            << "Activate"
            << QVariantList{QVariantMap{
                   {token, longest}, {startupId, longest}, {"autre-chose", 12}}}
            << false;
        QTest::newRow("Open, no file")
            << "Open" << QVariantList{QStringList(), platformData(token, longest)} << false;
        QTest::newRow("preferences, the longest start-up id")
            << "ActivateAction"
            << QVariantList{"preferences", noParameter, platformData(startupId, longest)} << true;
    }

    void takesWhatItNeeds() {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, opensPreferences);
        RunFixture f;
        RegisteredInterface desktop;
        QCOMPARE(desktop.registration, ApplicationInterface::Registration::Registered);

        const QDBusMessage reply = callFromAnotherProgram(method, arguments);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        // Compared in both directions: the preferences action must open the dialog, and the other
        // calls must not.
        QCOMPARE(pref_interm::instance()->isVisible(), opensPreferences);
        // The dialog is shared between the rows and the next one may expect it closed.
        pref_interm::instance()->hide();
    }

    // The error quotes the beginning of the name, not the whole of it.
    void anUnknownActionIsNotEchoedWhole() {
        RunFixture f;
        RegisteredInterface desktop;
        // One mebibyte of text. The answer must stay under 100 characters, so its size cannot
        // follow that of the call.
        const QString name = QString(1024 * 1024, u'x');
        const QDBusMessage reply =
            callFromAnotherProgram("ActivateAction", {name, noParameter, QVariantMap()});
        QCOMPARE(reply.errorName(), notSupported);
        QVERIFY2(reply.errorMessage().startsWith(QStringLiteral("Action inconnue : « xxxx")),
                 qPrintable(reply.errorMessage()));
        QVERIFY2(reply.errorMessage().size() < 100, qPrintable(reply.errorMessage().left(200)));
    }

    // On Wayland the token is in the environment while the window is activated, and only then.
    void theTokenIsInTheEnvironmentDuringTheActivationOnly() {
        // The later checks that the variable is unset would fail on a token inherited from the
        // session that runs the tests.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QByteArray seen;
        // Records what an activation would find in the environment at that moment. qgetenv() gives
        // a null array for an unset variable, which isNull() tells from an empty value.
        const auto look = [&seen] { seen = qgetenv("XDG_ACTIVATION_TOKEN"); };

        ActivationToken::presentWhile("jeton-1", look, true);
        QCOMPARE(seen, QByteArray("jeton-1"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
        ActivationToken::presentWhile("jeton-2", look, true);
        QCOMPARE(seen, QByteArray("jeton-2"));

        // Under X11 the token means nothing: the environment is left alone.
        ActivationToken::presentWhile("jeton-3", look, false);
        // The variable seen still held "jeton-2" before this call, so a null value proves both
        // that the activation ran and that it found no token.
        QVERIFY(seen.isNull());
        const QByteArray tooLong(ActivationToken::maximumBytes + 1, 'x');
        // A token over the limit is left out, but the activation itself must still take place.
        ActivationToken::presentWhile(tooLong, look, true);
        QVERIFY(seen.isNull());

        // An activation inside another's keeps the outer token as it was.
        QByteArray innerSeen;
        ActivationToken::presentWhile(
            "jeton-4",
            [&] {
                // The inner call must neither replace the token of the outer one nor remove it at
                // its end: the inner reading and the look() after it both have to find "jeton-4".
                ActivationToken::presentWhile(
                    "jeton-5", [&] { innerSeen = qgetenv("XDG_ACTIVATION_TOKEN"); }, true);
                look();
            },
            true);
        QCOMPARE(innerSeen, QByteArray("jeton-4"));
        QCOMPARE(seen, QByteArray("jeton-4"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }

    // Setting every token into the environment kept each of them for good; 1,000 tokens of
    // 4 KiB would take 4 MiB more.
    void memoryStaysFlatOverManyTokens() {
        // A warm-up: the first hundred calls let the allocator and one-time buffers grow before
        // the memory is measured, so that they are not mistaken for kept tokens.
        for (int i = 0; i < 100; ++i)
            ActivationToken::presentWhile(
                distinctToken(i).toUtf8(), [] {}, true);
        const long presentedBefore = residentKiB();
        // Starts at 100 so that none of the warm-up's tokens comes back: a token already stored
        // would not add to the memory.
        for (int i = 100; i < 1100; ++i)
            ActivationToken::presentWhile(
                distinctToken(i).toUtf8(), [] {}, true);
        const long presentedAfter = residentKiB();
        qInfo("Resident memory over 1,000 distinct 4 KiB tokens presented to the platform: "
              "%ld kB before, %ld kB after (%+ld kB)",
              presentedBefore, presentedAfter, presentedAfter - presentedBefore);
        // Guards the comparison that follows: if the size could not be read, -1 minus -1 would be
        // 0 and pass as perfectly flat.
        QVERIFY(presentedBefore > 0);
        // The limit is 2,048 KiB, about half of what a thousand kept tokens would take, which
        // leaves room for ordinary variation while still catching a leak.
        QVERIFY2(!memoryIsBounded || presentedAfter - presentedBefore < 2048,
                 "the tokens are kept");

        RunFixture f;
        RegisteredInterface desktop;
        QuietRaises quiet;
        // The second half sends the tokens over the bus, so the memory of the whole path is
        // measured, from the D-Bus message to the activation.
        const auto activateWith = [](int i) {
            return callFromAnotherProgram(
                "Activate", {platformData(QStringLiteral("activation-token"), distinctToken(i))});
        };
        for (int i = 0; i < 100; ++i)
            QCOMPARE(activateWith(i).type(), QDBusMessage::ReplyMessage);
        const long before = residentKiB();
        // The warm-up used numbers 0 to 99, so here too a thousand new tokens follow, 100 to 1099.
        for (int i = 100; i < 1100; ++i)
            QCOMPARE(activateWith(i).type(), QDBusMessage::ReplyMessage);
        const long after = residentKiB();
        qInfo("Resident memory over 1,000 Activate calls with distinct 4 KiB tokens: "
              "%ld kB before, %ld kB after (%+ld kB)",
              before, after, after - before);
        QVERIFY2(!memoryIsBounded || after - before < 2048, "the tokens are kept");
    }

    void answersAfterCallsPiledUpWhileBusy_data() {
        QTest::addColumn<int>("calls");
        QTest::addColumn<qsizetype>("tokenBytes");
        QTest::addColumn<int>("descriptors");
        // The expected error name. An empty text stands for success, as a normal reply carries no
        // error name.
        QTest::addColumn<QString>("answer");
        // Refused, but held until the main thread gets to them: 80 MiB in all.
        QTest::newRow("tokens of 1 MiB") << 80 << qsizetype(1024 * 1024) << 0 << invalidArgs;
        // Taken (an unknown key is ignored): 4,320 descriptors in all.
        QTest::newRow("descriptors") << 270 << qsizetype(0) << 16 << QString();
    }

    // Calls that pile up while the main thread is busy (a long print, a large document being
    // opened): more than libdbus holds before it stops reading, in bytes (63 MiB) or in file
    // descriptors (4,096). All are answered once the main thread is free, and so is the next.
    void answersAfterCallsPiledUpWhileBusy() {
        QFETCH(int, calls);
        QFETCH(qsizetype, tokenBytes);
        QFETCH(int, descriptors);
        QFETCH(QString, answer);
        if (descriptors > 0) {
            // The calls' descriptors are held twice over (libdbus's and Qt's) at the worst.
            rlimit limit{};
            // Raises the soft limit to the hard one, which a process may do without privileges.
            // For 270 calls of 16 descriptors, 3 × 270 × 16 = 12,960 are required; with fewer the
            // row is skipped, because it could fail for lack of descriptors alone.
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
            if (limit.rlim_cur < rlim_t(3 * calls * descriptors))
                QSKIP("too few file descriptors allowed to hold 4,096 of them back");
        }
        RunFixture f;
        RegisteredInterface desktop;
        QuietRaises quiet;
        const QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        // One descriptor serves for all the calls: QDBusUnixFileDescriptor duplicates the one it
        // is given, so the original can be closed after the loop.
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QList<QDBusPendingCall> pending;
        for (int i = 0; i < calls; ++i) {
            QVariantMap data;
            // With zero token bytes the key is left out altogether; an empty token would be
            // another case.
            if (tokenBytes > 0)
                data.insert(QStringLiteral("activation-token"), distinctToken(i, tokenBytes));
            // Each descriptor gets a key of its own, since the map would keep only the last one
            // under a repeated key.
            for (int d = 0; d < descriptors; ++d)
                data.insert(QStringLiteral("fd-%1").arg(d),
                            QVariant::fromValue(QDBusUnixFileDescriptor(devNull)));
            QDBusMessage call = QDBusMessage::createMethodCall(
                ApplicationInterface::applicationId, ApplicationInterface::objectPath,
                QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
            call << data;
            // The calls are sent without waiting for an answer, so that they pile up. Their
            // timeout of 60 s is longer than the pause and the wait below together, so a call does
            // not expire while the test still waits for it.
            pending << other.asyncCall(call, 60000);
        }
        ::close(devNull);
        // Busy: Qt's D-Bus thread sends and receives every call meanwhile, and none is
        // delivered to the interface.
        QThread::sleep(3);
        // From here the event loop runs again and the calls held back are delivered. All must
        // finish within 30 s; a connection that had stopped being read for good would leave some
        // of them pending.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(pending.cbegin(), pending.cend(),
                                   [](const QDBusPendingCall& c) { return c.isFinished(); });
            },
            30000));
        // Being finished is not enough, as a timeout also finishes a call: each must carry the
        // expected error, or none.
        for (const QDBusPendingCall& call : pending)
            QCOMPARE(call.reply().errorName(), answer);

        // Asked by a new process after the backlog, to prove that the connection is being read
        // again.
        auto [status, output] = callWithGdbus("Activate", {"{}"});
        QVERIFY2(status == 0, qPrintable(output));
    }

    // 64 MiB in one call: more than libdbus holds before it stops reading the connection
    // (63 MiB). The call is refused, and the interface still answers another program after it.
    void answersAfterACallTooLargeToHoldBack() {
        RunFixture f;
        RegisteredInterface desktop;
        // One byte for each character on the bus, so the name alone is 64 MiB, and the call is
        // larger still with its header.
        const QString name(64 * 1024 * 1024, u'x');
        // Two minutes are allowed, as a message of this size takes much longer to pass through the
        // bus than the others.
        const QDBusMessage reply =
            callFromAnotherProgram("ActivateAction", {name, noParameter, QVariantMap()}, 120000);
        QCOMPARE(reply.errorName(), notSupported);

        auto [status, output] = callWithGdbus("Activate", {"{}"});
        QVERIFY2(status == 0, qPrintable(output));
        // Another refusal after the large call: the interface must still tell an unknown action
        // from a known one, and not merely accept what comes.
        auto [refused, error] = callWithGdbus("ActivateAction", {"quitter", "[]", "{}"});
        QVERIFY2(error.contains(QStringLiteral("NotSupported")), qPrintable(error));
    }
};

QTEST_MAIN(DesktopInterfaceTest)
#include "tst_desktop_interface.moc"
