// Crateon, the archive packager.
//
// "-extract" and "-qpack" run without a display and end with exit code 0 on
// success; every other command line opens the main window.
#include "packager/engine/ArchiveEngine.h"
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "packager/workspace/frmMain.h"
#include "packager/workspace_model/modCommandLine.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/gui/GuiFileDialogService.h"
#include "platform/gui/GuiMessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const crateon::CommandLine cl = crateon::parseCommandLine(args);

    if (cl.headless()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Crateon"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
        platform::setMessageService(std::make_unique<platform::ConsoleMessageService>());
        crateon::HeadlessWorkspace ws;
        crateon::ArchiveEngine engine(ws, ws);
        return crateon::runHeadless(cl, ws, engine);
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Crateon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    platform::setMessageService(std::make_unique<platform::GuiMessageService>());
    platform::setFileDialogService(std::make_unique<platform::GuiFileDialogService>());
    crateon::frmMain w;
    if (const std::optional<int> exitCode = w.Form_Load(cl)) return *exitCode;
    return QApplication::exec();
}
