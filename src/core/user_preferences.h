#pragma once

#include <QString>

// What the user chooses in the preferences dialog (and, for the alert message, at a
// countdown's start when asked each time), kept between runs in the preferences file. One
// value, owned by the application object; the main window reads what it shows from it.
struct UserPreferences {
    bool askForAlertMessage = false; // ask for the alert message at each countdown start
    QString alertMessage;            // what the alert says when a countdown ends
    bool showDifferences = false;    // the list's difference column (applied by the dialog's OK)
    bool showHelpTags = false;       // the main window's help tags
};
