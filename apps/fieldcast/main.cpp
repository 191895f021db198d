// Fieldcast, the download program.
//
// Without arguments, or with the shell's list of files, it opens its main
// window. With a mode on its command line ("-n ", "-s ", "-x ", the Screen
// Runner queries) it runs unattended when the mode says so ("-silent", the
// XDLD mode, a query without "-d", a "-silent" file list without its file),
// without a display; its outcome is the exit code. Otherwise the mode fills
// the main window and shows it; a command line with "-silent" asks nothing,
// not even for the serial tool.
#include "download_program/CommandLineScan.h"
#include "download_program/MainModel.h"
#include "download_program/gui/frmUsage.h"
#include "download_program/gui/frmmain.h"
#include "platform/ExactNames.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/gui/GuiFileDialogService.h"
#include "platform/gui/GuiMessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace {

int runWithoutWindow(int argc, char** argv, const QString& commandLine) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(fieldcast::kProgramTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    fieldcast::MainModel model;
    model.setExitHandler([](int code) { platform::terminateProgram(code); });
    model.startUp();
    model.runCommandLine(commandLine);
    return QCoreApplication::exec();
}

int runWithWindow(int argc, char** argv, const QString& commandLine) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(fieldcast::kProgramTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    platform::setMessageService(std::make_unique<platform::GuiMessageService>());
    platform::setFileDialogService(std::make_unique<platform::GuiFileDialogService>());
    fieldcast::MainModel model;
    model.setExitHandler([](int code) { platform::terminateProgram(code); });
    model.toolPromptAllowed = !fieldcast::MainModel::asksNothing(commandLine);
    std::unique_ptr<fieldcast::frmUsage> usage;
    model.usageWindow = [&usage](const QString& caption, const QString& text) {
        usage = std::make_unique<fieldcast::frmUsage>(caption, text);
        usage->show();
    };
    model.startUp();
    fieldcast::frmmain window(model);
    model.ui.visible = true;
    model.debugConsoleRequested = [&window] {
        window.syncFromModel();
        window.show();
        window.openDebug(QString(), QString(), false);
    };
    model.runCommandLine(commandLine);
    if (usage) return QApplication::exec();
    window.syncFromModel();
    if (model.ui.visible) {
        window.show();
        if (commandLine.startsWith(QLatin1String("-s "))) window.cmdDownload->setFocus();
        else if (model.ui.STab == 1) window.cmdSend->setFocus();
        else window.cmdDownload->setFocus();
    }
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // Decoded once from their bytes; a path that is not valid text is known
    // as such wherever it is used.
    const QStringList args = platform::commandArguments(argc, argv);
    const QString commandLine = fieldcast::joinArguments(args);
    // Help goes to a redirected standard output as text, else to its window.
    const bool helpAsText = fieldcast::MainModel::isHelpRequest(commandLine) && !isatty(STDOUT_FILENO);
    if (fieldcast::MainModel::runsWithoutWindow(commandLine) || helpAsText)
        return runWithoutWindow(argc, argv, commandLine);
    return runWithWindow(argc, argv, commandLine);
}
