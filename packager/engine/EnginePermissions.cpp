// Permissions: the permission window's preset and its run.
#include "platform/ExactNames.h"
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/CrateonValues.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <cstdio>
#include <dirent.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace platform;

namespace crateon {

using namespace detail;

namespace {

// A path handed to find as its starting point must not look like an option.
QString startingPoint(const QString& p) {
    return p.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + p : p;
}

// IsExecutableFile for a path given as bytes (which need not be text).
bool isExecutableBytes(const QByteArray& path) {
    if (isExecutableName(QFile::decodeName(path))) return true;
    return isExecutableHeader(regularFileHead(path, 10));
}
} // namespace

// The tools' complaints of one operation, with the "could not start" case
// kept apart.
struct RunOutcome {
    bool notStarted = false;
    QString output;
    void add(const ToolResult& r) {
        if (!r.started) notStarted = true;
        output += r.output;
        if (r.started && r.output.isEmpty() && !r.succeeded())
            output += r.commandLine + QStringLiteral(": ") + r.failureText() + QLatin1Char('\n');
    }
    bool failed() const { return notStarted || !output.isEmpty(); }
};

bool ArchiveEngine::permissionToolsPresent() {
    for (const QString& tool : {QStringLiteral("find"), QStringLiteral("chmod")}) {
        if (!toolExists(tool)) {
            MsgBox(missingToolMessage(tool),
                   vbCritical, QStringLiteral("Unable to Set Permissions"));
            return false;
        }
    }
    return true;
}

void ArchiveEngine::cmdSetPerms_Click() {
    if (!permissionToolsPresent()) return;
    if (ws_.dirPaneSelection().isEmpty()) {
        if (MsgBox(QStringLiteral("This will change permissions for all files and subdirectories under:") + kCr +
                       noSlash(ws_.currentFolder()),
                   vbOKCancel, QStringLiteral("Warning..")) != vbOK)
            return;
        ws_.checkAll();
    }
    // A selected row whose name is not valid UTF-8 is never handed to chmod.
    if (refuseInexactSelection(ws_, QStringLiteral("Set Permissions"))) return;
    PermissionsModel model;
    initSetup(model);
    dlg_.showPermissionsDialog(*this, model, QStringLiteral("Set Permissions"));
    ws_.refreshFiles();
}

void ArchiveEngine::showPermissionsFromCommandLine() {
    PermissionsModel model;
    initSetup(model);
    dlg_.showPermissionsDialog(*this, model, QStringLiteral("Crateon - Set Permissions"));
}

void ArchiveEngine::initSetup(PermissionsModel& m) {
    processEvents();
    m.setItemsCaption(ws_.selectionSummary());
    m.uncheckAll();
    // The one reading of the value, as the Options dialog shows it.
    m.setAutomatic(permissionModeAutomatic());
    const int preset = permissionPresetByType() ? 1 : 0;

    const QStringList sel = ws_.dirPaneSelection();
    QStringList items = sel;
    const bool listed = sel.isEmpty();
    if (listed)
        for (const QString& e : ws_.dirPaneEntries()) items << withSlash(ws_.currentFolder()) + e;
    for (const QString& i : items)
        if (QFileInfo(i).isDir()) {
            m.setSubDirsVisible(true);
            break;
        }

    if (preset == 1) {
        if (sel.size() == 1)
            m.presetMode(QFileInfo(sel.front()).isDir() || IsExecutableFile(sel.front()) ? QStringLiteral("755")
                                                                                           : QStringLiteral("644"));
        else
            m.presetMode(QStringLiteral("644"));
        return;
    }
    static const char kLetters[] = "rwxrwxrwx";
    if (sel.size() == 1) {
        const QString out = RunCommand(QStringLiteral("ls"), {QStringLiteral("-ldn"), QStringLiteral("--"), sel.front()});
        if (out == kToolError) return;
        for (int cls = 0; cls < 3; ++cls) {
            const QString triplet = out.mid(1 + cls * 3, 3);
            for (int b = 0; b < 3; ++b)
                if (triplet.contains(QLatin1Char(kLetters[b]))) m.setChecked(cls * 3 + b, true);
        }
        return;
    }
    if (items.isEmpty()) return;
    QString joined;
    for (const QStringList& batch : pathBatches(items, listed ? 1 : 0)) {
        const QString out = RunCommand(QStringLiteral("ls"), QStringList{QStringLiteral("-ldn"), QStringLiteral("--")} << batch);
        if (out != kToolError) joined += out;
    }
    const QStringList lines = joined.split(QLatin1Char('\n'));
    const QString first = lines.value(0);
    bool mixed[9] = {};
    for (int l = 1; l < lines.size() && l < items.size(); ++l) {
        for (int pos = 0; pos < 9; ++pos)
            if (lines[l].mid(1 + pos, 1) != first.mid(1 + pos, 1)) mixed[pos] = true;
        processEvents();
    }
    for (int pos = 1; pos < 9; ++pos) {
        if (mixed[pos]) {
            m.setChecked(pos, false);
            m.setMixed(pos, true);
        } else if (first.mid(1 + pos, 1) == QLatin1String(QByteArray(1, kLetters[pos]))) {
            m.setChecked(pos, true);
        }
    }
}

class PermissionRun {
public:
    PermissionRun(ArchiveEngine& e) : e_(e) {}

    // chmod +x on a folder (and, with recurse, on every folder below it,
    // links not followed). find walks the tree itself, so that folders whose
    // names are not valid UTF-8 are reached too; each folder is made
    // searchable before find goes into it.
    void setFolderExec(const QString& path, bool recurse) {
        const ToolResult r = e_.runTool(QStringLiteral("chmod"), {QStringLiteral("+x"), QStringLiteral("--"), path});
        if (!r.output.isEmpty()) e_.workspace().appendLog(r.output.trimmed());
        if (!recurse) return;
        const ToolResult f = e_.runTool(
            QStringLiteral("find"),
            {QStringLiteral("-H"), startingPoint(path), QStringLiteral("-mindepth"), QStringLiteral("1"),
             QStringLiteral("-type"), QStringLiteral("d"), QStringLiteral("-exec"), e_.toolPath(QStringLiteral("chmod")),
             QStringLiteral("+x"), QStringLiteral("{}"), QStringLiteral(";")});
        if (!f.output.isEmpty()) e_.workspace().appendLog(f.output.trimmed());
    }

    // Every executable file of a tree (links are not followed; hidden
    // entries are left alone), by the bytes of its path: names that are not
    // valid UTF-8 are found too.
    static QList<QByteArray> collectExecutables(const QByteArray& folder) {
        QList<QByteArray> out, subs;
        DIR* dir = ::opendir(folder.constData());
        if (!dir) return out;
        while (dirent* de = ::readdir(dir)) {
            const QByteArray name(de->d_name);
            if (name.startsWith('.')) continue;
            const QByteArray full = folder + '/' + name;
            struct stat st;
            if (::lstat(full.constData(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) subs << full;
            else if (S_ISREG(st.st_mode) && isExecutableBytes(full)) out << full;
        }
        ::closedir(dir);
        for (const QByteArray& sub : subs) out << collectExecutables(sub);
        return out;
    }

    // chmod 755 on paths given as bytes: those that are text in batches,
    // the others through find, which reads them from a file as they are.
    void makeExecutable(const QList<QByteArray>& paths, RunOutcome& o) {
        QStringList texts;
        QByteArray others;
        for (const QByteArray& p : paths) {
            if (platform::bytesAreText(p)) texts << QFile::decodeName(p);
            else others += p + '\0';
        }
        for (const QStringList& batch : pathBatches(texts))
            o.add(chmod(QStringList{QStringLiteral("755"), QStringLiteral("--")} << batch));
        if (others.isEmpty()) return;
        findFrom(others, {QStringLiteral("-maxdepth"), QStringLiteral("0")}, QStringLiteral("755"), o);
    }

    // The listed entries of the current folder by their bytes, in the
    // pane's order. An entry's text names other bytes when its name is not
    // valid UTF-8, so each text is matched with the folder's own names as
    // they read: the entry is the name whose text it is (names that read
    // alike are each listed, one row each).
    // A folder that cannot be read, or a listed entry that is gone, is
    // noted in the outcome: the run then fails instead of setting nothing.
    static QList<QByteArray> listedEntryBytes(const QString& folder, const QStringList& entries, RunOutcome& o) {
        const QByteArray dirPath = QFile::encodeName(noSlash(folder));
        QHash<QString, QList<QByteArray>> byText;
        DIR* dir = ::opendir(dirPath.isEmpty() ? "/" : dirPath.constData());
        if (!dir) {
            o.output += QStringLiteral("Unable to read ") + folder + QStringLiteral(": ") +
                        QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\n');
            return {};
        }
        while (dirent* de = ::readdir(dir)) {
            const QByteArray name(de->d_name);
            if (name == "." || name == "..") continue;
            byText[QFile::decodeName(name)] << name;
        }
        ::closedir(dir);
        QList<QByteArray> out;
        for (const QString& e : entries) {
            QList<QByteArray>& names = byText[e];
            if (names.isEmpty()) o.output += QStringLiteral("Not found: ") + folder + e + QLatin1Char('\n');
            else out << dirPath + '/' + names.takeFirst();
        }
        return out;
    }

    // The whole folder: every listed entry, and with subdirectories
    // everything below the listed folders, walked by find from the entries'
    // bytes. Folders get the directory digits and everything else the mode
    // digits, in two walks (folders first), so that no folder loses the
    // bits that let the walk go inside it; links are left as they are.
    void wholeFolder(const QList<QByteArray>& entries, bool subDirs, const QString& digits, const QString& dirDigits,
                     RunOutcome& o) {
        if (entries.isEmpty()) return;
        QByteArray list;
        for (const QByteArray& p : entries) list += p + '\0';
        QStringList depth;
        if (!subDirs) depth << QStringLiteral("-maxdepth") << QStringLiteral("0");
        findFrom(list,
                 depth + QStringList{QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("l"),
                                     QStringLiteral("-type"), QStringLiteral("d")},
                 dirDigits, o);
        if (o.notStarted) return;
        findFrom(list,
                 depth + QStringList{QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("l"),
                                     QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("d")},
                 digits, o);
    }

    // find over starting points given as NUL-terminated bytes (read from a
    // file as they are), with `tests`, running chmod `mode` on what passes.
    void findFrom(const QByteArray& paths, const QStringList& tests, const QString& mode, RunOutcome& o) {
        QTemporaryFile list(GetTempDir() + QStringLiteral("paths-XXXXXX"));
        if (!list.open() || list.write(paths) != paths.size() || !list.flush()) {
            o.output += QStringLiteral("Unable to write ") + list.fileName() + QLatin1Char('\n');
            return;
        }
        o.add(e_.runTool(QStringLiteral("find"),
                         QStringList{QStringLiteral("-files0-from"), list.fileName()}
                             << tests
                             << QStringList{QStringLiteral("-exec"), e_.toolPath(QStringLiteral("chmod")), mode,
                                            QStringLiteral("{}"), QStringLiteral("+")}));
    }

    ToolResult chmod(const QStringList& args) {
        return e_.runTool(QStringLiteral("chmod"), args);
    }
    ToolResult find(const QString& p, bool dirs, const QString& mode) {
        QStringList args{startingPoint(p), QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("l")};
        if (dirs) args << QStringLiteral("-type") << QStringLiteral("d");
        else args << QStringLiteral("!") << QStringLiteral("-type") << QStringLiteral("d");
        args << QStringLiteral("-exec") << e_.toolPath(QStringLiteral("chmod")) << mode << QStringLiteral("{}")
             << QStringLiteral("+");
        return e_.runTool(QStringLiteral("find"), args);
    }

private:
    ArchiveEngine& e_;
};

void ArchiveEngine::setPermissions(PermissionsModel& m) {
    bool success = true;
    ws_.setControlEnabled(WsControl::SetPerms, false);
    emit busyChanged(true);
    const QString digits = m.modeDigits();
    const QString dirDigits = PermissionsModel::directoryDigits(digits);
    const QString folder = withSlash(ws_.currentFolder());
    const QStringList sel = ws_.dirPaneSelection();
    PermissionRun run(*this);

    auto judge = [&](const RunOutcome& o) -> bool {  // false ends the loop
        if (o.notStarted) {
            success = false;
            MsgBox(QStringLiteral("Unable to Set Permissions"), vbCritical, QStringLiteral("Error.."));
            ws_.appendLog(QStringLiteral("ERROR: Unable to Set Permissions (chmod)"));
            return false;
        }
        if (!o.output.isEmpty()) {
            success = false;
            ws_.appendLog(o.output.trimmed());
            MsgBox(o.output, vbCritical, QStringLiteral("Error.."));
        }
        return true;
    };

    if (sel.isEmpty()) {
        processEvents();
        RunOutcome o;
        const QList<QByteArray> entries = PermissionRun::listedEntryBytes(folder, ws_.dirPaneEntries(), o);
        run.wholeFolder(entries, m.subDirs(), digits, dirDigits, o);
        judge(o);
    } else {
        processEvents();
        for (const QString& p : sel) {
            const bool isDir = QFileInfo(p).isDir();
            const bool sub = m.subDirs() && isDir;
            RunOutcome o;
            if (sub && !m.automatic()) {
                o.add(run.chmod({QStringLiteral("755"), QStringLiteral("--"), p}));
                o.add(run.find(p, true, dirDigits));
                o.add(run.find(p, false, digits));
            } else if (sub) {
                o.add(run.find(p, true, QStringLiteral("755")));
                o.add(run.find(p, false, QStringLiteral("644")));
                run.makeExecutable(PermissionRun::collectExecutables(QFile::encodeName(noSlash(p))), o);
            } else if (!isDir) {
                const QString mode = m.automatic() ? (IsExecutableFile(p) ? QStringLiteral("755") : QStringLiteral("644"))
                                                   : digits;
                o.add(run.chmod({mode, QStringLiteral("--"), p}));
            } else {
                o.add(run.chmod({m.automatic() ? QStringLiteral("755") : digits, QStringLiteral("--"), p}));
                run.setFolderExec(p, false);
            }
            if (!judge(o) || o.failed()) break;
        }
    }

    const QString modeText = m.automatic() ? QStringLiteral(" automatically") : QLatin1Char('(') + digits + QLatin1Char(')');
    if (sel.isEmpty())
        appendLogLine(success ? QStringLiteral(" Permissions") + modeText + QStringLiteral(" set: ") + folder + QLatin1Char('*')
                              : QStringLiteral(" FAILED to set Permissions") + modeText + QStringLiteral(": ") + folder +
                                    QLatin1Char('*'));
    else
        appendLogLine(success ? QStringLiteral(" Permissions") + modeText + QStringLiteral(" set: ") +
                                    QString::number(sel.size()) + QStringLiteral(" items in ") + folder
                              : QStringLiteral(" FAILED to set Permissions") + modeText + QStringLiteral(": ") +
                                    QString::number(sel.size()) + QStringLiteral(" items in ") + folder);
    ws_.setControlEnabled(WsControl::SetPerms, true);
    emit busyChanged(false);
}

} // namespace crateon
