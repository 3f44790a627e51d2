#pragma once

#include <QObject>
#include <QString>

// The application object: the start-up, the close-time save of the preferences, and the
// desktop's request to show the preferences.
class appli : public QObject {
    Q_OBJECT
public:
    explicit appli(QObject* parent = nullptr);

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

private:
    bool m_preferencesReady = false;
};
