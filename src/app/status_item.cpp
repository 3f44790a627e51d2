#include "app/status_item.h"

#include "app/application_interface.h"
#include "app/window_icon.h"
#include "core/clock_sources.h"
#include "core/timing_run.h"
#include "main_window/Window1.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <memory>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
// How long the panel's watcher has to answer before the item is made: Qt asks it again,
// blocking, when the item is made, and a panel that hangs would hold the window still.
constexpr int watcherAnswerMs = 3000;

bool runGoesOn(RunPhase phase) {
    return phase == RunPhase::Running || phase == RunPhase::Paused;
}

class RunStatusItem : public QObject {
public:
    static constexpr const char* name = "vek-status-item";

    explicit RunStatusItem(Window1* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(name));
        connect(window, &Window1::runChanged, this, &RunStatusItem::followRun);
        // Queued: a tick tells of the new second before it writes the display, and the
        // tooltip is to give the display as the tick leaves it.
        connect(window, &Window1::clockSecondShown, this, &RunStatusItem::showTime,
                Qt::QueuedConnection);
    }
    ~RunStatusItem() override {
        // The item goes before its menu.
        m_item.reset();
        m_menu.reset();
    }

private:
    void followRun() {
        if (!runGoesOn(m_window->run().state().phase)) {
            if (m_item)
                m_item->hide();
            return;
        }
        if (!m_item) {
            makeOnceThePanelAnswers();
            return;
        }
        showMenuAsTheButtons();
        if (!m_item->isVisible()) {
            writeToolTip();
            m_item->show();
        }
    }

    // A watcher that answers, or none at all (Qt then looks for an X11 tray): the item is made.
    // One that does not answer in time: nothing this time, asked again at the next run.
    void makeOnceThePanelAnswers() {
        if (m_asking)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            if (QSystemTrayIcon::isSystemTrayAvailable()) {
                make();
                followRun();
            }
            return;
        }
        m_asking = true;
        QDBusMessage call = QDBusMessage::createMethodCall(
            watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
        auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call, watcherAnswerMs), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    m_asking = false;
                    const QDBusError::ErrorType error = finished->error().type();
                    if (error == QDBusError::NoReply || error == QDBusError::Timeout ||
                        error == QDBusError::TimedOut)
                        return;
                    // No watcher: an X11 tray, if there is one; else nothing, and nothing said.
                    if (finished->isError() && !QSystemTrayIcon::isSystemTrayAvailable())
                        return;
                    make();
                    followRun();
                });
    }

    void make() {
        WindowIcon::install();
        m_menu = std::make_unique<QMenu>();
        m_depart = addRunAction(Window1::RunAction::Depart);
        m_intermediaire = addRunAction(Window1::RunAction::Intermediaire);
        m_pause = addRunAction(Window1::RunAction::Pause);
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Afficher Vek Rovuzu"), this,
                          &RunStatusItem::bringWindowForward);
        m_item = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
        m_item->setContextMenu(m_menu.get());
        connect(m_item.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger ||
                        reason == QSystemTrayIcon::DoubleClick)
                        bringWindowForward();
                });
    }

    QAction* addRunAction(Window1::RunAction action) {
        return m_menu->addAction(QString(), this, [this, action] {
            // Dated now; pressed once the menu's event is over, since a press that ends the
            // run takes the item, and its menu, off the bus.
            const double at = MicrosecondCounter::read();
            QMetaObject::invokeMethod(
                this, [this, action, at] { press(action, at); }, Qt::QueuedConnection);
        });
    }

    void press(Window1::RunAction action, double at) {
        const std::optional<QString> refusal =
            ApplicationInterface::pressRunButton(int(action), at, std::nullopt);
        if (!refusal)
            return;
        // The question that holds the buttons is in the window: it is brought forward, and the
        // reason said where the press was made.
        bringWindowForward();
        if (m_item && m_item->isVisible())
            m_item->showMessage(QStringLiteral("Vek Rovuzu"), *refusal,
                                QSystemTrayIcon::Warning);
    }

    void showMenuAsTheButtons() {
        for (const auto& [entry, button] :
             {std::pair{m_depart, m_window->bt_depart()},
              std::pair{m_intermediaire, m_window->intermediaire()},
              std::pair{m_pause, m_window->bt_pause()}}) {
            // A caption is a text, never a mnemonic.
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            if (entry->text() != caption)
                entry->setText(caption);
            if (entry->isEnabled() != button->isEnabled())
                entry->setEnabled(button->isEnabled());
        }
    }

    void showTime() {
        if (m_item && m_item->isVisible())
            writeToolTip();
    }

    void writeToolTip() {
        const QString text =
            QStringLiteral("Vek Rovuzu — %1").arg(m_window->StaticText2()->text());
        // Sent to the panel only when it says something new.
        if (m_item->toolTip() != text)
            m_item->setToolTip(text);
    }

    void bringWindowForward() {
        // A minimised window comes back as it was before.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }

    Window1* m_window;
    bool m_asking = false; // the watcher asked, its answer awaited
    // Made at the first run, kept for the next ones; the item refers to its menu.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_item;
    QAction* m_depart = nullptr;
    QAction* m_intermediaire = nullptr;
    QAction* m_pause = nullptr;
};

} // namespace

namespace StatusItem {

void install(Window1* window) {
    if (!window)
        return;
    // Once for a window, however many times asked.
    if (window->findChild<QObject*>(QLatin1String(RunStatusItem::name),
                                    Qt::FindDirectChildrenOnly))
        return;
    new RunStatusItem(window); // deleted with the window
}

} // namespace StatusItem
