#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The save, open and print dialogs. The program shows the real ones; tests put a provider in
// their place that gives a path or sets up a PDF printer. An empty path or false means the
// user cancelled.
namespace DocumentDialogs {

QString chooseSaveLocation(QWidget* parent, const QString& suggestedName);
QString chooseOpenLocation(QWidget* parent);
bool choosePrinter(QWidget* parent, QPrinter& printer);

using SaveProvider = std::function<QString(const QString& suggestedName)>;
using OpenProvider = std::function<QString()>;
using PrintProvider = std::function<bool(QPrinter&)>;
// Empty providers put the real dialogs back.
void setSaveProvider(SaveProvider provider);
void setOpenProvider(OpenProvider provider);
void setPrintProvider(PrintProvider provider);

} // namespace DocumentDialogs
