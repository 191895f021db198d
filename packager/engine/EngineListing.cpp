// Archive listing into the member tree, opening the archive view, and the
// tree's commands.
#include "platform/ExactNames.h"
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ArchiveListing.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

using namespace platform;

namespace crateon {

using namespace detail;

namespace {
// Opens the archive view, lists an archive's members by running an external tool, and fills the
// member tree from the tool's output, one line per member. Opening a selected archive and picking
// one in the file dialog both store the path in the workspace and then call cmdRefresh_Click,
// which reads it back from there, so the path must be set first. cmdRefresh_Click checks the path,
// disables the controls, runs the tool and parses its lines. It clears cancelRequested_ at the
// start and tests it after the tool run and after each line. The remaining commands set check
// marks, show a node's details or choose paths.
void packageError(const QString& path, const QString& detail, bool tar) {
    MsgBox((tar ? QStringLiteral("An error occurred when attempting to open tar package:")
                : QStringLiteral("An error occurred when attempting to open package:")) +
               kCrLf + path + kCrLf + kCrLf + detail,
           vbInformation, QStringLiteral("Error Opening Package"));
}
} // namespace

namespace detail {
// Returns true when the selection was refused and the message already shown, so a caller only has
// to return. Just the first offending name is shown, however many there are.
bool refuseInexactSelection(const IWorkspace& ws, const QString& title) {
    const QStringList inexact = ws.inexactSelection();
    if (inexact.isEmpty()) return false;
    MsgBox(notTextBoxText(inexact.front(), QStringLiteral("Rename it, or leave it out of the selection")), vbCritical,
           title);
    return true;
}

void invalidArchiveBox(const QString& path) {
    if (platform::pathIsNotText(path))
        MsgBox(notTextBoxText(path, QStringLiteral("Rename it, then choose it again")), vbCritical,
               QStringLiteral("Error"));
    else
        MsgBox(QStringLiteral("Invalid tar file ") + path, vbCritical, QStringLiteral("Error"));
}
} // namespace detail

// The placeholders go in first: cmdRefresh_Click compares the archive path with kSelectArchive to
// tell that nothing has been chosen yet.
void ArchiveEngine::cmdExtract_Click() {
    ws_.setOutputFolder(kSelectOut);
    ws_.setArchivePath(kSelectArchive);
    ws_.setControlVisible(WsControl::RefreshLabel, false);
    tree_.showInstruction();
    const QStringList sel = ws_.dirPaneSelection();
    auto showView = [this] {
        ws_.setControlEnabled(WsControl::MenuDownload, false);
        ws_.setControlEnabled(WsControl::FrameMain, false);
        ws_.setControlVisible(WsControl::FrameUntar, true);
        ws_.setControlEnabled(WsControl::FrameUntar, true);
        ws_.raiseArchiveView();
    };
    // Only a single selected archive is opened directly. Any other selection just shows the view
    // with its placeholders. The .ipk test is case-sensitive.
    if (sel.size() == 1 && (isTarFile(sel.front()) || sel.front().endsWith(QLatin1String(".ipk")))) {
        const QString path = sel.front();
        // Its name is not valid UTF-8: the text names other bytes (another
        // archive, or none), so it is never opened by that text.
        if (!ws_.inexactSelection().isEmpty()) {
            MsgBox(notTextBoxText(path, QStringLiteral("Rename it, then choose it again")), vbCritical,
                   QStringLiteral("Extract Tar File"));
            // The view still opens, with the placeholders in place, so that another archive can be
            // chosen.
            showView();
            return;
        }
        ws_.setArchivePath(path);
        // The output folder is the path without its last extension: "/a/b.ipk" gives "/a/b/",
        // while "/a/b.tar.gz" gives "/a/b.tar/".
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        ws_.setOutputFolder(path.left(dot) + QLatin1Char('/'));
        showView();
        // Lets the window draw the view before the listing starts.
        processEvents();
        cmdRefresh_Click();
        return;
    }
    showView();
}

// The checks down to the archive kind return before any control is disabled, so they have nothing
// to restore. Every return after the busy state begins must enable the input controls again and
// emit busyChanged(false).
void ArchiveEngine::cmdRefresh_Click() {
    const QString path = ws_.archivePath();
    if (path == kSelectArchive) {
        MsgBox(QStringLiteral("Please select a Tar file first"), vbCritical,
               QStringLiteral("Input not selected.."));
        ws_.focusControl(WsControl::FileIn, true);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        invalidArchiveBox(path);
        return;
    }
    const ArchiveKind kind = archiveKind(path, true);
    if (kind == ArchiveKind::Unknown) {
        MsgBox(QStringLiteral("Unrecognized Tar file extension"), vbCritical,
               QStringLiteral("Input file error.."));
        ws_.focusControl(WsControl::FileIn, true);
        return;
    }
    const bool ipk = kind == ArchiveKind::Ipk;

    // Busy state.
    cancelRequested_ = false;
    tree_.clear();
    ws_.setControlVisible(WsControl::RefreshLabel, true);
    // These four come back only after a complete listing. After an error or a cancel they stay
    // disabled, so these buttons cannot act on an empty or partial tree.
    for (WsControl c : {WsControl::UnTar, WsControl::UnTarSelected, WsControl::SelectAllTar,
                        WsControl::SelectNoneTar})
        ws_.setControlEnabled(c, false);
    processEvents();
    for (WsControl c : {WsControl::Refresh, WsControl::GetFile, WsControl::FileIn})
        ws_.setControlEnabled(c, false);
    emit busyChanged(true);

    bool filling = false;
    // Shared way out for failures. It gives back only the controls needed to choose another
    // archive or try again, not the extract and select buttons.
    auto errorExit = [&] {
        if (filling) tree_.finishFilling();
        for (WsControl c : {WsControl::Refresh, WsControl::GetFile, WsControl::FileIn})
            ws_.setControlEnabled(c, true);
        ws_.setControlVisible(WsControl::TarProgress, false);
        ws_.setControlVisible(WsControl::RefreshLabel, false);
        emit busyChanged(false);
    };

    const QString tool = listingTool(kind);
    if (!toolExists(tool)) {
        MsgBox(missingToolMessage(tool), vbCritical,
               ipk ? QStringLiteral("Unable to Extract") : QStringLiteral("Unable to Untar"));
        errorExit();
        return;
    }
    // An absolute path does not depend on the directory the tool runs in, and it cannot begin with
    // a dash and be read as an option.
    const QString archive = QFileInfo(path).absoluteFilePath();
    const ToolResult r = runTool(tool, listingArguments(kind, archive, true));
    // Tested before the start and exit checks, so that a run the user stopped is not reported as a
    // failure.
    if (r.cancelled || cancelRequested_) {
        for (WsControl c : {WsControl::Refresh, WsControl::GetFile, WsControl::FileIn})
            ws_.setControlEnabled(c, true);
        ws_.setControlVisible(WsControl::TarProgress, false);
        emit busyChanged(false);
        return;
    }
    // The tool was found above but can still fail to start, which gets the same message.
    if (!r.started) {
        MsgBox(missingToolMessage(tool), vbCritical,
               ipk ? QStringLiteral("Unable to Extract") : QStringLiteral("Unable to Untar"));
        errorExit();
        return;
    }
    // Failures are judged by the exit status and standard error only, never
    // by text inside member names.
    if (!r.succeeded()) {
        const QString err = r.standardError;
        if (ipk) {
            QString detail = err.trimmed();
            const int colon = err.lastIndexOf(QLatin1Char(':'));
            // Keeps only the reason after the last colon, skipping the colon and the space: "ar:
            // a.ipk: bad format" gives "bad format". If nothing is left, the run's own failure
            // text is used.
            if (err.startsWith(QLatin1String("ar: ")) && colon >= 0) detail = err.mid(colon + 2);
            if (detail.isEmpty()) detail = r.failureText();
            packageError(path, detail, false);
        } else {
            QString detail;
            // The order matters. When gzip fails, tar adds complaints of its own, so gzip's text
            // is looked for first as the real cause, and its end-of-file case before the general
            // one. For tar alone, anything ahead of the first "tar: " is dropped.
            if (err.contains(QLatin1String("gzip: ")) && err.contains(QLatin1String("unexpected end of file")))
                detail = QStringLiteral("Unexpected end of file");
            else if (err.contains(QLatin1String("gzip: ")))
                detail = err;
            else if (err.contains(QLatin1String("tar: ")))
                detail = err.mid(err.indexOf(QLatin1String("tar: ")));
            else
                detail = err.isEmpty() ? r.failureText() : err;
            packageError(path, detail, true);
        }
        errorExit();
        return;
    }
    const QString& out = r.standardOutput;
    // The tool succeeded but named no member, so this is reported as an empty package.
    if (out.isEmpty()) {
        packageError(path, QStringLiteral("No files to extract"), false);
        errorExit();
        return;
    }

    // Fill the tree.
    ws_.setControlEnabled(WsControl::TarTree, false);
    // Events run during the fill, so the tree is kept away from the user until it is whole.
    ws_.setControlVisible(WsControl::TarTree, false);
    // Read once, so that the whole listing reports its progress in the same place even if the
    // dialog changes meanwhile.
    const bool quick = dlg_.quickExtractShowing();
    auto setProgress = [&](int v) {
        if (quick) dlg_.setQuickExtractProgress(v, true);
        else ws_.setTarProgress(v);
    };
    if (!quick) ws_.setControlVisible(WsControl::TarProgress, true);
    setProgress(0);
    processEvents();
    // Must be matched by finishFilling on every way out from here, the cancel inside the loop
    // included.
    tree_.beginFilling();
    filling = true;

    // One pass per line feed, so the search in the loop always finds one. "a\nbc\n" holds two and
    // gives "a", then "bc".
    const qsizetype lineFeeds = out.count(QLatin1Char('\n'));
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    int lastPercent = 0;
    qsizetype start = 0;
    // A view into the output that r owns, so r must stay unchanged until the loop ends.
    const QStringView all(out);
    for (qsizetype i = 0; i < lineFeeds; ++i) {
        const qsizetype end = out.indexOf(QLatin1Char('\n'), start);
        const QStringView line = all.mid(start, end - start);
        start = end + 1;
        if (ipk) {
            const QString name = line.toString();
            QString description;
            // This member's description comes from its content, which takes a second ar run in the
            // middle of the loop.
            if (name == QLatin1String("packageSize")) {
                const ToolResult size = runTool(QStringLiteral("ar"),
                                                {QStringLiteral("-p"), archive, QStringLiteral("packageSize")});
                description = packageSizeDescription(size.standardOutput);
            }
            // addMemberPath takes the folder mark as a flag, so the trailing slash is cut:
            // "usr/bin/" becomes "usr/bin" with folder true. A name without a slash goes in
            // directly, with no parent.
            if (name.contains(QLatin1Char('/'))) {
                QString n = name;
                const bool folder = n.endsWith(QLatin1Char('/'));
                if (folder) n.chop(1);
                tree_.addMemberPath(n, folder, description);
            } else {
                tree_.addTreeNode(name, nullptr, false, description);
            }
        } else {
            const ListedMember m = parseVerboseLine(line);
            // A folder goes through addMemberPath even when its name holds no slash, so that its
            // folder flag is passed on.
            if (!m.name.contains(QLatin1Char('/')) && !m.folder)
                tree_.addTreeNode(m.name, nullptr, false, m.description);
            else
                tree_.addMemberPath(m.name, m.folder, m.description);
        }
        // With 5 lines, the third (i = 2) gives 2 / 4 * 100 = 50. The last line is set to 100
        // outright, which also avoids dividing by zero when there is only one line.
        const int percent =
            (lineFeeds <= 1 || i >= lineFeeds - 1) ? 100 : int(float(i) / float(lineFeeds - 1) * 100.0f);
        // The window's events run (and the progress moves) at most every
        // 30 ms, so a long listing is not slowed by repainting.
        if (sinceEvents.elapsed() >= 30 || i == lineFeeds - 1) {
            if (percent != lastPercent || i == 0) setProgress(percent);
            lastPercent = percent;
            processEvents();
            sinceEvents.restart();
        }
        // A cancel can arrive while events are processed just above, so the flag is tested
        // straight after, before another line is added.
        if (cancelRequested_) {
            tree_.finishFilling();
            for (WsControl c : {WsControl::Refresh, WsControl::GetFile, WsControl::FileIn})
                ws_.setControlEnabled(c, true);
            ws_.setControlVisible(WsControl::TarProgress, false);
            emit busyChanged(false);
            return;
        }
    }
    tree_.finishFilling();
    filling = false;

    ws_.setControlEnabled(WsControl::TarTree, true);
    ws_.setControlVisible(WsControl::TarTree, true);
    if (quick) dlg_.setQuickExtractProgress(100, false);
    ws_.setControlVisible(WsControl::TarProgress, false);
    ws_.setControlVisible(WsControl::RefreshLabel, false);
    // The only place where all of these controls are enabled together, reached when every line has
    // been added.
    for (WsControl c : {WsControl::UnTar, WsControl::UnTarSelected, WsControl::SelectAllTar,
                        WsControl::SelectNoneTar, WsControl::Refresh, WsControl::GetFile, WsControl::FileIn})
        ws_.setControlEnabled(c, true);
    emit busyChanged(false);
}

// The check marks are set in the model. The highlighted rows are separate and are cleared here.
void ArchiveEngine::cmdSelectAllTar_Click() {
    tree_.setAllChecked(true);
    ws_.focusControl(WsControl::TarTree, false);
    ws_.clearTreeSelection();
}

void ArchiveEngine::cmdSelectNoneTar_Click() {
    tree_.setAllChecked(false);
    ws_.focusControl(WsControl::TarTree, false);
    ws_.clearTreeSelection();
}

void ArchiveEngine::tarTree_Expand(const QModelIndex& index) { tree_.nodeExpanded(tree_.nodeFromIndex(index)); }

void ArchiveEngine::tarTree_Collapse(const QModelIndex& index) { tree_.nodeCollapsed(tree_.nodeFromIndex(index)); }

void ArchiveEngine::mnuTarTreeProperties_Click(const QModelIndex& index) {
    const ArchiveTreeModel::Node* n = tree_.nodeFromIndex(index);
    // An index that leads to no node shows nothing.
    if (!n) return;
    MsgBox(n->tag, vbOKOnly, n->text + QStringLiteral(" Properties"));
}

void ArchiveEngine::cmdSelectOut_Click() {
    const QString in = ws_.archivePath();
    const int slash = in.lastIndexOf(QLatin1Char('/'));
    // Browsing starts in the archive's own folder: "/a/x.tar" gives "/a/". A text without a slash
    // gives no start folder.
    const QString start = slash < 0 ? QString() : in.left(slash + 1);
    const QString folder = ws_.browseForFolder(QStringLiteral("Please select an output folder."), start);
    // An empty answer leaves the output folder as it was.
    if (!folder.isEmpty()) ws_.setOutputFolder(folder);
}

// Any file can be picked through the last filter; cmdRefresh_Click decides whether its extension
// is accepted. Unlike cmdExtract_Click, this leaves the output folder alone.
void ArchiveEngine::cmdGetFile_Click() {
    const QString in = ws_.archivePath();
    const int slash = in.lastIndexOf(QLatin1Char('/'));
    const QString start = slash < 0 ? QString() : in.left(slash + 1);
    const QString file = ws_.openFileDialog(
        QStringLiteral("Select Tar File"), start,
        QStringLiteral("TAR File (*.tar)|*.tar|GZIP Compressed (*.tgz, *.gz, *.z, *.taz)|*.tgz; *.tar.gz;  "
                       "*.z; *.taz|BZIP2 Compressed (*.bz2, *.bz, *.tbz2, *.tbz)|*.bz2; *.bz; *.tbz2; "
                       "*.tbz|All files (*.*)|*.*|"),
        4);
    if (file.isEmpty()) return;
    ws_.setArchivePath(file);
    cmdRefresh_Click();
}

} // namespace crateon
