#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

class appli;

// The desktop's application interface on the D-Bus session bus: "preferences" asked through
// ActivateAction opens the preferences dialog; Activate and Open bring the main window to the
// front. Without a session bus the program runs on without it.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    static constexpr const char* applicationId = "org.vekrovuzu.VekRovuzu";
    static constexpr const char* objectPath = "/org/vekrovuzu/VekRovuzu";

    explicit ApplicationInterface(appli& application, QObject* parent = nullptr);

    enum class Registration { Registered, NoSessionBus, AlreadyRunning };
    // Registers the name and the object. When another process of the same user holds the
    // name, nothing is registered: that process is the one to use.
    Registration registerOnSessionBus(QDBusConnection bus = QDBusConnection::sessionBus());
    // Brings the main window of the process that holds the name to the front, restored if it
    // was minimised, or opens its preferences; passes on this start's activation token or
    // start-up id, so the desktop lets the window come to the front.
    static bool activateRunningInstance(bool preferences = false);
    // Requests that arrive while the start-up still runs (its font question, say) wait for
    // this call, so that the preferences dialog never shows values that were never loaded.
    void startUpFinished();

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    // Runs the request now, or once the start-up has finished.
    void whenStartedUp(std::function<void()> request);

    appli& m_application;
    bool m_startedUp = false;
    std::vector<std::function<void()>> m_waiting;
};
