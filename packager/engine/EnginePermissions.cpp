// Permissions: the permission window's preset and its run.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/CrateonValues.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace platform;

namespace crateon {

using namespace detail;

namespace {

// A path handed to find as its starting point must not look like an option.
QString startingPoint(const QString& p) {
    return p.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + p : p;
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

    // chmod +x on a folder (and, with recurse, on every folder below it).
    void setFolderExec(const QString& path, bool recurse) {
        const ToolResult r = e_.runTool(QStringLiteral("chmod"), {QStringLiteral("+x"), QStringLiteral("--"), path});
        if (!r.output.isEmpty()) e_.workspace().appendLog(r.output.trimmed());
        if (!recurse) return;
        const QDir d(path);
        for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                                              QDir::Name | QDir::IgnoreCase))
            setFolderExec(d.filePath(sub), true);
    }

    // Every executable file of a tree (links are not followed).
    static QStringList collectExecutables(const QString& folder) {
        QStringList out;
        const QDir d(folder);
        for (const QString& f : d.entryList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted)) {
            const QString full = d.filePath(f);
            if (IsExecutableFile(full)) out << full;
        }
        for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted))
            out << collectExecutables(d.filePath(sub));
        return out;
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
        for (const QString& entry : ws_.dirPaneEntries()) {
            processEvents();
            const QString item = folder + entry;
            const bool isDir = QFileInfo(item).isDir();
            QStringList args;
            if (m.subDirs() && isDir) args << QStringLiteral("-R");
            args << digits << QStringLiteral("--") << item;
            RunOutcome o;
            o.add(run.chmod(args));
            if (!judge(o)) break;
            if (isDir) run.setFolderExec(item, m.subDirs());
        }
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
                const QStringList exes = PermissionRun::collectExecutables(p);
                for (const QStringList& batch : pathBatches(exes))
                    o.add(run.chmod(QStringList{QStringLiteral("755"), QStringLiteral("--")} << batch));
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
