#pragma once
// Small procedures of the download program: the executable tests that
// choose a sent file's default permissions (the name and header tests are
// the platform's, shared with the packager), the folder of the state files,
// and the read of one machine-wide value with a default.
#include "platform/ExecutableNames.h"

#include <QByteArray>
#include <QString>

namespace fieldcast {

// Machine-wide key of the download program's values.
inline constexpr const char* kFieldcastKey = "SOFTWARE\\Talvoren Inc\\Fieldcast";
// The line end of the program's messages.
inline const QString kCR = QStringLiteral("\r");

using platform::isExecutableHeader;
using platform::isExecutableName;
// isExecutableName, else the file's first bytes (isExecutableHeader); a path
// that names no file gives true, an unreadable file false.
bool isExecutableFile(const QString& path);
// A file the program may send: a file (no folder) named by a path whose text
// names its bytes (platform::pathIsNotText).
bool isFileToSend(const QString& path);
// The refusal of a path isFileToSend refuses: `usual`, after the reason when
// the path's text names other bytes.
QString fileToSendRefusal(const QString& path, const QString& usual);
// The folder of the state files (pexlopath.kxd, bcastlist.kxd, the device
// log): the per-user data folder "fieldcast", without a trailing separator.
QString getAppDataDir();
// One machine-wide string value under keyPath ("SOFTWARE\Talvoren Inc\...");
// the default when the key or the value is missing. An empty stored value
// gives the empty text, not the default.
QString regGetString(const QString& keyPath, const QString& valueName,
                     const QString& defaultValue = QString());

} // namespace fieldcast
