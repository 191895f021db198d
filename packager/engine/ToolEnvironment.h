#pragma once
// Where the archive tools are and the small path and platform procedures that
// every tool operation uses.
//
// The tools folder is one folder holding tar, gzip, bzip2, ar, cp, chmod,
// chown, chgrp, find, ls and dos2unix: the environment variable
// CRATEON_TOOLS_ROOT, else the machine-wide value "ToolsRoot" under the
// Crateon key, else /usr/bin. Tools are always started by their absolute path
// in that folder; the process's PATH is never changed.
#include "platform/ExecutableNames.h"
#include "platform/RegularFiles.h"

#include <QString>
#include <QStringList>

namespace crateon {

// The machine-wide key of the packager ("SOFTWARE\Talvoren Inc\Crateon").
inline const QString kCrateonKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");

// The executable name and header tests are the platform's, shared with the
// download program.
using platform::isExecutableHeader;
using platform::isExecutableName;

// The configured tools root, ending in "/".
QString configuredToolsRoot();

// ToCygwinPath: the path a tool is handed. A native absolute path passes
// unchanged. A drive-letter path "C:\work\a b.tgz" becomes
// "/cygdrive/C/work/a b.tgz"; any other path has every "\" turned into "/"
// and every ":" removed (UNC "\\srv\share" gives "//srv/share"). The empty
// text stays empty. No quote characters are added: the path is handed to the
// tool as one argument.
QString ToCygwinPath(const QString& path);

// IsExecutableFile: isExecutableName (.exe .jql .bin .com .bat .cmd .sh),
// else the file's first bytes (isExecutableHeader: "#!" or the ELF
// signature). A file that cannot be read is not executable, nor is one that
// is not a regular file (it is never opened; see regularFileHead).
bool IsExecutableFile(const QString& path);

// Files are looked into only through platform/RegularFiles.h.
using platform::isRegularFile;
using platform::openRegularFile;
using platform::regularFileHead;

// GetTempDir: this process's private temporary folder (created on first use,
// removed at exit), ending in "/". It is made in the temporary folder that
// TMPDIR names, or in /tmp when TMPDIR is unset or names no folder.
QString GetTempDir();
// Removes the private temporary folder with its contents now (a program
// ending by a signal runs no exit clean-up); a later GetTempDir makes a new
// one.
void RemoveTempDir();

// PixelsToTwips: pixels x 1440 / dots per inch, rounded half to even; 0 when
// the resolution is 0 or the result does not fit in 32 bits.
int PixelsToTwips(int pixels, int dotsPerInch);

// The Windows version text. There is no Windows version on this platform:
// the text is empty, which every caller treats like a current NT system.
QString GetOSVersion();

// A folder path with "/" appended when it does not end with one.
QString withSlash(const QString& folder);

// A name is usable as a tool operand: it holds no line break (tools and file
// lists are line-oriented) and no NUL.
bool isSafeOperandName(const QString& name);

// Names whose bytes are not valid UTF-8. Such a name read as text (each bad
// byte a U+FFFD) names other bytes, another file or none, so no tool can be
// handed it by that text.

// Path batches: the items split into batches for one tool run each, a new
// batch starting after every item whose 0-based index is a positive multiple
// of 500 (so 1,200 items give 501, 500 and 199). firstIndex is the number the
// first item counts as (0 for the selection, 1 for listed entries).
QList<QStringList> pathBatches(const QStringList& items, int firstIndex = 0);

} // namespace crateon
