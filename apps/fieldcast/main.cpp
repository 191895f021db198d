// Fieldcast, the download program.
//
// With a mode on its command line ("-n ", "-s ", "-x ", the Screen Runner
// queries, the help switches) it runs unattended without a display; its
// outcome is the exit code.
#include "download_program/CommandLineScan.h"
#include "download_program/MainModel.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = fieldcast::joinArguments(args);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(fieldcast::kProgramTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));

    if (!fieldcast::MainModel::isCommandLineMode(commandLine)) {
        std::fputs("fieldcast: this build has no main window; run a download with\n"
                   "  fieldcast -n \"<file>\" -ip <address> -silent\n"
                   "or see fieldcast -help\n",
                   stderr);
        return 255;
    }
    fieldcast::MainModel model;
    model.setExitHandler([](int code) { platform::terminateProgram(code); });
    model.startUp();
    model.runCommandLine(commandLine);
    if (model.ui.visible) {
        std::fputs("fieldcast: without -silent this command line needs the main window, which this build "
                   "does not have\n",
                   stderr);
        return 255;
    }
    return QCoreApplication::exec();
}
