#include "packager/engine/ArchiveEngine.h"

#include "packager/engine/ToolEnvironment.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QTime>

namespace crateon {

ArchiveEngine::ArchiveEngine(IWorkspace& workspace, IEngineDialogs& dialogs, QObject* parent)
    : QObject(parent), ws_(workspace), dlg_(dialogs) {}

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

// The procedures below are filled in by the engine's own source files.
void ArchiveEngine::getCygwinRoot() { toolsRoot_ = configuredToolsRoot(); }
bool ArchiveEngine::checkCygwinBinaries() { return false; }
void ArchiveEngine::runPermissionTest() {}
void ArchiveEngine::startUp(bool) {}
void ArchiveEngine::mnuAdmin_Click() {}
void ArchiveEngine::cmdExtract_Click() {}
void ArchiveEngine::cmdRefresh_Click() {}
void ArchiveEngine::cmdUnTar_Click() {}
void ArchiveEngine::cmdUnTarSelected_Click() {}
void ArchiveEngine::extractArchive(bool) {}
void ArchiveEngine::quickExtract() {}
void ArchiveEngine::cmdGetFile_Click() {}
void ArchiveEngine::cmdSelectOut_Click() {}
void ArchiveEngine::cmdSelectAllTar_Click() {}
void ArchiveEngine::cmdSelectNoneTar_Click() {}
void ArchiveEngine::tarTree_Expand(const QModelIndex&) {}
void ArchiveEngine::tarTree_Collapse(const QModelIndex&) {}
void ArchiveEngine::mnuTarTreeProperties_Click(const QModelIndex&) {}
QString ArchiveEngine::getOutPath() const { return withSlash(ws_.outputFolder()); }
bool ArchiveEngine::prepareTar(bool) { return false; }
TarOptions ArchiveEngine::frmTarLoad() { return TarOptions(); }
bool ArchiveEngine::packTar(TarOptions&) { return false; }
void ArchiveEngine::quickPack() {}
void ArchiveEngine::cmdSetPerms_Click() {}
bool ArchiveEngine::permissionToolsPresent() { return false; }
void ArchiveEngine::initSetup(PermissionsModel&) {}
void ArchiveEngine::setPermissions(PermissionsModel&) {}
void ArchiveEngine::showPermissionsFromCommandLine() {}
void ArchiveEngine::cmdSetOwner_Click() {}
void ArchiveEngine::setOwnerRun(const QString&) {}
void ArchiveEngine::cmdSetGroup_Click() {}
void ArchiveEngine::cmdDos2Unix_Click() {}

} // namespace crateon
