#include "dialogs/alerte_vek.h"

#include "desktop/fonts.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

alerte_vek::alerte_vek()
    : m_StaticText1(new QLabel(this)), m_PushButton1(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("alerte_vek"));
    setWindowTitle(QStringLiteral("Vek Rovuzu message"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing it never takes the keyboard by itself: only showInFront(true) does.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    setFixedSize(384, 111);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    m_StaticText1->setGeometry(20, 14, 341, 40);
    m_StaticText1->setFont(designFont(QStringLiteral("Helvetica"), 12));
    m_StaticText1->setTextFormat(Qt::PlainText);
    m_StaticText1->setWordWrap(true);
    m_StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_PushButton1->setGeometry(294, 73, 69, 20);
    m_PushButton1->setFont(designFont(QStringLiteral("Helvetica"), 12));
    m_PushButton1->setDefault(true);
    connect(m_PushButton1, &QPushButton::clicked, this, &alerte_vek::PushButton1_Action);
}

void alerte_vek::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit dismissed();
}

void alerte_vek::PushButton1_Action() {
    hide();
}

void alerte_vek::showInFront(bool takeFocus) {
    show();
    raise();
    if (takeFocus) {
        activateWindow();
        m_PushButton1->setFocus(Qt::ActiveWindowFocusReason);
    }
}
