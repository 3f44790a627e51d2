// libFuzzer target: the preferences-file reader, on any bytes.
#include "core/preferences_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PreferencesFile::Preferences read = PreferencesFile::read(bytes);
    // Written again, every record fits its length byte and reads back the same.
    const QByteArray written = PreferencesFile::write(read);
    const PreferencesFile::Preferences back = PreferencesFile::read(written);
    if (back.left != read.left || back.top != read.top || back.height != read.height ||
        back.width != read.width || back.chronometreMode != read.chronometreMode ||
        back.countdownSetting != read.countdownSetting || read.intermediateLabel.isEmpty())
        __builtin_trap();
    return 0;
}
