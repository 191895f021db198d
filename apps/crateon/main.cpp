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
#include <QTimer>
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
    // The bytes as given: a name that is not valid text is noted as such
    // instead of being taken for another name.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i) args << QByteArray(argv[i]);
    const crateon::CommandLine cl = crateon::parseArgumentBytes(args);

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
    // As the close box: the running tool stops. Then every event loop ends
    // at once, also those of the dialogs and boxes open at that moment, and
    // one that opens afterwards returns at once: a window that will not
    // close (one whose tool is still stopping) cannot keep the program.
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &w, [&w] {
        w.close();
        QCoreApplication::exit(0);
    });
    // The start-up runs in the event loop, as every later command does: the
    // dialogs that a command line opens (the package dialog, the permission
    // window, a message box) are nested in it, so that ending the program
    // (a signal, the last window closed) ends them too.
    QTimer::singleShot(0, &w, [&w, &cl] {
        if (const std::optional<int> exitCode = w.Form_Load(cl)) QCoreApplication::exit(*exitCode);
    });
    return finish(termination, QApplication::exec());
}
