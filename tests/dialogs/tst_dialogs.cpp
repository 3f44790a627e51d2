#include "main_window/Window1.h"
#include "core/Variables_globales.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/alert_icon_canvas.h"
#include "dialogs/alerte_vek.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTextBlock>

using namespace Fonctions_fenetres_divreses;
namespace V = Variables_globales;
Q_DECLARE_METATYPE(EscapeAnswer)
Q_DECLARE_METATYPE(Answer)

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

// Keys as a person presses them: to the widget that has the focus. A key is a Qt::Key with
// its modifiers or-ed in.
void press(const QList<int>& keys) {
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

// The comment prompt on screen.
fenetre_answer* shownPrompt() {
    return qobject_cast<fenetre_answer*>(QApplication::activeModalWidget());
}

// From the text area of the comment prompt, Tab twice reaches "Continuer" and Space presses it.
void continueFromTheTextArea() {
    fenetre_answer* prompt = shownPrompt();
    QVERIFY(prompt);
    QCOMPARE(QApplication::focusWidget(), prompt->EditField1());
    press({Qt::Key_Tab, Qt::Key_Tab});
    QCOMPARE(QApplication::focusWidget(), prompt->PushButton2());
    press({Qt::Key_Space});
}

// How much a text on white weighs in black: the sum of every pixel's darkness. Where the
// lines break changes it little; a line or a word cut off takes its share away.
qint64 ink(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            sum += 255 - line[x];
    }
    return sum;
}

// The ink of a text drawn whole on one line, with the room it wants, in black on white.
qint64 inkOfWholeText(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 5 + metrics.ascent()), text);
    painter.end();
    return ink(image);
}

// Up to `bytes` bytes of UTF-8 of `text` repeated, cut between characters.
QString withinBytes(const QString& text, qsizetype bytes) {
    QString cut;
    for (qsizetype i = 0; (cut + text.at(i % text.size())).toUtf8().size() <= bytes; ++i)
        cut += text.at(i % text.size());
    return cut;
}

QString repeated(char16_t c, qsizetype count) {
    return QString(count, QChar(c));
}

const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 code units
const QString flag =
    QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"); // one grapheme, four units

// A line of 4,096 "a", one of 4,096 "b" and one of 100 "c" as the prompt shows a line of
// 8,292 characters, between two short lines.
QString longLineBetween(const QString& a, const QString& b, const QString& c) {
    return QStringLiteral("début\n") + a + b + c + QStringLiteral("\nfin");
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
    void promptGivesBackTheProposedText_data();
    void promptGivesBackTheProposedText();
    void promptKeepsEditsWithoutTheBreaksMadeForTheEye_data();
    void promptKeepsEditsWithoutTheBreaksMadeForTheEye();
    void promptShowsItsArgumentsAndIsMadeAnewEachTime();
    void questionReturnsItsAnswer_data();
    void questionReturnsItsAnswer();
    void defaultSelector_data();
    void defaultSelector();
    void returnPressesTheMarkedButton();
    void iconNumbers_data();
    void iconNumbers();
    void cautionSignIsSmoothAndItsDotRound_data();
    void cautionSignIsSmoothAndItsDotRound();
    void dialogLayouts();
    void alertClosedWithItsCloseBoxIsMadeAnew();
    void alertShowsItsWholeMessage_data();
    void alertShowsItsWholeMessage();
    void messageQuestionFillsItsFieldOnlyWhenMade();
};

void DialogsTest::promptConfirmedReturnsTheTextAndKeepsIt() {
    V::Commentaire_encours = QStringLiteral("ancien");
    answer(2, QStringLiteral("Course du dimanche"), true);
    const std::optional<QString> result = Type_answer(
        prompt, QString(), QStringLiteral("Annuler"), QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, std::optional<QString>(QStringLiteral("Course du dimanche")));
    // The answer is the caller's to keep: the prompt writes nothing of its own.
    QCOMPARE(V::Commentaire_encours, QStringLiteral("ancien"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Made where it was asked, and gone with the answer.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<fenetre_answer*>(window));
}

void DialogsTest::promptConfirmedEmpty() {
    answer(2, QString(), true);
    const std::optional<QString> result =
        Type_answer(prompt, QStringLiteral("ancien"), QStringLiteral("Annuler"),
                    QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, std::optional<QString>(QString())); // confirmed empty, not cancelled
}

void DialogsTest::promptCancelledReturnsNothingAndKeepsTheComment() {
    answer(1, QStringLiteral("tape puis annule"), true);
    const std::optional<QString> result =
        Type_answer(prompt, QStringLiteral("gardé"), QStringLiteral("Annuler"),
                    QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, std::nullopt);
}

void DialogsTest::escapeGivesTheAnswerSetForTheQuestion_data() {
    QTest::addColumn<EscapeAnswer>("onEscape");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<Answer>("expected");
    QTest::newRow("premier bouton, Échap")
        << EscapeAnswer::FirstButton << false << Answer::FirstButton;
    QTest::newRow("premier bouton, fermeture")
        << EscapeAnswer::FirstButton << true << Answer::FirstButton;
    QTest::newRow("second bouton, Échap")
        << EscapeAnswer::SecondButton << false << Answer::SecondButton;
    QTest::newRow("second bouton, fermeture")
        << EscapeAnswer::SecondButton << true << Answer::SecondButton;
    QTest::newRow("aucun, Échap") << EscapeAnswer::Neither << false << Answer::Unanswered;
    QTest::newRow("aucun, fermeture") << EscapeAnswer::Neither << true << Answer::Unanswered;
}

void DialogsTest::escapeGivesTheAnswerSetForTheQuestion() {
    QFETCH(EscapeAnswer, onEscape);
    QFETCH(bool, closeBox);
    QFETCH(Answer, expected);
    whenModalShown([closeBox](QWidget* modal) {
        if (closeBox)
            modal->close();
        else
            pressKeyIn(modal, Qt::Key_Escape);
    });
    QCOMPARE(type_message(QStringLiteral("Question"), QStringLiteral("Un"), QStringLiteral("Deux"),
                          QString(), 3, 2, onEscape),
             expected);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The comment prompt: Escape is "Annuler", whatever was typed.
    whenModalShown([closeBox](QWidget* modal) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tape"));
        if (closeBox)
            modal->close();
        else
            pressKeyIn(modal, Qt::Key_Escape);
    });
    QCOMPARE(Type_answer(prompt, QStringLiteral("x"), QStringLiteral("Annuler"),
                         QStringLiteral("Continuer"), QString(), 1, 0),
             std::nullopt);
}

void DialogsTest::promptTakesTheKeyboard() {
    QList<QWidget*> focusSeen;
    QList<QWidget*> expected;
    whenModalShown([&focusSeen, &expected](QWidget* modal) {
        auto* dialog = qobject_cast<fenetre_answer*>(modal);
        expected = {dialog->EditField1(), dialog->PushButton1(), dialog->PushButton2(),
                    dialog->EditField1()};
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
    const std::optional<QString> typed = Type_answer(
        prompt, QString(), QStringLiteral("Annuler"), QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(typed, std::optional<QString>(QStringLiteral("Tour du lac")));
    QCOMPARE(focusSeen, expected);
}

void DialogsTest::promptGivesBackTheProposedText_data() {
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("shownLines");
    const QString tail = repeated(u'b', 2004);
    QTest::newRow("emoji across the 4,096th unit") << repeated(u'a', 4095) + emoji + tail << 2;
    QTest::newRow("emojis on every unit") << emoji.repeated(5000) << 3;
    QTest::newRow("flag across the 4,096th unit") << repeated(u'a', 4094) + flag + tail << 2;
    QTest::newRow("accent across the 4,096th unit")
        << repeated(u'a', 4095) + QStringLiteral("e\u0301") + tail << 2;
    QTest::newRow("a run of accents longer than a line")
        << QStringLiteral("e") + QString(9000, QChar(0x0301)) << 3;
    QTest::newRow("exactly 4,096 units") << repeated(u'a', 4096) + QStringLiteral("\n") << 2;
    QTest::newRow("4,097 units") << repeated(u'a', 4097) << 2;
    QTest::newRow("line ends of every kind around long lines")
        << repeated(u'a', 5000) + QStringLiteral("\r\n") + repeated(u'b', 5000) +
               QStringLiteral("\r") + repeated(u'c', 5000) + QStringLiteral("\n\r\n")
        << 8;
    QTest::newRow("an opened document's comment") << QStringLiteral("une ligne\rdeux\r") << 3;
    QTest::newRow("no-break space, line separator")
        << QStringLiteral("a\u00A0b\u2028c\u2029d") << 2;
    QTest::newRow("empty") << QString() << 1;
}

// Confirmed untouched, the prompt gives back the text proposed, whatever the text area made of
// it to show it; and what it shows of a long line is every character, none cut in two.
void DialogsTest::promptGivesBackTheProposedText() {
    QFETCH(QString, proposed);
    QFETCH(int, shownLines);
    QStringList shown;
    whenModalShown([&shown](QWidget* modal) {
        QTRY_COMPARE(QApplication::focusWidget(), shownPrompt()->EditField1());
        const QTextDocument* document = shownPrompt()->EditField1()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            shown << block.text();
        continueFromTheTextArea();
        QVERIFY(!modal->isVisible());
    });
    const std::optional<QString> result = Type_answer(
        prompt, proposed, QStringLiteral("Annuler"), QStringLiteral("Continuer"), QString(), 1, 0);
    QCOMPARE(result, std::optional<QString>(proposed));

    QCOMPARE(shown.size(), shownLines);
    QString characters = proposed;
    characters.remove(u'\r').remove(u'\n').remove(QChar::ParagraphSeparator);
    QCOMPARE(shown.join(QString()), characters);
    for (const QString& line : shown) {
        QVERIFY2(line.size() <= 4096, qPrintable(QString::number(line.size())));
        QVERIFY(line.isEmpty() || !line.front().isLowSurrogate());
        QVERIFY(line.isEmpty() || !line.back().isHighSurrogate());
        // A grapheme is cut only where it is longer than a line could show.
        if (line.size() < 4000)
            continue;
        QVERIFY(!line.endsWith(flag.left(2)));
        QVERIFY2(!line.endsWith(u'e') || proposed.count(QChar(0x0301)) > 100, "accent cut off");
    }
}

void DialogsTest::promptKeepsEditsWithoutTheBreaksMadeForTheEye_data() {
    // The proposed text is longLineBetween(a × 4,096, b × 4,096, c × 100), shown in five lines:
    // "début", the a's, the b's, the c's, "fin". The caret is put at (line, position), with a
    // selection from (anchorLine, anchorPosition) when anchorLine is not -1; then the keys.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("anchorLine");
    QTest::addColumn<int>("anchorPosition");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    const QString a = repeated(u'a', 4096);
    const QString b = repeated(u'b', 4096);
    const QString c = repeated(u'c', 100);
    QTest::newRow("typed into a line shown broken")
        << 2 << 0 << -1 << 0 << QList<int>{Qt::Key_X}
        << longLineBetween(a + QStringLiteral("x"), b, c);
    QTest::newRow("Return inside a line shown broken")
        << 2 << 10 << -1 << 0 << QList<int>{Qt::Key_Return}
        << longLineBetween(a, b.left(10) + u'\n' + b.mid(10), c);
    QTest::newRow("Return at the end of a part")
        << 1 << 4096 << -1 << 0 << QList<int>{Qt::Key_Return} << longLineBetween(a + u'\n', b, c);
    QTest::newRow("Return twice at the start of a part")
        << 3 << 0 << -1 << 0 << QList<int>{Qt::Key_Return, Qt::Key_Return}
        << longLineBetween(a, b + QStringLiteral("\n\n"), c);
    QTest::newRow("Shift+Return inside a part")
        << 2 << 10 << -1 << 0 << QList<int>{(Qt::Key_Return | Qt::ShiftModifier).toCombined()}
        << longLineBetween(a, b.left(10) + u'\n' + b.mid(10), c);
    QTest::newRow("Backspace on a break made for the eye")
        << 2 << 0 << -1 << 0 << QList<int>{Qt::Key_Backspace} << longLineBetween(a, b, c);
    QTest::newRow("Delete on a break made for the eye")
        << 1 << 4096 << -1 << 0 << QList<int>{Qt::Key_Delete} << longLineBetween(a, b, c);
    QTest::newRow("Backspace on a line break of the text")
        << 1 << 0 << -1 << 0 << QList<int>{Qt::Key_Backspace}
        << QStringLiteral("début") + a + b + c + QStringLiteral("\nfin");
    QTest::newRow("Delete on a line break of the text")
        << 3 << 100 << -1 << 0 << QList<int>{Qt::Key_Delete}
        << QStringLiteral("début\n") + a + b + c + QStringLiteral("fin");
    QTest::newRow("a selection across a break made for the eye, typed over")
        << 2 << 6 << 1 << 4090 << QList<int>{Qt::Key_Z}
        << longLineBetween(a.left(4090) + QStringLiteral("z"), b.mid(6), c);
    QTest::newRow("a selection across a line break of the text, typed over")
        << 1 << 3 << 0 << 2 << QList<int>{Qt::Key_Z}
        << QStringLiteral("déz") + a.mid(3) + b + c + QStringLiteral("\nfin");
    QTest::newRow("lines pasted into a line shown broken")
        << 2 << 5 << -1 << 0 << QList<int>{(Qt::Key_V | Qt::ControlModifier).toCombined()}
        << longLineBetween(a, b.left(5) + QStringLiteral("un\ndeux\ntrois") + b.mid(5), c);
    QTest::newRow("Return, then undone")
        << 2 << 10 << -1 << 0
        << QList<int>{Qt::Key_Return, (Qt::Key_Z | Qt::ControlModifier).toCombined()}
        << longLineBetween(a, b, c);
    QTest::newRow("everything replaced")
        << 4 << 3 << 0 << 0 << QList<int>{Qt::Key_N, Qt::Key_Return, Qt::Key_O}
        << QStringLiteral("n\no");
}

// What the user edits is what the prompt gives back, and the breaks that only show a long line
// in parts are never part of it.
void DialogsTest::promptKeepsEditsWithoutTheBreaksMadeForTheEye() {
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(int, anchorLine);
    QFETCH(int, anchorPosition);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    QGuiApplication::clipboard()->setText(QStringLiteral("un\ndeux\ntrois"));
    const QString proposed =
        longLineBetween(repeated(u'a', 4096), repeated(u'b', 4096), repeated(u'c', 100));
    whenModalShown([=](QWidget*) {
        QPlainTextEdit* area = shownPrompt()->EditField1();
        QTRY_COMPARE(QApplication::focusWidget(), area);
        QCOMPARE(area->document()->blockCount(), 5);
        QTextCursor cursor(area->document());
        if (anchorLine >= 0)
            cursor.setPosition(area->document()->findBlockByNumber(anchorLine).position() +
                               anchorPosition);
        cursor.setPosition(area->document()->findBlockByNumber(line).position() + position,
                           anchorLine >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        area->setTextCursor(cursor);
        press(keys);
        continueFromTheTextArea();
    });
    const QString result = Type_answer(prompt, proposed, QStringLiteral("Annuler"),
                                       QStringLiteral("Continuer"), QString(), 1, 0)
                               .value_or(QStringLiteral("<annulé>"));
    // Compared in pieces: QCOMPARE on two 8,000-character texts prints nothing readable.
    QCOMPARE(result.size(), expected.size());
    QCOMPARE(result.count(u'\n'), expected.count(u'\n'));
    QVERIFY(result == expected);
}

void DialogsTest::promptShowsItsArgumentsAndIsMadeAnewEachTime() {
    whenModalShown([](QWidget* modal) {
        auto* first = qobject_cast<fenetre_answer*>(modal);
        QVERIFY(first);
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
             std::optional<QString>(QStringLiteral("proposé")));
    // The next question starts from its own arguments, nothing of the last one's.
    QString shown = QStringLiteral("<pas montré>");
    whenModalShown([&shown](QWidget* modal) {
        shown = qobject_cast<fenetre_answer*>(modal)->EditField1()->toPlainText();
        qobject_cast<fenetre_answer*>(modal)->PushButton1()->click();
    });
    QCOMPARE(Type_answer(prompt, QString(), QStringLiteral("Annuler"), QStringLiteral("Continuer"),
                         QString(), 1, 0),
             std::nullopt);
    QCOMPARE(shown, QString());
}

void DialogsTest::questionReturnsItsAnswer_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<Answer>("expected");
    QTest::newRow("first button") << 1 << Answer::FirstButton;
    QTest::newRow("second button") << 2 << Answer::SecondButton;
}

void DialogsTest::questionReturnsItsAnswer() {
    QFETCH(int, button);
    QFETCH(Answer, expected);
    whenModalShown([=](QWidget* modal) {
        auto* dialog = qobject_cast<fenetre_message*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->icone_fenetre, 3);
        QCOMPARE(dialog->StaticText1()->text(),
                 QStringLiteral("Voulez-vous sauvegarder la liste en cours?"));
        QCOMPARE(dialog->PushButton1()->text(), QStringLiteral("Quitter"));
        QCOMPARE(dialog->PushButton2()->text(), QStringLiteral("Sauvegarder"));
        QTest::mouseClick(button == 1 ? dialog->PushButton1() : dialog->PushButton2(),
                          Qt::LeftButton);
    });
    QCOMPARE(type_message(QStringLiteral("Voulez-vous sauvegarder la liste en cours?"),
                          QStringLiteral("Quitter"), QStringLiteral("Sauvegarder"), QString(), 3,
                          2),
             expected);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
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
    fenetre_message dialog;
    for (int selector : selectors)
        dialog.selectDefaultButton(selector);
    QCOMPARE(dialog.hasDefaultMark(dialog.PushButton1()), first);
    QCOMPARE(dialog.hasDefaultMark(dialog.PushButton2()), second);
}

void DialogsTest::returnPressesTheMarkedButton() {
    for (int selector : {1, 2}) {
        whenModalShown([](QWidget* modal) { pressKeyIn(modal, Qt::Key_Return); });
        QCOMPARE(type_message(QStringLiteral("?"), QStringLiteral("Un"), QStringLiteral("Deux"),
                              QString(), 3, selector),
                 selector == 2 ? Answer::SecondButton : Answer::FirstButton);
    }
    // With no mark Return presses nothing; the dialog stays until a button is used.
    whenModalShown([](QWidget* modal) {
        pressKeyIn(modal, Qt::Key_Return);
        QVERIFY(modal->isVisible());
        static_cast<TwoButtonDialog*>(modal)->PushButton2()->click();
    });
    QCOMPARE(type_message(QStringLiteral("?"), QStringLiteral("Un"), QStringLiteral("Deux"),
                          QString(), 3, 0),
             Answer::SecondButton);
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

void DialogsTest::cautionSignIsSmoothAndItsDotRound_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void DialogsTest::cautionSignIsSmoothAndItsDotRound() {
    QFETCH(qreal, ratio);
    const int pixels = qRound(32 * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QWidget canvas;
    {
        QPainter painter(&image);
        drawAlertIcon(painter, &canvas, AlertIcon::Caution);
    }
    const auto dark = [&](QPointF at) {
        return QColor(image.pixel((at * ratio).toPoint())).lightness() < 80;
    };
    const auto yellow = [&](QPointF at) {
        const QColor c(image.pixel((at * ratio).toPoint()));
        return c.red() > 200 && c.green() > 170 && c.blue() < 80;
    };
    // The dot, about 4 units wide below the bar: dark at its centre and also halfway out
    // along its diagonals, where a cross of pixels is not; yellow beyond its round edge.
    QVERIFY(dark(QPointF(16, 23.4)));
    for (const QPointF diagonal : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)})
        QVERIFY(dark(QPointF(16, 23.4) + diagonal * 0.9));
    QVERIFY(yellow(QPointF(16 + 2.6, 23.4 - 2.6)) && yellow(QPointF(16 - 2.6, 23.4 - 2.6)));
    QVERIFY(yellow(QPointF(16, 16) + QPointF(4, 5)));
    // Smoothed edges: colours between the triangle's, its outline's and the background's.
    QSet<QRgb> colours;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
}

void DialogsTest::dialogLayouts() {
    fenetre_answer prompt;
    fenetre_answer* a = &prompt;
    QCOMPARE(a->size(), QSize(325, 177));
    QCOMPARE(a->EditField1()->geometry(), QRect(13, 59, 298, 77));
    QCOMPARE(a->StaticText1()->geometry(), QRect(68, 11, 238, 57));
    QCOMPARE(a->PushButton1()->geometry(), QRect(64, 144, 119, 20));
    QCOMPARE(a->PushButton2()->geometry(), QRect(193, 144, 119, 20));
    QCOMPARE(a->Canvas1()->geometry(), QRect(13, 11, 45, 41));
    QVERIFY(a->EditField1()->tabChangesFocus());
    QCOMPARE(a->StaticText1()->textFormat(), Qt::PlainText);

    fenetre_message question;
    fenetre_message* m = &question;
    QCOMPARE(m->size(), QSize(346, 195));
    QCOMPARE(m->StaticText1()->geometry(), QRect(68, 11, 265, 114));
    QCOMPARE(m->PushButton1()->geometry(), QRect(76, 143, 125, 20));
    QCOMPARE(m->PushButton2()->geometry(), QRect(220, 143, 113, 20));
    QCOMPARE(m->Canvas1()->geometry(), QRect(13, 11, 45, 41));
    QCOMPARE(m->Canvas1()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m->icone_fenetre, 0);
}

void DialogsTest::alertClosedWithItsCloseBoxIsMadeAnew() {
    alerte_vek* first = Window1::instance()->alert();
    first->StaticText1()->setText(QStringLiteral("<b>pas du HTML</b>"));
    QCOMPARE(first->StaticText1()->textFormat(), Qt::PlainText);
    first->show();
    QPointer<alerte_vek> watch(first);
    first->close();
    QTRY_VERIFY(watch.isNull());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<alerte_vek*>(window));
    alerte_vek* second = Window1::instance()->alert();
    QVERIFY(second);
    QVERIFY(!second->isVisible());
    // Hidden, not closed: the same window comes back.
    second->show();
    second->PushButton1()->click();
    QVERIFY(!second->isVisible());
    QCOMPARE(Window1::instance()->alert(), second);
}

void DialogsTest::alertShowsItsWholeMessage_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("designSize");
    QTest::newRow("court") << QStringLiteral("Temps écoulé!") << true;
    QTest::newRow("vide") << QString() << true;
    QTest::newRow("du texte qui ressemble à du HTML")
        << QStringLiteral("<b>Fin</b> &amp; <i>suite</i>") << true;
    const QString sentence = QStringLiteral(
        "Le compte à rebours est terminé : retirez le gâteau du four, éteignez le feu sous la "
        "casserole et préparez la sauce avant que les invités arrivent à la maison. ");
    QTest::newRow("156 caractères") << sentence.left(156) << false;
    const QString accents = QStringLiteral(
        "Étape terminée : déposez l'éprouvette, notez la température à côté du réchaud, "
        "vérifiez l'étiquette puis prévenez l'équipe ; à bientôt, où qu'elle soit. ");
    QTest::newRow("255 octets accentués") << withinBytes(accents, 255) << false;
    QTest::newRow("un long mot sans espace")
        << withinBytes(QStringLiteral("Anticonstitutionnellementdéfinitivement"), 255) << false;
    QTest::newRow("255 octets de W") << QString(255, QLatin1Char('W')) << false;
    // The question that asks for the message takes any length: the window widens to keep it
    // on the screen.
    QTest::newRow("plus long que les préférences") << sentence.repeated(14) << false;
}

// Whatever its message, the alert shows all of it, in plain text, inside a window that fits
// the screen; a message of two lines or less keeps the designed window. Checked when the
// message is set before the alert shows, as a countdown's end does, and while it is shown.
void DialogsTest::alertShowsItsWholeMessage() {
    QFETCH(QString, message);
    QFETCH(bool, designSize);
    alerte_vek* alert = Window1::instance()->alert();
    QLabel* label = alert->StaticText1();
    QPushButton* ok = alert->PushButton1();
    const qint64 wholeInk = inkOfWholeText(message, label->font());

    const auto showsItAll = [&] {
        QCOMPARE(label->text(), message);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Every line and every letter drawn: as much ink as the text drawn with all the room
        // it wants (a cut line or word would take a tenth of it or more).
        const qint64 shownInk = ink(label->grab().toImage());
        QVERIFY2(
            shownInk >= wholeInk * 0.98 && shownInk <= wholeInk * 1.02 + 255,
            qPrintable(
                QStringLiteral("ink %1 shown, %2 in the whole text").arg(shownInk).arg(wholeInk)));
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("%1 needed, %2 shown")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        QVERIFY(alert->rect().contains(label->geometry()));
        QVERIFY(alert->rect().contains(ok->geometry()));
        QVERIFY(ok->geometry().top() > label->geometry().bottom());
        QVERIFY2(alert->screen()->availableGeometry().contains(alert->frameGeometry()),
                 qPrintable(QStringLiteral("%1×%2").arg(alert->width()).arg(alert->height())));
        if (designSize) {
            QCOMPARE(alert->size(), QSize(384, 111));
            QCOMPARE(label->geometry(), QRect(20, 14, 341, 40));
            QCOMPARE(ok->geometry(), QRect(294, 73, 69, 20));
        } else {
            QVERIFY(alert->height() > 111);
        }
    };

    label->setText(message);
    alert->showInFront(false);
    const bool exposed = QTest::qWaitForWindowExposed(alert);
    showsItAll();
    alert->hide();
    QVERIFY(exposed);
    if (QTest::currentTestFailed())
        return;

    // Shown again with a short message, it is back to its design; given the message while
    // shown, it grows to it.
    label->setText(QStringLiteral("Temps écoulé!"));
    alert->show();
    const QSize shortSize = alert->size();
    label->setText(message);
    QTest::qWaitFor([&] { return label->heightForWidth(label->width()) <= label->height(); });
    showsItAll();
    alert->hide();
    QCOMPARE(shortSize, QSize(384, 111));
}

void DialogsTest::messageQuestionFillsItsFieldOnlyWhenMade() {
    Demande_message_timer question;
    Demande_message_timer* ask = &question;
    ask->fillOnce(QStringLiteral("Temps écoulé!"));
    QVERIFY(!ask->isVisible());
    QCOMPARE(ask->size(), QSize(406, 151));
    QCOMPARE(ask->StaticText1()->text(),
             QStringLiteral(
                 "Entrez le message qui vous alertera lorsque le temps du Timer sera écoulé."));
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("Temps écoulé!"));
    QVERIFY(ask->PushButton1()->isDefault());
    QVERIFY(!(ask->windowFlags() & Qt::WindowCloseButtonHint));
    // A message changed elsewhere is not brought into the field.
    ask->fillOnce(QStringLiteral("changé ailleurs"));
    ask->show();
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("Temps écoulé!"));
    // An empty message confirmed with "OK" is given as it is; the question keeps nothing of
    // its own and writes no shared value.
    QStringList chosen;
    connect(ask, &Demande_message_timer::messageChosen, ask,
            [&chosen](const QString& message) { chosen << message; });
    ask->EditField1()->clear();
    ask->PushButton1()->click();
    QCOMPARE(chosen, QStringList{QString()});
    QVERIFY(!ask->isVisible());
    // "Annuler" gives nothing.
    ask->show();
    ask->PushButton2()->click();
    QCOMPARE(chosen.size(), 1);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
