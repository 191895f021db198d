#pragma once
// The main window's application and form-list commands: New, Open, Save and
// Save As of the application; New, Add, Modify (open) and Delete of a form;
// the form list's texts, the show-form-type switch and the two sorts; the
// window caption; the lock flag of the open form.
//
// The commands change the designer's tables and the main window's state
// (g().win); the window follows that state's changed signal. Dialogs are reached through
// the hooks, so the commands run without a window in tests.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pw {

// The window state the commands change is the designer state's MainWindowState
// (g().win, designer/core/MainWindowState.h). Puts it back to its start values.
void ResetMainWindowState();

// Dialogs and window steps that the commands need; each left empty does nothing
// (an empty dialog hook counts as cancelled).
struct AppCommandHooks {
    // frmApplicationInfo, shown modally with the folder field preset; its OK
    // fills the application path, terminal type and size.
    std::function<void(const QString& startFolder)> ShowApplicationInfo;
};
AppCommandHooks& appCommandHooks();
void ResetAppCommandHooks();

// Caption procedures.
void SetFormCaption(const QString& strApplName);
void SetMainFormCaption();
void EnableAppControls();
// Resets the application header for a new application.
void InitApplication();

// Application commands (File menu). Each reports its own errors.
void mnuAppNew_Click();
void mnuAppOpen_Click();
// Open with a chosen path (the Open command after its dialog; the command
// line's application).
void OpenApplicationFile(const QString& chosen);
void mnuAppSave_Click();
void mnuAppSaveAs_Click();

// Form list commands.
void btnNewForm_Click();
void btnAddForm_Click();
void btnModifyForm_Click();
void btnDeleteForm_Click();
inline void btnRenameForm_Click() {}
inline void btnCopyForm_Click() {}

void SetBlockedFlagForForm(const QString& strFormName, int16_t iLockFlag);
void SetFormBackGroundAttribs(const QString& strFormName, int32_t lBackgroundType, const QString& strBackgroundValue);
// Locks or unlocks the open form's controls and records the flag in both tables.
void ControlLock();
void ControlUnLock();

// The form list: entry texts, the show-form-type switch and the sorts.
QString FormDisplayName(const QString& path);
void mnuShowFormType_Click();
enum class SortItem { ByModel, ByName };
void SortFormList(SortItem item, bool bToggle);
void mnuSortFormsByModel_Click();
void mnuSortFormsByName_Click();

// True while a form's source is open on the canvas.
bool FormIsOpen();

} // namespace pw

namespace pw {
// Asks the handlers to redraw their elements: every in-use slot when
// bAllControls, else only the picture-showing types (image, keypad, animation).
void RedrawAllControls(bool bAllControls);
} // namespace pw
