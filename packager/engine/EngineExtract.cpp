// Extraction from the archive view and from the "-extract" command line.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ArchiveListing.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/ExtractionSafety.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace platform;

namespace crateon {

using namespace detail;

namespace {
QString fileDetail(const QString& path) {
    const QFileInfo fi(path);
    return QString::number(fi.size()) + QStringLiteral(" bytes, ") +
           QLocale::system().toString(fi.lastModified(), QLocale::ShortFormat);
}

// DirExists: the folder and its missing parents; says so when it cannot.
bool makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return true;
    MsgBox(QStringLiteral("Error: Unable to create the folder ") + folder, vbCritical, QStringLiteral("Crateon"));
    return false;
}
} // namespace

// Everything the common checks establish.
struct ExtractInput {
    QString archive;     // as typed
    QString absArchive;  // absolute path handed to the tool
    QString outCopy;     // the output folder as read at the start
    ArchiveKind kind = ArchiveKind::Unknown;
};

class EngineInternals {
public:
    // The checks at the start of both extractions; false ends the command.
    static bool commonChecks(ArchiveEngine& e, ExtractInput& in, bool focusAlways) {
        IWorkspace& ws = e.ws_;
        const bool focus = focusAlways || ws.mainWindowVisible();
        in.outCopy = ws.outputFolder();
        in.archive = ws.archivePath();
        if (in.archive == kSelectArchive) {
            MsgBox(QStringLiteral("Please select a Tar file to extract"), vbCritical,
                   QStringLiteral("Input not selected.."));
            if (focus) ws.focusControl(WsControl::FileIn, true);
            return false;
        }
        const QFileInfo fi(in.archive);
        if (!fi.isFile()) {
            MsgBox(QStringLiteral("Invalid tar file ") + in.archive, vbCritical, QStringLiteral("Error"));
            return false;
        }
        in.absArchive = fi.absoluteFilePath();
        in.kind = archiveKind(in.archive, true);
        if (in.kind == ArchiveKind::Unknown) {
            MsgBox(QStringLiteral("Unrecognized Tar file extension"), vbCritical,
                   QStringLiteral("Input file error.."));
            if (focus) ws.focusControl(WsControl::FileIn, true);
            return false;
        }
        return true;
    }

    // A missing output folder: asks first when ask is set (focusing the
    // output box on Cancel), then makes it with its parents. False ends the
    // command.
    static bool createOutputFolder(ArchiveEngine& e, const QString& folder, bool ask) {
        if (ask && MsgBox(folder + QStringLiteral(" does not exist, create it?"), vbOKCancel,
                          QStringLiteral("Create folder?")) != vbOK) {
            e.ws_.focusControl(WsControl::OutLocation, true);
            return false;
        }
        return makeFolder(folder);
    }

    // "Error extracting package:" with the tool's complaint.
    static void toolFailed(const ExtractInput& in, const ToolResult& r) {
        MsgBox(QStringLiteral("Error extracting package:") + kCrLf + in.archive + kCrLf + kCrLf +
                   (r.standardError.trimmed().isEmpty() ? r.failureText() : r.standardError.trimmed()),
               vbCritical, QStringLiteral("Unable To Extract"));
    }

    // Lists the archive (verbose for tar) for the safety check. False (after
    // a message) when the listing fails.
    static bool listForCheck(ArchiveEngine& e, const ExtractInput& in, std::vector<ListedMember>* out) {
        const bool ipk = in.kind == ArchiveKind::Ipk;
        const ToolResult r = e.runTool(listingTool(in.kind), listingArguments(in.kind, in.absArchive, true));
        if (!r.succeeded()) {
            if (!r.cancelled) toolFailed(in, r);
            return false;
        }
        for (const QStringView line : outputLines(r.standardOutput)) {
            if (ipk) {
                ListedMember m;
                m.listedName = m.name = line.toString();
                out->push_back(m);
            } else {
                out->push_back(parseVerboseLine(line));
            }
        }
        return true;
    }

    // Checks the chosen members, then runs the tool and logs the result.
    static void runExtraction(ArchiveEngine& e, const ExtractInput& in, const QStringList& members,
                              bool presenceTest) {
        IWorkspace& ws = e.ws_;
        const bool ipk = in.kind == ArchiveKind::Ipk;
        const QString tool = ipk ? QStringLiteral("ar") : QStringLiteral("tar");
        if (presenceTest && !e.toolExists(tool)) {
            MsgBox(missingToolMessage(tool),
                   vbCritical, ipk ? QStringLiteral("Unable to Extract") : QStringLiteral("Unable to Untar"));
            return;
        }
        const QString outAbs = QFileInfo(in.outCopy).absoluteFilePath();
        emit e.busyChanged(true);

        // Nothing may land outside the output folder: every member that the
        // run would write is checked before anything is extracted.
        std::vector<ListedMember> listing;
        if (!listForCheck(e, in, &listing)) {
            emit e.busyChanged(false);
            return;
        }
        const auto chosen = membersToExtract(listing, members);
        QStringList bad = unsafeMembers(listing, chosen, outAbs);
        if (ipk)
            for (const ListedMember* m : chosen)
                if (m->name.startsWith(QLatin1Char('-')) && !bad.contains(m->name)) bad << m->name;
        for (const QString& m : members)
            if (!isSafeOperandName(m) && !bad.contains(m)) bad << m;
        if (!bad.isEmpty()) {
            QStringList shown = bad.mid(0, 20);
            if (bad.size() > 20) shown << QStringLiteral("... and %1 more").arg(bad.size() - 20);
            MsgBox(QStringLiteral("Nothing was extracted. These members would be written outside the "
                                  "output folder:") +
                       kCrLf + kCrLf + shown.join(kCrLf),
                   vbCritical, QStringLiteral("Unable To Extract"));
            e.appendLogLine(QStringLiteral(" FAILED to extract file: ") + in.archive +
                            QStringLiteral(" (unsafe member names)"));
            emit e.busyChanged(false);
            return;
        }

        QStringList args;
        QString workDir;
        if (ipk) {
            args << QStringLiteral("-x") << in.absArchive << members;
            workDir = outAbs;
        } else {
            args << QStringLiteral("-i") << QStringLiteral("-C") << outAbs
                 << QStringLiteral("-") + compressionLetter(in.kind) + QStringLiteral("xv")
                 << QStringLiteral("--preserve-permissions") << QStringLiteral("-f") << in.absArchive;
            if (!members.isEmpty()) args << QStringLiteral("--") << members;
        }
        const ToolResult r = e.runTool(tool, args, workDir, true);
        if (r.succeeded()) {
            e.appendLogLine(QStringLiteral(" Extracted file: ") + in.archive);
        } else {
            e.appendLogLine(QStringLiteral(" FAILED to extract file: ") + in.archive + QStringLiteral(" (") +
                            r.failureText() + QLatin1Char(')'));
            if (!r.cancelled) toolFailed(in, r);
        }
        ws.setControlVisible(WsControl::FrameUntar, false);
        ws.setControlEnabled(WsControl::FrameUntar, false);
        ws.setControlEnabled(WsControl::FrameMain, true);
        ws.refreshKeepList();
        emit e.busyChanged(false);
    }

    // The existence test and question for one top-level entry of the tree.
    static void askAbout(ArchiveEngine& e, const ArchiveTreeModel::Node* node) {
        const QString target = e.getOutPath() + ArchiveTreeModel::fullPath(node);
        const QFileInfo fi(target);
        if (!fi.exists() && !fi.isSymLink()) {
            e.doOverwrite = 0;
            return;
        }
        e.curFileInTar = target + kCr;
        const QStringList lines = node->tag.split(kCr);
        if (lines.size() >= 3)
            e.curFileInTar += lines[0].mid(22) + QStringLiteral(", ") + lines[1].mid(19);
        e.curFileToReplace = target + kCr + (fi.isDir() ? QString() : fileDetail(target));
        e.doOverwrite = e.dlg_.askOverwrite(e.curFileToReplace, e.curFileInTar);
        processEvents();
    }
};

QString ArchiveEngine::getOutPath() const { return withSlash(ws_.outputFolder()); }

void ArchiveEngine::cmdUnTar_Click() { extractArchive(true); }

static bool treeHasMembers(const ArchiveTreeModel& t) {
    return !t.isEmpty() && !(t.nodeCount() == 1 && t.firstTopLevel()->instruction);
}

void ArchiveEngine::cmdUnTarSelected_Click() {
    if (!treeHasMembers(tree_)) {
        MsgBox(QStringLiteral("There are no files to extract, please select a tar file"), vbOKOnly,
               QStringLiteral("Crateon"));
        return;
    }
    extractArchive(false);
}

void ArchiveEngine::extractArchive(bool extractAll) {
    ExtractInput in;
    if (!EngineInternals::commonChecks(*this, in, true)) return;
    if (in.outCopy == kSelectOut) {
        MsgBox(QStringLiteral("Please choose an output location"), vbCritical,
               QStringLiteral("Ouput not selected.."));
        ws_.focusControl(WsControl::OutLocation, true);
        return;
    }
    auto noFiles = [&] {
        MsgBox(QStringLiteral("Error extracting package:") + kCrLf + in.archive + kCrLf + kCrLf +
                   QStringLiteral("No files to extract"),
               vbInformation, QStringLiteral("Unable To Extract"));
    };
    QStringList members;
    const QString folder = ws_.outputFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!EngineInternals::createOutputFolder(*this, folder, ws_.mainWindowVisible())) return;
        if (!treeHasMembers(tree_)) {
            noFiles();
            return;
        }
        for (auto* n = tree_.firstTopLevel(); n; n = n->next) {
            if (extractAll || n->checked) members << ArchiveTreeModel::fullPath(n);
            else members << tree_.checkedMembers(n);
        }
    } else {
        doOverwrite = 4;
        if (!treeHasMembers(tree_)) {
            noFiles();
            return;
        }
        for (auto* n = tree_.firstTopLevel(); n; n = n->next) {
            if (extractAll || n->checked) {
                if (doOverwrite != 1) EngineInternals::askAbout(*this, n);
                if (doOverwrite == 0 || doOverwrite == 1) members << ArchiveTreeModel::fullPath(n);
            } else {
                const QStringList below = tree_.checkedMembers(n);
                if (!below.isEmpty()) {
                    if (doOverwrite != 1) EngineInternals::askAbout(*this, n);
                    if (doOverwrite == 0 || doOverwrite == 1) members << below;
                }
            }
            if (doOverwrite == 3) break;
        }
        if (doOverwrite == 3) {
            if (ws_.mainWindowVisible()) ws_.focusControl(WsControl::OutLocation, true);
            return;
        }
    }
    if (members.isEmpty()) return;
    EngineInternals::runExtraction(*this, in, members, true);
}

void ArchiveEngine::quickExtract() {
    ExtractInput in;
    const bool visible = ws_.mainWindowVisible();
    if (!EngineInternals::commonChecks(*this, in, false)) return;
    const bool ipk = in.kind == ArchiveKind::Ipk;
    const QString tool = listingTool(in.kind);
    const ToolResult r = runTool(tool, listingArguments(in.kind, in.absArchive, false));
    if (!r.started) {
        MsgBox(missingToolMessage(tool),
               vbCritical, ipk ? QStringLiteral("Unable to Extract") : QStringLiteral("Unable to Untar"));
        return;
    }
    if (r.started && !r.succeeded() && !r.cancelled) {
        MsgBox(QStringLiteral("An error occurred when attempting to open package:") + kCrLf + in.archive +
                   kCrLf + kCrLf +
                   (r.standardError.trimmed().isEmpty() ? r.failureText() : r.standardError.trimmed()),
               vbInformation, QStringLiteral("Error Opening Package"));
        return;
    }
    if (r.cancelled) return;
    QStringList lines;
    for (const QStringView line : outputLines(r.standardOutput))
        lines << (ipk ? line.toString() : unescapeTarName(line));
    if (lines.isEmpty()) {
        MsgBox(QStringLiteral("Nothing to extract") + kCr + in.archive, vbInformation, QStringLiteral("Crateon"));
        return;
    }
    if (in.outCopy == kSelectOut) {
        MsgBox(QStringLiteral("Please choose an output location"), vbCritical,
               QStringLiteral("Ouput not selected.."));
        if (visible) ws_.focusControl(WsControl::OutLocation, true);
        return;
    }
    QStringList members;
    bool whole = false;
    const QString folder = ws_.outputFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!EngineInternals::createOutputFolder(*this, folder, visible)) return;
        whole = true;
    } else {
        doOverwrite = 4;
        for (const QString& line : lines) {
            QString entry = line;
            for (bool again = true; again;) {
                again = false;
                if (entry.startsWith(QLatin1String("./"))) { entry.remove(0, 2); again = true; }
                if (entry.startsWith(QLatin1String("../"))) { entry.remove(0, 3); again = true; }
            }
            const qsizetype slashes = entry.count(QLatin1Char('/'));
            const bool topLevel = slashes == 0 || (slashes == 1 && entry.endsWith(QLatin1Char('/')));
            if (!topLevel) continue;
            if (doOverwrite != 1) {
                const QString target = getOutPath() + entry;
                const QFileInfo fi(target);
                if (fi.isFile()) {
                    curFileInTar = target + kCr + QLatin1Char('?');
                    curFileToReplace = target + kCr + fileDetail(target);
                    doOverwrite = dlg_.askOverwrite(curFileToReplace, curFileInTar);
                    processEvents();
                } else if (fi.isDir()) {
                    curFileInTar = curFileToReplace = target + kCr;
                    doOverwrite = dlg_.askOverwrite(curFileToReplace, curFileInTar);
                    processEvents();
                } else {
                    doOverwrite = 0;
                }
            }
            if (doOverwrite == 0 || doOverwrite == 1) members << line;
            if (doOverwrite == 3) {
                if (visible) ws_.focusControl(WsControl::OutLocation, true);
                return;
            }
        }
        if (!makeFolder(folder)) return;
    }
    if (!whole && members.isEmpty()) return;
    EngineInternals::runExtraction(*this, in, whole ? QStringList() : members, false);
}

} // namespace crateon
