// Flipbook, the animation editor. It reads no command line: the designer's
// animation dialog starts it without arguments.
#include "animation_editor/modGeneral.h"
#include "animation_editor/window/frmCreateEET.h"
#include "designer/shared/HuntERR31.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/gui/GuiFileDialogService.h"
#include "platform/gui/GuiMessageService.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Flipbook"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00.0002"));
    pw::SetTraceProgram(QStringLiteral("Flipbook"), QStringLiteral("1.00.0002"));
    pw::SetReportStyle(pw::ReportStyle::Older);
    // Both services are in place before the window is constructed, so message boxes and file
    // dialogs requested from its constructor onwards already find them.
    platform::setMessageService(std::make_unique<platform::GuiMessageService>());
    platform::setFileDialogService(std::make_unique<platform::GuiFileDialogService>());
    // Lives on the stack after app, so it is destroyed first; widgets must not outlive the
    // QApplication.
    flipbook::frmCreateEET w;
    w.show();
    // By Qt's default, returns once the last visible window is closed.
    return QApplication::exec();
}
