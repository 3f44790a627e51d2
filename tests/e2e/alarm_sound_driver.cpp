// Rings the bell the way the end of a countdown does, and exits once every bell has ended, so
// that a script can record what the desktop's sound system was given.
//
//   alarm_sound_driver alarm       three PlatformServices::beep(), as a countdown's end
//   alarm_sound_driver x-bell      three X bells (QApplication::beep()) and nothing else
//   alarm_sound_driver fallbacks   three bells; prints "fallbacks N", N being how many the
//                                  sound system could not play
#include "desktop/alarm_sound.h"
#include "desktop/platform_services.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    int fallbacks = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(mode, "alarm") == 0)
            PlatformServices::beep();
        else if (std::strcmp(mode, "x-bell") == 0)
            QApplication::beep();
        else if (std::strcmp(mode, "fallbacks") == 0)
            AlarmSound::ring([&fallbacks] { ++fallbacks; });
        else {
            std::fprintf(stderr, "usage: %s alarm|x-bell|fallbacks\n", argv[0]);
            return 2;
        }
    }
    // Three bells of a fraction of a second each: far longer means they hang.
    if (!AlarmSound::waitUntilDone(15000)) {
        std::fprintf(stderr, "the bells had not ended after 15 s\n");
        return 1;
    }
    // The fallbacks run on this thread, as posted events.
    QCoreApplication::sendPostedEvents();
    if (std::strcmp(mode, "fallbacks") == 0)
        std::printf("fallbacks %d\n", fallbacks);
    return 0;
}
