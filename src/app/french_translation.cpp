/*
 * Loads the toolkit's French texts and hands them to the application object, which must already
 * exist.
 */
#include "app/french_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace FrenchTranslation {

bool install(QObject* parent) {
    auto* translator = new QTranslator(parent);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Freed now, since nothing will use it.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace FrenchTranslation
