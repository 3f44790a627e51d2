#pragma once

#include <QObject>
#include <QString>
#include <memory>

class RecoveryJournal;

// The application object: the start-up, the close-time save of the preferences, and the
// desktop's request to show the preferences.
class appli : public QObject {
    Q_OBJECT
public:
    explicit appli(QObject* parent = nullptr);
    ~appli() override;

    // The start-up. Returns false when the user chose "Quitter" in the font warning: the
    // program then ends with status 0 and writes no preferences.
    bool Open();
    // Writes the preferences file whole; does nothing when the start-up did not get as far as
    // the preferences.
    void Close();
    // "aevt"/"pref" (any letter case) opens the preferences dialog and returns true;
    // everything else returns false.
    bool HandleAppleEvent(const QString& eventClass, const QString& eventID);

    // The preferences file in the user's configuration folder; "" when there is none.
    static QString preferencesFilePath();

    // Rows got back from the journal of a run that did not end normally (0 when none).
    int recoveredRows() const { return m_recoveredRows; }

private:
    void recoverTheList();
    void tellOfTheRecoveryOnceShown();

    bool m_preferencesReady = false;
    int m_recoveredRows = 0;
    std::unique_ptr<RecoveryJournal> m_journal;
};
