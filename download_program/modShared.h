#pragma once
// Small procedures that the download program and the packager share: the
// executable tests that choose a sent file's default permissions, the folder
// of the state files, and the read of one machine-wide value with a default.
#include <QByteArray>
#include <QString>

namespace fieldcast {

// Machine-wide key of the download program's values.
inline constexpr const char* kFieldcastKey = "SOFTWARE\\Talvoren Inc\\Fieldcast";

// True when the name's extension (from its last ".", case-insensitive) is
// one of .exe .jql .bin .com .bat .cmd .sh; names under 4 characters: false.
bool isExecutableName(const QString& name);
// The first bytes of an executable file: "#!" at the start, or "ELF" in
// bytes 2 to 4 (the ELF signature 7F "ELF").
bool isExecutableHeader(const QByteArray& head);
// isExecutableName, else the file's first bytes (isExecutableHeader); a path
// that names no file gives true, an unreadable file false.
bool isExecutableFile(const QString& path);
// The folder of the state files (pexlopath.kxd, bcastlist.kxd, the device
// log): the per-user data folder "fieldcast", without a trailing separator.
QString getAppDataDir();
// One machine-wide string value under keyPath ("SOFTWARE\Talvoren Inc\...");
// the default when the key or the value is missing. An empty stored value
// gives the empty text, not the default.
QString regGetString(const QString& keyPath, const QString& valueName,
                     const QString& defaultValue = QString());

} // namespace fieldcast
