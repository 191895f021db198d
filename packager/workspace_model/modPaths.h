#pragma once
// Path procedures of the packager's main window, on "/" paths. Drives are
// the mount points; the fallback folder is the home folder.
#include "packager/engine/TarOptions.h"  // GetFileName
#include "packager/engine/ToolEnvironment.h"

#include <QString>
#include <QStringList>

namespace crateon {

// Text up to and including the last "/"; "" when there is none.
QString getFilePath(const QString& path);
// The name of the folder that holds the path's last component; "" when the
// path has fewer than two "/".
QString getParentFolderName(const QString& path);
// The parent folder of a folder, with its "/" ("/a/b" and "/a/b/" give
// "/a/"); "" at the root.
QString parentFolder(const QString& folder);
// Makes sure the folder exists, with every missing parent. Removes one
// trailing "/" from the caller's text. False with *error when a folder
// cannot be made.
bool DirExists(QString& folder, QString* error = nullptr);

// The drives: mount points of real file systems, "/" first.
QStringList driveList();
// The mount point that holds a path (longest matching mount point).
QString driveOf(const QString& path, const QStringList& drives);
// Where a missing start folder falls back to.
QString fallbackFolder();

} // namespace crateon
