/*
 * Both public functions go through one helper, which runs a modal box with a single OK button and
 * blocks until it closes.
 */
#include "dialogs/message_box.h"

#include <QMessageBox>

namespace {
void showBox(QMessageBox::Icon icon, QWidget* parent, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Vek Rovuzu"), text, QMessageBox::Ok, parent);
    // Keeps markup characters in the message literal.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

void showModalMessage(QWidget* parent, const QString& text) {
    showBox(QMessageBox::Information, parent, text);
}

void showModalWarning(QWidget* parent, const QString& text) {
    showBox(QMessageBox::Warning, parent, text);
}
