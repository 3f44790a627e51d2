/*
 * Builds and runs a modal question with an icon, a message and two buttons. A derived constructor
 * places the controls, the caller fills in texts, icon number and marks, and ask() then blocks in
 * exec(). A click, Escape or the close button ends in done() with an Answer cast to int, and ask()
 * casts it back. The button actions are virtual and reject() calls them too, so an override also
 * runs when Escape stands for its button.
 */
#include "dialogs/two_button_dialog.h"

#include "desktop/fonts.h"
#include "dialogs/alert_icon_canvas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
// Records the mark apart from the button's own default flag: setDefault(true) on one button clears
// that flag on the dialog's others. After selectors 1 and 2 both marks are set, yet Return presses
// PushButton2.
const char* const defaultMarkProperty = "defaultMark";
}

TwoButtonDialog::TwoButtonDialog(QSize size, QWidget* parent)
    : QDialog(parent), m_StaticText1(new QLabel(this)), m_PushButton1(new QPushButton(this)),
      m_PushButton2(new QPushButton(this)), m_Canvas1(new PaintCanvas(this)) {
    setModal(true);
    setFixedSize(size);
    m_Canvas1->setGeometry(13, 11, 45, 41);
    m_Canvas1->setPaintHandler([this](QPainter& g) { Canvas1_Paint(g); });
    m_StaticText1->setTextFormat(Qt::PlainText);
    m_StaticText1->setWordWrap(true);
    m_StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QPushButton* button : {m_PushButton1, m_PushButton2}) {
        // Only an explicit mark makes a button the one that Return presses.
        button->setAutoDefault(false);
        button->setProperty(defaultMarkProperty, false);
    }
    m_Canvas1->setAccessibleName(QStringLiteral("Icône"));
    // The lambdas call through the virtual functions, so a derived dialog's override handles the
    // click.
    connect(m_PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void TwoButtonDialog::placeCommonControls(QRect message, QRect button1, QRect button2,
                                          const QString& buttonFont) {
    m_StaticText1->setGeometry(message);
    m_StaticText1->setFont(designFont(QStringLiteral("helvetica"), 12));
    m_PushButton1->setGeometry(button1);
    m_PushButton2->setGeometry(button2);
    m_PushButton1->setFont(designFont(buttonFont, 12));
    m_PushButton2->setFont(designFont(buttonFont, 12));
}

void TwoButtonDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Hidden and shown again at once (the next question in the same dialog), the window keeps
    // the window system's focus, so nothing announces its activation again: the application
    // alone had marked it inactive when it hid, and the keyboard would reach nothing.
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been hidden, or the focus moved, before this deferred call runs. It
        // acts where the window system already focuses this window but the application does not
        // count it as active.
        if (isVisible() && QGuiApplication::focusWindow() == windowHandle() &&
            QApplication::activeWindow() != this)
            QApplication::setActiveWindow(this);
    });
}

Answer TwoButtonDialog::ask() {
    return static_cast<Answer>(exec());
}

void TwoButtonDialog::PushButton1_Action() {
    done(int(Answer::FirstButton));
}

void TwoButtonDialog::PushButton2_Action() {
    done(int(Answer::SecondButton));
}

void TwoButtonDialog::reject() {
    switch (m_escapeAnswer) {
    case EscapeAnswer::FirstButton:
        PushButton1_Action();
        break;
    case EscapeAnswer::SecondButton:
        PushButton2_Action();
        break;
    case EscapeAnswer::Neither:
        done(int(Answer::Unanswered));
        break;
    }
}

// Reads icone_fenetre at paint time; assigning that field does not itself request a repaint.
void TwoButtonDialog::Canvas1_Paint(QPainter& g) {
    drawAlertIcon(g, m_Canvas1, alertIconFor(icone_fenetre));
}

void TwoButtonDialog::setDefaultMark(QPushButton* button, bool marked) {
    button->setProperty(defaultMarkProperty, marked);
    button->setDefault(marked);
}

bool TwoButtonDialog::hasDefaultMark(const QPushButton* button) const {
    return button->property(defaultMarkProperty).toBool();
}

void TwoButtonDialog::selectDefaultButton(qint32 selector) {
    if (selector == 1) {
        setDefaultMark(m_PushButton1, true);
    } else if (selector == 2) {
        setDefaultMark(m_PushButton2, true);
    } else {
        setDefaultMark(m_PushButton2, false);
        setDefaultMark(m_PushButton1, false);
    }
}
