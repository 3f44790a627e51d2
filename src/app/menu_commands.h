#pragma once

#include <QObject>

class Window1;

// The menu's commands that reach above the main window: the documents (open, save, export),
// printing, quitting with the offer to save, the preferences and the About window. Wired here,
// at the top, so that the window knows none of them; each command is given the window its
// dialogs stand in front of and the list it works on.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    // Connects window's menu items, and its request to close, to these commands. The commands
    // are the window's child: they go with it.
    static MenuCommands* wire(Window1* window);

    void _menfichierMenuouvrir_Action();    // Ouvrir une liste
    void _FileSauver_Action();              // Sauver la liste
    void _FileExporterCSV_Action();         // Exporter en CSV...
    void _menfichierImprimer_Action();      // Imprimer la liste
    void _menfichieritemquitter_Action();   // Quitter, and the window's close request
    void _meneditionitempref_Action();      // Préférences...
    void _AppleAproposdeVekDuvida_Action(); // A propos de Vek Rovuzu

private:
    explicit MenuCommands(Window1* window);

    Window1* m_window;
};
