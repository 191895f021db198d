#pragma once
// Which files count as programs, for the default permissions of a file that
// is sent to the terminal or packed: the download program and the packager
// judge them alike.
#include <QByteArray>
#include <QString>

namespace platform {

// True when the name's extension (from its last ".", case-insensitive) is
// one of .exe .jql .bin .com .bat .cmd .sh; names under 4 characters: false.
bool isExecutableName(const QString& name);
// The first bytes of an executable file: "#!" at the start, or "ELF" in
// bytes 2 to 4 (the ELF signature 7F "ELF").
bool isExecutableHeader(const QByteArray& head);

} // namespace platform
