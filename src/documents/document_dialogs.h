#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The save, open and print dialogs. The program shows the real ones; tests put a provider in
// their place that gives a path or sets up a PDF printer. An empty path or false means the
// user cancelled.
namespace DocumentDialogs {

// What the save dialog shows: its title, its file-type filter and the name it proposes.
struct SaveRequest {
    QString title;
    QString filter;
    QString suggestedName; // a name in the Documents folder, or a whole path
};

QString chooseSaveLocation(QWidget* parent, const QString& suggestedName);
// The same dialog for a CSV export: it offers CSV files and adds ".csv" to a name without it.
QString chooseCsvExportLocation(QWidget* parent, const QString& suggestedName);
QString chooseOpenLocation(QWidget* parent);
bool choosePrinter(QWidget* parent, QPrinter& printer);

using SaveProvider = std::function<QString(const SaveRequest& request)>;
using OpenProvider = std::function<QString()>;
using PrintProvider = std::function<bool(QPrinter&)>;
// Empty providers put the real dialogs back.
void setSaveProvider(SaveProvider provider);
void setOpenProvider(OpenProvider provider);
void setPrintProvider(PrintProvider provider);

} // namespace DocumentDialogs
