#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar: "Fichier" then "Edition". Every item is found by its name.
class Menu : public QMenuBar {
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);

    // Builds "Fichier".
    void Untitled1();
    // Builds "Edition".
    void Untitled2();

    QAction* item(const QString& name) const;
    QMenu* fichier() const { return m_fichier; }
    QMenu* edition() const { return m_edition; }

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, QAction::MenuRole role, bool enabled);
    void addSeparator(QMenu* menu, const QString& name);

    QMenu* m_fichier = nullptr;
    QMenu* m_edition = nullptr;
};
