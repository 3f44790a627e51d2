/*
 * Describes the kinds of file by name and codes. Every accessor builds its value at the first call
 * and returns a reference to that same object from then on.
 */
#include "documents/FileTypes.h"

namespace FileTypes {

const FileType& pText() {
    static const FileType type{QStringLiteral("text"), QStringLiteral("TEXT"),
                               QStringLiteral("ttxt")};
    return type;
}

const FileType& pSimpletext() {
    static const FileType type{QStringLiteral("simpletext"), QStringLiteral("Text"),
                               QStringLiteral("ttxt")};
    return type;
}

const FileType& pPREFER() {
    static const FileType type{QStringLiteral("PREFER"), QStringLiteral("VKTM"),
                               QStringLiteral("VKTM")};
    return type;
}

} // namespace FileTypes
