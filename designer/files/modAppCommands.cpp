#include "designer/files/modAppCommands.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/modPaths.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modSettings.h"
#include "designer/core/modValidation.h"
#include "designer/shared/modStringSortRoutines.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modFormSave.h"
#include "designer/files/modTermTypes.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

namespace pw {

using namespace files;

void ResetMainWindowState() { g().win.Reset(); }

AppCommandHooks& appCommandHooks() {
    static AppCommandHooks hooks;
    return hooks;
}
void ResetAppCommandHooks() { appCommandHooks() = AppCommandHooks{}; }

namespace {

int Warn(const QString& text, int buttons = platform::vbOKOnly) {
    return platform::MsgBox(text, buttons | platform::vbExclamation, kProgramTitle);
}

QString WithExt(const QString& path, const QString& ext) {
    return path.right(4).toUpper() == ext ? path : path + ext;
}

QString ModelName(int32_t termType) { return GetTermTypeName(termType); }

QString ListEntryText(const FormEntry& e, bool withModel) {
    QString text = FormDisplayName(e.FormName);
    if (withModel) text += QStringLiteral(" - ") + ModelName(e.TermType);
    return text;
}

// A typed form name as a full path in the application folder (a path that
// already names a folder is kept).
QString CompleteFormPath(const QString& typed) {
    const bool hasFolder = typed.contains(QLatin1Char('\\')) || typed.contains(QLatin1Char('/'));
    return WithExt(hasFolder ? typed : LongFileName(typed), QStringLiteral(".SCR"));
}

// Index (1-based) of the working entry that names the same file, 0 when none.
int FindFormByFile(const QString& path) {
    const DesignerState& s = g();
    const QString want = ResolvePath(path);
    for (int i = 1; i <= s.gApp.NumForms; ++i) {
        const QString& name = s.gApp.Forms[size_t(i)].FormName;
        if (name == path || (!want.isEmpty() && ResolvePath(name) == want)) return i;
    }
    return 0;
}

// The form a command has closed: the caption names it no more.
void CloseQuietlyIfOpen() {
    g().win.SetFormClosed(true);
    SetMainFormCaption();
}

// The error exit of a command that goes on after its report (to put the
// window back as it was): the error being handled is reported as the
// handler's own.
void ReportCommandError(const QString& handler) {
    ErrorIn(handler, {}, ERR_REPORT);
    ShowErrorMessage();
}

// Opens the form of working entry index again after a command that closed it
// failed; with none, the caption shows that no form is open.
void ReopenForm(int index) {
    DesignerState& s = g();
    if (index < 1 || index > s.gApp.NumForms || index > s.win.lstForms().size()) {
        SetMainFormCaption();
        return;
    }
    s.win.SetFormListIndex(index - 1);
    btnModifyForm_Click();
}

// After a form command that added nothing, once it closed the open form:
// the canvas is left empty and saved, the report shows (when a handler is
// named: the error being handled), and the form that was open (remembered)
// is open again.
void BackToTheFormThatWasOpen(int16_t remembered, bool wasOpen, const QString& handler) {
    DesignerState& s = g();
    s.giCurrFormIndex = remembered;
    ResetFormInfo();
    s.gbFormSaved = kTrue;
    s.win.SetFormClosed(true);
    SetMainFormCaption();
    if (!handler.isEmpty()) ReportCommandError(handler);
    if (wasOpen) ReopenForm(remembered);
}

// New Form and Add Form when the new entry k could not be written: the entry
// leaves both tables, then as BackToTheFormThatWasOpen.
void TakeBackNewEntry(int16_t k, int16_t remembered, bool wasOpen, const QString& handler) {
    DesignerState& s = g();
    s.gApp.NumForms = int16_t(k - 1);
    s.gAppFileOrder.NumForms = s.gApp.NumForms;
    s.gApp.Forms[size_t(k)] = FormEntry{};
    s.gAppFileOrder.Forms[size_t(k)] = FormEntry{};
    BackToTheFormThatWasOpen(remembered, wasOpen, handler);
}

const QString& LastApplicationFolder() { return g().win.lastApplFolder(); }
void RememberApplicationFolder(const QString& appFile) {
    const QString folder = QFileInfo(appFile).absolutePath();
    if (!appFile.isEmpty() && QFileInfo(folder).isDir()) g().win.SetLastApplFolder(folder);
}

// True, after the message, when no application is open: a form is made or
// copied only into the open application's folder, never anywhere else.
bool NoApplicationOpen() {
    if (!g().gApp.strAppFile.isEmpty() && !GetApplPath().isEmpty()) return false;
    Warn(QStringLiteral("No application is open!") + files::kCRLF +
         QStringLiteral("Please create or open an application first."));
    return true;
}

// True, after the message, when the application holds 512 forms already.
bool FormTableFull() {
    if (g().gApp.NumForms < kMaxForms) return false;
    Warn(QStringLiteral("Maximum number of forms reached! Cannot add more forms."));
    return true;
}
} // namespace

bool FormIsOpen() {
    const DesignerState& s = g();
    return !s.win.formClosed() && s.giCurrFormIndex >= 1 && s.giCurrFormIndex <= s.gApp.NumForms &&
           !s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName.isEmpty();
}

QString FormDisplayName(const QString& path) {
    QString name = platform::baseName(path);
    if (name.right(4).toUpper() == QLatin1String(".SCR")) name.chop(4);
    return name;
}

void SetFormCaption(const QString& strApplName) {
    try {
        g().win.SetCaption(strApplName.isEmpty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - ") + strApplName);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.SetFormCaption(strApplName)"), {strApplName}, ERR_RERAISE);
    }
}

void SetMainFormCaption() {
    try {
        const DesignerState& s = g();
        if (s.gApp.strAppFile.isEmpty()) {
            g().win.SetCaption(kProgramTitle + QStringLiteral(" - <No Application>"));
            return;
        }
        // Only a form that is open is named.
        QString form;
        if (FormIsOpen()) form = platform::baseName(s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName);
        g().win.SetCaption(kProgramTitle + QStringLiteral(" - ") + platform::baseName(s.gApp.strAppFile) +
                           QStringLiteral(" - ") + form);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.SetMainFormCaption"), {}, ERR_RERAISE);
    }
}

void EnableAppControls() { g().win.SetAppControlsEnabled(true); }

void InitApplication() {
    try {
        AppRecord& a = g().gApp;
        switch (a.TermType) {
        case 4: case 5: a.MaxWidth = 320; a.MaxHeight = 240; break;
        case 6: case 8: a.MaxWidth = 480; a.MaxHeight = 272; break;
        case 9: a.MaxWidth = 800; a.MaxHeight = 480; break;
        case 3: a.MaxWidth = 320; a.MaxHeight = 234; break;
        default: a.TermType = 3; a.MaxWidth = 320; a.MaxHeight = 234; break;
        }
        a.NumForms = 0;
        a.strAppFile.clear();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.InitApplication"), {}, ERR_RERAISE);
    }
}

void mnuAppNew_Click() {
    try {
        DesignerState& s = g();
        if (!bCloseForm()) return;
        CloseQuietlyIfOpen();
        const QString oldPath = s.gApp.strAppFile;
        const int16_t oldCount = s.gApp.NumForms;
        // What the dialog changes besides: put back whole when the new
        // application's file cannot be written.
        const int32_t oldTermType = s.gApp.TermType;
        const int16_t oldMaxWidth = s.gApp.MaxWidth, oldMaxHeight = s.gApp.MaxHeight;
        const int oldScaleWidth = s.win.canvasScaleWidth(), oldScaleHeight = s.win.canvasScaleHeight();
        InitApplication();
        // The folder last used for an application is proposed, else the home folder.
        if (appCommandHooks().ShowApplicationInfo)
            appCommandHooks().ShowApplicationInfo(LastApplicationFolder().isEmpty() ? QDir::homePath()
                                                                                    : LastApplicationFolder());
        if (s.gApp.strAppFile.isEmpty()) {
            s.gApp.strAppFile = oldPath;
            s.gApp.NumForms = oldCount;
            SetMainFormCaption();
            return;
        }
        const QString path = WithExt(s.gApp.strAppFile, QStringLiteral(".APP"));
        s.gApp.strAppFile = path;
        if (QFileInfo::exists(ResolvePath(path))) {
            if (Warn(QStringLiteral("Application [") + path + QStringLiteral("] already exists!") + files::kCRLF +
                         QStringLiteral("Over-write?"),
                     platform::vbYesNo) != platform::vbYes) {
                s.gApp.strAppFile = oldPath;
                s.gApp.NumForms = oldCount;
                SetMainFormCaption();
                return;
            }
        }
        // The .APP is written first (with no forms it needs nothing of the
        // form tables): the window takes the new application only once it is
        // on disk, and a file that cannot be written leaves the previous
        // application as it was.
        QString why;
        if (!WriteApplicationFile(&why)) {
            s.gApp.strAppFile = oldPath;
            s.gApp.NumForms = oldCount;
            s.gApp.TermType = oldTermType;
            s.gApp.MaxWidth = oldMaxWidth;
            s.gApp.MaxHeight = oldMaxHeight;
            s.win.SetCanvasScale(oldScaleWidth, oldScaleHeight);
            SetMainFormCaption();
            Warn(QStringLiteral("Application [") + path + QStringLiteral("] could not be written:") + files::kCRLF +
                 why);
            return;
        }
        SetFormCaption(platform::baseName(path));
        s.win.SetFormList({});
        s.win.SetFormListIndex(-1);
        // No form is open: nothing is locked.
        s.win.SetControlsLocked(false);
        s.giCurrFormIndex = 0;
        EnableAppControls();
        CopyFormTable(s.gAppFileOrder.Forms, s.gApp.Forms);
        s.gAppFileOrder.NumForms = 0;
        UpdateButtonState();
        RememberApplicationFolder(ResolvePath(path));
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuAppNew_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void OpenApplicationFile(const QString& chosen) {
    DesignerState& s = g();
    const QString path = WithExt(chosen, QStringLiteral(".APP"));
    if (!QFileInfo(ResolvePath(path)).isFile()) {
        Warn(QStringLiteral("Application [") + path + QStringLiteral("] does not exist!"));
        return;
    }
    const QString previous = s.gApp.strAppFile;
    s.gApp.strAppFile = ResolvePath(path);
    ReopenLogFile();
    QString name = s.gApp.strAppFile;
    bool read = false;
    try {
        read = modAppFile::ReadApplicationFile(name);
    } catch (...) {
        s.gApp.strAppFile = previous;  // the application that was open stays the one saved to
        throw;
    }
    if (!read) {
        s.gApp.strAppFile = previous;
        return;
    }
    RememberApplicationFolder(s.gApp.strAppFile);
    s.win.SetFormListIndex(-1);
    s.win.SetControlsLocked(false);
    s.giCurrFormIndex = 0;
    if (s.win.mnuSortFormsByModel()) SortFormList(SortItem::ByModel, false);
    if (s.win.mnuSortFormsByName()) SortFormList(SortItem::ByName, false);
    SetFormCaption(platform::baseName(s.gApp.strAppFile));
    EnableAppControls();
    if (s.gApp.NumForms > 0) {
        s.giCurrFormIndex = 1;
        s.win.SetFormListIndex(0);
        btnModifyForm_Click();
    }
}

void mnuAppOpen_Click() {
    try {
        if (!bCloseForm()) return;
        CloseQuietlyIfOpen();
        platform::FileDialogRequest r;
        r.filter = QStringLiteral("Application Files (*.APP)|*.APP");
        r.defaultExt = QStringLiteral(".APP");
        r.title = QStringLiteral("Please select an application file");
        r.initialDir = FileDialogFolder();
        const QString chosen = platform::fileDialogService().showOpen(r);
        if (chosen.isEmpty()) return;
        OpenApplicationFile(chosen);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuAppOpen_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void mnuAppSave_Click() {
    try {
        if (g().gApp.strAppFile.isEmpty()) return;
        WriteApplicationFile();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuAppSave_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void mnuAppSaveAs_Click() {
    try {
        DesignerState& s = g();
        platform::FileDialogRequest r;
        r.filter = QStringLiteral("Application Files (*.APP)|*.APP");
        r.defaultExt = QStringLiteral(".APP");
        r.title = QStringLiteral("Please enter application filename");
        r.initialDir = FileDialogFolder();
        // A name that does not exist yet is taken (the save form of the dialog).
        QString chosen = platform::fileDialogService().showSave(r);
        if (chosen.isEmpty()) return;
        // The dialog's default extension: added when the name has none.
        if (QFileInfo(platform::baseName(chosen)).suffix().isEmpty()) chosen += QStringLiteral(".APP");
        // The application's name and the forms' names as the new file names
        // them (relative to its folder) must be single-byte text.
        QString problem = SourceTextProblem(platform::baseName(chosen));
        if (problem.isEmpty()) problem = AppFileFormNamesProblem(GetPathName(chosen));
        if (!problem.isEmpty()) {
            Warn(problem);
            return;
        }
        // Another file of that name is replaced only when the user agrees.
        const QString existing = ResolvePath(chosen);
        if (QFileInfo::exists(existing) &&
            QFileInfo(existing).absoluteFilePath() != QFileInfo(ResolvePath(s.gApp.strAppFile)).absoluteFilePath()) {
            if (Warn(QStringLiteral("Application [") + chosen + QStringLiteral("] already exists!") + files::kCRLF +
                         QStringLiteral("Over-write?"),
                     platform::vbYesNo) != platform::vbYes)
                return;
        }
        const QString previous = s.gApp.strAppFile;
        s.gApp.strAppFile = chosen;
        try {
            WriteApplicationFile();
        } catch (...) {
            s.gApp.strAppFile = previous;
            throw;
        }
        SetMainFormCaption();
        RememberApplicationFolder(ResolvePath(chosen));
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuAppSaveAs_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void btnNewForm_Click() {
    try {
        DesignerState& s = g();
        if (NoApplicationOpen() || FormTableFull()) return;
        const bool wasOpen = FormIsOpen();
        // The open form is closed first, so an unsaved change is never lost.
        if (!bCloseForm()) return;
        CloseQuietlyIfOpen();
        const int16_t remembered = s.giCurrFormIndex;
        const int16_t k = int16_t(s.gApp.NumForms + 1);
        s.giCurrFormIndex = k;
        FormEntry& e = s.gApp.Forms[size_t(k)];
        e.FormName.clear();
        // Cancelled or refused: nothing is added, and the form this command
        // closed opens again.
        auto nothingAdded = [&] {
            e.FormName.clear();
            s.giCurrFormIndex = remembered;
            if (wasOpen) ReopenForm(remembered);
        };
        if (fileLayerHooks().ShowFormInfo) fileLayerHooks().ShowFormInfo();
        if (e.FormName.isEmpty()) {
            nothingAdded();
            return;
        }
        const QString path = CompleteFormPath(e.FormName);
        // The .APP must be able to name the form, and generation to take it.
        if (const QString problem = FormFileNameProblem(path, GetApplPath()); !problem.isEmpty()) {
            Warn(problem);
            nothingAdded();
            return;
        }
        if (FindFormByFile(path) != 0) {
            Warn(QStringLiteral("Form [") + path + QStringLiteral("] already exists in the application!"));
            nothingAdded();
            return;
        }
        if (QFileInfo::exists(ResolvePath(path))) {
            if (Warn(QStringLiteral("Form [") + path + QStringLiteral("] already exists!") + files::kCRLF +
                         QStringLiteral("Over-write?"),
                     platform::vbYesNo) != platform::vbYes) {
                nothingAdded();
                return;
            }
            QFile::remove(ResolvePath(path));
        }
        const QString display = FormDisplayName(path);
        e.FormName = GetFileName(path);
        e.LockFlag = 0;
        e.BackgroundType = 1;
        e.BackgroundValue = QString::number(0xFFFFFF);
        s.gAppFileOrder.Forms[size_t(k)] = e;
        s.win.AppendForm(display + QStringLiteral(" - ") + ModelName(e.TermType));
        s.gApp.NumForms = k;
        s.gAppFileOrder.NumForms = k;
        e.FormName = path.left(path.size() - 4);
        ResetFormInfo();
        int32_t mode = 1;
        // Nothing is there now (a file of that name went at the user's Yes):
        // a source found there after a failure is the one this command wrote.
        const QString source = ResolvePath(path);
        const bool wasThere = QFileInfo::exists(source);
        try {
            SaveFormInfo(mode, e.FormName);
        } catch (...) {
            // A form whose source or .APP line cannot be written is not
            // added: the empty source written goes again, and after the
            // report the form that was open is open again.
            s.win.RemoveForm(int(s.win.lstForms().size()) - 1);
            QString notRemoved;
            if (!wasThere && QFileInfo::exists(source)) {
                QFile made(source);
                if (!made.remove()) notRemoved = made.errorString();
            }
            TakeBackNewEntry(k, remembered, wasOpen, QStringLiteral("frmMain.btnNewForm_Click"));
            if (!notRemoved.isEmpty())
                Warn(QStringLiteral("The empty form [") + path + QStringLiteral("] could not be removed from disk (") +
                     notRemoved + QStringLiteral(")."));
            return;
        }
        // Both tables hold the completed path, so later look-ups by path agree.
        s.gAppFileOrder.Forms[size_t(k)].FormName = e.FormName;
        ResetFormInfo();
        s.win.SetFormListIndex(k - 1);
        UpdateButtonState();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnNewForm_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void btnAddForm_Click() {
    try {
        DesignerState& s = g();
        if (NoApplicationOpen() || FormTableFull()) return;
        const int16_t remembered = s.giCurrFormIndex;
        platform::FileDialogRequest r;
        r.filter = QStringLiteral("Form Files (*.SCR)|*.SCR");
        r.defaultExt = QStringLiteral(".SCR");
        r.title = QStringLiteral("Please select a form file");
        r.initialDir = FileDialogFolder();
        QString chosen = platform::fileDialogService().showOpen(r);
        if (chosen.isEmpty()) return;
        if (chosen.right(4).toUpper() != QLatin1String(".SCR"))
            chosen = LongFileName(platform::baseName(chosen)) + QStringLiteral(".SCR");
        // A form of the same file name would be replaced by the copy: refused.
        const QString copy = LongFileName(GetFileName(chosen));
        // The .APP must be able to name the copy, and generation to take it.
        if (const QString problem = FormFileNameProblem(copy, GetApplPath()); !problem.isEmpty()) {
            Warn(problem);
            return;
        }
        if (FindFormByFile(chosen) != 0 || FindFormByFile(copy) != 0) {
            Warn(QStringLiteral("Form [") + chosen + QStringLiteral("] already exists in the application!"));
            return;
        }
        QString readName = ResolvePath(copy).isEmpty() ? copy : ResolvePath(copy);
        // A file of that name in the application folder that is no form of
        // the application (a note, a form that left it) would be replaced by
        // the copy: asked first, as New Form asks. No changes nothing.
        const QFileInfo standing(readName);
        const bool wasThere = standing.exists() || standing.isSymLink();
        const QFileInfo chosenFile(ResolvePath(chosen).isEmpty() ? chosen : ResolvePath(chosen));
        const bool isTheChosenFile =
            wasThere && standing.exists() && standing.canonicalFilePath() == chosenFile.canonicalFilePath();
        if (wasThere && !standing.isDir() && !isTheChosenFile &&
            Warn(QStringLiteral("Form [") + readName + QStringLiteral("] already exists!") + files::kCRLF +
                     QStringLiteral("Over-write?"),
                 platform::vbYesNo) != platform::vbYes)
            return;
        const bool wasOpen = FormIsOpen();
        if (!bCloseForm()) return;
        CloseQuietlyIfOpen();
        const int16_t k = int16_t(s.gApp.NumForms + 1);
        // The copy cannot be made or read: nothing is added, and after the
        // report (the reader's own message for a source it cannot read) the
        // form that was open is open again.
        auto nothingAdded = [&](bool report) {
            s.gApp.Forms[size_t(k)].FormName.clear();
            BackToTheFormThatWasOpen(remembered, wasOpen,
                                     report ? QStringLiteral("frmMain.btnAddForm_Click") : QString());
        };
        bool read = false;
        try {
            QString source = chosen;
            CopyFile(GetApplPath(), source);
            s.giCurrFormIndex = k;
            ResetFormInfo();
            s.gApp.Forms[size_t(k)].FormName = readName;
            read = ReadFormFile(readName, GetApplPath());
        } catch (...) {
            nothingAdded(true);
            return;
        }
        if (!read) {
            nothingAdded(false);
            return;
        }
        FormEntry& e = s.gApp.Forms[size_t(k)];
        e.FormName = readName;
        e.LockFlag = 0;
        s.gAppFileOrder.Forms[size_t(k)] = e;
        s.gApp.NumForms = k;
        s.gAppFileOrder.NumForms = k;
        // The form joins the list once the .APP names it: when that file
        // cannot be written, the form is not added, and after the report the
        // form that was open is open again.
        try {
            WriteApplicationFile();
        } catch (...) {
            // The copy this command made goes again (a file that stood there
            // before, replaced at the user's Yes or the chosen one, stays).
            QString notRemoved;
            if (!wasThere && QFileInfo::exists(readName)) {
                QFile made(readName);
                if (!made.remove()) notRemoved = made.errorString();
            }
            TakeBackNewEntry(k, remembered, wasOpen, QStringLiteral("frmMain.btnAddForm_Click"));
            if (!notRemoved.isEmpty())
                Warn(QStringLiteral("The copy [") + readName + QStringLiteral("] could not be removed from disk (") +
                     notRemoved + QStringLiteral(")."));
            return;
        }
        s.win.AppendForm(FormDisplayName(readName) + QStringLiteral(" - ") + ModelName(e.TermType));
        UpdateButtonState();
        s.win.SetFormListIndex(k - 1);
        btnModifyForm_Click();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnAddForm_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void btnModifyForm_Click() {
    try {
        DesignerState& s = g();
        const MainWindowState& w = s.win;
        if (w.lstFormsListIndex() < 0 || w.lstFormsListIndex() >= w.lstForms().size()) {
            Warn(QStringLiteral("No form currently selected!"));
            return;
        }
        if (!bCloseForm()) return;
        CloseQuietlyIfOpen();
        // The pointer tool is armed.
        s.win.SetCanvasTag(QStringLiteral("<default>"));
        s.sel.SetCurrentType(0);
        s.sel.SetCurrent(0);
        s.giCurrFormIndex = int16_t(w.lstFormsListIndex() + 1);
        QString path = s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName;
        if (!ReadFormFile(path, GetApplPath())) return;
        SetMainFormCaption();
        if (s.gApp.Forms[size_t(s.giCurrFormIndex)].LockFlag) ControlLock();
        else ControlUnLock();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnModifyForm_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void btnDeleteForm_Click() {
    try {
        DesignerState& s = g();
        MainWindowState& w = s.win;
        const int sel = w.lstFormsListIndex();
        if (sel < 0 || sel >= w.lstForms().size() || sel >= s.gApp.NumForms) {
            Warn(QStringLiteral("No form currently selected!"));
            return;
        }
        const bool isOpen = s.giCurrFormIndex == sel + 1;
        const QString path = s.gApp.Forms[size_t(sel + 1)].FormName;
        if (platform::MsgBox(QStringLiteral("Remove form [") + path + QStringLiteral("] from the application?"),
                             platform::vbYesNo | platform::vbQuestion, kProgramTitle) != platform::vbYes)
            return;
        // The open form is closed first: its unsaved change is saved or
        // dropped as the user answers, and Cancel keeps everything.
        if (isOpen) {
            if (!bCloseForm()) return;
            CloseQuietlyIfOpen();
        }
        QString folder = GetPathName(path);
        if (folder.isEmpty()) folder = GetApplPath();
        // Only the last extension goes: A.B.SCR is A.B, never the form A.
        const QString base = JoinPath(folder, BareName(path));
        const bool fromDiskToo =
            platform::MsgBox(QStringLiteral("Remove the following files from disk as well?") + files::kCRLF +
                                 QStringLiteral("[") + base + QStringLiteral(".SCR]") + files::kCRLF +
                                 QStringLiteral("[") + base + QStringLiteral(".FRM]"),
                             platform::vbYesNo | platform::vbQuestion, kProgramTitle) == platform::vbYes;
        // The form's files on disk that the answer asked to remove: each as
        // the question named it, and its path.
        auto filesToRemove = [&] {
            QList<std::pair<QString, QString>> files;
            if (fromDiskToo)
                for (const QString& ext : {QStringLiteral(".SCR"), QStringLiteral(".FRM")}) {
                    const QString f = ResolvePath(base + ext);
                    if (!f.isEmpty() && QFileInfo::exists(f)) files.append({base + ext, f});
                }
            return files;
        };
        auto removeFrom = [&](AppRecord& table) {
            int to = 1;
            const int n = s.gApp.NumForms;
            bool removed = false;
            for (int from = 1; from <= n; ++from) {
                if (!removed && table.Forms[size_t(from)].FormName == path) {
                    removed = true;
                    continue;
                }
                if (to != from) table.Forms[size_t(to)] = table.Forms[size_t(from)];
                ++to;
            }
            if (removed) table.Forms[size_t(n)] = FormEntry{};
        };
        // The .APP without the form is written first: when it cannot be
        // written, the form stays in the application, its files stay on disk
        // and, after the report, the window is as it was (a form this command
        // closed is open again).
        const AppRecord keptApp = s.gApp;
        const AppRecord keptFileOrder = s.gAppFileOrder;
        removeFrom(s.gApp);
        removeFrom(s.gAppFileOrder);
        s.gApp.NumForms = int16_t(s.gApp.NumForms - 1);
        s.gAppFileOrder.NumForms = s.gApp.NumForms;
        try {
            WriteApplicationFile();
        } catch (...) {
            s.gApp = keptApp;
            s.gAppFileOrder = keptFileOrder;
            ReportCommandError(QStringLiteral("frmMain.btnDeleteForm_Click"));
            // Said in words too: the form was not removed, and each of its
            // files that is on disk stays there.
            QString kept;
            for (const auto& [shown, file] : filesToRemove())
                kept += files::kCRLF + QStringLiteral("[") + shown + QStringLiteral("]");
            Warn(QStringLiteral("The application file could not be written: form [") + path +
                 QStringLiteral("] stays in the application.") +
                 (kept.isEmpty() ? QString() : files::kCRLF + QStringLiteral("These files stay on disk:") + kept));
            if (isOpen) ReopenForm(sel + 1);
            else SetMainFormCaption();
            return;
        }
        // A file that stays on disk is told of, with the system's reason,
        // once the form has left the application.
        QString leftOnDisk;
        for (const auto& [shown, path] : filesToRemove()) {
            QFile file(path);
            if (!file.remove())
                leftOnDisk += files::kCRLF + QStringLiteral("[") + shown + QStringLiteral("] (") + file.errorString() +
                              QStringLiteral(")");
        }
        s.win.RemoveForm(sel);
        UpdateButtonState();
        if (isOpen) {
            ResetFormInfo();
            s.gbFormSaved = kTrue;
            s.win.SetFormClosed(true);
            s.giCurrFormIndex = 0;
        } else if (s.giCurrFormIndex > sel + 1) {
            s.giCurrFormIndex = int16_t(s.giCurrFormIndex - 1);
        }
        if (!leftOnDisk.isEmpty())
            Warn(QStringLiteral("The following files could not be removed from disk:") + leftOnDisk);
        w.SetFormListIndex(sel - 1);
        if (w.lstFormsListIndex() >= 0) btnModifyForm_Click();
        SetMainFormCaption();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.btnDeleteForm_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void SetBlockedFlagForForm(const QString& strFormName, int16_t iLockFlag) {
    DesignerState& s = g();
    for (int k = 1; k <= s.gApp.NumForms; ++k)
        if (s.gAppFileOrder.Forms[size_t(k)].FormName == strFormName) {
            s.gAppFileOrder.Forms[size_t(k)].LockFlag = iLockFlag;
            return;
        }
}

void SetFormBackGroundAttribs(const QString& strFormName, int32_t lBackgroundType, const QString& strBackgroundValue) {
    DesignerState& s = g();
    QString path = strFormName;
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')))
        path = WithExt(JoinPath(GetApplPath(), path), QStringLiteral(".SCR"));
    for (int k = 1; k <= s.gApp.NumForms; ++k)
        if (s.gAppFileOrder.Forms[size_t(k)].FormName == path) {
            s.gAppFileOrder.Forms[size_t(k)].BackgroundType = lBackgroundType;
            s.gAppFileOrder.Forms[size_t(k)].BackgroundValue = strBackgroundValue;
            return;
        }
}

namespace {
void SetLock(bool locked) {
    try {
        DesignerState& s = g();
        s.win.SetControlsLocked(locked);
        if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
        FormEntry& e = s.gApp.Forms[size_t(s.giCurrFormIndex)];
        e.LockFlag = locked ? kTrue : kFalse;
        SetBlockedFlagForForm(e.FormName, e.LockFlag);
    } catch (...) {
        ErrorIn(locked ? QStringLiteral("frmMain.ControlLock") : QStringLiteral("frmMain.ControlUnLock"), {},
                ERR_RERAISE);
    }
}
} // namespace

void ControlLock() { SetLock(true); }
void ControlUnLock() { SetLock(false); }

void mnuShowFormType_Click() {
    try {
        DesignerState& s = g();
        s.settings.SetShowFormType(s.settings.gbShowFormType() == 0);
        QStringList list = s.win.lstForms();
        for (int p = 0; p < list.size() && p + 1 <= kMaxForms; ++p) {
            const FormEntry& e = s.gApp.Forms[size_t(p + 1)];
            QString name = e.FormName;
            if (name.right(4).toUpper() == QLatin1String(".SCR")) name = FormDisplayName(name);
            if (s.settings.gbShowFormType()) name += QStringLiteral(" - ") + ModelName(e.TermType);
            list[p] = name;
        }
        s.win.SetFormList(list);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuShowFormType_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void SortFormList(SortItem item, bool bToggle) {
    try {
        DesignerState& s = g();
        MainWindowState& w = s.win;
        const int n = s.gApp.NumForms;
        if (n == 0) return;
        QStringList list = w.lstForms();
        const int shown = w.lstFormsListIndex();
        const int selPos = (shown >= 0 && shown < list.size()) ? shown : 0;
        const QString selName =
            (shown >= 0 && shown < list.size()) ? list[shown].section(QStringLiteral(" - "), 0, 0) : QString();
        QString currentName;
        if (s.giCurrFormIndex >= 1 && s.giCurrFormIndex <= n)
            currentName = FormDisplayName(s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName);
        if (bToggle) {
            if (item == SortItem::ByModel) w.SetSortMarks(!w.mnuSortFormsByModel(), w.mnuSortFormsByName());
            else w.SetSortMarks(w.mnuSortFormsByModel(), !w.mnuSortFormsByName());
        }
        const AppRecord before = s.gApp;
        AppRecord copy = s.gApp;
        list.clear();

        // Each form's key; the sorted keys are matched back to the forms they
        // came from, so a form keeps its own path whatever its folder.
        std::vector<int> order;
        if (w.mnuSortFormsByModel() || w.mnuSortFormsByName()) {
            QStringList keys;
            for (int k = 1; k <= n; ++k) {
                const FormEntry& e = before.Forms[size_t(k)];
                const QString name = FormDisplayName(e.FormName);
                const QString model = ModelName(e.TermType);
                const QString lock = e.LockFlag ? QStringLiteral("True") : QStringLiteral("False");
                keys << (w.mnuSortFormsByModel() ? model + QLatin1Char(':') + name : name + QLatin1Char(':') + model) +
                            QLatin1Char(':') + lock;
            }
            QStringList sorted = keys;
            SortStringArray(sorted, true, false);
            std::vector<bool> used(size_t(n), false);
            for (const QString& key : sorted)
                for (int k = 0; k < n; ++k)
                    if (!used[size_t(k)] && keys[k] == key) {
                        used[size_t(k)] = true;
                        order.push_back(k + 1);
                        break;
                    }
        } else {
            // Neither sort: the order of the application file.
            for (int k = 1; k <= n; ++k) {
                const QString& path = s.gAppFileOrder.Forms[size_t(k)].FormName;
                int found = 0;
                for (int j = 1; j <= n && !found; ++j)
                    if (before.Forms[size_t(j)].FormName == path) found = j;
                order.push_back(found ? found : k);
            }
        }
        int newSel = -1;
        int newCurrent = -1;
        for (int k = 1; k <= n; ++k) {
            const FormEntry& e = before.Forms[size_t(order[size_t(k - 1)])];
            copy.Forms[size_t(k)] = e;
            const QString name = FormDisplayName(e.FormName);
            list << ListEntryText(e, s.settings.gbShowFormType() != 0);
            if (newSel < 0 && name == selName) newSel = k - 1;
            if (newCurrent < 0 && name == currentName) newCurrent = k;
        }
        s.gApp = copy;
        if (newCurrent > 0) s.giCurrFormIndex = int16_t(newCurrent);
        w.SetFormList(list);
        w.SetFormListIndex(newSel >= 0 ? newSel : std::min(selPos, n - 1));
        btnModifyForm_Click();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.mnuSortFormsByModel_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void mnuSortFormsByModel_Click() { SortFormList(SortItem::ByModel, true); }
void mnuSortFormsByName_Click() { SortFormList(SortItem::ByName, true); }

} // namespace pw

namespace pw {
void RedrawAllControls(bool bAllControls) {
    DesignerState& s = g();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        ControlSlot& c = s.ControlArray[size_t(i)];
        if (!c.bInUse || !c.objHandler) continue;
        if (!bAllControls && c.ctlType != CTL_IMAGE && c.ctlType != CTL_KEYPAD && c.ctlType != CTL_ANIMATION) continue;
        c.objHandler->UpdateControl(i, c.iPropIndex);
    }
}
} // namespace pw
