/*
 * Locates the packager's command-line tools, runs them and carries their output to the workspace's
 * log. toolPath resolves a name, runTool passes it to runner_, and RunCommand reduces the result
 * to text. cancel and shutDown act on that same runner_ and raise one shared flag.
 */
#include "packager/engine/ArchiveEngine.h"

#include "packager/engine/ToolEnvironment.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QTime>

namespace crateon {

ArchiveEngine::ArchiveEngine(IWorkspace& workspace, IEngineDialogs& dialogs, QObject* parent)
    : QObject(parent), ws_(workspace), dlg_(dialogs), toolsRoot_(configuredToolsRoot()) {}

ArchiveEngine::~ArchiveEngine() = default;

void ArchiveEngine::appendLogLine(const QString& text) {
    ws_.appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + text);
}

void ArchiveEngine::setToolsFolder(const QString& folder) { toolsFolder_ = withSlash(folder); }

QString ArchiveEngine::toolPath(const QString& tool) const {
    // The parts are simply joined, so the folder must end in a slash. The root read at
    // construction serves until a tools folder is set.
    return (toolsFolder_.isEmpty() ? toolsRoot_ : toolsFolder_) + tool;
}

bool ArchiveEngine::toolExists(const QString& tool) const {
    const QFileInfo fi(toolPath(tool));
    // Folders usually carry the execute permission too, hence the additional isFile test.
    return fi.isFile() && fi.isExecutable();
}

void ArchiveEngine::RegWriteString(const QString& keyPath, const QString& name, const QString& value) {
    if (!platform::SetMachineValue(keyPath, name, value))
        ws_.appendLog(QStringLiteral("ERROR: Unable to write to registry"));
}

ToolResult ArchiveEngine::runTool(const QString& tool, const QStringList& arguments,
                                  const QString& childFolder, bool logOutput) {
    if (!logOutput) return runner_.run(toolPath(tool), arguments, childFolder);
    // A tool whose output the user follows (packing, extracting) writes it
    // to the log pane line by line, and may run for an hour.
    QString pending;
    // Output may arrive cut in mid-line, so text after the last line break waits in pending.
    // "ab\ncd" logs "ab" and keeps "cd"; a following "e\n" logs "cde".
    auto sink = [this, &pending](const QString& text) {
        pending += text;
        const qsizetype end = pending.lastIndexOf(QLatin1Char('\n'));
        if (end < 0) return;
        ws_.appendLog(pending.left(end));
        pending.remove(0, end + 1);
    };
    ToolResult r = runner_.run(toolPath(tool), arguments, childFolder, sink, 60 * 60 * 1000);
    // A last line without a line break is still waiting here and would otherwise be lost.
    if (!pending.isEmpty()) ws_.appendLog(pending);
    return r;
}

QString ArchiveEngine::RunCommand(const QString& tool, const QStringList& arguments,
                                  const QString& childFolder) {
    return runTool(tool, arguments, childFolder).runCommandText();
}

void ArchiveEngine::cancel() {
    // Set before the runner is stopped, so that code resuming after the tool ends already finds
    // the request.
    cancelRequested_ = true;
    runner_.cancel();
}

void ArchiveEngine::shutDown() {
    cancelRequested_ = true;
    runner_.closeDown();
}

} // namespace crateon
