// Crateon, the archive packager.
//
// "-extract" and "-qpack" run without a display and end with exit code 0 on
// success; every other command line opens the main window. SIGTERM and
// SIGINT stop the running tool and end the program through its clean-up
// (its private temporary folder is removed), then by that signal.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ToolEnvironment.h"
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "packager/workspace/frmMain.h"
#include "packager/workspace_model/modCommandLine.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/TerminationSignals.h"
#include "platform/gui/GuiFileDialogService.h"
#include "platform/gui/GuiMessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
// After the program's own clean-up: a program asked to stop removes its
// temporary folder (no exit handlers run after a signal) and ends by the
// signal; otherwise the exit code stands.
int finish(platform::TerminationSignals& termination, int exitCode) {
    if (termination.requested()) {
        crateon::RemoveTempDir();
        termination.endIfRequested();
    }
    return exitCode;
}
} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const crateon::CommandLine cl = crateon::parseCommandLine(args);

    if (cl.headless()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Crateon"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
        platform::TerminationSignals termination;
        platform::setMessageService(std::make_unique<platform::ConsoleMessageService>());
        crateon::HeadlessWorkspace ws;
        crateon::ArchiveEngine engine(ws, ws);
        // The tool's wait sees the request: the tool is stopped, and the
        // command undoes what it began (no package, no half extraction).
        QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &engine,
                         [&engine] { engine.shutDown(); });
        const int code = crateon::runHeadless(cl, ws, engine);
        return finish(termination, code);
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Crateon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    platform::TerminationSignals termination;
    platform::setMessageService(std::make_unique<platform::GuiMessageService>());
    platform::setFileDialogService(std::make_unique<platform::GuiFileDialogService>());
    crateon::frmMain w;
    // As the close box: the running tool stops and every event loop ends.
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &w, [&w] { w.close(); });
    if (const std::optional<int> exitCode = w.Form_Load(cl)) return finish(termination, *exitCode);
    // A request during the start-up has already ended the loops.
    if (termination.requested()) return finish(termination, 0);
    return finish(termination, QApplication::exec());
}
