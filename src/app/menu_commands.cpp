/*
 * Passes each menu click, and the window's request to close, straight on to the document, printing
 * or dialog code. The object keeps nothing but the window: the document and printing commands
 * fetch the row list from it at the moment of the click. The preferences and About commands go to
 * the shared instances of their own windows instead.
 */
#include "app/menu_commands.h"

#include "app/Bienvenue.h"
#include "app/pref_interm.h"
#include "documents/document_commands.h"
#include "documents/printing.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"
#include "menus/Menu.h"

#include <QAction>

MenuCommands::MenuCommands(Window1* window) : QObject(window), m_window(window) {}

// Call it once for a window: each call makes another object with its own connections, so after two
// calls one click would run its command twice.
MenuCommands* MenuCommands::wire(Window1* window) {
    auto* commands = new MenuCommands(window);
    const Menu* menu = window->menu();
    // The triggered signal carries a checked flag that these commands don't take, and Qt drops it.
    // With commands as the receiver, the connections end when it is deleted.
    const auto connectItem = [commands](QAction* item, void (MenuCommands::*command)()) {
        connect(item, &QAction::triggered, commands, command);
    };
    connectItem(menu->menfichierMenuouvrir(), &MenuCommands::_menfichierMenuouvrir_Action);
    connectItem(menu->FileSauver(), &MenuCommands::_FileSauver_Action);
    connectItem(menu->FileExporterCSV(), &MenuCommands::_FileExporterCSV_Action);
    connectItem(menu->menfichierImprimer(), &MenuCommands::_menfichierImprimer_Action);
    connectItem(menu->menfichieritemquitter(), &MenuCommands::_menfichieritemquitter_Action);
    connectItem(menu->meneditionitempref(), &MenuCommands::_meneditionitempref_Action);
    connectItem(menu->AppleAproposdeVekDuvida(), &MenuCommands::_AppleAproposdeVekDuvida_Action);
    connect(window, &Window1::quitRequested, commands,
            &MenuCommands::_menfichieritemquitter_Action);
    return commands;
}

void MenuCommands::_menfichierMenuouvrir_Action() {
    DocumentCommands::openList(m_window, m_window->ListBox1()->rows());
}

void MenuCommands::_FileSauver_Action() {
    Methodes::Demande_sauver(m_window, *m_window->ListBox1()->rows());
}

void MenuCommands::_FileExporterCSV_Action() {
    DocumentCommands::exportCsv(m_window, *m_window->ListBox1()->rows());
}

void MenuCommands::_menfichierImprimer_Action() {
    Module_impression::printWithDialogs(m_window, *m_window->ListBox1()->rows());
}

// Reached from the menu item and from quitRequested alike, so closing the window takes the same
// path as Quitter.
void MenuCommands::_menfichieritemquitter_Action() {
    DocumentCommands::quit(m_window, *m_window->ListBox1()->rows());
}

void MenuCommands::_meneditionitempref_Action() {
    pref_interm::instance()->fillAndShow();
}

void MenuCommands::_AppleAproposdeVekDuvida_Action() {
    // Shown again as the About window: its countdown ran once, at start-up.
    Bienvenue::instance()->show();
}
