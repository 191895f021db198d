#pragma once
// Helpers for the Windows-style paths that stored files and users write
// ("C:\dir\file.SCR", "forms\Form1.SCR") on a Linux file system.
#include <QString>

namespace platform {

// Both separators become '/'.
QString toSlashes(const QString& path);
// Both separators become '\'.
QString toBackslashes(const QString& path);
// True for "/x", "\x", "C:\x", "C:/x" and UNC "\\host\x".
bool isAbsolutePath(const QString& path);
// Last component after either separator.
QString baseName(const QString& path);
// Folder part (everything before the last separator), "" when none.
QString folderOf(const QString& path);
// Finds `name` in `dir` exactly, else a single entry that differs only in
// letter case; returns the full path, or "" when neither exists.
QString findCaseInsensitive(const QString& dir, const QString& name);
// Resolves a stored path (either separator, maybe relative) against baseDir
// and looks each component up without regard to case when the exact name is
// absent. Returns a native path; when nothing matches, the joined path as is.
QString resolveStoredPath(const QString& stored, const QString& baseDir);

} // namespace platform
