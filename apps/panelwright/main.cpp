// Panelwright, the form designer.
//
// No arguments: the main window. One or two words: the main window, modal.
// Three or more: the batch generation, without a display and without a
// window; its outcome is the exit code.
#include "designer/canvas/frmMain.h"
#include "designer/core/BatchMessageService.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/MediaDuration.h"
#include "designer/shared/modPaths.h"
#include "designer/core/modStartup.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmMessage.h"
#include "designer/dialogs/frmShowError.h"
#include "designer/files/MessageWindow.h"
#include "designer/files/BatchRun.h"
#include "designer/files/modAppCommands.h"
#include "designer/shared/ErrorReport.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"
#include "platform/FileDialogService.h"
#include "platform/gui/FolderDialog.h"
#include "platform/gui/GuiFileDialogService.h"
#include "platform/gui/GuiMessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>

int main(int argc, char** argv) {
    // Each argument decoded once from its bytes; a path that is not valid
    // text is known as such wherever it is used.
    const QStringList words = platform::commandArguments(argc, argv);
    const pw::StartMode mode = pw::StartModeOf(words);
    pw::PreferMediaBackend();

    std::unique_ptr<QCoreApplication> app;
    if (mode == pw::StartMode::Batch) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        platform::setMessageService(std::make_unique<pw::BatchMessageService>());
    } else {
        app = std::make_unique<QApplication>(argc, argv);
        platform::setMessageService(std::make_unique<pw::DesignerMessageService>());
        platform::setFileDialogService(std::make_unique<platform::GuiFileDialogService>());
        pw::setMessageWindow(std::make_unique<pw::frmMessage>());
        pw::InstallPropertyDialogWindows();
        pw::SetFolderPicker([](QObject* owner, const QString& title, const QString& start) {
            return platform::pickFolder(qobject_cast<QWidget*>(owner), title, start);
        });
    }
    QCoreApplication::setApplicationName(QStringLiteral("Panelwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PW_VERSION));
    pw::SetTraceProgram(QStringLiteral("Panelwright"), QStringLiteral(PW_VERSION));

    const int code = pw::Startup(words, [&](bool modal, const pw::CommandLineState& options) {
        auto* w = new pw::frmMain();
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (modal) w->setWindowModality(Qt::ApplicationModal);
        w->show();
        // An application named on the command line is opened in the window,
        // a relative path taken from the folder the program was started in.
        const QString app = options.gstrCmdAppPath;
        if (!app.isEmpty())
            QTimer::singleShot(0, w, [w, app] {
                try {
                    pw::OpenApplicationFile(app);
                } catch (...) {
                    pw::ErrorIn(QStringLiteral("frmMain.mnuAppOpen_Click"), {}, pw::ERR_REPORT);
                    pw::ShowErrorMessage();
                }
                w->RefreshFromModel();
            });
        return QCoreApplication::exec();
    }, [](const pw::CommandLineState& options) { return pw::RunBatch(options); });
    return code;
}
