// Set Owner, Set Group and dos2unix on the selection.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>

using namespace platform;

namespace crateon {

using namespace detail;

// Changes the owner, group or line endings of the selected files by running chown, chgrp or
// dos2unix on them in batches. Owner and group share one runner, which takes the whole current
// folder when nothing is selected, while dos2unix runs only on an explicit selection. Setting the
// owner takes two steps: the click handler warns and opens a dialog, and setOwnerRun does the work
// for a given owner name. The click handlers refuse selected names that are not valid UTF-8 before
// any tool sees them. Each run is enclosed in busyChanged signals and ends with a line in the log.
class OwnerGroupRun {
public:
    // Runs tool -R id -- paths over the selection's batches (or the whole
    // current folder); the first complaint ends the run. Returns success.
    static bool run(ArchiveEngine& e, const QString& tool, const QString& id, const QString& notStarted) {
        const QStringList sel = e.workspace().dirPaneSelection();
        // With no selection there is one batch holding just the folder, and -R makes the tool
        // change that folder and everything below it.
        const QList<QStringList> batches =
            sel.isEmpty() ? QList<QStringList>{{e.workspace().currentFolder()}} : pathBatches(sel);
        processEvents();
        for (const QStringList& batch : batches) {
            // "--" keeps a path that begins with a dash from being read as an option. The id
            // stands before it, so it must not begin with a dash itself.
            const ToolResult r = e.runTool(tool, QStringList{QStringLiteral("-R"), id, QStringLiteral("--")} << batch);
            if (!r.started) {
                e.workspace().appendLog(QStringLiteral("ERROR: ") + notStarted + QStringLiteral(" (") + tool + QLatin1Char(')'));
                MsgBox(notStarted, vbCritical, QStringLiteral("Error.."));
                return false;
            }
            // chown and chgrp are silent when all goes well, so any output counts as a failure
            // even if the exit status is 0. Batches that ran earlier keep their new id; nothing is
            // rolled back.
            if (!r.output.isEmpty() || !r.succeeded()) {
                const QString text = r.output.isEmpty() ? r.commandLine + QStringLiteral(": ") + r.failureText() : r.output;
                e.workspace().appendLog(text.trimmed());
                MsgBox(text, vbCritical, QStringLiteral("Error.."));
                return false;
            }
        }
        return true;
    }
};

void ArchiveEngine::cmdSetOwner_Click() {
    // A selected row whose name is not valid UTF-8 is never handed to chown.
    if (refuseInexactSelection(ws_, QStringLiteral("Set Owner"))) return;
    // The warning appears only when nothing is selected, since the change then reaches everything
    // under the folder. A selection goes straight to the dialog.
    if (ws_.dirPaneSelection().isEmpty() &&
        MsgBox(QStringLiteral("This will change the owner for all files and subdirectories under:") + kCr +
                   noSlash(ws_.currentFolder()),
               vbOKCancel, QStringLiteral("Warning..")) != vbOK)
        return;
    dlg_.showOwnerDialog(*this);
}

void ArchiveEngine::setOwnerRun(const QString& owner) {
    int uid = -1;
    // Turns the name into its number. An unknown name leaves uid at -1, and the method returns
    // before the button is disabled or the busy state begins.
    for (const TerminalOwner& t : kTerminalOwners)
        if (owner == QLatin1String(t.name)) uid = t.uid;
    if (uid < 0) return;
    ws_.setControlEnabled(WsControl::SetOwner, false);
    emit busyChanged(true);
    // chown gets the number, so the owner name need not exist on this machine.
    const bool ok = OwnerGroupRun::run(*this, QStringLiteral("chown"), QString::number(uid),
                                       QStringLiteral("Unable to Set Owner"));
    const QStringList sel = ws_.dirPaneSelection();
    const QString folder = withSlash(ws_.currentFolder());
    const QString what = sel.isEmpty() ? folder + QLatin1Char('*')
                                       : QString::number(sel.size()) + QStringLiteral(" files in ") + folder;
    appendLogLine(ok ? QStringLiteral(" Owner(") + owner + QStringLiteral(") successfully set: ") + what
                     : QStringLiteral(" FAILED to set Owner(") + owner + QStringLiteral("): ") + what);
    ws_.setControlEnabled(WsControl::SetOwner, true);
    emit busyChanged(false);
}

void ArchiveEngine::cmdSetGroup_Click() {
    // Nor to chgrp.
    if (refuseInexactSelection(ws_, QStringLiteral("Set Group"))) return;
    // Disabled before the question is asked. Both answers reach the lines at the end that enable
    // the button again, so no return may be added in between.
    ws_.setControlEnabled(WsControl::SetGroup, false);
    const QStringList sel = ws_.dirPaneSelection();
    const QString folder = withSlash(ws_.currentFolder());
    const QString question =
        sel.isEmpty() ? QStringLiteral("This will set the group for all files and subdirectories under:") + kCr +
                            noSlash(folder)
                      : QStringLiteral("This will set the group for %1 selected files").arg(sel.size());
    if (MsgBox(question, vbOKCancel, QStringLiteral("Setting Group..")) == vbOK) {
        // The runner processes events before its first command, which lets this caption show while
        // chgrp works.
        ws_.setControlCaption(WsControl::SetGroup, QStringLiteral("Setting.."));
        emit busyChanged(true);
        const bool ok = OwnerGroupRun::run(*this, QStringLiteral("chgrp"), QString::number(kTerminalGroupId),
                                           QStringLiteral("Unable to set Group"));
        const QString what = sel.isEmpty() ? folder + QLatin1Char('*')
                                           : QString::number(sel.size()) + QStringLiteral(" files in ") + folder;
        // The group number is written out in these texts and does not follow kTerminalGroupId.
        appendLogLine(ok ? QStringLiteral(" Group(1) successfully set: ") + what
                         : QStringLiteral(" FAILED to set Group(1): ") + what);
        emit busyChanged(false);
    }
    ws_.setControlCaption(WsControl::SetGroup, QStringLiteral("Set Group"));
    ws_.setControlEnabled(WsControl::SetGroup, true);
}

void ArchiveEngine::cmdDos2Unix_Click() {
    if (!toolExists(QStringLiteral("dos2unix"))) {
        MsgBox(missingToolMessage(QStringLiteral("dos2unix")),
               vbCritical, QStringLiteral("Unable to Convert File"));
        return;
    }
    // Nor to dos2unix.
    if (refuseInexactSelection(ws_, QStringLiteral("dos2unix.."))) return;
    bool success = false;
    ws_.setControlEnabled(WsControl::Dos2Unix, false);
    const QStringList sel = ws_.dirPaneSelection();
    const QString folder = withSlash(ws_.currentFolder());
    const int count = int(sel.size());
    // Turns false only when the user declines, which leaves out the closing report. With nothing
    // selected no question is put, success stays false, and the log gets the failure line with 0
    // files.
    bool asked = true;
    int skipped = 0;
    if (count >= 1) {
        if (MsgBox(QStringLiteral("This will convert the line endings on %1 selected files to unix format.").arg(count) +
                       kCrLf + QStringLiteral("Are you sure you want to do this?"),
                   vbOKCancel, QStringLiteral("dos2unix..")) != vbOK) {
            asked = false;
        } else {
            ws_.setControlCaption(WsControl::Dos2Unix, QStringLiteral("Converting.."));
            emit busyChanged(true);
            processEvents();
            // Holds from here unless a batch fails, which ends the loop.
            success = true;
            for (const QStringList& batch : pathBatches(sel)) {
                // --safe makes dos2unix leave binary files alone.
                const ToolResult r = runTool(QStringLiteral("dos2unix"),
                                             QStringList{QStringLiteral("--safe"), QStringLiteral("--")} << batch);
                if (!r.started) {
                    success = false;
                    ws_.appendLog(QStringLiteral("ERROR: Unable to convert files to unix format (dos2unix)"));
                    MsgBox(QStringLiteral("Unable to convert files to unix format"), vbCritical, QStringLiteral("Error.."));
                    break;
                }
                // Output alone is no failure here, unlike with chown and chgrp: dos2unix also
                // reports the files it converts.
                if (!r.succeeded()) {
                    success = false;
                    const QString text = r.output.isEmpty() ? r.commandLine + QStringLiteral(": ") + r.failureText() : r.output;
                    ws_.appendLog(text.trimmed());
                    MsgBox(text, vbCritical, QStringLiteral("Error.."));
                    break;
                }
                // Counts the tool's own English message, so the number depends on that exact
                // wording.
                skipped += int(r.output.count(QLatin1String("Skipping binary file")));
            }
            // Outside the loop, so that a batch that broke off also ends the busy state begun
            // above.
            emit busyChanged(false);
        }
    }
    if (asked) {
        if (!success) {
            appendLogLine(QStringLiteral(" FAILED to convert to unix: %1 files in ").arg(count) + folder);
        } else {
            // With 5 files selected and 2 of them binary, this says 3 converted and 2 skipped,
            // while the log line below gives the full 5.
            QString text = QStringLiteral("Converted %1 file(s) to unix line endings.").arg(count - skipped);
            if (skipped > 0) text += kCr + QStringLiteral("Skipped %1 binary file(s).").arg(skipped);
            MsgBox(text, vbInformation, QStringLiteral("dos2unix Finished Successfully"));
            appendLogLine(QStringLiteral(" dos2unix successfull: %1 files in ").arg(count) + folder);
        }
    }
    // Reached after a refusal, a failure or a success alike, so the button always gets its caption
    // back and is enabled again.
    ws_.setControlCaption(WsControl::Dos2Unix, QStringLiteral("dos2unix"));
    ws_.setControlEnabled(WsControl::Dos2Unix, true);
}

} // namespace crateon
