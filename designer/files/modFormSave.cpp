/*
 * Carries out the save, save-as and close commands for the form being edited. The button handlers
 * check that a form is open and settle its name, then go through SaveFormInfo, which writes the
 * source and after it the application file, or through bCloseForm, which may itself call
 * SaveFormInfo. They share the current entry, the gbFormSaved flag and the window's closed state.
 * Inner functions pass errors on, while the button handlers report and show them.
 */
#include "designer/files/modFormSave.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/shared/ErrorReport.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modTermTypes.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QFileInfo>

namespace pw {

using namespace files;

// The source comes first, and the .APP is written only when the source was. The modified flag is
// cleared last, so an error in either write leaves the form marked as it was.
bool SaveFormInfo(int32_t& eSaveMode, QString& strFormName) {
    try {
        const bool written = WriteFormFile(eSaveMode, strFormName);
        if (written) {
            WriteApplicationFile();
            g().gbFormSaved = kTrue;
            g().win.SetFormClosed(false);
        }
        return written;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.SaveFormInfo(eSaveMode,strFormName)"), {eSaveMode, strFormName},
                ERR_RERAISE);
    }
    return false;
}

// Yes closes only if the save went through; a save declined at the overlap question and Cancel
// both end in False, with the form still open.
bool bCloseForm() {
    try {
        DesignerState& s = g();
        if (s.gbFormSaved) {
            ResetFormInfo();
            return true;
        }
        FormEntry& e = CurrentEntry();
        const QString name = BareName(e.FormName);
        const int answer = platform::MsgBox(QStringLiteral("Form [") + name +
                                                QStringLiteral("] not saved after modification!\r\nSave Form?"),
                                            platform::vbYesNoCancel | platform::vbQuestion, kProgramTitle);
        if (answer == platform::vbNo) {
            ResetFormInfo();
            // The discarded changes must not raise the question again at the next close.
            s.gbFormSaved = kTrue;
            return true;
        }
        if (answer == platform::vbYes) {
            int32_t mode = 1;
            // SaveFormInfo has set gbFormSaved by the time it returns True, so only the canvas is
            // left to clear.
            if (SaveFormInfo(mode, CurrentEntry().FormName)) {
                ResetFormInfo();
                return true;
            }
        }
        return false;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.bCloseForm"), {}, ERR_RERAISE);
    }
    return false;
}

// The search starts at entry 0 and the comparison respects letter case. An empty name finds the
// first entry that has no name.
int16_t GetFormNum(const QString& strFormName) {
    try {
        for (int i = 0; i <= kMaxForms; ++i)
            if (g().gApp.Forms[size_t(i)].FormName == strFormName) return int16_t(i);
        return -1;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.GetFormNum(strFormName)"), {strFormName}, ERR_RERAISE);
    }
    return -1;
}

// The dialog is shown for mode 2 or when the entry has no name yet.
void GetFormName(int32_t eSaveMode) {
    try {
        DesignerState& s = g();
        if (eSaveMode == 2 || CurrentEntry().FormName.isEmpty())
            if (fileLayerHooks().ShowFormInfo) fileLayerHooks().ShowFormInfo();
        // The name is looked at again because the dialog may have been left without one; then the
        // form is not counted.
        if (!CurrentEntry().FormName.isEmpty()) {
            // Checked before counting, so NumForms never passes kMaxForms here: at kMaxForms - 1
            // one more form is accepted, at kMaxForms the error is raised.
            if (s.gApp.NumForms >= kMaxForms) RaiseError(errSubscript);
            s.gApp.NumForms = CInt16(s.gApp.NumForms + 1);
        } else {
            platform::MsgBox(QStringLiteral("Form name not specified!"), platform::vbOKOnly | platform::vbExclamation,
                             kProgramTitle);
        }
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.GetFormName(eSaveMode)"), {eSaveMode}, ERR_RERAISE);
    }
}

void btnSave_Click() {
    try {
        // The closed state is tested first because CurrentEntry raises an error when no form is
        // current.
        if (g().win.formClosed() || CurrentEntry().FormName.isEmpty()) return; // no form open
        int32_t mode = 1;
        // The entry's own FormName is passed, so WriteFormFile completes the path in place.
        SaveFormInfo(mode, CurrentEntry().FormName);
    } catch (...) {
        // As the command's outermost level, the handler reports the error and shows it instead of
        // passing it on.
        ErrorIn(QStringLiteral("frmMain.btnSave_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

// The new name is put into the entry, the file order and the form list first, and the form is
// saved last. Each refusal before that point leaves the old name everywhere.
void btnSaveAs_Click() {
    try {
        if (g().win.formClosed() || CurrentEntry().FormName.isEmpty()) return; // no form open
        DesignerState& s = g();
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Please select a form file");
        request.filter = QStringLiteral("Form Files (*.SCR)|*.SCR");
        request.defaultExt = QStringLiteral(".SCR");
        request.initialDir = FileDialogFolder();
        QString chosen = platform::fileDialogService().showSave(request);
        if (chosen.isEmpty()) return;
        // The dialog's default extension; the path as the writer completes it.
        if (!EndsWithExt(chosen, QStringLiteral(".SCR"))) chosen += QStringLiteral(".SCR");
        // Resolved here so that the name check, the existence test and the comparison with the
        // form's present path all look at the same full path.
        const QString target = ResolvePath(chosen);
        // The .APP must be able to name the form, and generation to take it.
        if (const QString problem = FormFileNameProblem(target, GetApplPath()); !problem.isEmpty()) {
            platform::MsgBox(problem, platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
            return;
        }
        FormEntry& e = CurrentEntry();
        // An existing file is replaced only when the user agrees.
        if (QFileInfo::exists(target) && ResolvePath(e.FormName) != target) {
            // Not reached when the chosen file is the form's own source, which is replaced without
            // a question.
            const int answer = platform::MsgBox(QStringLiteral("Form [") + target +
                                                    QStringLiteral("] already exists!\r\nOver-write?"),
                                                platform::vbYesNo | platform::vbExclamation, kProgramTitle);
            if (answer != platform::vbYes) return;
        }
        // Kept because the entry is overwritten on the next line, while the file order list still
        // has to be searched by the old name.
        const QString previous = e.FormName;
        e.FormName = target;
        for (int i = 1; i <= s.gApp.NumForms && i <= kMaxForms; ++i)
            if (s.gAppFileOrder.Forms[size_t(i)].FormName == previous) {
                s.gAppFileOrder.Forms[size_t(i)].FormName = target;
                break;
            }
        const QString entry = BareName(target) + QStringLiteral(" - ") + GetTermTypeName(e.TermType);
        // Form numbers start at 1 and list rows at 0, so form 3 stands in row 2. A row outside the
        // list is left alone.
        const int row = s.giCurrFormIndex - 1;
        QStringList list = s.win.lstForms();
        if (row >= 0 && row < list.size()) {
            list[row] = entry;
            s.win.SetFormList(list);
        }
        // SaveFormInfo also writes the .APP, which is why the new name had to be in place before
        // this call.
        int32_t mode = 2;
        SaveFormInfo(mode, e.FormName);
        if (fileLayerHooks().SetMainFormCaption) fileLayerHooks().SetMainFormCaption();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnSaveAs_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void btnClose_Click() {
    try {
        // False means the user cancelled or declined the save, so the form stays open and the
        // caption stays as it is.
        if (!bCloseForm()) return;
        // The caption names a form only while one is open.
        g().win.SetFormClosed(true);
        SetMainFormCaption();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnClose_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
