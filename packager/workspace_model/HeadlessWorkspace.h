#pragma once
// The workspace of the command-line forms that run without a window
// ("-extract" and "-qpack"): the folder's entries, the items named on the
// command line, the archive fields and a log on standard output. It answers
// the engine's dialogs without asking anybody.
#include "packager/engine/IEngineDialogs.h"
#include "packager/engine/IWorkspace.h"
#include "packager/workspace_model/modCommandLine.h"

#include <QStringList>
#include <functional>

namespace crateon {

class HeadlessWorkspace : public IWorkspace, public IEngineDialogs {
public:
    HeadlessWorkspace();

    // Opens the folder; false when it is not a readable folder.
    bool openFolder(const QString& folder);
    // Selects the first entry of that exact name; false when there is none.
    bool selectByName(const QString& name);
    QStringList log() const { return log_; }
    // Where log lines go besides the record (standard output by default).
    std::function<void(const QString&)> logSink;

    // IWorkspace
    void appendLog(const QString& text) override;
    QStringList dirPaneSelection() const override { return selection_; }
    QStringList inexactSelection() const override { return inexactSelection_; }
    void getDirPaneSelected() override {}
    QString selectionSummary() const override;
    void checkAll() override;
    QStringList dirPaneEntries() const override { return entries_; }
    QString currentFolder() const override;
    void refreshKeepList() override;
    void refreshFiles() override { refreshKeepList(); }
    QString programFolder() const override;
    bool mainWindowVisible() const override { return false; }
    void setDownloadFile(const QString&) override {}
    void showSerialDownload() override {}
    void netSetFile() override {}
    QString archivePath() const override { return archive_; }
    void setArchivePath(const QString& t) override { archive_ = t; }
    QString outputFolder() const override { return out_; }
    void setOutputFolder(const QString& t) override { out_ = t; }
    void setControlEnabled(WsControl, bool) override {}
    void setControlVisible(WsControl, bool) override {}
    bool isControlVisible(WsControl c) const override;
    bool isControlEnabled(WsControl) const override { return true; }
    void setControlCaption(WsControl, const QString&) override {}
    void focusControl(WsControl, bool) override {}
    void setTarProgress(int) override {}
    void raiseArchiveView() override {}
    void clearTreeSelection() override {}
    QString browseForFolder(const QString&, const QString&) override { return QString(); }
    QString openFileDialog(const QString&, const QString&, const QString&, int) override { return QString(); }

    // IEngineDialogs: nobody to ask.
    void showTarDialog(ArchiveEngine&, TarOptions&) override {}
    // An existing file is never overwritten without a person's answer:
    // the extraction is cancelled.
    int askOverwrite(const QString& curFileToReplace, const QString& curFileInTar) override;
    // Nor is a package replaced: nothing is packed.
    bool askReplacePackage(const QString& shown, const QString& path) override;
    void showPermissionsDialog(ArchiveEngine&, PermissionsModel&, const QString&) override {}
    void showOwnerDialog(ArchiveEngine&) override {}
    bool showAdminNotice() override { return false; }
    bool showPermsErrorNotice() override { return false; }
    void showQuickExtract(const QString& status) override;
    void hideQuickExtract() override {}
    bool quickExtractShowing() const override { return false; }
    void setQuickExtractProgress(int, bool) override {}
    void showCommandInputBox(const QString& title, const QString& prompt, const QString& commandLine) override;
    bool copyFileToClipboard(const QString&) override { return false; }

private:
    QString folder_;
    QStringList entries_;
    QList<bool> entryExact_;  // per entry: its name is valid UTF-8
    QStringList selection_;
    QStringList inexactSelection_;
    QString archive_, out_;
    QStringList log_;
};

// Runs "-extract" or "-qpack" without a window. Returns the exit code: 0
// when the archive was extracted or the package created, else non-zero.
int runHeadless(const CommandLine& commandLine, HeadlessWorkspace& ws, class ArchiveEngine& engine);

} // namespace crateon
