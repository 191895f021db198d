#pragma once
// The archive engine of the packager: packing folders and files into tar
// packages, listing tar and .ipk archives into the member tree, extracting
// chosen members, and setting permissions, owners, groups and Unix line
// endings, all through the archive tools (ToolRunner). It works on the
// workspace's selection and controls through IWorkspace and shows its own
// windows through IEngineDialogs, so it runs and is tested without a window.
//
// The procedures keep the names of the main window's handlers that call
// them (cmdTar_Click, cmdRefresh_Click, ...). Each runs to its end before it
// returns; while a tool runs, window events keep running and Cancel
// (cancel()) stops the running tool.
#include "packager/engine/ArchiveTree.h"
#include "packager/engine/IEngineDialogs.h"
#include "packager/engine/IWorkspace.h"
#include "packager/engine/PermissionsModel.h"
#include "packager/engine/TarOptions.h"
#include "packager/engine/ToolRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace crateon {

class ArchiveEngine : public QObject {
    Q_OBJECT
public:
    ArchiveEngine(IWorkspace& workspace, IEngineDialogs& dialogs, QObject* parent = nullptr);
    ~ArchiveEngine() override;

    IWorkspace& workspace() { return ws_; }
    IEngineDialogs& dialogs() { return dlg_; }
    ToolRunner& runner() { return runner_; }
    ArchiveTreeModel& tarTree() { return tree_; }

    // A Crateon log line: line break, "hh:mm:ss" and the text (which begins
    // with a blank).
    void appendLogLine(const QString& text);

    // ---------------------------------------------------------------
    // Tool environment and start-up
    // ---------------------------------------------------------------
    // The tools folder (ending in "/"); empty until checkCygwinBinaries
    // found usable tools.
    QString toolsFolder() const { return toolsFolder_; }
    void setToolsFolder(const QString& folder);
    // Absolute path of a tool in the tools folder ("tar" -> "/usr/bin/tar").
    QString toolPath(const QString& tool) const;
    bool toolExists(const QString& tool) const;

    // getCygwinRoot: takes the configured tools root.
    void getCygwinRoot();
    // checkCygwinBinaries: tar and chmod must be usable in the tools root
    // (else in the program folder), then chmod and ls; a failure shows the
    // Part's "Please make sure ... binaries (x) are properly installed" box.
    // Returns true when the tools folder is set.
    bool checkCygwinBinaries();
    // runPermissionTest: chmod 777 on a test file in a private temporary
    // folder and read the mode back with ls -ln; failures go to the log.
    void runPermissionTest();
    // The start-up sequence of the main window's load handler, for the
    // engine's part: getCygwinRoot, checkCygwinBinaries, then
    // runPermissionTest when administrator is true.
    void startUp(bool administrator);
    // mnuAdmin_Click (hidden menu item "&Admin Test").
    void mnuAdmin_Click();
    // RegWriteString under the machine-wide store; a failed write appends
    // "ERROR: Unable to write to registry" to the log pane.
    void RegWriteString(const QString& keyPath, const QString& name, const QString& value);

    // Runs a tool of the tools folder; childFolder is its working folder.
    ToolResult runTool(const QString& tool, const QStringList& arguments,
                       const QString& childFolder = QString(), bool logOutput = false);
    // RunCommand's text: "*ERROR*" when the tool did not start, else its
    // output (standard output and standard error in arrival order).
    QString RunCommand(const QString& tool, const QStringList& arguments,
                       const QString& childFolder = QString());

    // Stops the running tool and sets the listing cancel flag.
    void cancel();
    // The program is ending (its window closed, or it was asked to stop):
    // stops the running tool and runs no other.
    void shutDown();
    bool cancelRequested() const { return cancelRequested_; }

    // ---------------------------------------------------------------
    // Archive view: listing (cmdRefresh_Click), member tree, extraction
    // ---------------------------------------------------------------
    void cmdExtract_Click();
    void cmdRefresh_Click();
    // The archive view's Cancel (cmdCancel_Click of the workspace calls this
    // first): sets the listing cancel flag and stops the running tool.
    void cmdCancel_Click() { cancel(); }
    void cmdUnTar_Click();
    void cmdUnTarSelected_Click();
    // Both extractions return true only when the members were extracted
    // (the tool succeeded, made every member, and all was moved into place).
    bool extractArchive(bool extractAll);
    // "-extract": the archive in archivePath(), the folder in outputFolder().
    bool quickExtract();
    void cmdGetFile_Click();
    void cmdSelectOut_Click();
    void cmdSelectAllTar_Click();
    void cmdSelectNoneTar_Click();
    void tarTree_Expand(const QModelIndex& index);
    void tarTree_Collapse(const QModelIndex& index);
    void mnuTarTreeProperties_Click(const QModelIndex& index);
    // getOutPath: the output folder with "/" appended.
    QString getOutPath() const;

    // The overwrite answer and the two question texts.
    int doOverwrite = 4;
    QString curFileToReplace;
    QString curFileInTar;

    // ---------------------------------------------------------------
    // Packing
    // ---------------------------------------------------------------
    // prepareTar: checks the selection, asks for the whole folder when
    // nothing is selected, then shows frmTar (show) or only prepares it.
    // Returns false when it stopped before the dialog.
    bool prepareTar(bool show);
    void cmdTar_Click() { prepareTar(true); }
    // frmTar.Form_Load: the dialog's start values for the current selection.
    TarOptions frmTarLoad();
    // frmTar.cmdTar_Click: packs with the options. Returns true when the
    // dialog is to close (the package exists); false keeps it open.
    bool packTar(TarOptions& options);
    // "-qpack": prepareTar(false), then packTar with the start values.
    // True when the package was created.
    bool quickPack();
    // The message box that asks whether a new package replaces the file
    // named `shown` ("'<shown>' already exists." CR "Overwrite?"); true for
    // Yes. The windows' answer to IEngineDialogs::askReplacePackage.
    static bool replacePackageBox(const QString& shown);

    // ---------------------------------------------------------------
    // Permissions, owner, group, line endings
    // ---------------------------------------------------------------
    void cmdSetPerms_Click();
    // The presence tests of the permission command (find, then chmod); a
    // missing tool shows its message and gives false.
    bool permissionToolsPresent();
    // initSetup: presets the model from the machine-wide values and the items.
    void initSetup(PermissionsModel& model);
    // frmPermissions.cmdSetP_Click: runs the change for the items.
    void setPermissions(PermissionsModel& model);
    // "-perms": initSetup and the dialog with the caption
    // "Crateon - Set Permissions" (the caller has made the selection).
    void showPermissionsFromCommandLine();

    void cmdSetOwner_Click();
    // frmOwner.cmdSetOwner_Click with the chosen owner name ("usr1".."root").
    void setOwnerRun(const QString& owner);
    void cmdSetGroup_Click();
    void cmdDos2Unix_Click();

signals:
    // True while a tool operation runs.
    void busyChanged(bool busy);

private:
    friend class EngineInternals;
    IWorkspace& ws_;
    IEngineDialogs& dlg_;
    ToolRunner runner_;
    ArchiveTreeModel tree_;
    QString toolsFolder_;
    QString toolsRoot_;
    bool cancelRequested_ = false;
};

} // namespace crateon
