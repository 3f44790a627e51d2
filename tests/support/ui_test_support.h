#pragma once

#include "app/application_state.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Answers modal dialogs the way a person would, in the order they are asked for: each action
// waits until a modal dialog is shown that no earlier action has handled, then runs on it
// (press a button, type a text). A test fails if a dialog it waits for never appears.
class ModalAnswers : public QObject {
public:
    static ModalAnswers& instance() {
        static ModalAnswers* answers = new ModalAnswers(qApp);
        return *answers;
    }
    void push(std::function<void(QWidget*)> action, int timeoutMs) {
        m_actions.push_back({std::move(action), timeoutMs});
        if (!m_poll.isActive())
            m_poll.start();
    }
    bool pending() const { return !m_actions.empty(); }
    // Drops the actions still waiting: one prepared for a dialog that, as it turned out, was
    // rightly never shown.
    void clear() {
        m_actions.clear();
        m_poll.stop();
    }

private:
    struct Pending {
        std::function<void(QWidget*)> action;
        int timeoutMs;
    };
    explicit ModalAnswers(QObject* parent) : QObject(parent) {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    }
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            m_handled = nullptr; // the dialog handled last is gone: the next one is new
        } else if (modal != m_handled && !m_actions.empty()) {
            Pending next = std::move(m_actions.front());
            m_actions.pop_front();
            m_handled = modal;
            modal->installEventFilter(this);
            m_waited = 0;
            next.action(modal);
            return;
        }
        if (m_actions.empty()) {
            m_poll.stop();
            return;
        }
        m_waited += 5;
        if (m_waited > m_actions.front().timeoutMs) {
            m_actions.clear();
            m_poll.stop();
            QFAIL("no modal dialog was shown");
        }
    }
    // A handled dialog that hides may be shown again before the next poll: the hiding itself
    // makes it new.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == m_handled) {
            watched->removeEventFilter(this);
            m_handled = nullptr;
        }
        return false;
    }
    QTimer m_poll;
    std::deque<Pending> m_actions;
    QPointer<QWidget> m_handled;
    int m_waited = 0;
};

inline void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 3000) {
    ModalAnswers::instance().push(std::move(action), timeoutMs);
}

// Presses a key where the keyboard delivers it, once the focus is inside this window: a key
// sent to the window object itself would miss a focus left on the wrong control.
inline void pressKeyIn(QWidget* window, Qt::Key key) {
    QTRY_VERIFY2(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()),
                 "the keyboard focus is not in the window");
    QTest::keyClick(QApplication::focusWidget(), key);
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
