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
    return (toolsFolder_.isEmpty() ? toolsRoot_ : toolsFolder_) + tool;
}

bool ArchiveEngine::toolExists(const QString& tool) const {
    const QFileInfo fi(toolPath(tool));
    return fi.isFile() && fi.isExecutable();
}

void ArchiveEngine::RegWriteString(const QString& keyPath, const QString& name, const QString& value) {
    if (!platform::SetMachineValue(keyPath, name, value))
        ws_.appendLog(QStringLiteral("ERROR: Unable to write to registry"));
}

ToolResult ArchiveEngine::runTool(const QString& tool, const QStringList& arguments,
                                  const QString& childFolder, bool logOutput) {
    std::function<void(const QString&)> sink;
    if (logOutput) sink = [this](const QString& text) { ws_.appendLog(text.trimmed()); };
    return runner_.run(toolPath(tool), arguments, childFolder, sink);
}

QString ArchiveEngine::RunCommand(const QString& tool, const QStringList& arguments,
                                  const QString& childFolder) {
    return runTool(tool, arguments, childFolder).runCommandText();
}

void ArchiveEngine::cancel() {
    cancelRequested_ = true;
    runner_.cancel();
}

} // namespace crateon
