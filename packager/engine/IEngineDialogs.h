#pragma once
// The archive engine's own windows, as the engine needs them: the package
// dialog, the overwrite questions, the permission window, the owner dialog,
// the two privilege notices, the quick-extraction progress window, and the
// clipboard. The window library implements this with Qt dialogs; tests use a
// scripted double.
#include <QString>

namespace crateon {

class ArchiveEngine;
struct TarOptions;
class PermissionsModel;

class IEngineDialogs {
public:
    virtual ~IEngineDialogs() = default;

    // frmTar, modal. Its "Create Tar" calls engine.packTar(options) and the
    // dialog closes when that returns true; "Cancel" closes it.
    virtual void showTarDialog(ArchiveEngine& engine, TarOptions& options) = 0;

    // frmOverwriteFile, modal. Returns the answer (doOverwrite): 0 Yes,
    // 1 Yes to All, 2 No, 3 Cancel (also Esc and the close box).
    virtual int askOverwrite(const QString& curFileToReplace, const QString& curFileInTar) = 0;

    // The question before a new package replaces the file `path` (shown as
    // the package dialog names it): "'<shown>' already exists." CR
    // "Overwrite?", Yes and No. True for Yes.
    virtual bool askReplacePackage(const QString& shown, const QString& path) = 0;

    // frmPermissions, modal, already preset by engine.initSetup(model). Its
    // "Set Permissions" calls engine.setPermissions(model) and closes.
    virtual void showPermissionsDialog(ArchiveEngine& engine, PermissionsModel& model,
                                       const QString& caption) = 0;

    // frmOwner, modal. Its "Set Owner" calls engine.setOwnerRun(owner name).
    virtual void showOwnerDialog(ArchiveEngine& engine) = 0;

    // The notices "Crateon: Admin Error" (Dialog) and "Crateon: Notice"
    // (frmPermsError), modal. Return true when "Dont Show This Again" was
    // ticked.
    virtual bool showAdminNotice() = 0;
    virtual bool showPermsErrorNotice() = 0;

    // frmQuickExtract.
    virtual void showQuickExtract(const QString& status) = 0;
    virtual void hideQuickExtract() = 0;
    virtual bool quickExtractShowing() const = 0;
    virtual void setQuickExtractProgress(int percent, bool visible) = 0;

    // An input box whose editable default text is a command line the user
    // may copy (tar's fatal exit code); what is typed is ignored.
    virtual void showCommandInputBox(const QString& title, const QString& prompt,
                                     const QString& commandLine) = 0;

    // ClipboardCopyFile: the path on the clipboard as a file drop.
    virtual bool copyFileToClipboard(const QString& path) = 0;
};

} // namespace crateon
