#pragma once
// File names, files and folders (module modGeneral): the procedures that know
// nothing of the designer's tables, shared by the designer and Flipbook.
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
QString GetFullPath(const QString& sFileName, int32_t& FilePart, int32_t& ExtPart, int32_t& DirPart);
QString GetFullPath(const QString& sFileName);
void GetDirExt(const QString& sFull, int32_t& iFilePart, int32_t& iDirPart, int32_t& iExtPart);
// Relative path from the folder sPathFrom to sPathTo, written with "\";
// -1 (True) with "" for equal paths, 1 on success, 0 with "" when there is
// none (different drives or roots).
int32_t GetRelativePath(QString& sRelativePath, const QString& sPathFrom, const QString& sPathTo);
// Folder and name joined with the folder's own separator.
QString JoinPath(const QString& folder, const QString& name);
// The name as the disk knows it: as written when that exists, else with "\"
// turned into "/".
QString DiskPath(const QString& strFileName);

// Files and folders.
bool FileExists(const QString& strFileName);
bool DeleteFile(const QString& strFileName);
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

// The text padded with the first character of strPadChar to iWidth: on the
// left for iMode 1, on the right for iMode 2; "" for any other mode.
QString PadString(const QString& strText, const QString& strPadChar, int16_t iMode, int16_t iWidth);

} // namespace pw
