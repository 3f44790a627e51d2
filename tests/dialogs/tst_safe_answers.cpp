// What Escape and a window's close box answer, for every question and message the program
// puts: always the answer that changes and loses nothing.
#include "app/Bienvenue.h"
#include "app/appli.h"
#include "app/font_check.h"
#include "app/pref_interm.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"
#include "documents/document_dialogs.h"
#include "run_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>

namespace V = Variables_globales;

namespace {

// HeldSpace is paired with the first case only; Escape and CloseBox are run with every case.
enum class Leave { Escape, CloseBox, HeldSpace };

// Closing needs no focus, so that way returns before the lookup; the two keys go to whatever holds
// the focus, as a real key press would.
void leave(QWidget* window, Leave how) {
    if (how == Leave::CloseBox) {
        window->close(); // what the window manager's close box asks for
        return;
    }
    // Escape, or the space bar still held from the button that asked: keys go where the
    // keyboard delivers them, to the focus, or to the active window when nothing in it takes
    // the focus; either must be in this window.
    auto target = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()
                                           : QApplication::activeWindow();
    };
    // The target is looked up again on each try, because the focus can arrive some time after the
    // window is shown. On a timeout the macro returns from leave(), so no key reaches another
    // window.
    QTRY_VERIFY(target() && (target() == window || window->isAncestorOf(target())));
    QTest::keyClick(target(), how == Leave::Escape ? Qt::Key_Escape : Qt::Key_Space);
}

// Has to be called before the command that opens the window, since the command is still running
// while the window is up. The lambda takes a copy of how because it can run after this function
// has returned.
void leaveNextModal(Leave how) {
    whenModalShown([how](QWidget* modal) { leave(modal, how); });
}

// Any value other than 1 presses the second button. A window of another type fails the check and
// is not clicked.
void answerQuestion(int button) {
    whenModalShown([button](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QVERIFY(question);
        (button == 1 ? question->PushButton1() : question->PushButton2())->click();
    });
}

// Holds references to the locals of the test function, so the counters raised by its quit and
// print handlers are the very ones the cases compare.
struct Context {
    RunFixture& f;
    QTemporaryDir& dir;
    int& quits;
    int& printerAsked;
    QString documentPath() const { return dir.filePath(QStringLiteral("liste")); }
    // Two presses, 1.5 seconds apart. On a fresh list this leaves four rows, as the "à propos"
    // case counts.
    void recordTwoRows() {
        f.press(f.w->bt_depart());
        f.after(1.5);
        f.press(f.w->bt_depart());
    }
};

struct Case {
    const char* name;
    // Puts the question and leaves it; then checks that nothing was changed or lost.
    std::function<void(Context&, Leave)> run;
};

const QList<QStringList> noRows;

const Case cases[] = {
    {"effacer la liste",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         const auto before = c.f.rows();
         // The run number is set to 4 so that the check below can tell whether the abandoned
         // question touched it, not only the rows.
         Window1::instance()->run().configure({.runNumber = 4});
         leaveNextModal(how);
         c.f.w->efface_liste_Action();
         QCOMPARE(c.f.rows(), before);
         QCOMPARE(Window1::instance()->run().state().no_de_chrono, 4);
     }},
    {"quitter : sauvegarder la liste ?",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         const auto before = c.f.rows();
         // Leaving this question has to stop the whole command: neither the quit handler is
         // reached nor a document written.
         leaveNextModal(how);
         c.f.commands->_menfichieritemquitter_Action();
         QCOMPARE(c.quits, 0);
         QCOMPARE(c.f.rows(), before);
         QVERIFY(!QFile::exists(c.documentPath()));
     }},
    {"quitter : commentaire",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         // Answers are armed in the order the windows come: the first question gets its second
         // button, which leads on to the comment prompt, and that prompt is the one left.
         answerQuestion(2);
         leaveNextModal(how);
         c.f.commands->_menfichieritemquitter_Action();
         QCOMPARE(c.quits, 0);
         QVERIFY(!QFile::exists(c.documentPath()));
     }},
    {"sauver : commentaire",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         // A comment set beforehand shows whether the abandoned prompt wrote over it.
         V::Commentaire_encours = QStringLiteral("gardé");
         leaveNextModal(how);
         c.f.commands->_FileSauver_Action();
         QVERIFY(!QFile::exists(c.documentPath()));
         QCOMPARE(V::Commentaire_encours, QStringLiteral("gardé"));
     }},
    {"imprimer : commentaire",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         leaveNextModal(how);
         c.f.commands->_menfichierImprimer_Action();
         // The prompt comes before the printer dialog, so the print provider must not have been
         // called at all.
         QCOMPARE(c.printerAsked, 0);
     }},
    {"message : liste déjà vide",
     [](Context& c, Leave how) {
         // Nothing was recorded here, so the same command that asks a question in the first case
         // puts a plain message box instead; its type is checked before it is left.
         whenModalShown([how](QWidget* modal) {
             QVERIFY(qobject_cast<QMessageBox*>(modal));
             leave(modal, how);
         });
         c.f.w->efface_liste_Action();
         QCOMPARE(c.f.rows(), noRows);
     }},
    {"police manquante",
     [](Context&, Leave how) {
         // Escape goes on with the start: it ends nothing and loses nothing.
         FontCheck::setInstalledNamesSource([] { return QStringList{QStringLiteral("Courier")}; });
         leaveNextModal(how);
         appli app;
         // The result is kept and checked only after the font source is put back: a failing
         // QVERIFY returns at once and would leave the one-font list to the following cases.
         const bool started = app.Open();
         FontCheck::setInstalledNamesSource({});
         QVERIFY(started);
         QVERIFY(Bienvenue::instance()->isVisible());
         Bienvenue::instance()->hide();
     }},
    {"message d'alerte du timer",
     [](Context& c, Leave how) {
         Window1::instance()->preferences().askForAlertMessage = true;
         Window1::instance()->preferences().alertMessage = QStringLiteral("Sortir le gâteau");
         c.f.chooseTimer(60);
         c.f.press(c.f.w->bt_depart());
         // This question does not block the press that opens it, so it is fetched and left
         // directly, without an armed answer.
         Demande_message_timer* ask = Window1::instance()->alertMessageQuestion();
         QVERIFY(ask->isVisible());
         // Typed but not confirmed: if leaving accepted the field, the comparison below would find
         // this text.
         ask->EditField1()->setText(QStringLiteral("pas confirmé"));
         leave(ask, how);
         QVERIFY(!ask->isVisible());
         QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Sortir le gâteau"));
         c.f.press(c.f.w->reset());
     }},
    {"préférences",
     [](Context& c, Leave how) {
         c.f.commands->_meneditionitempref_Action();
         pref_interm* dialog = pref_interm::instance();
         QVERIFY(dialog->isVisible());
         dialog->timer_defaut()->setText(QStringLiteral("pas confirmé"));
         leave(dialog, how);
         QVERIFY(!dialog->isVisible());
         // The expected message is the one of a fresh start, so this relies on the text set by the
         // case before having been reset.
         QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Temps écoulé!"));
     }},
    {"bienvenue",
     [](Context& c, Leave how) {
         // The welcome window only hides; its countdown still shows the main window.
         c.f.w->hide();
         Bienvenue* welcome = Bienvenue::instance();
         welcome->show();
         leave(welcome, how);
         QVERIFY(!welcome->isVisible());
         QCOMPARE(c.quits, 0);
         QVERIFY(welcome->Timer1()->isActive());
         // The ticks are called by hand to avoid waiting. Two are enough to bring back the main
         // window hidden at the start, and they must not show the welcome window again.
         welcome->Timer1_Action();
         welcome->Timer1_Action();
         QVERIFY(c.f.w->isVisible());
         QVERIFY(!welcome->isVisible());
     }},
    {"à propos",
     [](Context& c, Leave how) {
         c.recordTwoRows();
         c.f.commands->_AppleAproposdeVekDuvida_Action();
         Bienvenue* about = Bienvenue::instance();
         QVERIFY(about->isVisible());
         leave(about, how);
         QVERIFY(!about->isVisible());
         QVERIFY(c.f.w->isVisible());
         QCOMPARE(c.quits, 0);
         QCOMPARE(c.f.rows().size(), 4);
     }},
};

} // namespace

// Lets a test data column carry a Leave. The macro has to stand outside any namespace, hence its
// place after the unnamed one.
Q_DECLARE_METATYPE(Leave)

class SafeAnswersTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, and so before the row's RunFixture is built: the program then
    // finds an empty configuration folder. Assigning the new folder deletes the one of the row
    // before.
    void init() {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        qputenv("XDG_STATE_HOME", config->filePath(QStringLiteral("state")).toUtf8());
    }
    // Runs even when a row failed halfway. The handlers capture locals of the test function that
    // are gone by now, so they are removed before anything else happens.
    void cleanup() {
        DocumentDialogs::setSaveProvider({});
        DocumentDialogs::setPrintProvider({});
        PlatformServices::setQuitHandler({});
        startFresh();
        QCOMPARE(shownWindows(), QStringList());
    }

    void escapeAndCloseBoxLoseNothing_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Leave>("how");
        // The eleven cases give 22 rows here, and the held space bar below makes 23.
        for (int i = 0; i < int(std::size(cases)); ++i) {
            QTest::addRow("%s, Échap", cases[i].name) << i << Leave::Escape;
            QTest::addRow("%s, case de fermeture", cases[i].name) << i << Leave::CloseBox;
        }
        // A space bar held from the button "Effacer la liste" reaches the question it opens.
        QTest::addRow("%s, espace maintenue", cases[0].name) << 0 << Leave::HeldSpace;
    }

    void escapeAndCloseBoxLoseNothing() {
        QFETCH(int, index);
        QFETCH(Leave, how);
        RunFixture f;
        QTemporaryDir dir;
        int quits = 0;
        int printerAsked = 0;
        Context c{f, dir, quits, printerAsked};
        DocumentDialogs::setSaveProvider(
            [&c](const DocumentDialogs::SaveRequest&) { return c.documentPath(); });
        DocumentDialogs::setPrintProvider([&printerAsked](QPrinter&) {
            ++printerAsked;
            return false;
        });
        PlatformServices::setQuitHandler([&quits] { ++quits; });
        cases[index].run(c, how);
        // An answer still armed means its window never opened, so a case cannot pass because the
        // question was not asked. A failed check inside run() leaves only that lambda, so these
        // lines are reached all the same.
        QVERIFY(!ModalAnswers::instance().pending());
        QVERIFY(!QApplication::activeModalWidget());
        f.w->hide();
    }

private:
    std::unique_ptr<QTemporaryDir> config;
};

QTEST_MAIN(SafeAnswersTest)
#include "tst_safe_answers.moc"
