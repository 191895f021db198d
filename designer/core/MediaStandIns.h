#pragma once
// Minimal stand-ins for shared services that other parts of the designer
// provide (log, file copy, file test, installed-data folder). They follow the
// behaviour the rest of the designer expects of those services and are to be
// replaced by the real procedures when those are in place.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw::standin {

// The log line: kept in memory (LogLines) for the caller to inspect.
void WriteLog(const QString& text, bool bBold = false, int32_t lColor = 0);
QStringList& LogLines();

// True when the name (double quotes removed) is an existing file; a name
// without folder is taken relative to the process's current folder.
bool FileExists(const QString& name);

// A stored path (either separator, maybe relative to the current folder) as
// a native path, looked up without regard to case when absent.
QString ResolvePath(const QString& name);

// Copies a file into a folder under its own bare name. A missing source is
// logged in bold red, counted while generating and shown in a message box;
// nothing is raised.
void CopyFile(const QString& strDestFolderName, const QString& strFullSourceFileName);

// The folder of installed data (default.png, keypad pictures): the
// executable's folder + "/../share/panelwright", overridable for tests.
QString ProgramDataFolder();
void SetProgramDataFolder(const QString& folder);

// The application folder: the folder of the application file path.
QString GetApplPath();

// A missing file met while drawing or reading: bold red log line, one
// generation error while generating, an exclamation box in every mode.
void ReportMissingFile(const QString& text);

} // namespace pw::standin
