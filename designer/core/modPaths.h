#pragma once
// The designer's procedures for file names, files, folders, child processes,
// the operating system and the length of a video (module modGeneral).
//
// Names are the ones users and stored files write: Windows paths with "\"
// ("C:\app\Form1.SCR", "forms\a.png") as well as native paths with "/". The
// name splitters take either separator; procedures that touch the disk turn
// "\" into "/" when the name as written does not exist. Positions are 1-based.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QObject;

namespace pw {

// Path splitting.
QString StripPathName(QString& strFileName);
QString GetFileName(const QString& strFileName);
QString GetFileExtension(const QString& strFileName);
QString StripFileExtn(QString& strFileName);
QString GetPathName(const QString& strFileName);
QString GetApplPath();
QString LongFileName(const QString& strFileName);
QString GetFullPath(const QString& sFileName, int32_t& FilePart, int32_t& ExtPart, int32_t& DirPart);
QString GetFullPath(const QString& sFileName);
void GetDirExt(const QString& sFull, int32_t& iFilePart, int32_t& iDirPart, int32_t& iExtPart);
// Relative path from the folder sPathFrom to sPathTo, written with "\";
// -1 (True) with "" for equal paths, 1 on success, 0 with "" when there is
// none (different drives or roots).
int32_t GetRelativePath(QString& sRelativePath, const QString& sPathFrom, const QString& sPathTo);
// Folder and name joined with the folder's own separator.
QString JoinPath(const QString& folder, const QString& name);

// Files and folders.
bool FileExists(const QString& strFileName);
bool DeleteFile(const QString& strFileName);
bool FileExistsInAppl(const QString& strFileName);
// Copies the source into the folder under its own name. The source is checked
// first; the copy is written to a temporary file in the folder and renamed
// over the old copy, so a missing source or a failed copy leaves an older
// copy as it was.
void CopyFile(const QString& strDestFolderName, QString& strFullSourceFileName);
void CreateFolderPath(const QString& strPath);
// Deletes everything below the folder (and the folder when bRemoveFolder).
// Refuses an empty name, the root, the home folder and its parents, a folder
// that is a symbolic link and a folder the user does not own; never follows a
// symbolic link (links are removed, not entered).
bool DeleteFolderTree(QString& strFolder, bool bRemoveFolder);

// The folder picker (a window); registered by the windowed program. Without
// one, GetDirectory answers "" as for a cancel.
using FolderPicker = std::function<QString(QObject* owner, const QString& title, const QString& startDir)>;
void SetFolderPicker(FolderPicker picker);
QString GetDirectory(QObject* frmOwner, const QString& strTitle, const QString& strStartDir);

// Strings, processes and system.
QString PadString(const QString& strText, const QString& strPadChar, int16_t iMode, int16_t iWidth);

// Default time-out of ShellAndWait: ten minutes.
constexpr int kShellAndWaitTimeoutMs = 10 * 60 * 1000;
// Runs a program with an argument list (never through a shell) and waits for
// it up to timeoutMs. Returns 1 when the child was started, ran to its end and
// its exit code could be read, else 0 (not found, crashed, killed at the
// time-out). The child's exit code goes to *plExitCode (-1 when there is none).
int32_t ShellAndWait(const QString& strProgram, const QStringList& arguments,
                     int timeoutMs = kShellAndWaitTimeoutMs, int32_t* plExitCode = nullptr);

// An operating-system version record as the version query fills it.
struct OsVersionInfo {
    uint32_t platformId = 0;
    uint32_t major = 0, minor = 0, build = 0;
    QString servicePack;
};
// Names the version (gstrOSName, gstrOSBuild, gstrOSServicePack) and returns
// its code 1 to 9; 9 leaves the name unchanged.
int32_t GetWindowsVersion(const OsVersionInfo& info);
// The running system: its product name and kernel version; code 9.
int32_t GetWindowsVersion();
// The system's shared data folder (where its fonts folder lives).
QString GetWindowsDirectoryPath();
// The "Running on OS: ..." line that the start-up logs.
QString OsLogLine();

// The video's length in whole seconds (half to even) times 1000; 0 for a file
// that is missing or cannot be read (with a log line). Never waits longer
// than a few seconds.
int32_t GetMediaDuration(const QString& strOrigFileName);
// Chooses Qt Multimedia's FFmpeg backend unless QT_MEDIA_BACKEND is set; takes
// effect when called before the first media object of the process exists.
void PreferMediaBackend();

} // namespace pw
