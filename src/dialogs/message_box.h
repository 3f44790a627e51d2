#pragma once

#include <QString>

class QWidget;

// A modal French message with one button, for conditions the user caused; returns when the
// user has dismissed it.
void showModalMessage(QWidget* parent, const QString& text);
