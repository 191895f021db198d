#pragma once
// The form source file (.SCR): four header lines, then one line per control
// in slot order, its fields joined by the separator character 28:
//   TermType=<model>
//   BackgroundType=<1 colour | 2 image file | 3 theme key>
//   BackgroundValue=<text>
//   NumControls=<n>
//   ControlID FS name FS type FS left FS top FS width FS height [FS type fields]
#include <QString>
#include <cstdint>

namespace pw {

struct FormEntry;

// The application's entry of the current form; raises errSubscript when no
// form is current.
FormEntry& CurrentEntry();

// Writes the current form to strFileName (completed in place: application
// folder in front of a bare name, ".SCR" appended), whole or not at all.
// eSaveMode 1 saves, 2 saves under another name. False when the user
// declined to save overlapping controls (nothing written).
bool WriteFormFile(int32_t& eSaveMode, QString& strFileName);
// Rebuilds the form from its source: every control through CreateControl and
// its handler's LoadSCRRecord. A name without folder, and every file the
// form's controls name, are taken from strApplFolderName. False when the
// file is missing (after the message; counted as a generation error while
// generating) or names an unknown terminal model. A malformed or unreadable
// file raises an error. Either way no form is left open.
bool ReadFormFile(QString& strCurrFormFileName, const QString& strApplFolderName);

} // namespace pw
