#pragma once
// The designer's file procedures that work on its application (module
// modGeneral): names relative to the application folder, the form table
// look-up and the media copy that generation makes.
#include "designer/shared/modPaths.h"

#include <QString>

namespace pw {

// The folder of the open application file.
QString GetApplPath();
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
