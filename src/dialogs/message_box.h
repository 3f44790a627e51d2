#pragma once

#include <QString>

class QWidget;

// A modal French message with one button, for conditions the user caused; returns when the
// user has dismissed it.
void showModalMessage(QWidget* parent, const QString& text);
// The same with the caution icon, for a failure the user must know of.
void showModalWarning(QWidget* parent, const QString& text);
