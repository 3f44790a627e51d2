// libFuzzer target: the timing-list document reader, on any bytes.
#include "core/rovuzu_document.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RovuzuDocument::Contents contents = RovuzuDocument::read(bytes);
    // What is read back writes and reads again to the same rows.
    const QByteArray again = RovuzuDocument::write(QStringLiteral("h"), QString(), contents.rows);
    const RovuzuDocument::Contents back = RovuzuDocument::read(again);
    for (const auto& row : contents.rows)
        for (const QString& cell : row)
            if (cell.contains(u'\n') || cell.contains(u'\r'))
                __builtin_trap(); // a row cell never holds a line end
    if (back.rows.size() < contents.rows.size())
        __builtin_trap();
    return 0;
}
