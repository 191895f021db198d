#include "packager/workspace_model/HeadlessWorkspace.h"

#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ToolEnvironment.h"
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/WorkspaceModel.h"
#include "packager/workspace_model/modListing.h"
#include "packager/workspace_model/modPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <cstdio>

namespace crateon {

HeadlessWorkspace::HeadlessWorkspace() {
    logSink = [](const QString& line) {
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
}

bool HeadlessWorkspace::openFolder(const QString& folder) {
    if (!FileClass::FolderExists(folder)) return false;
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    refreshKeepList();
    return true;
}

void HeadlessWorkspace::refreshKeepList() {
    const QStringList before = selection_;
    FileClass fc;
    entries_.clear();
    entryExact_.clear();
    if (fc.Refresh(folder_)) {
        QVector<PaneItem> items = buildPaneItems(fc, ListingFilter());
        sortPaneItems(items, 1, false);
        for (const PaneItem& i : items) {
            entries_ << i.text;
            entryExact_ << i.exactName;
        }
    }
    selection_.clear();
    inexactSelection_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entryExact_.at(i) && before.contains(currentFolder() + entries_.at(i)) &&
            !selection_.contains(currentFolder() + entries_.at(i)))
            selection_ << currentFolder() + entries_.at(i);
}

bool HeadlessWorkspace::selectByName(const QString& name) {
    // Only an entry whose text names its own bytes: a name that is not
    // valid UTF-8 shows as text that names other bytes.
    bool found = false;
    for (qsizetype i = 0; i < entries_.size() && !found; ++i) found = entryExact_.at(i) && entries_.at(i) == name;
    if (!found) return false;
    const QString p = currentFolder() + name;
    if (!selection_.contains(p)) {
        selection_ << p;
        // Keep the pane's order.
        QStringList ordered;
        for (qsizetype i = 0; i < entries_.size(); ++i)
            if (entryExact_.at(i) && selection_.contains(currentFolder() + entries_.at(i)))
                ordered << currentFolder() + entries_.at(i);
        selection_ = ordered;
    }
    return true;
}

void HeadlessWorkspace::checkAll() {
    selection_.clear();
    inexactSelection_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        selection_ << currentFolder() + entries_.at(i);
        if (!entryExact_.at(i)) inexactSelection_ << currentFolder() + entries_.at(i);
    }
}

QString HeadlessWorkspace::selectionSummary() const {
    int folders = 0;
    for (const QString& p : selection_)
        if (FileClass::FolderExists(p)) ++folders;
    return selectionSummaryText(int(selection_.size()), int(selection_.size()) - folders, folders);
}

QString HeadlessWorkspace::currentFolder() const { return withSlash(folder_); }

QString HeadlessWorkspace::programFolder() const { return withSlash(QCoreApplication::applicationDirPath()); }

bool HeadlessWorkspace::isControlVisible(WsControl c) const {
    return c != WsControl::SetOwner && c != WsControl::SetGroup;
}

void HeadlessWorkspace::appendLog(const QString& text) {
    log_ << readableLogText(text);
    if (logSink) logSink(log_.constLast());
}

int HeadlessWorkspace::askOverwrite(const QString& curFileToReplace, const QString&) {
    appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" File exists: ") +
              curFileToReplace + QStringLiteral(" (not overwritten without a window; extraction cancelled)"));
    return 3;
}

bool HeadlessWorkspace::askReplacePackage(const QString&, const QString& path) {
    appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" File exists: ") + path +
              QStringLiteral(" (not overwritten without a window; nothing packed)"));
    return false;
}

void HeadlessWorkspace::showQuickExtract(const QString& status) {
    appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + status);
}

void HeadlessWorkspace::showCommandInputBox(const QString& title, const QString& prompt, const QString& commandLine) {
    appendLog(title + QStringLiteral(": ") + prompt + QLatin1Char(' ') + commandLine);
}

namespace {
// An absolute name or one with a ".." part leads out of the folder.
bool namesOutsideFolder(const QString& name) {
    if (name.startsWith(QLatin1Char('/'))) return true;
    return name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// A folder of the pane written with final "/"s is that folder.
QString itemName(const HeadlessWorkspace& ws, const QString& name) {
    QString bare = name;
    while (bare.endsWith(QLatin1Char('/'))) bare.chop(1);
    if (bare != name && !bare.isEmpty() && FileClass::FolderExists(ws.currentFolder() + bare)) return bare;
    return name;
}

// The log's text for a name that is no item of the folder list: what it
// names, when that is there (a hidden item, which the list never shows, or
// one below the folder), else that it is not found.
QString notAnItemText(const HeadlessWorkspace& ws, const QString& name) {
    const QString folder = ws.currentFolder();
    const QFileInfo fi(folder + name);
    if (name.isEmpty())
        return QStringLiteral(" Not an item of the folder ") + folder + QStringLiteral(": \"\" (an empty name)");
    if (!fi.exists() && !fi.isSymLink()) return QStringLiteral(" Not found: ") + folder + name;
    QString bare = name;
    while (bare.endsWith(QLatin1Char('/'))) bare.chop(1);
    bare = QDir::cleanPath(bare);
    if (bare.contains(QLatin1Char('/')))
        return QStringLiteral(" Not directly in the folder ") + folder + QStringLiteral(": ") + name +
               QStringLiteral(" (name an item of the folder)");
    if (bare.startsWith(QLatin1Char('.')) && bare != QLatin1String("."))
        return QStringLiteral(" Hidden, not listed in the folder ") + folder + QStringLiteral(": ") + name;
    return QStringLiteral(" Not an item of the folder ") + folder + QStringLiteral(": ") + name +
           QStringLiteral(" (name it as the folder lists it)");
}
} // namespace

int runHeadless(const CommandLine& cl, HeadlessWorkspace& ws, ArchiveEngine& engine) {
    auto stamp = [] { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); };
    ws.appendLog(QStringLiteral("Log start: ") + stamp());
    if (!cl.complete()) {
        ws.appendLog(stamp() + QStringLiteral(" Not enough arguments for ") + cl.parts.value(0));
        return 2;
    }
    // A folder whose bytes are not valid text (part 1, or the output folder,
    // part 3) cannot be named to the tools: refused before anything is read
    // or written.
    if (!cl.exactPart(1) || (cl.form == CommandForm::Extract && !cl.exactPart(3))) {
        ws.appendLog(stamp() + inexactFolderText(cl.exactPart(1) ? cl.outFolder() : cl.folder()));
        return 2;
    }
    // Relative paths are the caller's: taken in the current folder, as
    // every form takes them.
    if (!ws.openFolder(callerPath(cl.folder()))) {
        ws.appendLog(stamp() + QStringLiteral(" No such folder: ") + cl.folder());
        return 2;
    }
    int found = 0;
    int refused = 0;
    const QStringList names = cl.itemNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& n = names.at(i);
        if (!cl.exactPart(2 + i)) {
            // Its text names another file, or none: logged, and the run goes
            // on with the items found.
            ws.appendLog(stamp() + inexactNameText(ws.currentFolder(), n));
        } else if (namesOutsideFolder(n)) {
            ++refused;
            ws.appendLog(stamp() + QStringLiteral(" Outside the folder ") + ws.currentFolder() + QStringLiteral(": ") +
                         n + QStringLiteral(" (name an item of the folder)"));
        } else if (ws.selectByName(itemName(ws, n))) {
            ++found;
        } else {
            ws.appendLog(stamp() + notAnItemText(ws, n));
        }
    }
    // A refused name fails the whole run before anything is written, so a
    // caller never takes a package without that item for the one it asked.
    if (refused > 0) {
        ws.appendLog(stamp() + (cl.form == CommandForm::Extract ? QStringLiteral(" Nothing extracted: ")
                                                                : QStringLiteral(" Nothing packed: ")) +
                     QStringLiteral("a named item is outside the folder"));
        return 2;
    }
    if (found == 0) return 2;
    engine.getCygwinRoot();
    if (!engine.checkCygwinBinaries()) {
        ws.appendLog(stamp() + QStringLiteral(" The archive tools are not usable"));
        return 3;
    }
    // Success is what the engine did (the tool's exit status and the files
    // it made), never a phrase in the log, which also holds the tool's
    // output with member and file names.
    bool done = false;
    if (cl.form == CommandForm::Extract) {
        ws.setArchivePath(ws.dirPaneSelection().value(0));
        ws.setOutputFolder(callerPath(cl.outFolder()));
        done = engine.quickExtract();
    } else {
        done = engine.quickPack();
    }
    return done ? 0 : 1;
}

} // namespace crateon
