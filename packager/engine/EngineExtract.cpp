// Extraction from the archive view and from the "-extract" command line.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ArchiveListing.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/ArchiveMembers.h"
#include "packager/engine/ExtractionSafety.h"
#include "packager/engine/ExtractionStaging.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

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
bool makeFolder(const QString& folder, MadeFolders& made) {
    if (QFileInfo(folder).isDir() || made.make(folder)) return true;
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

namespace {

// A member name without its final "/" ("./" stays ".").
QString withoutSlash(const QString& name) {
    QString n = name;
    while (n.size() > 1 && n.endsWith(QLatin1Char('/'))) n.chop(1);
    return n;
}

// The members that naming `chosen` extracts (all when chosen is empty): a
// member is taken when its name, without a final "/", equals a chosen name
// or lies below one. Returns their names as stored.
QStringList membersNamed(const std::vector<ArchiveMember>& members, const QStringList& chosen) {
    QSet<QString> names;
    for (const QString& c : chosen) names.insert(withoutSlash(c));
    QStringList out;
    for (const ArchiveMember& m : members) {
        const QString name = withoutSlash(m.name);
        bool take = chosen.isEmpty() || names.contains(name);
        for (qsizetype i = name.indexOf(QLatin1Char('/')); !take && i >= 0; i = name.indexOf(QLatin1Char('/'), i + 1))
            take = names.contains(name.left(i));
        if (take) out << m.name;
    }
    return out;
}

// The names among `names` (as stored in the archive) of which nothing is
// among what was unpacked.
QStringList missingFrom(const std::vector<ArchiveMember>& unpacked, const QStringList& names) {
    QSet<QString> there;
    there.reserve(qsizetype(unpacked.size()));
    for (const ArchiveMember& m : unpacked) there.insert(m.name);
    QStringList out;
    for (const QString& n : names) {
        QStringList parts;
        if (!normalizeMemberPath(n, &parts)) out << n;
        else if (!parts.isEmpty() && !there.contains(parts.join(QLatin1Char('/')))) out << n;
    }
    return out;
}

// The names as tar reads them from a file list: each ends with NUL.
QByteArray nameList(const QStringList& names) {
    QByteArray bytes;
    for (const QString& n : names) bytes += n.toUtf8() + '\0';
    return bytes;
}

} // namespace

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
            invalidArchiveBox(in.archive);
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
    // output box on Cancel), then makes it with its parents, remembering
    // what it made. False ends the command.
    static bool createOutputFolder(ArchiveEngine& e, const QString& folder, bool ask, MadeFolders& made) {
        if (ask && MsgBox(folder + QStringLiteral(" does not exist, create it?"), vbOKCancel,
                          QStringLiteral("Create folder?")) != vbOK) {
            e.ws_.focusControl(WsControl::OutLocation, true);
            return false;
        }
        return makeFolder(folder, made);
    }

    static void failed(ArchiveEngine& e, const ExtractInput& in, const QString& why, const QString& detail) {
        e.appendLogLine(QStringLiteral(" FAILED to extract file: ") + in.archive + QStringLiteral(" (") + why +
                        QLatin1Char(')'));
        if (!detail.isEmpty())
            MsgBox(QStringLiteral("Error extracting package:") + kCrLf + in.archive + kCrLf + kCrLf + detail,
                   vbCritical, QStringLiteral("Unable To Extract"));
    }

    static QString toolComplaint(const ToolResult& r) {
        return r.standardError.trimmed().isEmpty() ? r.failureText() : r.standardError.trimmed();
    }

    // Judges the archive, unpacks the chosen members (all when `members` is
    // empty) into a private folder, checks what the tool made and moves it
    // into place. Anything short of that leaves the output folder as it was
    // (and removes it when this run made it). True when extracted.
    // The members as the archive's own headers give them (read by
    // readArchiveMembers): true when every one is safe to extract into the
    // output folder, else false after saying why.
    static bool judged(ArchiveEngine& e, const ExtractInput& in, const MemberList& read) {
        if (!read.ok) {
            failed(e, in, QStringLiteral("unreadable archive"), QStringLiteral("The archive cannot be read: ") + read.error);
            return false;
        }
        const std::vector<Refusal> refused =
            judgeMembers(read.members, QFileInfo(in.outCopy).absoluteFilePath(), in.kind == ArchiveKind::Ipk);
        if (refused.empty()) return true;
        MsgBox(QStringLiteral("Nothing was extracted. These members could write outside the output folder "
                              "or cannot be extracted safely:") +
                   kCrLf + kCrLf + refusalLines(refused).join(kCrLf),
               vbCritical, QStringLiteral("Unable To Extract"));
        failed(e, in, QStringLiteral("unsafe members"), QString());
        return false;
    }

    static bool runExtraction(ArchiveEngine& e, const ExtractInput& in, const QStringList& members,
                              bool presenceTest, MadeFolders& made, const MemberList& read) {
        IWorkspace& ws = e.ws_;
        const bool ipk = in.kind == ArchiveKind::Ipk;
        const QString tool = ipk ? QStringLiteral("ar") : QStringLiteral("tar");
        if (presenceTest && !e.toolExists(tool)) {
            MsgBox(missingToolMessage(tool),
                   vbCritical, ipk ? QStringLiteral("Unable to Extract") : QStringLiteral("Unable to Untar"));
            return false;
        }
        const QString outAbs = QFileInfo(in.outCopy).absoluteFilePath();
        struct Busy {
            ArchiveEngine& e;
            explicit Busy(ArchiveEngine& engine) : e(engine) { emit e.busyChanged(true); }
            ~Busy() { emit e.busyChanged(false); }
        } busy(e);

        // Judged again: the questions let events run, and the output folder
        // may have changed meanwhile.
        if (!judged(e, in, read)) return false;
        for (const QString& m : members) {
            if (!isSafeOperandName(m)) {
                failed(e, in, QStringLiteral("unsafe members"),
                       QStringLiteral("The name cannot be handed to the tool exactly: ") + m);
                return false;
            }
        }
        const QStringList expected = membersNamed(read.members, ipk ? QStringList() : members);

        StagedExtraction staged(outAbs);
        if (!staged.create()) {
            failed(e, in, staged.error(), staged.error());
            return false;
        }
        const QString unpack = staged.unpackFolder();
        QStringList args;
        QString workDir;
        if (ipk) {
            // ar takes member names as they come (a leading "-" is an
            // option), so the whole package is unpacked and only the chosen
            // members are moved into place.
            args << QStringLiteral("-x") << in.absArchive;
            workDir = unpack;
        } else {
            args << QStringLiteral("-i") << QStringLiteral("-C") << unpack
                 << QStringLiteral("-") + compressionLetter(in.kind) + QStringLiteral("xv")
                 << QStringLiteral("--preserve-permissions") << QStringLiteral("-f") << in.absArchive;
            if (!members.isEmpty()) {
                // The names reach tar exactly: from a file, NUL-terminated,
                // neither unquoted nor taken as patterns or options.
                const QString list = staged.privateFile(QStringLiteral("names"));
                QFile f(list);
                if (!f.open(QIODevice::WriteOnly) || f.write(nameList(members)) < 0 || !f.flush()) {
                    failed(e, in, QStringLiteral("no name list"), QStringLiteral("Unable to write ") + list);
                    return false;
                }
                f.close();
                args << QStringLiteral("--no-unquote") << QStringLiteral("--no-wildcards") << QStringLiteral("--null")
                     << QStringLiteral("--verbatim-files-from") << QStringLiteral("-T") << list;
            }
        }
        const ToolResult r = e.runTool(tool, args, workDir, true);
        const auto closeView = [&] {
            ws.setControlVisible(WsControl::FrameUntar, false);
            ws.setControlEnabled(WsControl::FrameUntar, false);
            ws.setControlEnabled(WsControl::FrameMain, true);
            ws.refreshKeepList();
        };
        if (!r.succeeded()) {
            failed(e, in, r.failureText(), r.cancelled ? QString() : toolComplaint(r));
            closeView();
            return false;
        }
        if (ipk && !members.isEmpty()) {
            QSet<QString> chosen(members.cbegin(), members.cend());
            for (const QString& n : QDir(unpack).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                            QDir::NoDotAndDotDot))
                if (!chosen.contains(n)) removeTree(QFile::encodeName(unpack + QLatin1Char('/') + n));
        }
        // Success is what the tool made: every chosen member is there, and
        // what is there is as safe as the archive said.
        const std::vector<ArchiveMember> unpacked = membersOnDisk(unpack);
        const QStringList missing = missingFrom(unpacked, ipk && !members.isEmpty() ? members : expected);
        if (!missing.isEmpty()) {
            failed(e, in, QStringLiteral("members missing"),
                   QStringLiteral("These members were not extracted:") + kCrLf + missing.mid(0, 20).join(kCrLf));
            closeView();
            return false;
        }
        const std::vector<Refusal> made2 = judgeMembers(unpacked, outAbs, ipk);
        if (!made2.empty()) {
            failed(e, in, QStringLiteral("unsafe members"),
                   QStringLiteral("Nothing was extracted. The tool made entries that are not safe:") + kCrLf +
                       kCrLf + refusalLines(made2).join(kCrLf));
            closeView();
            return false;
        }
        const QStringList dropped = staged.dropSetIdBits(unpacked);
        if (!dropped.isEmpty())
            e.appendLogLine(QStringLiteral(" Setuid and setgid bits dropped from: ") + dropped.join(QStringLiteral(", ")));
        if (!staged.moveIntoPlace()) {
            failed(e, in, staged.error(), staged.error());
            closeView();
            return false;
        }
        made.keep();
        e.appendLogLine(QStringLiteral(" Extracted file: ") + in.archive);
        closeView();
        return true;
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

bool ArchiveEngine::extractArchive(bool extractAll) {
    ExtractInput in;
    if (!EngineInternals::commonChecks(*this, in, true)) return false;
    if (in.outCopy == kSelectOut) {
        MsgBox(QStringLiteral("Please choose an output location"), vbCritical,
               QStringLiteral("Ouput not selected.."));
        ws_.focusControl(WsControl::OutLocation, true);
        return false;
    }
    auto noFiles = [&] {
        MsgBox(QStringLiteral("Error extracting package:") + kCrLf + in.archive + kCrLf + kCrLf +
                   QStringLiteral("No files to extract"),
               vbInformation, QStringLiteral("Unable To Extract"));
    };
    // An unsafe archive is refused before any question or folder.
    const MemberList read = readArchiveMembers(in.absArchive, in.kind);
    if (treeHasMembers(tree_) && !EngineInternals::judged(*this, in, read)) return false;
    QStringList members;
    MadeFolders made;
    const QString folder = ws_.outputFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!EngineInternals::createOutputFolder(*this, folder, ws_.mainWindowVisible(), made)) return false;
        if (!treeHasMembers(tree_)) {
            noFiles();
            return false;
        }
        for (auto* n = tree_.firstTopLevel(); n; n = n->next) {
            if (extractAll || n->checked) members << ArchiveTreeModel::fullPath(n);
            else members << tree_.checkedMembers(n);
        }
    } else {
        doOverwrite = 4;
        if (!treeHasMembers(tree_)) {
            noFiles();
            return false;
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
            return false;
        }
    }
    if (members.isEmpty()) return false;
    return EngineInternals::runExtraction(*this, in, members, true, made, read);
}

bool ArchiveEngine::quickExtract() {
    ExtractInput in;
    const bool visible = ws_.mainWindowVisible();
    if (!EngineInternals::commonChecks(*this, in, false)) return false;
    // The member names come from the archive's own headers, exactly as
    // stored (with a leading "./" and a folder's final "/").
    const MemberList read = readArchiveMembers(in.absArchive, in.kind);
    if (!read.ok) {
        MsgBox(QStringLiteral("An error occurred when attempting to open package:") + kCrLf + in.archive +
                   kCrLf + kCrLf + read.error,
               vbInformation, QStringLiteral("Error Opening Package"));
        appendLogLine(QStringLiteral(" FAILED to extract file: ") + in.archive + QStringLiteral(" (unreadable archive)"));
        return false;
    }
    if (read.members.empty()) {
        MsgBox(QStringLiteral("Nothing to extract") + kCr + in.archive, vbInformation, QStringLiteral("Crateon"));
        return false;
    }
    if (in.outCopy == kSelectOut) {
        MsgBox(QStringLiteral("Please choose an output location"), vbCritical,
               QStringLiteral("Ouput not selected.."));
        if (visible) ws_.focusControl(WsControl::OutLocation, true);
        return false;
    }
    // An unsafe archive is refused before any question or folder.
    if (!EngineInternals::judged(*this, in, read)) return false;
    QStringList members;
    bool whole = false;
    MadeFolders made;
    const QString folder = ws_.outputFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!EngineInternals::createOutputFolder(*this, folder, visible, made)) return false;
        whole = true;
    } else {
        doOverwrite = 4;
        for (const ArchiveMember& m : read.members) {
            const QString& line = m.name;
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
                // A link counts as a file, even one that leads nowhere.
                if (fi.isFile() || (fi.isSymLink() && !fi.isDir())) {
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
                return false;
            }
        }
        if (!makeFolder(folder, made)) return false;
    }
    if (!whole && members.isEmpty()) return false;
    return EngineInternals::runExtraction(*this, in, whole ? QStringList() : members, false, made, read);
}

} // namespace crateon
