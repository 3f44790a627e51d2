#pragma once

#include "app/application_state.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal dialog the way a person would: waits until it is shown, then runs
// the action on it (press a button, type a text). Fails the test if none appears.
inline void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 3000) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
            return;
        }
        *waited += 5;
        if (*waited > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            QFAIL("no modal dialog was shown");
        }
    });
    poll->start();
}

// Every test starts from the state of a program that has just started, and leaves no
// window shown behind it.
inline void startFresh() {
    ApplicationState::resetToFreshStart();
}

inline QStringList shownWindows() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return shown;
}
