// Calls the running program's application interface on the session bus the way any program
// sharing the bus may, with arguments of a chosen size, and says how it was answered.
//
//   desktop_interface_client activate [TOKEN-BYTES [STARTUP-ID-BYTES]]
//   desktop_interface_client open-file
//   desktop_interface_client action NAME-BYTES     an action named "xx…x"
//   desktop_interface_client tokens COUNT BYTES    COUNT Activate calls, each with a token of
//                                                  its own of BYTES bytes; prints how many
//                                                  were answered how
//
// Prints "reply" or "error NAME: MESSAGE"; exit status 0 for a reply (to every call), 1 for
// an error reply (to some call), 3 when an answer did not come (or the call could not be
// made), 2 for a wrong command line.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <cstdio>

namespace {
constexpr int timeoutMs = 120000;

QDBusMessage call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.vekrovuzu.VekRovuzu"), QStringLiteral("/org/vekrovuzu/VekRovuzu"),
        QStringLiteral("org.freedesktop.Application"), method);
    message.setArguments(arguments);
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, timeoutMs);
    pending.waitForFinished();
    return pending.reply();
}

QString filled(qsizetype bytes) {
    return QString(bytes, u'x');
}

int report(const QDBusMessage& answer) {
    if (answer.type() == QDBusMessage::ReplyMessage) {
        std::printf("reply\n");
        return 0;
    }
    std::printf("error %s: %s\n", qPrintable(answer.errorName()),
                qPrintable(answer.errorMessage().left(200)));
    const bool answered =
        answer.type() == QDBusMessage::ErrorMessage &&
        answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply") &&
        answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.Disconnected");
    return answered ? 1 : 3;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString mode = arguments.value(0);
    const auto number = [&arguments](int index) { return arguments.value(index).toLongLong(); };
    if (mode == QLatin1String("activate")) {
        QVariantMap platformData;
        if (number(1) > 0)
            platformData.insert(QStringLiteral("activation-token"), filled(number(1)));
        if (number(2) > 0)
            platformData.insert(QStringLiteral("desktop-startup-id"), filled(number(2)));
        return report(call(QStringLiteral("Activate"), {platformData}));
    }
    if (mode == QLatin1String("open-file"))
        return report(call(QStringLiteral("Open"),
                           {QStringList{QStringLiteral("file:///tmp/liste")}, QVariantMap()}));
    if (mode == QLatin1String("action") && arguments.size() == 2)
        return report(
            call(QStringLiteral("ActivateAction"),
                 {filled(number(1)), QVariant::fromValue(QVariantList()), QVariantMap()}));
    if (mode == QLatin1String("tokens") && arguments.size() == 3) {
        QElapsedTimer elapsed;
        elapsed.start();
        qlonglong replies = 0, errors = 0, unanswered = 0;
        QString lastError;
        for (qlonglong i = 0; i < number(1); ++i) {
            QString token = QStringLiteral("jeton-%1-").arg(i);
            token.resize(number(2), u'x');
            const QDBusMessage answer =
                call(QStringLiteral("Activate"), {QVariantMap{{"activation-token", token}}});
            if (answer.type() == QDBusMessage::ReplyMessage)
                ++replies;
            else if (answer.type() == QDBusMessage::ErrorMessage &&
                     answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply"))
                ++errors, lastError = answer.errorName();
            else
                ++unanswered;
        }
        std::printf("%lld replies, %lld errors %s, %lld unanswered in %lld ms\n", replies, errors,
                    qPrintable(lastError), unanswered, static_cast<long long>(elapsed.elapsed()));
        return unanswered > 0 ? 3 : errors > 0 ? 1 : 0;
    }
    std::fprintf(stderr, "usage: desktop_interface_client activate [TOKEN-BYTES [STARTUP-ID-BYTES]]"
                         " | open-file | action NAME-BYTES | tokens COUNT BYTES\n");
    return 2;
}
