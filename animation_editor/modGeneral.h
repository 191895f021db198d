#pragma once
// Small procedures the editor's windows share: the private temporary folder,
// running the Eet tool, emptying a folder, path helpers and the save dialog.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace flipbook {

// The program's title: window titles and message boxes.
inline const QString kTitle = QStringLiteral("Flipbook");

// The private temporary folder of this process (created on first use,
// removed when the process ends), with a trailing "/".
QString TempFolder();
// A new empty folder below the temporary folder, named prefix-<n>, with a
// trailing "/".
QString NewTempSubfolder(const QString& prefix);

// The Eet tool: flipbook-eet beside the program, unless set.
QString EetToolPath();
void SetEetToolPath(const QString& path);

// Runs a program (absolute path, argument list, never a shell) and waits for
// it. The process's exit code; -1 when it could not be started, crashed or
// ran longer than ten minutes. *errorText gets what it wrote to standard error.
int32_t ExecuteAndWait(const QString& program, const QStringList& args, QString* errorText = nullptr);

// Deletes everything in the folder (subfolders included, read-only files
// too) and the folder itself when bRemove. Symbolic links are removed, never
// followed. An empty path, or one that is not a folder, does nothing.
void EmptyFolder(QString& strFolder, bool bRemove);

// The drive letter of a path: the characters before ":\" when the first "\"
// stands at position 3 or later, else "C".
QString GetDrive(const QString& strDir);

// The save/open dialog: filter description|pattern|All Files|*.*, starting in
// the folder chosen last for this pattern (per-user setting "Flipbook",
// "General Settings", "Last Command File" for "*.eet", else "Last Script
// File"). The chosen path, or "" when nothing was chosen.
QString ShowFileDialog(bool bOpen, const QString& strDescription, const QString& strPattern);

// Byte helpers the editor keeps for its callers: each character of the text
// as its Windows-1252 byte from lStartIndex on (the array grows as needed),
// and bytes as text up to the first NUL.
void CopyToByteArray(QByteArray& byArray, int lStartIndex, const QString& strSource);
QString ByteArrayToString(const QByteArray& bytArray);

} // namespace flipbook
