#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar: "Fichier" then "Edition", each item given by its own accessor. The items'
// object names are their names in the menu's design.
class Menu : public QMenuBar {
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);

    // Builds "Fichier".
    void Untitled1();
    // Builds "Edition".
    void Untitled2();

    QMenu* fichier() const { return m_fichier; }
    QMenu* edition() const { return m_edition; }

    // "Fichier"
    QAction* menfichierMenuouvrir() const { return m_menfichierMenuouvrir; }   // Ouvrir une liste
    QAction* FileSauver() const { return m_FileSauver; }                       // Sauver la liste
    QAction* FileExporterCSV() const { return m_FileExporterCSV; }             // Exporter en CSV...
    QAction* menfichierImprimer() const { return m_menfichierImprimer; }       // Imprimer la liste
    QAction* menfichieritemquitter() const { return m_menfichieritemquitter; } // Quitter
    // "Edition"
    QAction* EditUndo() const { return m_EditUndo; } // Annuler: nothing to undo, always disabled
    QAction* EditCut() const { return m_EditCut; }
    QAction* EditCopy() const { return m_EditCopy; }
    QAction* EditPaste() const { return m_EditPaste; }
    QAction* EditClear() const { return m_EditClear; } // Effacer la liste
    QAction* meneditionitemeffacerlaligne() const { return m_meneditionitemeffacerlaligne; }
    QAction* meneditionitempref() const { return m_meneditionitempref; } // Préférences...
    QAction* AppleAproposdeVekDuvida() const { return m_AppleAproposdeVekDuvida; }

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, QAction::MenuRole role);
    void addSeparator(QMenu* menu, const QString& name);

    QMenu* m_fichier = nullptr;
    QMenu* m_edition = nullptr;
    QAction* m_menfichierMenuouvrir = nullptr;
    QAction* m_FileSauver = nullptr;
    QAction* m_FileExporterCSV = nullptr;
    QAction* m_menfichierImprimer = nullptr;
    QAction* m_menfichieritemquitter = nullptr;
    QAction* m_EditUndo = nullptr;
    QAction* m_EditCut = nullptr;
    QAction* m_EditCopy = nullptr;
    QAction* m_EditPaste = nullptr;
    QAction* m_EditClear = nullptr;
    QAction* m_meneditionitemeffacerlaligne = nullptr;
    QAction* m_meneditionitempref = nullptr;
    QAction* m_AppleAproposdeVekDuvida = nullptr;
};
