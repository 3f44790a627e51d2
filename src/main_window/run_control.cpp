// The run's controls: each handler reads its inputs, asks the run what happens, and shows it.
#include "desktop/platform_services.h"
#include "core/Methodes.h"
#include "core/Variables_globales.h"
#include "core/timing_run.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/alerte_vek.h"
#include "main_window/Window1.h"
#include "main_window/caption_group_box.h"
#include "main_window/idle_state.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <limits>

// ---- showing the run ----

void Window1::addRowCells(const QStringList& cells) {
    RowListModel* rows = m_ListBox1->rows();
    rows->addRow(cells.value(0));
    for (int column = 1; column < cells.size(); ++column)
        rows->setCell(rows->lastAddedIndex(), column, cells[column]);
}

namespace {
// The strip above a group's contents: the caption and the frame's top line it cuts. It
// follows from the group's size, font and style, not from the caption's words (a caption is
// one line of the font's height): measured once for them, not at every lap, where measuring a
// caption's text costs more than the rest of the lap's handling. Kept with the group, which
// it does not outlive (a font must not outlive the application, as a static one would).
class CaptionStrip : public QObject {
public:
    using QObject::QObject;
    QSize size;
    QFont font;
    const QStyle* style = nullptr;
    bool titled = false;
    int contentsTop = 0;
    int height = -1;    // of the whole strip
    int textLeft = 0, textBottom = 0; // where the caption's own text starts and ends
    // A caption's width, at most: its words measured once (a lap changes only its number),
    // its last digits at the widest digit's advance, and a point for the spacing of the
    // pair where they meet.
    QString measuredWords;
    int wordsWidth = 0;
    int digitWidth = -1;
    bool tabularDigits = false; // every digit as wide as the others

    int widthAtMost(const QString& text, const QFontMetrics& metrics) {
        const QStringView head = CaptionGroupBox::withoutNumber(text);
        const qsizetype words = head.size();
        if (head != measuredWords) {
            measuredWords = head.toString();
            wordsWidth = metrics.horizontalAdvance(measuredWords);
        }
        const qsizetype digits = text.size() - words;
        if (digits == 0)
            return wordsWidth;
        if (digitWidth < 0) {
            int narrowest = std::numeric_limits<int>::max();
            for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
                const int advance = metrics.horizontalAdvance(QChar(digit));
                digitWidth = std::max(digitWidth, advance);
                narrowest = std::min(narrowest, advance);
            }
            tabularDigits = narrowest == digitWidth;
        }
        return wordsWidth + int(digits) * digitWidth + 1;
    }
};

CaptionStrip& captionStrip(QGroupBox* group) {
    CaptionStrip* strip = nullptr;
    for (QObject* child : group->children())
        if ((strip = dynamic_cast<CaptionStrip*>(child)))
            break;
    if (!strip)
        strip = new CaptionStrip(group);
    const bool titled = !group->title().isEmpty();
    const int contentsTop = group->contentsRect().top();
    if (strip->height < 0 || strip->size != group->size() || strip->style != group->style() ||
        strip->titled != titled || strip->contentsTop != contentsTop ||
        strip->font != group->font()) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        strip->size = group->size();
        strip->font = group->font();
        strip->style = group->style();
        strip->titled = titled;
        strip->contentsTop = contentsTop;
        strip->height = std::max(label.bottom() + 1, contentsTop);
        strip->textLeft = label.left();
        strip->textBottom = label.bottom();
        strip->measuredWords.clear(); // measured in another font or style
        strip->digitWidth = -1;
        strip->tabularDigits = false;
    }
    return *strip;
}
} // namespace

void Window1::setGroupCaption(QGroupBox* group, const QString& caption, const QWidget* over) {
    // A new caption changes the strip above the group's contents, not the frame around the
    // comment field: the group box itself would repaint all of it, and the field with it, at
    // every lap.
    if (!group->updatesEnabled()) {
        group->setTitle(caption);
        return;
    }
    const int before = captionStrip(group).height;
    const QString previous = group->title();
    group->setAttribute(Qt::WA_UpdatesDisabled, true);
    group->setTitle(caption);
    group->setAttribute(Qt::WA_UpdatesDisabled, false);
    CaptionStrip& strip = captionStrip(group);
    QRegion changed(0, 0, group->width(), std::max(before, strip.height));
    // A control drawn over the group keeps its pixels: it hides the strip's rows under it,
    // but for its rounded corners, where neither caption's text reaches (the text stops
    // above it, or starts and ends clear of its corners).
    if (over && over->isVisible() && over->parentWidget() == group->parentWidget()) {
        const QRect covered = over->geometry().translated(-group->pos());
        constexpr int corner = 3;
        // A lap's captions share their words: these are measured once, not at every lap.
        const auto clearOfCorners = [&](const QString& text) {
            return strip.textLeft >= covered.left() + corner &&
                   strip.textLeft + strip.widthAtMost(text, group->fontMetrics()) <=
                       covered.right() - corner;
        };
        if (covered.top() > strip.textBottom ||
            (clearOfCorners(previous) && clearOfCorners(caption)))
            changed -= covered;
    }
    // A lap changes only the caption's number: with as many digits as before, each as wide as
    // the others, the caption keeps its width, and only the strip's columns from where the
    // number starts to the end of the caption change. (A caption of another width may have
    // all of its text placed anew.)
    if (group->layoutDirection() == Qt::LeftToRight &&
        !(group->alignment() & (Qt::AlignHCenter | Qt::AlignRight)) &&
        previous.size() == caption.size() &&
        CaptionGroupBox::withoutNumber(previous) == CaptionGroupBox::withoutNumber(caption)) {
        const int width = strip.widthAtMost(caption, group->fontMetrics());
        if (strip.tabularDigits) {
            // A kerned pair or a shaded edge on the left; the title's padding on the right.
            constexpr int leftSlack = 3, rightSlack = 8;
            const int from = strip.textLeft + strip.wordsWidth - leftSlack;
            const int to = strip.textLeft + width + rightSlack;
            changed &= QRect(from, 0, to - from + 1, group->height());
        }
    }
    // Where a whole paint has shown the rectangle the style draws a caption of this width in,
    // and nothing else, the captions' texts are all that changes.
    if (const auto* box = dynamic_cast<const CaptionGroupBox*>(group))
        if (const QRect text = box->captionChangeRect(previous, caption); !text.isEmpty())
            changed &= text;
    group->update(changed);
}

void Window1::setDefaultButton(QPushButton* button, bool marked) {
    button->setDefault(marked);
}

void Window1::showRunControls() {
    const RunControls c = m_run.controls();
    const bool timer = m_run.state().mode == RunMode::Timer;
    QRadioButton* modeButton = timer ? m_RadioButton2 : m_RadioButton1;
    if (!modeButton->isChecked())
        modeButton->setChecked(true);
    m_bt_depart->setText(c.departCaption);
    m_bt_pause->setText(c.pauseCaption);
    // Enabled before disabled: a control that loses its focus hands it on along the tab chain,
    // and must find there the controls this state enables.
    const QList<std::pair<QWidget*, bool>> enabled{
        {m_bt_pause, c.pauseEnabled},          {m_intermediaire, c.intermediaireEnabled},
        {m_efface_liste, c.clearListEnabled},  {m_RadioButton1, c.modeSwitchEnabled},
        {m_RadioButton2, c.modeSwitchEnabled}, {m_LittleArrows1, c.arrowsEnabled},
    };
    for (const bool pass : {true, false})
        for (const auto& [control, on] : enabled)
            if (on == pass)
                control->setEnabled(on);
    using D = RunControls::DefaultButton;
    setDefaultButton(m_bt_depart, c.defaultButton == D::Depart);
    setDefaultButton(m_intermediaire, c.defaultButton == D::Intermediaire);
    setDefaultButton(m_reset, c.defaultButton == D::Reset);
    m_LittleArrows1->setVisible(c.arrowsShown);
    if (m_GroupBox2->title() != c.groupCaption)
        setGroupCaption(m_GroupBox2, c.groupCaption, m_Commentaire);
    if (c.ticking && !m_Timer3->isActive())
        m_Timer3->start();
    else if (!c.ticking)
        m_Timer3->stop();
}

void Window1::applyRunOutcome(const RunOutcome& o) {
    if (o.withdrawNotification)
        emit runStarted();
    if (o.hideAlertFirst)
        alerte_vek::instance()->hide();
    if (o.hideQuestionFirst)
        Demande_message_timer::instance()->hide();
    if (o.focusCommentFirst)
        m_Commentaire->setFocus();
    if (o.controlsChanged)
        showRunControls();
    if (o.display)
        m_StaticText2->setText(*o.display);
    for (int i = 0; i < o.beeps; ++i)
        PlatformServices::beep();
    if (o.countdownEnded) {
        // Someone working in another window learns of the end from the desktop too.
        if (!isActiveWindow())
            emit countdownEndedUnseen(Variables_globales::pref_texte_timer);
        // The alert takes the keyboard only from a window of this program that is not held
        // by a modal question: never from another program the user is typing in.
        const bool takeFocus = QApplication::activeWindow() && !QApplication::activeModalWidget();
        alerte_vek* alert = alerte_vek::instance();
        alert->StaticText1()->setText(Variables_globales::pref_texte_timer);
        Demande_message_timer::instance()->hide();
        alert->showInFront(takeFocus);
    }
    for (const QStringList& row : o.rows)
        addRowCells(row);
    if (o.selectLastRow)
        m_ListBox1->selectLastRow();
    if (o.clearComment)
        m_Commentaire->clear();
    if (o.focusComment)
        m_Commentaire->setFocus();
    if (o.repaintDisplay)
        m_StaticText2->repaint();
    if (o.askAlertMessage)
        Demande_message_timer::instance()->show();
    if (o.hideAlertLast)
        alerte_vek::instance()->hide();
}

// ---- the handlers ----

void Window1::bt_depart_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyRunOutcome(
        m_run.departPressed(m_Commentaire->text(), Variables_globales::demande_message_ou_pas));
}

void Window1::Timer3_Action() {
    const RunOutcome outcome = m_run.tick(m_StaticText2->text());
    if (!outcome.handled)
        return;     // a tick that comes after the run's end changes nothing
    heure_Action(); // the clock is not ticking on its own meanwhile
    // Only a countdown's end records rows, kept as one change; an ordinary tick opens nothing.
    std::optional<RowListModel::ChangeGroup> change;
    if (!outcome.rows.isEmpty())
        change.emplace(m_ListBox1->rows());
    applyRunOutcome(outcome);
    if (outcome.sleepUntil > 0)
        m_Timer3->sleepUntil(outcome.sleepUntil);
}

void Window1::intermediaire_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyRunOutcome(m_run.intermediate(m_Commentaire->text()));
}

void Window1::bt_pause_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyRunOutcome(m_run.pausePressed());
}

void Window1::reset_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyRunOutcome(m_run.reset());
}

void Methodes::etat_repos() {
    Window1::instance()->showRunControls();
}
