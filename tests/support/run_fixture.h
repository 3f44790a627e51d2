#pragma once

#include "app/menu_commands.h"
#include "app/startup_defaults.h"
#include "core/Variables_globales.h"
#include "desktop/platform_services.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/alerte_vek.h"
#include "fake_sources.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

// The main window after a start-up with the built-in preferences, shown, with the counter,
// the wall clock, the beep and the modifier keys held now in the test's hands.
class RunFixture {
public:
    RunFixture() {
        startFresh();
        sources.emplace();
        PlatformServices::setBeepHandler([this] { ++beeps; });
        PlatformServices::setModifierSource([this] { return modifiers; });
        StartupDefaults::applyBuiltInStart();
        w = Window1::instance();
        commands = MenuCommands::wire(w);
        w->show();
    }
    ~RunFixture() {
        PlatformServices::setBeepHandler({});
        PlatformServices::setModifierSource({});
        sources.reset();
        startFresh();
    }

    void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void tick() { w->Timer3_Action(); }
    // Moves both clocks on, then lets one display tick run.
    void after(double seconds) {
        sources->advanceSeconds(seconds);
        tick();
    }
    QString now() const { return WallClock::longTimeText(sources->wallClock()); }
    void typeComment(const QString& text) { w->Commentaire()->setText(text); }
    void chooseTimer(int seconds) {
        press(w->RadioButton2());
        w->run().configure({.countdownSetting = QString::number(seconds)});
    }

    QList<QStringList> rows() const {
        QList<QStringList> result;
        const RowListModel* model = w->ListBox1()->rows();
        for (int i = 0; i < model->count(); ++i)
            result << QStringList{model->cell(i, 0), model->cell(i, 1), model->cell(i, 2)};
        return result;
    }
    QStringList lastRow() const { return rows().value(rows().size() - 1); }
    int selectedRow() const { return w->ListBox1()->selectedRow(); }
    QString display() const { return w->StaticText2()->text(); }

    std::optional<FakeSources> sources;
    Window1* w = nullptr;
    MenuCommands* commands = nullptr; // the menu's commands that reach above the window
    int beeps = 0;
    // The keys the desktop reports held: what an arrow press signalled with no event of its own
    // has. A click or a key carries its own modifiers.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline const QString separatorRow = QStringLiteral("--------------------------------------");
