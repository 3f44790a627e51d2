#include "app/appli.h"

#include "app/Bienvenue.h"
#include "app/font_check.h"
#include "app/menu_commands.h"
#include "app/window_icon.h"
#include "app/pref_interm.h"
#include "app/startup_defaults.h"
#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/error_reasons.h"
#include "core/preferences_file.h"
#include "desktop/platform_services.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/fenetre_message.h"
#include "dialogs/message_box.h"
#include "documents/document_files.h"
#include "documents/journal_lock.h"
#include "documents/recovery_journal.h"
#include "main_window/Window1.h"
#include "main_window/idle_state.h"
#include "main_window/list_box.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstdio>

namespace V = Variables_globales;

appli::appli(QObject* parent) : QObject(parent) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    // A logout may end the program without a Quit event: what it would write is written now.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] {
            if (m_preferencesReady && !m_ended)
                writePreferences(ReportTo::StandardError);
        });
}

appli::~appli() {
    if (Window1::exists() && &Window1::instance()->preferences() == &m_preferences)
        Window1::instance()->usePreferences(nullptr);
}

namespace {
// Runs the action once the main window is on screen (at once when it already is), so that a
// message at start-up comes after the welcome window, in front of the main window.
class WhenMainWindowShown : public QObject {
public:
    WhenMainWindowShown(std::function<void()> action, QObject* parent)
        : QObject(parent), m_action(std::move(action)) {
        if (Window1::instance()->isVisible())
            runSoon();
        else
            Window1::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            runSoon();
        }
        return false;
    }

private:
    void runSoon() {
        QTimer::singleShot(0, this, [this] {
            m_action();
            deleteLater();
        });
    }
    std::function<void()> m_action;
};
} // namespace

void appli::recoverTheList() {
    Window1* window = Window1::instance();
    RowListModel* rows = window->ListBox1()->rows();
    const QString path = RecoveryJournal::defaultPath();
    if (m_lock && !m_lock->isHeld()) {
        // Without the hold, another start could be following this very journal: it is not
        // written, and read only where no program can write it (a read-only disk).
        tellTheListIsNotProtected(QStringLiteral("le verrou « %1 » n'a pas pu être pris : %2")
                                      .arg(QDir::toNativeSeparators(m_lock->path()),
                                           ErrorReasons::describe(m_lock->error())));
        if (m_lock->error() == EROFS) {
            if (auto recovered = RecoveryJournal::read(path); recovered && !recovered->empty()) {
                m_recoveredRows = static_cast<int>(recovered->size());
                rows->replaceAllRows(std::move(*recovered));
                tellOfTheRecoveryOnceShown();
            }
        }
        return;
    }
    if (const auto aside = RecoveryJournal::setAsideWhenTooLarge(path)) {
        tellOfAJournalTooLarge(*aside);
        if (aside->path.isEmpty())
            return; // still in the way: a fresh journal would replace it
    }
    if (auto recovered = RecoveryJournal::read(path); recovered && !recovered->empty()) {
        m_recoveredRows = static_cast<int>(recovered->size());
        rows->replaceAllRows(std::move(*recovered));
        tellOfTheRecoveryOnceShown();
    }
    m_journal = std::make_unique<RecoveryJournal>(
        rows, path, m_lock && m_lock->isHeld() ? m_lock.get() : nullptr);
    // The journal says once, at its start or later, that it cannot be written.
    connect(m_journal.get(), &RecoveryJournal::failed, this,
            [this](const QString& reason) { tellTheListIsNotProtected(reason); });
    // A folder renamed above the journal, or a link to its folder swapped, tells the system's
    // watch nothing: looked for at each second the clock shows.
    connect(window, &Window1::clockSecondShown, m_journal.get(), &RecoveryJournal::checkInPlace);
    m_journal->start();
}

bool appli::claimTheJournal() {
    m_lock = std::make_unique<JournalLock>(JournalLock::defaultPath());
    return m_lock->take() != JournalLock::State::HeldByAnother;
}

void appli::tellAlreadyOpen(AlreadyOpen how) {
    const QString text =
        how == AlreadyOpen::OutOfReach
            ? QStringLiteral("Vek Rovuzu est déjà ouvert pour cet utilisateur, dans une autre "
                             "session ou sur un autre écran. Utilisez la fenêtre de ce "
                             "programme : ce second démarrage s'arrête sans rien modifier.")
            : QStringLiteral("Vek Rovuzu est déjà ouvert dans cette session, mais il ne répond "
                             "pas. Attendez qu'il réponde, ou fermez-le : ce second démarrage "
                             "s'arrête sans rien modifier.");
    std::fprintf(stderr, "vek-rovuzu: %s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vek Rovuzu — déjà ouvert"), text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void appli::tellOfAJournalTooLarge(const RecoveryJournal::SetAside& aside) {
    const auto megabytes = [](qint64 bytes) {
        constexpr qint64 mega = qint64(1) << 20;
        return QString::number((bytes + mega - 1) / mega);
    };
    const QString journal = QDir::toNativeSeparators(RecoveryJournal::defaultPath());
    QString text = QStringLiteral("Le fichier de récupération « %1 » dépasse la taille permise "
                                  "(%2 Mo, pour %3 Mo au plus) : il n'a pas été lu.")
                       .arg(journal, megabytes(aside.bytes),
                            megabytes(RecoveryJournal::largestJournalBytes));
    if (!aside.path.isEmpty())
        text += QStringLiteral(" Il est gardé sous « %1 ».").arg(QDir::toNativeSeparators(aside.path));
    else
        text += QStringLiteral(" Il n'a pas pu être mis de côté (%1) : il reste en place, et la "
                               "liste des temps n'est pas protégée contre un arrêt brutal.")
                    .arg(ErrorReasons::describe(aside.error));
    std::fprintf(stderr, "vek-rovuzu: %s\n", text.toLocal8Bit().constData());
    new WhenMainWindowShown(
        [text] {
            QMessageBox box(QMessageBox::Warning,
                            QStringLiteral("Vek Rovuzu — fichier de récupération trop grand"),
                            text, QMessageBox::Ok, Window1::instance());
            box.setTextFormat(Qt::PlainText);
            box.exec();
        },
        this);
}

void appli::tellOfTheRecoveryOnceShown() {
    const int rows = m_recoveredRows;
    new WhenMainWindowShown(
        [rows] {
            QMessageBox box(QMessageBox::Information,
                            QStringLiteral("Vek Rovuzu — liste récupérée"),
                            QStringLiteral("Le programme ne s'était pas terminé normalement : la "
                                           "liste des temps (%1) a été récupérée.")
                                .arg(rows == 1 ? QStringLiteral("1 ligne")
                                               : QStringLiteral("%1 lignes").arg(rows)),
                            QMessageBox::Ok, Window1::instance());
            box.exec();
        },
        this);
}

void appli::tellTheListIsNotProtected(const QString& reason) {
    const QString text =
        QStringLiteral("La liste des temps n'est pas protégée contre un arrêt brutal du "
                       "programme : le fichier « %1 » n'a pas pu être écrit (%2). Pensez à "
                       "sauver la liste.")
            .arg(RecoveryJournal::defaultPath(), reason);
    // Not modal: a timing that runs goes on, and its buttons stay usable.
    new WhenMainWindowShown(
        [text] {
            auto* box = new QMessageBox(QMessageBox::Warning,
                                        QStringLiteral("Vek Rovuzu — liste non protégée"), text,
                                        QMessageBox::Ok, Window1::instance());
            box->setTextFormat(Qt::PlainText);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->setObjectName(QStringLiteral("listeNonProtegee"));
            box->show();
        },
        this);
}

QString appli::preferencesFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(PreferencesFile::fileName);
}

void appli::showWelcomeDrawn() {
    Bienvenue* welcome = Bienvenue::instance();
    QEventLoop untilDrawn;
    connect(welcome, &Bienvenue::firstPainted, &untilDrawn, &QEventLoop::quit);
    // Once the first window is on the screen.
    connect(welcome, &Bienvenue::firstPainted, this, &WindowIcon::install, Qt::QueuedConnection);
    welcome->show();
    // Where the window system never shows it (no compositor answers, say), the start goes on.
    QTimer::singleShot(250, &untilDrawn, &QEventLoop::quit);
    // The keyboard and mouse wait: a click meant for the welcome window reaches it once shown.
    // A signal ends the program at once: nothing of this session is recorded yet, and the
    // preferences are not read, so not written either. Requests from a second start wait.
    untilDrawn.exec(QEventLoop::ExcludeUserInputEvents);
}

bool appli::Open() {
    const QDateTime now = WallClock::now();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        Bienvenue::decodePictureAhead(screen->devicePixelRatio());

    const QString warning = FontCheck::missingFontsWarning(FontCheck::installedNames());
    if (!warning.isEmpty()) {
        WindowIcon::install();
        if (Fonctions_fenetres_divreses::type_message(warning, QStringLiteral("Quitter"),
                                                      QStringLiteral("Continuer"), QString(), 3,
                                                      1, EscapeAnswer::SecondButton) !=
            Answer::SecondButton)
            return false;
    }

    showWelcomeDrawn();
    // The preferences are this object's; the window reads what it shows from them.
    Window1::instance()->usePreferences(&m_preferences);
    StartupDefaults::resetRunCounters();
    V::no_sauvetage = 1;
    StartupDefaults::applyStartCaptions(now);
    Window1* window = Window1::instance();
    MenuCommands::wire(window);

    // A preferences file that cannot be read, or is not a regular file, counts as none: the
    // defaults apply. Eleven records of at most 256 bytes each.
    const QString path = preferencesFilePath();
    const auto readResult =
        path.isEmpty()
            ? std::variant<QByteArray, DocumentFiles::ReadFailure>(DocumentFiles::ReadFailure{})
            : DocumentFiles::readWhole(path, 64 * 1024);
    if (const QByteArray* bytes = std::get_if<QByteArray>(&readResult)) {
        PreferencesFile::Preferences stored = PreferencesFile::read(*bytes);
        PreferencesFile::replaceOutOfRangeValues(stored);
        // The screen the window was on, else the main one; a screen smaller than the one it
        // was saved on gets the window inside its free area, every control within reach.
        const QPoint storedPlace(stored.left, stored.top);
        m_storedPlace = storedPlace;
        const QScreen* screen = QGuiApplication::screenAt(storedPlace);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        QRect placed(storedPlace, QSize(stored.width, stored.height));
        if (screen)
            placed = PreferencesFile::placeInside(storedPlace, placed.size(),
                                                  screen->availableGeometry(),
                                                  QMargins(0, window->menuBarHeight(), 0, 0));
        window->placeWindow(placed.left(), placed.top(), placed.height(), placed.width());
        if (screen && windowPositionIsKnown())
            window->fitFrameInsideOnceKnown(screen->availableGeometry());
        pref_interm::instance();
        StartupDefaults::applyStoredPreferences(stored);
    } else {
        window->placeWindow(20, 50, 357, 520);
        StartupDefaults::applyBuiltInPreferences();
    }
    m_preferencesReady = true;
    recoverTheList();

    Methodes::etat_repos(window);
    return true;
}

void appli::Close() {
    if (!m_preferencesReady || m_ended)
        return;
    m_ended = true;
    // The quit went through the offer to save: nothing to recover next time.
    if (m_journal)
        m_journal->discard();
    writePreferences(ReportTo::MessageBox);
}

void appli::endWithoutAsking() {
    if (!m_ended && m_preferencesReady) {
        m_ended = true;
        writePreferences(ReportTo::StandardError);
        // Rows on screen stay in the journal for the next start; an empty list leaves none.
        if (m_journal && Window1::instance()->ListBox1()->rows()->count() == 0)
            m_journal->discard();
    }
    PlatformServices::endProcessNow();
}

bool appli::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        endWithoutAsking();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {
std::optional<bool> positionKnownForTesting;
}

bool appli::windowPositionIsKnown() {
    if (positionKnownForTesting)
        return *positionKnownForTesting;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void appli::setWindowPositionKnownForTesting(std::optional<bool> known) {
    positionKnownForTesting = known;
}

void appli::writePreferences(ReportTo reportTo) {
    Window1* window = Window1::instance();
    const QRect place = window->windowPlace();
    PreferencesFile::Preferences p;
    p.left = windowPositionIsKnown() ? place.left() : m_storedPlace.x();
    p.top = windowPositionIsKnown() ? place.top() : m_storedPlace.y();
    p.height = place.height();
    p.width = place.width();
    p.askForAlertMessage = m_preferences.askForAlertMessage;
    p.showDifferences = m_preferences.showDifferences;
    p.showHelpTags = m_preferences.showHelpTags;
    p.alertMessage = m_preferences.alertMessage;
    const RunState& run = window->run().state();
    p.countdownSetting = run.setting.Preference_vek_Timer;
    p.chronometreMode = run.mode == RunMode::Chronometre;
    p.intermediateLabel = run.preftexteligne;

    const QString path = preferencesFilePath();
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString reason = DocumentFiles::writeWholeThroughLink(path, PreferencesFile::write(p));
    if (reason.isEmpty())
        return;
    const QString text = QStringLiteral("Les préférences n'ont pas pu être enregistrées "
                                        "dans « %1 » : %2.")
                             .arg(path, reason);
    if (reportTo == ReportTo::MessageBox)
        showModalWarning(nullptr, text);
    else
        std::fprintf(stderr, "vek-rovuzu: %s\n", text.toLocal8Bit().constData());
}

bool appli::HandleAppleEvent(const QString& eventClass, const QString& eventID) {
    // No system version to check here: the condition counts as met.
    if (eventClass.compare(QStringLiteral("aevt"), Qt::CaseInsensitive) == 0 &&
        eventID.compare(QStringLiteral("pref"), Qt::CaseInsensitive) == 0) {
        pref_interm::instance()->fillAndShow();
        return true;
    }
    return false;
}
