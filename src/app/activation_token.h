#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <functional>

// The desktop's activation token, which lets a Wayland compositor give the focus to a window
// that asks for it. Qt's Wayland plugin takes it from the environment only: when a window asks
// to be activated it reads XDG_ACTIVATION_TOKEN, hands it to the compositor and unsets it.
// Under X11 the token means nothing and the environment is left alone.
namespace ActivationToken {

// Longer tokens (or start-up ids) are refused: a compositor's are a few dozen bytes.
inline constexpr qsizetype maximumBytes = 4096;

// True on Wayland, the one platform that reads the token.
bool platformReadsToken();

// Runs `activate` (which raises or shows a window) with `token` as XDG_ACTIVATION_TOKEN when
// `platformReads`, and leaves the variable unset once it returns. However many tokens come,
// the environment keeps at most this one and the program's memory does not grow: setenv would
// keep a copy of every value ever set for good. An empty or oversized token is not presented.
void presentWhile(QByteArrayView token, const std::function<void()>& activate,
                  bool platformReads = platformReadsToken());

} // namespace ActivationToken
