#include "dialogs/fenetre_answer.h"

#include "core/long_lines.h"
#include "desktop/fonts.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Each line (block) of the text area tells how it ends: with a line break of the text, or with
// a break made for the eye. A line that an edit makes has no state (-1) until followEdit()
// gives it one.
constexpr int endsWithTextBreak = 0;
constexpr int endsWithShownBreak = 1;
constexpr int noState = -1;

// The text as the text area gives it back unedited: every line break a "\n".
QString asShown(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .replace(QChar::ParagraphSeparator, u'\n')
        .replace(QChar::LineSeparator, u'\n');
}

} // namespace

fenetre_answer::fenetre_answer(QWidget* parent)
    : TwoButtonDialog(QSize(325, 177), parent), m_EditField1(new QPlainTextEdit(this)) {
    m_EditField1->setGeometry(13, 59, 298, 77);
    m_EditField1->setFont(systemDesignFont(12));
    m_EditField1->setTabChangesFocus(true);
    m_EditField1->setAccessibleName(QStringLiteral("Commentaire du chronométrage"));
    m_EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeCommonControls({68, 11, 238, 57}, {64, 144, 119, 20}, {193, 144, 119, 20},
                        QStringLiteral("helvetica"));
    // The text area comes first in the tab order.
    setTabOrder(m_EditField1, PushButton1());
    setTabOrder(PushButton1(), PushButton2());
    connect(m_EditField1->document(), &QTextDocument::contentsChange, this,
            &fenetre_answer::followEdit);
}

void fenetre_answer::propose(const QString& text) {
    const LongLines::Broken shown = LongLines::broken(text);
    m_proposing = true;
    m_EditField1->setPlainText(shown.text);
    QTextDocument* document = m_EditField1->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.setUserState(endsWithTextBreak);
    for (int line : shown.linesEndingWithShownBreak)
        document->findBlockByNumber(line).setUserState(endsWithShownBreak);
    m_proposing = false;
    m_proposed = text;
    m_edited = false;
}

// An edit that puts line breaks into a line splits it: the line keeps its state on its first
// part and the new lines come after it without one. The line's end, and so its state, is now
// the last new line's. (Lines joined by an edit keep the state of the last of them, whose end
// the joined line has.)
void fenetre_answer::followEdit(int position, int, int charsAdded) {
    if (m_proposing)
        return;
    m_edited = true;
    QTextDocument* document = m_EditField1->document();
    QTextBlock split;
    QTextBlock lastNew;
    for (QTextBlock block = document->findBlock(position);
         block.isValid() && block.position() <= position + charsAdded; block = block.next()) {
        if (block.userState() != noState)
            continue;
        if (!lastNew.isValid())
            split = block.previous();
        lastNew = block;
        block.setUserState(endsWithTextBreak);
    }
    if (lastNew.isValid() && split.isValid()) {
        lastNew.setUserState(split.userState());
        split.setUserState(endsWithTextBreak);
    }
}

QString fenetre_answer::text() const {
    if (!m_edited)
        return m_proposed;
    const QTextDocument* document = m_EditField1->document();
    QString text;
    text.reserve(document->characterCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        text += block.text();
        if (block.next().isValid() && block.userState() != endsWithShownBreak)
            text += u'\n';
    }
    // Shift+Return breaks a line inside a block.
    text.replace(QChar::LineSeparator, u'\n');
    // Edited back to what was proposed: the proposed text, line ends and all.
    return text == asShown(m_proposed) ? m_proposed : text;
}

void fenetre_answer::PushButton2_Action() {
    m_answer = text();
    TwoButtonDialog::PushButton2_Action();
}

std::optional<QString> fenetre_answer::askForText() {
    if (ask() != Answer::SecondButton)
        return std::nullopt;
    return m_answer;
}
