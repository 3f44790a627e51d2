#pragma once

#include <QString>

// The kinds of file the program writes. Linux keeps no type or creator codes and the
// documents have no extension: the codes are kept for reference only.
struct FileType {
    QString name;
    QString macType;
    QString macCreator;
};

namespace FileTypes {

const FileType& pText();       // timing-list documents
const FileType& pSimpletext(); // named by no command
const FileType& pPREFER();     // the preferences file

} // namespace FileTypes
