#pragma once

#include <QString>

// Why a file operation failed, in French whatever the process locale: the system's own text
// (strerror) follows the locale, and the program speaks French to everyone.
namespace ErrorReasons {

// The reason for an errno value, written to follow "… : " in a message (lower case, no final
// stop). An error without a text of its own gets a general French reason with its number.
QString describe(int error);

} // namespace ErrorReasons
