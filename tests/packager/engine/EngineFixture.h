#pragma once
// Test doubles for the archive engine: a workspace that records what the
// engine does to the main window, scripted engine dialogs, and a tools folder
// of recording scripts that hand over to the real tools.
#include "packager/engine/ArchiveEngine.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <deque>
#include <gtest/gtest.h>

namespace enginetest {

class FakeWorkspace : public crateon::IWorkspace {
public:
    QStringList log;
    QStringList selection;
    QStringList entries;
    QString folder;  // ends in "/"
    bool visible = true;
    QString archive = QStringLiteral("Select Tar File To Extract");
    QString output = QStringLiteral("Select Output Folder");
    QMap<crateon::WsControl, bool> enabled, shown;
    QMap<crateon::WsControl, QString> captions;
    QList<crateon::WsControl> focused;
    QStringList calls;
    int progress = -1;
    QString downloadFile;
    QString browseAnswer, openAnswer;

    void appendLog(const QString& text) override { log << text; }
    QStringList dirPaneSelection() const override { return selection; }
    QStringList inexactSelection() const override { return {}; }
    void getDirPaneSelected() override { calls << "getDirPaneSelected"; }
    QString selectionSummary() const override {
        return QStringLiteral("%1 items (0 files, 0 folders)").arg(selection.size());
    }
    void checkAll() override {
        calls << "checkAll";
        selection.clear();
        for (const QString& e : entries) selection << folder + e;
    }
    QStringList dirPaneEntries() const override { return entries; }
    QString currentFolder() const override { return folder; }
    void refreshKeepList() override { calls << "refreshKeepList"; }
    void refreshFiles() override { calls << "refreshFiles"; }
    QString programFolder() const override { return folder; }
    bool mainWindowVisible() const override { return visible; }
    void setDownloadFile(const QString& p) override { downloadFile = p; }
    void showSerialDownload() override { calls << "showSerialDownload"; }
    void netSetFile() override { calls << "netSetFile"; }
    QString archivePath() const override { return archive; }
    void setArchivePath(const QString& t) override { archive = t; }
    QString outputFolder() const override { return output; }
    void setOutputFolder(const QString& t) override { output = t; }
    void setControlEnabled(crateon::WsControl c, bool e) override { enabled[c] = e; }
    void setControlVisible(crateon::WsControl c, bool v) override { shown[c] = v; }
    bool isControlVisible(crateon::WsControl c) const override { return shown.value(c, false); }
    bool isControlEnabled(crateon::WsControl c) const override { return enabled.value(c, true); }
    void setControlCaption(crateon::WsControl c, const QString& s) override { captions[c] = s; }
    void focusControl(crateon::WsControl c, bool) override { focused << c; }
    void setTarProgress(int p) override { progress = p; }
    void raiseArchiveView() override { calls << "raiseArchiveView"; }
    void clearTreeSelection() override { calls << "clearTreeSelection"; }
    QString browseForFolder(const QString&, const QString& start) override {
        calls << "browse:" + start;
        return browseAnswer;
    }
    QString openFileDialog(const QString&, const QString& start, const QString&, int) override {
        calls << "open:" + start;
        return openAnswer;
    }
    bool logContains(const QString& part) const {
        for (const QString& l : log)
            if (l.contains(part)) return true;
        return false;
    }
};

class ScriptedDialogs : public crateon::IEngineDialogs {
public:
    std::deque<int> overwriteAnswers;  // unanswered questions get Cancel (3)
    QStringList questions;             // curFileToReplace of each question
    QStringList questionsInTar;
    QStringList clipboard;
    QString ownerChoice = QStringLiteral("usr1");
    bool permsNoticeTick = false;
    int permsNotices = 0;
    bool quickShowing = false;
    QString inputBoxCommand;
    std::function<void(crateon::ArchiveEngine&, crateon::PermissionsModel&)> onPermissions;
    QString permissionsCaption;

    void showTarDialog(crateon::ArchiveEngine& e, crateon::TarOptions& o) override { e.packTar(o); }
    int askOverwrite(const QString& r, const QString& t) override {
        questions << r;
        questionsInTar << t;
        if (overwriteAnswers.empty()) return 3;
        const int a = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return a;
    }
    // The package question as the window asks it (answered through the
    // scripted message boxes).
    bool askReplacePackage(const QString& shown, const QString&) override {
        return crateon::ArchiveEngine::replacePackageBox(shown);
    }
    void showPermissionsDialog(crateon::ArchiveEngine& e, crateon::PermissionsModel& m,
                               const QString& caption) override {
        permissionsCaption = caption;
        if (onPermissions) onPermissions(e, m);
    }
    void showOwnerDialog(crateon::ArchiveEngine& e) override { e.setOwnerRun(ownerChoice); }
    bool showAdminNotice() override { return false; }
    bool showPermsErrorNotice() override {
        ++permsNotices;
        return permsNoticeTick;
    }
    void showQuickExtract(const QString&) override { quickShowing = true; }
    void hideQuickExtract() override { quickShowing = false; }
    bool quickExtractShowing() const override { return quickShowing; }
    void setQuickExtractProgress(int, bool) override {}
    void showCommandInputBox(const QString&, const QString&, const QString& cmd) override { inputBoxCommand = cmd; }
    bool copyFileToClipboard(const QString& p) override {
        clipboard << p;
        return true;
    }
};

// A tools folder whose tools record their argument lists (one call per
// record) and then either run the real tool or do something scripted.
class ToolsFolder {
public:
    explicit ToolsFolder(const QString& name);
    QString path() const { return dir_; }
    // The tool records its call and runs /usr/bin/<tool>.
    void passThrough(const QString& tool);
    // The tool records its call and runs the given shell body.
    void scripted(const QString& tool, const QString& body);
    // Calls recorded so far: each the tool name followed by its arguments.
    QList<QStringList> calls() const;
    QList<QStringList> callsOf(const QString& tool) const;
    // For each call of the tool, the names of the file list it was given
    // with -T (empty when none).
    QList<QStringList> namesOf(const QString& tool) const;
    void clearCalls();

private:
    QString dir_;
    QString record_;
};

struct EngineSetup {
    FakeWorkspace ws;
    ScriptedDialogs dlg;
    crateon::ArchiveEngine engine{ws, dlg};
};

// An engine whose tools folder passes the named tools through to the real
// ones, with a fresh working folder (ending in "/") as the current folder.
struct ToolRig {
    ToolRig(const QString& name, const QStringList& tools);
    ToolsFolder tools;
    EngineSetup s;
    QString dir;
};

// Runs a real tool (for building fixtures and reading results).
QString runReal(const QString& program, const QStringList& args, const QString& cwd = QString(),
                int* exitCode = nullptr);
// The mode bits of a path ("755").
QString modeOf(const QString& path);

} // namespace enginetest
