/*
 * A small window laid out at fixed pixel positions that asks for one line of text. Both buttons
 * only hide it, so its field keeps what was typed for the next showing; \"OK\" also emits the
 * text, even when it is empty.
 */
#include "dialogs/Demande_message_timer.h"

#include "desktop/fonts.h"
#include "dialogs/alert_icon_canvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

Demande_message_timer::Demande_message_timer()
    : m_StaticText1(new QLabel(
          QStringLiteral("Entrez le message qui vous alertera lorsque le temps du Timer sera "
                         "écoulé."),
          this)),
      m_PushButton1(new QPushButton(QStringLiteral("OK"), this)),
      m_PushButton2(new QPushButton(QStringLiteral("Annuler"), this)),
      m_EditField1(new QLineEdit(this)), m_Canvas1(new PaintCanvas(this)) {
    setObjectName(QStringLiteral("Demande_message_timer"));
    setWindowTitle(QString());
    // CustomizeWindowHint drops the default title bar controls, so only those named here are asked
    // for: a title bar and a minimize button, with no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(false);
    setFixedSize(406, 151);
    const QFont helvetica = designFont(QStringLiteral("Helvetica"), 12);

    m_StaticText1->setGeometry(68, 5, 325, 41);
    m_StaticText1->setFont(helvetica);
    m_StaticText1->setTextFormat(Qt::PlainText);
    m_StaticText1->setWordWrap(true);
    m_StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_PushButton1->setGeometry(293, 87, 80, 20);
    m_PushButton1->setFont(helvetica);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one that has the focus
    // then takes Return. With this off on both, \"OK\" stays the default even while \"Annuler\"
    // has the focus.
    m_PushButton1->setAutoDefault(false);
    m_PushButton1->setDefault(true);
    m_PushButton2->setGeometry(185, 87, 83, 20);
    m_PushButton2->setFont(helvetica);
    m_PushButton2->setAutoDefault(false);

    m_EditField1->setGeometry(13, 51, 360, 22);
    // No limit on the message's length (a line edit stops at 32,767 characters by default).
    m_EditField1->setMaxLength(std::numeric_limits<int>::max());
    m_EditField1->setAccessibleName(QStringLiteral("Message d'alerte"));
    m_Canvas1->setAccessibleName(QStringLiteral("Icône"));
    m_EditField1->setFont(helvetica);

    m_Canvas1->setGeometry(13, 5, 45, 41);
    m_Canvas1->setPaintHandler([this](QPainter& g) { Canvas1_Paint(g); });

    setTabOrder(m_PushButton1, m_PushButton2);
    setTabOrder(m_PushButton2, m_EditField1);
    connect(m_PushButton1, &QPushButton::clicked, this, &Demande_message_timer::PushButton1_Action);
    connect(m_PushButton2, &QPushButton::clicked, this, &Demande_message_timer::PushButton2_Action);
    m_EditField1->setFocus();
}

void Demande_message_timer::fillOnce(const QString& message) {
    // A second call leaves the field alone, even if the user has emptied it since.
    if (m_filled)
        return;
    m_filled = true;
    m_EditField1->setText(message);
    // The whole text is selected, so typing replaces the proposed message at once.
    m_EditField1->setSelection(0, static_cast<int>(m_EditField1->text().size()));
}

void Demande_message_timer::PushButton1_Action() {
    // Hidden before the signal goes out, so whatever a directly connected slot opens does not
    // appear beside this window.
    hide();
    emit messageChosen(m_EditField1->text());
}

void Demande_message_timer::PushButton2_Action() {
    hide();
}

// QDialog's close handling calls reject() as well, so a close request also ends here. The base
// version is not called: rejected() and finished() are not emitted.
void Demande_message_timer::reject() {
    PushButton2_Action();
}

void Demande_message_timer::Canvas1_Paint(QPainter& g) {
    drawAlertIcon(g, m_Canvas1, AlertIcon::Note);
}
