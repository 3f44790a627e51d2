/*
 * Asks the user where to save, export or open a document and which printer to use. Each question
 * first looks at its provider, a process-wide std::function that is empty until set; a filled one
 * answers alone and no window is made. Otherwise a modal Qt dialog runs and its choice is
 * returned. The two save questions share one helper and one provider, told apart only by the
 * request's title and filter.
 */
#include "documents/document_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace DocumentDialogs {

namespace {
// Built on the first call, so a setter works even during static initialisation, and returned by
// reference so that it assigns the very object the dialogs consult.
SaveProvider& saveProvider() {
    static SaveProvider provider;
    return provider;
}
OpenProvider& openProvider() {
    static OpenProvider provider;
    return provider;
}
PrintProvider& printProvider() {
    static PrintProvider provider;
    return provider;
}

// The system may name a folder that does not exist on disk; the home folder then takes its place.
QString documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).exists() ? folder : QDir::homePath();
}
} // namespace

// Qt's own dialogs, in French like the program: a desktop's native dialog follows the
// system's language instead.
namespace {
QString chooseLocation(QWidget* parent, const SaveRequest& request, const QString& defaultSuffix) {
    if (saveProvider())
        return saveProvider()(request);
    QFileDialog dialog(parent, request.title, QString(), request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With "csv", a typed "temps" comes back as "temps.csv"; an empty suffix adds nothing.
    dialog.setDefaultSuffix(defaultSuffix);
    // filePath keeps an absolute name unchanged and puts a relative one in the folder: "liste"
    // gives "/home/u/Documents/liste".
    dialog.selectFile(QDir(documentsFolder()).filePath(request.suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString chooseSaveLocation(QWidget* parent, const QString& suggestedName) {
    // Documents have no extension.
    return chooseLocation(
        parent,
        {QStringLiteral("Sauver la liste"), QStringLiteral("Tous les fichiers (*)"), suggestedName},
        QString());
}

QString chooseCsvExportLocation(QWidget* parent, const QString& suggestedName) {
    return chooseLocation(
        parent,
        {QStringLiteral("Exporter en CSV"), QStringLiteral("Fichiers CSV (*.csv)"), suggestedName},
        QStringLiteral("csv"));
}

QString chooseOpenLocation(QWidget* parent) {
    if (openProvider())
        return openProvider()();
    // Documents have no extension: every file is offered.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Ouvrir une liste"),
                                        documentsFolder(), QStringLiteral("Tous les fichiers (*)"),
                                        nullptr, QFileDialog::DontUseNativeDialog);
}

// The choices are written into the caller's printer, which must be the one then painted on.
bool choosePrinter(QWidget* parent, QPrinter& printer) {
    if (printProvider())
        return printProvider()(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer la liste"));
    return dialog.exec() == QDialog::Accepted;
}

void setSaveProvider(SaveProvider provider) {
    saveProvider() = std::move(provider);
}
void setOpenProvider(OpenProvider provider) {
    openProvider() = std::move(provider);
}
void setPrintProvider(PrintProvider provider) {
    printProvider() = std::move(provider);
}

} // namespace DocumentDialogs
