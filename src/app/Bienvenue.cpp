#include "app/Bienvenue.h"

#include "core/numbers.h"
#include "main_window/Window1.h"
#include "main_window/fonts.h"
#include "main_window/idle_state.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

Bienvenue::Bienvenue()
    : m_StaticText2(new QLabel(this)), m_Temporise(new QLabel(this)), m_Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("Bienvenue"));
    setWindowTitle(QStringLiteral("Bienvenue dans Vek Rovuzu"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(478, 349);

    // Four lines; the notice and contact use reserved example names, not real addresses.
    m_StaticText2->setText(QStringLiteral("Version 1.4\n© Équipe Vek Rovuzu\n"
                                          "vek-rovuzu.example\ncontact@vek-rovuzu.example"));
    m_StaticText2->setTextFormat(Qt::PlainText);
    m_StaticText2->setTextInteractionFlags(Qt::NoTextInteraction);
    m_StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_StaticText2->setFont(designFont(QStringLiteral("Helvetica"), 11));
    QPalette yellow = m_StaticText2->palette();
    yellow.setColor(QPalette::WindowText, QColor(0xFF, 0xD2, 0x33));
    m_StaticText2->setPalette(yellow);
    m_StaticText2->setGeometry(13, 159, 156, 62);

    // Below the visible area: it only holds the countdown.
    m_Temporise->setGeometry(175, 358, 100, 20);

    setAccessibleName(QStringLiteral("Bienvenue dans Vek Rovuzu"));
    m_Timer1->setInterval(700);
    connect(m_Timer1, &QTimer::timeout, this, &Bienvenue::Timer1_Action);
    Open();
    m_Timer1->start();
}

// The resources are compiled into a static library: they are registered before first use.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

const QPixmap& Bienvenue::picture() {
    static const QPixmap loaded = [] {
        registerResources();
        return QPixmap(QStringLiteral(":/VekDuvida.jpg"));
    }();
    return loaded;
}

void Bienvenue::Open() {
    m_Temporise->setText(QStringLiteral("2"));
}

void Bienvenue::Timer1_Action() {
    const qint32 n = Numbers::wholeNumberAtStart(m_Temporise->text()) - 1;
    if (n >= 1) {
        m_Temporise->setText(QString::number(n));
        return;
    }
    m_Timer1->stop();
    hide();
    Methodes::etat_repos();
    Window1::instance()->show();
}

void Bienvenue::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture().isNull())
        painter.drawPixmap(rect(), picture());
    else
        painter.fillRect(rect(), palette().window());
}

void Bienvenue::mousePressEvent(QMouseEvent*) {
    hide();
}

void Bienvenue::reject() {
    hide();
}

void Bienvenue::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

bool Window1::_AppleAproposdeVekDuvida_Action() {
    // Shown again as the About window: its countdown ran once, at start-up.
    Bienvenue::instance()->show();
    return false;
}
