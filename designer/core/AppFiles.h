#pragma once
// The designer's file procedures that work on its application (module
// modGeneral): names relative to the application folder, the form table
// look-up and the media copy that generation makes.
#include "designer/shared/modPaths.h"

#include <QString>

namespace pw {

// The folder of the open application file.
QString GetApplPath();
// The folder the file dialogs open in: the open application's folder (the
// one its forms' stored names are taken from), "" when none is open (the
// dialog then chooses).
QString FileDialogFolder();

// While a caller that named an application folder reads a form (ReadFormFile,
// generation), the stored names of the form and its controls are taken from
// that folder, never from the open application's or the process's current
// folder. Scopes nest; each thread has its own.
class ApplFolderScope {
public:
    explicit ApplFolderScope(const QString& folder);
    ~ApplFolderScope();
    ApplFolderScope(const ApplFolderScope&) = delete;
    ApplFolderScope& operator=(const ApplFolderScope&) = delete;
private:
    QString previous_;
    bool hadPrevious_;
};
// The folder of the innermost scope; without one, the open application's.
QString CurrentApplFolder();
// The name joined to the application folder.
QString LongFileName(const QString& strFileName);
// True when a form of the working form table has this name.
bool FileExistsInAppl(const QString& strFileName);
// Copies the source into the folder under its own name. The source is checked
// first; the copy is written to a temporary file in the folder and renamed
// over the old copy, so a missing source or a failed copy leaves an older
// copy as it was.
void CopyFile(const QString& strDestFolderName, QString& strFullSourceFileName);

} // namespace pw
