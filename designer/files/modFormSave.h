#pragma once
// Saving, saving under another name and closing the form being edited
// (frmMain's Save Form, Save Form As and Close Form), and the form lookup.
#include "designer/files/modFormFile.h"

#include <QString>
#include <cstdint>

namespace pw {

// Writes the form source (strFormName completed in place) and, when that was
// written, the .APP; clears the modified flag. False when the user declined
// at the overlap warning.
bool SaveFormInfo(int32_t& eSaveMode, QString& strFormName);
// Closes the current form, asking to save it when modified. True: the canvas
// is cleared; False: nothing changed.
bool bCloseForm();
// Index 0..512 of the first working entry whose path is strFormName
// (exact), -1 when none.
int16_t GetFormNum(const QString& strFormName);
// Shows the new-form dialog when needed and counts the form.
void GetFormName(int32_t eSaveMode);

void btnSave_Click();
void btnSaveAs_Click();
void btnClose_Click();

} // namespace pw
