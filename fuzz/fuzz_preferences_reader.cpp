// libFuzzer target: the preferences-file reader, on any bytes.
#include "core/preferences_file.h"

#include <cstddef>
#include <cstdint>

namespace {
// A text comes back whole when its UTF-8 fits a record, else cut to a prefix of itself.
bool keptOrCut(const QString& before, const QString& after) {
    return before.toUtf8().size() <= 255 ? after == before : before.startsWith(after);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PreferencesFile::Preferences read = PreferencesFile::read(bytes);
    // Written again, every record fits its length byte and reads back as it was.
    const QByteArray written = PreferencesFile::write(read);
    const PreferencesFile::Preferences back = PreferencesFile::read(written);
    const bool same =
        back.left == read.left && back.top == read.top && back.height == read.height &&
        back.width == read.width && back.askForAlertMessage == read.askForAlertMessage &&
        back.showDifferences == read.showDifferences && back.showHelpTags == read.showHelpTags &&
        back.chronometreMode == read.chronometreMode &&
        keptOrCut(read.alertMessage, back.alertMessage) &&
        keptOrCut(read.countdownSetting, back.countdownSetting) &&
        keptOrCut(read.intermediateLabel, back.intermediateLabel) &&
        !read.intermediateLabel.isEmpty();
    if (!same)
        __builtin_trap();
    return 0;
}
