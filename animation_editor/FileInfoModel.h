#pragma once
// The check of the Eet file name dialog: a name of at most 8 characters,
// optionally with the extension "eet" (any letter case).
#include <QString>

namespace flipbook {

// "Invalid file name." CR LF "File name should be ...".
QString InvalidFileNameMessage();

// True when the name may be used; the extension is the text after the FIRST
// "." of the part after the last "\" (or "/").
bool bIsValidEetFileName(const QString& strName);

// The resulting path: the typed text itself when it holds a folder, else the
// folder and the name joined by the folder's separator ("\" for a Windows
// folder, "/" otherwise; "" gives "/<name>").
QString EetFilePathOf(const QString& strName, const QString& strFolder);

} // namespace flipbook
