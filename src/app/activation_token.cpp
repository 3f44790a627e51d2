#include "app/activation_token.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace {
constexpr char variable[] = "XDG_ACTIVATION_TOKEN";
// "XDG_ACTIVATION_TOKEN=<token>": putenv puts this very buffer into the environment, so one
// buffer serves every token. It is written only while it is out of the environment.
char entry[sizeof(variable) + ActivationToken::maximumBytes + 1];
bool presenting = false;
} // namespace

bool ActivationToken::platformReadsToken() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void ActivationToken::presentWhile(QByteArrayView token, const std::function<void()>& activate,
                                   bool platformReads) {
    // An activation inside another's event loop finds the buffer in the environment: it goes
    // on without a token of its own rather than change the value under a reader.
    if (!platformReads || token.isEmpty() || token.size() > maximumBytes || token.contains('\0') ||
        presenting) {
        activate();
        return;
    }
    presenting = true;
    char* end = std::copy(variable, variable + sizeof(variable) - 1, entry);
    *end++ = '=';
    end = std::copy(token.begin(), token.end(), end);
    *end = '\0';
    ::putenv(entry);
    activate();
    // The plugin unsets it once it has used it; it goes anyway (a window that was not
    // activated leaves it), so that no child process and no later window inherits it.
    ::unsetenv(variable);
    presenting = false;
}
