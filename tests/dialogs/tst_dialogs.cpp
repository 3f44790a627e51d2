#include "core/Variables_globales.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/alert_icon_canvas.h"
#include "dialogs/alerte_vek.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Fonctions_fenetres_divreses;
namespace V = Variables_globales;
Q_DECLARE_METATYPE(EscapeAnswer)

namespace {
const QString prompt = QStringLiteral("Entrez un commentaire pour votre chronométrage.");

// Presses a button of the shown dialog, after typing into its text area when asked.
void answer(int button, const QString& typed = QString(), bool type = false) {
    whenModalShown([=](QWidget* modal) {
        auto* dialog = qobject_cast<TwoButtonDialog*>(modal);
        QVERIFY(dialog);
        if (type) {
            auto* field = modal->findChild<QPlainTextEdit*>();
            QVERIFY(field);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, typed);
        }
        QTest::mouseClick(button == 1 ? dialog->PushButton1() : dialog->PushButton2(),
                          Qt::LeftButton);
    });
}
} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { startFresh(); }
    void cleanup() {
        QCOMPARE(shownWindows(), QStringList());
        startFresh();
    }

    void promptConfirmedReturnsTheTextAndKeepsIt();
    void promptConfirmedEmpty();
    void promptCancelledReturnsNothingAndKeepsTheComment();
    void escapeGivesTheAnswerSetForTheQuestion_data();
    void escapeGivesTheAnswerSetForTheQuestion();
    void promptTakesTheKeyboard();
    void promptShowsItsArgumentsAndKeepsItsInstance();
    void questionSetsOk_data();
    void questionSetsOk();
    void defaultSelector_data();
    void defaultSelector();
    void returnPressesTheMarkedButton();
    void iconNumbers_data();
    void iconNumbers();
    void dialogLayouts();
    void alertClosedWithItsCloseBoxIsMadeAnew();
    void messageQuestionFillsItsFieldOnlyWhenMade();
};

void DialogsTest::promptConfirmedReturnsTheTextAndKeepsIt() {
    answer(2, QStringLiteral("Course du dimanche"), true);
    const QString result = Type_answer(prompt, QString(), QStringLiteral("Annuler"),
                                       QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, QStringLiteral("Course du dimanche"));
    QVERIFY(fenetre_answer::instance()->OK);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("Course du dimanche"));
    QVERIFY(!fenetre_answer::instance()->isVisible());
}

void DialogsTest::promptConfirmedEmpty() {
    V::Commentaire_encours = QStringLiteral("ancien");
    answer(2, QString(), true);
    const QString result = Type_answer(prompt, QStringLiteral("ancien"), QStringLiteral("Annuler"),
                                       QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, QString());
    QVERIFY(fenetre_answer::instance()->OK);
    QCOMPARE(V::Commentaire_encours, QString());
}

void DialogsTest::promptCancelledReturnsNothingAndKeepsTheComment() {
    V::Commentaire_encours = QStringLiteral("gardé");
    answer(1, QStringLiteral("tape puis annule"), true);
    const QString result = Type_answer(prompt, QStringLiteral("gardé"), QStringLiteral("Annuler"),
                                       QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, QString());
    QVERIFY(!fenetre_answer::instance()->OK);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("gardé"));
    // The text area keeps the last answer while hidden.
    QCOMPARE(fenetre_answer::instance()->EditField1()->toPlainText(),
             QStringLiteral("tape puis annule"));
}

void DialogsTest::escapeGivesTheAnswerSetForTheQuestion_data() {
    QTest::addColumn<EscapeAnswer>("onEscape");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<bool>("expectedUnanswered");
    QTest::newRow("premier bouton, Échap") << EscapeAnswer::FirstButton << false << false << false;
    QTest::newRow("premier bouton, fermeture") << EscapeAnswer::FirstButton << true << false << false;
    QTest::newRow("second bouton, Échap") << EscapeAnswer::SecondButton << false << true << false;
    QTest::newRow("second bouton, fermeture") << EscapeAnswer::SecondButton << true << true << false;
    QTest::newRow("aucun, Échap") << EscapeAnswer::Neither << false << false << true;
    QTest::newRow("aucun, fermeture") << EscapeAnswer::Neither << true << false << true;
}

void DialogsTest::escapeGivesTheAnswerSetForTheQuestion() {
    QFETCH(EscapeAnswer, onEscape);
    QFETCH(bool, closeBox);
    QFETCH(bool, expectedOk);
    QFETCH(bool, expectedUnanswered);
    fenetre_message* question = fenetre_message::instance();
    // An answer left from an earlier question must never be read again.
    question->OK = !expectedOk;
    whenModalShown([closeBox](QWidget* modal) {
        if (closeBox)
            modal->close();
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    type_message(QStringLiteral("Question"), QStringLiteral("Un"), QStringLiteral("Deux"),
                 QString(), 3, 2, onEscape);
    QCOMPARE(question->OK, expectedOk);
    QCOMPARE(question->leftUnanswered(), expectedUnanswered);
    QVERIFY(!question->isVisible());

    // The comment prompt: Escape is "Annuler", whatever was typed.
    fenetre_answer::instance()->OK = true;
    whenModalShown([closeBox](QWidget* modal) {
        if (closeBox)
            modal->close();
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(Type_answer(prompt, QStringLiteral("x"), QStringLiteral("Annuler"),
                         QStringLiteral("Continuer"), QString(), 1, 0),
             QString());
    QVERIFY(!fenetre_answer::instance()->OK);
}

void DialogsTest::promptTakesTheKeyboard() {
    // Opened after a question left the focus on one of its buttons.
    fenetre_answer::instance()->PushButton1()->setFocus();
    QList<QWidget*> focusSeen;
    whenModalShown([&focusSeen](QWidget* modal) {
        auto* dialog = qobject_cast<fenetre_answer*>(modal);
        focusSeen << dialog->focusWidget();
        // Typed text, spaces included, lands in the text area instead of pressing a button.
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Tour du lac"));
        // Tab leaves the text area and goes round every control.
        for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            focusSeen << dialog->focusWidget();
        }
        dialog->PushButton2()->click();
    });
    const QString typed = Type_answer(prompt, QString(), QStringLiteral("Annuler"),
                                      QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(typed, QStringLiteral("Tour du lac"));
    fenetre_answer* dialog = fenetre_answer::instance();
    QCOMPARE(focusSeen, (QList<QWidget*>{dialog->EditField1(), dialog->PushButton1(),
                                         dialog->PushButton2(), dialog->EditField1()}));
}

void DialogsTest::promptShowsItsArgumentsAndKeepsItsInstance() {
    fenetre_answer* first = fenetre_answer::instance();
    whenModalShown([first](QWidget* modal) {
        QCOMPARE(modal, first);
        QCOMPARE(first->StaticText1()->text(), prompt);
        QCOMPARE(first->EditField1()->toPlainText(), QStringLiteral("proposé"));
        QCOMPARE(first->PushButton1()->text(), QStringLiteral("Annuler"));
        QCOMPARE(first->PushButton2()->text(), QStringLiteral("Continuer"));
        QCOMPARE(first->windowTitle(), QString());
        QCOMPARE(first->icone_fenetre, 1);
        QVERIFY(first->isModal());
        QTest::mouseClick(first->PushButton2(), Qt::LeftButton);
    });
    QCOMPARE(Type_answer(prompt, QStringLiteral("proposé"), QStringLiteral("Annuler"),
                         QStringLiteral("Continuer"), QString(), 1, 0),
             QStringLiteral("proposé"));
    QCOMPARE(fenetre_answer::instance(), first);
    // The next call replaces the text area's content before showing the dialog.
    answer(1);
    Type_answer(prompt, QString(), QStringLiteral("Annuler"), QStringLiteral("Continuer"),
                QString(), 1, 0);
    QCOMPARE(first->EditField1()->toPlainText(), QString());
}

void DialogsTest::questionSetsOk_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("ok");
    QTest::newRow("first button") << 1 << false;
    QTest::newRow("second button") << 2 << true;
}

void DialogsTest::questionSetsOk() {
    QFETCH(int, button);
    QFETCH(bool, ok);
    fenetre_message* dialog = fenetre_message::instance();
    dialog->OK = !ok;
    whenModalShown([=](QWidget* modal) {
        QCOMPARE(modal, dialog);
        QCOMPARE(dialog->StaticText1()->text(),
                 QStringLiteral("Voulez-vous sauvegarder la liste en cours?"));
        QCOMPARE(dialog->PushButton1()->text(), QStringLiteral("Quitter"));
        QCOMPARE(dialog->PushButton2()->text(), QStringLiteral("Sauvegarder"));
        QTest::mouseClick(button == 1 ? dialog->PushButton1() : dialog->PushButton2(),
                          Qt::LeftButton);
    });
    type_message(QStringLiteral("Voulez-vous sauvegarder la liste en cours?"),
                 QStringLiteral("Quitter"), QStringLiteral("Sauvegarder"), QString(), 3, 2);
    QCOMPARE(dialog->OK, ok);
    QCOMPARE(dialog->icone_fenetre, 3);
    QVERIFY(!dialog->isVisible());
}

void DialogsTest::defaultSelector_data() {
    QTest::addColumn<QList<int>>("selectors");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::newRow("0: none") << QList<int>{0} << false << false;
    QTest::newRow("1") << QList<int>{1} << true << false;
    QTest::newRow("2") << QList<int>{2} << false << true;
    QTest::newRow("1 then 2 keeps both") << QList<int>{1, 2} << true << true;
    QTest::newRow("2 then 1 keeps both") << QList<int>{2, 1} << true << true;
    QTest::newRow("1, 2 then 0 clears both") << QList<int>{1, 2, 0} << false << false;
    QTest::newRow("7 clears like 0") << QList<int>{2, 7} << false << false;
}

void DialogsTest::defaultSelector() {
    QFETCH(QList<int>, selectors);
    QFETCH(bool, first);
    QFETCH(bool, second);
    for (int selector : selectors) {
        whenModalShown(
            [](QWidget* modal) { static_cast<TwoButtonDialog*>(modal)->PushButton1()->click(); });
        type_message(QStringLiteral("?"), QStringLiteral("Un"), QStringLiteral("Deux"), QString(),
                     3, selector);
    }
    fenetre_message* dialog = fenetre_message::instance();
    QCOMPARE(dialog->hasDefaultMark(dialog->PushButton1()), first);
    QCOMPARE(dialog->hasDefaultMark(dialog->PushButton2()), second);
}

void DialogsTest::returnPressesTheMarkedButton() {
    // Selector 2 after selector 1: Return presses the button marked last.
    fenetre_message* dialog = fenetre_message::instance();
    for (int selector : {1, 2}) {
        whenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        type_message(QStringLiteral("?"), QStringLiteral("Un"), QStringLiteral("Deux"), QString(),
                     3, selector);
        QCOMPARE(dialog->OK, selector == 2);
    }
    // With no mark Return presses nothing; the dialog stays until a button is used.
    whenModalShown([dialog](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        dialog->PushButton2()->click();
    });
    type_message(QStringLiteral("?"), QStringLiteral("Un"), QStringLiteral("Deux"), QString(), 3,
                 0);
    QVERIFY(dialog->OK);
}

void DialogsTest::iconNumbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("icon");
    QTest::newRow("1 note") << 1 << int(AlertIcon::Note);
    QTest::newRow("2 stop") << 2 << int(AlertIcon::Stop);
    QTest::newRow("3 caution") << 3 << int(AlertIcon::Caution);
    QTest::newRow("0 caution") << 0 << int(AlertIcon::Caution);
    QTest::newRow("-1 caution") << -1 << int(AlertIcon::Caution);
    QTest::newRow("99 caution") << 99 << int(AlertIcon::Caution);
}

void DialogsTest::iconNumbers() {
    QFETCH(int, number);
    QFETCH(int, icon);
    QCOMPARE(int(alertIconFor(number)), icon);
}

void DialogsTest::dialogLayouts() {
    fenetre_answer* a = fenetre_answer::instance();
    QCOMPARE(a->size(), QSize(325, 177));
    QCOMPARE(a->EditField1()->geometry(), QRect(13, 59, 298, 77));
    QCOMPARE(a->StaticText1()->geometry(), QRect(68, 11, 238, 57));
    QCOMPARE(a->PushButton1()->geometry(), QRect(64, 144, 119, 20));
    QCOMPARE(a->PushButton2()->geometry(), QRect(193, 144, 119, 20));
    QCOMPARE(a->Canvas1()->geometry(), QRect(13, 11, 45, 41));
    QVERIFY(a->EditField1()->tabChangesFocus());
    QCOMPARE(a->StaticText1()->textFormat(), Qt::PlainText);

    fenetre_message* m = fenetre_message::instance();
    QCOMPARE(m->size(), QSize(346, 195));
    QCOMPARE(m->StaticText1()->geometry(), QRect(68, 11, 265, 114));
    QCOMPARE(m->PushButton1()->geometry(), QRect(76, 143, 125, 20));
    QCOMPARE(m->PushButton2()->geometry(), QRect(220, 143, 113, 20));
    QCOMPARE(m->Canvas1()->geometry(), QRect(13, 11, 45, 41));
    QCOMPARE(m->Canvas1()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!m->OK);
    QCOMPARE(m->icone_fenetre, 0);
}

void DialogsTest::alertClosedWithItsCloseBoxIsMadeAnew() {
    alerte_vek* first = alerte_vek::instance();
    first->StaticText1()->setText(QStringLiteral("<b>pas du HTML</b>"));
    QCOMPARE(first->StaticText1()->textFormat(), Qt::PlainText);
    first->show();
    QPointer<alerte_vek> watch(first);
    first->close();
    QTRY_VERIFY(watch.isNull());
    QVERIFY(!alerte_vek::exists());
    alerte_vek* second = alerte_vek::instance();
    QVERIFY(second);
    QVERIFY(!second->isVisible());
    // Hidden, not closed: the same window comes back.
    second->show();
    second->PushButton1()->click();
    QVERIFY(!second->isVisible());
    QCOMPARE(alerte_vek::instance(), second);
}

void DialogsTest::messageQuestionFillsItsFieldOnlyWhenMade() {
    V::pref_texte_timer = QStringLiteral("Temps écoulé!");
    Demande_message_timer* ask = Demande_message_timer::instance();
    QVERIFY(!ask->isVisible());
    QCOMPARE(ask->size(), QSize(406, 151));
    QCOMPARE(ask->StaticText1()->text(),
             QStringLiteral(
                 "Entrez le message qui vous alertera lorsque le temps du Timer sera écoulé."));
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("Temps écoulé!"));
    QVERIFY(ask->PushButton1()->isDefault());
    QVERIFY(!(ask->windowFlags() & Qt::WindowCloseButtonHint));
    // A message changed elsewhere is not brought into the field.
    V::pref_texte_timer = QStringLiteral("changé ailleurs");
    ask->show();
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("Temps écoulé!"));
    // An empty message confirmed with "OK" is stored as it is.
    ask->EditField1()->clear();
    ask->PushButton1()->click();
    QCOMPARE(V::pref_texte_timer, QString());
    QVERIFY(!ask->isVisible());
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
