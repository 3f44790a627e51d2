/*
 * Builds a French menu bar when it is constructed and keeps a pointer to each menu and entry, so
 * that other code can reach them through the header's accessors. Entries pass through one helper
 * and separators through another, which also give them their object names. No action is connected
 * to any behaviour here.
 */
#include "menus/Menu.h"

#include <QAction>
#include <QMenu>

// addMenu() appends, so the order of these calls is the order on the bar. Calling either builder
// again would add a second copy of its menu and leave the accessors pointing at the newer one.
Menu::Menu(QWidget* parent) : QMenuBar(parent) {
    Untitled1();
    Untitled2();
}

// The menu creates and owns the action; the returned pointer is not to be deleted by the caller.
// An empty key sequence leaves the entry without a shortcut.
QAction* Menu::addItem(QMenu* menu, const QString& name, const QString& caption,
                       const QKeySequence& shortcut, QAction::MenuRole role) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Without an explicit role Qt guesses one from the caption on macOS and may move the entry to
    // the application menu. NoRole keeps it where it was added.
    action->setMenuRole(role);
    return action;
}

// QMenu returns the separator as an action, which lets it carry a name like any entry.
void Menu::addSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

void Menu::Untitled1() {
    // Alt+F and Alt+E open the menus from the keyboard.
    m_fichier = addMenu(QStringLiteral("&Fichier"));
    m_fichier->setObjectName(QStringLiteral("UntitledMenu3"));
    m_menfichierMenuouvrir = addItem(m_fichier, QStringLiteral("menfichierMenuouvrir"),
                                     QStringLiteral("Ouvrir une liste"),
                                     QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole);
    m_FileSauver =
        addItem(m_fichier, QStringLiteral("FileSauver"), QStringLiteral("Sauver la liste"),
                QKeySequence(Qt::CTRL | Qt::Key_S), QAction::NoRole);
    m_FileExporterCSV =
        addItem(m_fichier, QStringLiteral("FileExporterCSV"), QStringLiteral("Exporter en CSV..."),
                QKeySequence(), QAction::NoRole);
    m_menfichierImprimer = addItem(m_fichier, QStringLiteral("menfichierImprimer"),
                                   QStringLiteral("Imprimer la liste"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), QAction::NoRole);
    addSeparator(m_fichier, QStringLiteral("UntitledMenu4"));
    // On macOS this role moves the entry to the application menu; elsewhere it stays last in
    // "Fichier".
    m_menfichieritemquitter =
        addItem(m_fichier, QStringLiteral("menfichieritemquitter"), QStringLiteral("Quitter"),
                QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
}

void Menu::Untitled2() {
    m_edition = addMenu(QStringLiteral("&Edition"));
    m_edition->setObjectName(QStringLiteral("UntitledMenu0"));
    m_EditUndo = addItem(m_edition, QStringLiteral("EditUndo"), QStringLiteral("Annuler"),
                         QKeySequence(Qt::CTRL | Qt::Key_Z), QAction::NoRole);
    // A disabled action does not answer its shortcut either, so Ctrl+Z is not taken by the menu.
    m_EditUndo->setEnabled(false);
    addSeparator(m_edition, QStringLiteral("UntitledMenu2"));
    m_EditCut = addItem(m_edition, QStringLiteral("EditCut"), QStringLiteral("Couper"),
                        QKeySequence(Qt::CTRL | Qt::Key_X), QAction::NoRole);
    m_EditCopy = addItem(m_edition, QStringLiteral("EditCopy"), QStringLiteral("Copier"),
                         QKeySequence(Qt::CTRL | Qt::Key_C), QAction::NoRole);
    m_EditPaste = addItem(m_edition, QStringLiteral("EditPaste"), QStringLiteral("Coller"),
                          QKeySequence(Qt::CTRL | Qt::Key_V), QAction::NoRole);
    m_EditClear = addItem(m_edition, QStringLiteral("EditClear"),
                          QStringLiteral("Effacer la liste"), QKeySequence(), QAction::NoRole);
    m_meneditionitemeffacerlaligne =
        addItem(m_edition, QStringLiteral("meneditionitemeffacerlaligne"),
                QStringLiteral("Effacer la ligne"), QKeySequence(), QAction::NoRole);
    addSeparator(m_edition, QStringLiteral("UntitledMenu1"));
    m_meneditionitempref =
        addItem(m_edition, QStringLiteral("meneditionitempref"), QStringLiteral("Préférences..."),
                QKeySequence(), QAction::PreferencesRole);
    m_AppleAproposdeVekDuvida =
        addItem(m_edition, QStringLiteral("AppleAproposdeVekDuvida"),
                QStringLiteral("A propos de Vek Rovuzu"), QKeySequence(), QAction::AboutRole);
}
