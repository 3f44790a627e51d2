#include "menus/Menu.h"

#include <QAction>
#include <QMenu>

Menu::Menu(QWidget* parent) : QMenuBar(parent) {
    Untitled1();
    Untitled2();
}

QAction* Menu::addItem(QMenu* menu, const QString& name, const QString& caption,
                       const QKeySequence& shortcut, QAction::MenuRole role, bool enabled) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setMenuRole(role);
    action->setEnabled(enabled);
    return action;
}

void Menu::addSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

void Menu::Untitled1() {
    // Alt+F and Alt+E open the menus from the keyboard.
    m_fichier = addMenu(QStringLiteral("&Fichier"));
    m_fichier->setObjectName(QStringLiteral("UntitledMenu3"));
    addItem(m_fichier, QStringLiteral("menfichierMenuouvrir"), QStringLiteral("Ouvrir une liste"),
            QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole, false);
    addItem(m_fichier, QStringLiteral("FileSauver"), QStringLiteral("Sauver la liste"),
            QKeySequence(Qt::CTRL | Qt::Key_S), QAction::NoRole, false);
    addItem(m_fichier, QStringLiteral("FileExporterCSV"), QStringLiteral("Exporter en CSV..."),
            QKeySequence(), QAction::NoRole, false);
    addItem(m_fichier, QStringLiteral("menfichierImprimer"), QStringLiteral("Imprimer la liste"),
            QKeySequence(Qt::CTRL | Qt::Key_P), QAction::NoRole, false);
    addSeparator(m_fichier, QStringLiteral("UntitledMenu4"));
    addItem(m_fichier, QStringLiteral("menfichieritemquitter"), QStringLiteral("Quitter"),
            QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole, true);
}

void Menu::Untitled2() {
    m_edition = addMenu(QStringLiteral("&Edition"));
    m_edition->setObjectName(QStringLiteral("UntitledMenu0"));
    addItem(m_edition, QStringLiteral("EditUndo"), QStringLiteral("Annuler"),
            QKeySequence(Qt::CTRL | Qt::Key_Z), QAction::NoRole, false);
    addSeparator(m_edition, QStringLiteral("UntitledMenu2"));
    addItem(m_edition, QStringLiteral("EditCut"), QStringLiteral("Couper"),
            QKeySequence(Qt::CTRL | Qt::Key_X), QAction::NoRole, true);
    addItem(m_edition, QStringLiteral("EditCopy"), QStringLiteral("Copier"),
            QKeySequence(Qt::CTRL | Qt::Key_C), QAction::NoRole, true);
    addItem(m_edition, QStringLiteral("EditPaste"), QStringLiteral("Coller"),
            QKeySequence(Qt::CTRL | Qt::Key_V), QAction::NoRole, true);
    addItem(m_edition, QStringLiteral("EditClear"), QStringLiteral("Effacer la liste"),
            QKeySequence(), QAction::NoRole, false);
    addItem(m_edition, QStringLiteral("meneditionitemeffacerlaligne"),
            QStringLiteral("Effacer la ligne"), QKeySequence(), QAction::NoRole, false);
    addSeparator(m_edition, QStringLiteral("UntitledMenu1"));
    addItem(m_edition, QStringLiteral("meneditionitempref"), QStringLiteral("Préférences..."),
            QKeySequence(), QAction::PreferencesRole, true);
    addItem(m_edition, QStringLiteral("AppleAproposdeVekDuvida"),
            QStringLiteral("A propos de Vek Rovuzu"), QKeySequence(), QAction::AboutRole, false);
}

QAction* Menu::item(const QString& name) const {
    for (QMenu* menu : {m_fichier, m_edition})
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
    return nullptr;
}
