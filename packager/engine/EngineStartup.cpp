// Start-up work: finding and test-running the tools, the permission
// self-test and the hidden Admin Test item.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/CrateonValues.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace crateon {

using namespace detail;

void ArchiveEngine::getCygwinRoot() { toolsRoot_ = configuredToolsRoot(); }

// Tries the configured root first and the program's own folder second; a folder qualifies only
// when both tar and chmod start from it. If neither qualifies, the result is false and
// toolsFolder_ keeps its earlier value. A missing ls is reported but still gives true.
bool ArchiveEngine::checkCygwinBinaries() {
    QCoreApplication::processEvents();
    // The test runs happen in a private temporary folder.
    const QString scratch = GetTempDir();
    auto usable = [&](const QString& folder, const QString& tool) {
        const QFileInfo fi(folder + tool);
        if (!fi.isFile() || fi.fileName() != tool) return false;
        // The tool gets no arguments and only has to start, so a usage error or a failing exit
        // code still counts as usable.
        const ToolResult r = runner_.run(fi.absoluteFilePath(), {}, scratch);
        return r.started;
    };
    auto report = [](const QString& tool) {
        MsgBox(QStringLiteral("Please make sure Cygwin binaries (%1) are properly installed").arg(tool) + kCrLf +
                   QStringLiteral("Try reinstalling Crateon or Cygwin"),
               vbCritical, QStringLiteral("Error"));
    };
    if (toolsRoot_.isEmpty()) getCygwinRoot();
    auto candidate = [&](const QString& folder) {
        // The single & evaluates both sides, so chmod is test-run even when tar did not start.
        return usable(folder, QStringLiteral("tar")) & usable(folder, QStringLiteral("chmod"));
    };
    QString root = toolsRoot_;
    if (!candidate(root)) {
        root = withSlash(ws_.programFolder());
        if (root.isEmpty() || !candidate(root)) {
            report(QStringLiteral("tar"));
            return false;
        }
        // Stored only after the fallback passed, so a later call that finds toolsRoot_ set begins
        // with this folder.
        toolsRoot_ = root;
    }
    toolsFolder_ = withSlash(root);
    if (!usable(toolsFolder_, QStringLiteral("chmod"))) {
        report(QStringLiteral("chmod"));
        return true;
    }
    if (!usable(toolsFolder_, QStringLiteral("ls"))) report(QStringLiteral("ls"));
    return true;
}

// Sets mode 777 on a scratch file with the chmod tool, then reads the mode back through ls,
// because a clean exit alone does not prove that the mode changed. Outcomes go to the log, not to
// the caller.
void ArchiveEngine::runPermissionTest() {
    const QString file = GetTempDir() + QStringLiteral("test123456789");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("This is a test file\n") < 0) {
        ws_.appendLog(QStringLiteral("You must have Administrative privileges to change file permissions/ownership.") +
                      kCrLf + QStringLiteral("These features will not work unless you obtain proper privileges."));
        QFile::remove(file);
        return;
    }
    // Closing writes out buffered text and releases the file before other processes work on it.
    f.close();
    const ToolResult r = runTool(QStringLiteral("chmod"), {QStringLiteral("777"), QStringLiteral("--"), file}, GetTempDir());
    if (!r.started) {
        ws_.appendLog(QStringLiteral("ERROR: Unable to Set Permissions (chmod)"));
    } else if (!r.output.isEmpty() || !r.succeeded()) {
        // Any output from chmod counts as an error, even with a good exit code; failureText()
        // fills in when the tool failed silently.
        ws_.appendLog(QStringLiteral("ERROR: Unable to Set Permissions (chmod)") + kCrLf +
                      (r.output.isEmpty() ? r.failureText() : r.output));
    } else {
        const QString ls = RunCommand(QStringLiteral("ls"), {QStringLiteral("-ln"), QStringLiteral("--"), file}, GetTempDir());
        // Character 0 is the file type: a line starting -rwxrwxrwx yields rwxrwxrwx and passes,
        // while -rw-r--r-- yields rw-r--r-- and is logged as a failure.
        if (ls.mid(1, 9) != QLatin1String("rwxrwxrwx")) {
            ws_.appendLog(QStringLiteral("ERROR: Permission test failed (chmod)"));
            if (firstRunNotices() &&
                dlg_.showPermsErrorNotice())
                RegWriteString(kCrateonKey, QStringLiteral("FirstRun"), QStringLiteral("0"));
        }
    }
    QFile::remove(file);
}

// The tool check's result is not used, so the later steps run even after it reported a problem. A
// version starting with 9 disables the owner and group controls and returns before the permission
// test, whatever administrator says.
void ArchiveEngine::startUp(bool administrator) {
    getCygwinRoot();
    checkCygwinBinaries();
    if (GetOSVersion().startsWith(QLatin1Char('9'))) {
        ws_.setControlEnabled(WsControl::SetOwner, false);
        ws_.setControlEnabled(WsControl::SetGroup, false);
        return;
    }
    if (administrator) runPermissionTest();
}

void ArchiveEngine::mnuAdmin_Click() {
    if (GetOSVersion() != QLatin1String("NT")) {
        MsgBox(QStringLiteral("Unable to check for administrative priveleges on this version of Windows"), vbOKOnly,
               QStringLiteral("Crateon"));
        return;
    }
}

} // namespace crateon
