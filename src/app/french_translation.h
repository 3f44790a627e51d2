#pragma once

class QObject;

// Qt's own texts (file and print dialogs, message-box buttons, context menus) in French.
namespace FrenchTranslation {

// Installs Qt's French translation from Qt's translations folder; false when it is missing,
// and the program runs on with Qt's own texts.
bool install(QObject* parent);

} // namespace FrenchTranslation
