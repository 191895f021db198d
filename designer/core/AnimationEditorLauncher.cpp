/*
 * Builds the path of the flipbook binary, hands it to a replaceable starter function and turns a
 * failed start into a log line and a false result.
 */
#include "designer/core/AnimationEditorLauncher.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace pw {

namespace {

bool StartDetached(const QString& program) {
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() && QProcess::startDetached(program, QStringList());
}

// Holds the starter in a function-local static, so it is already StartDetached on first use,
// whichever call comes first.
AnimationEditorStarter& starter() {
    static AnimationEditorStarter s = StartDetached;
    return s;
}

} // namespace

// An empty std::function would throw when called, so StartDetached takes its place.
void SetAnimationEditorStarter(AnimationEditorStarter s) { starter() = s ? std::move(s) : StartDetached; }

QString AnimationEditorPath(const QString& programFolder) {
    return QDir(programFolder).absoluteFilePath(QStringLiteral("flipbook"));
}

bool StartAnimationEditor(const QString& programFolder) {
    const QString path = AnimationEditorPath(programFolder);
    if (!starter()(path)) {
        const QFileInfo info(path);
        // The reason is worked out after the failure, from the file as it is then; an executable
        // folder, for example, ends in the last case.
        const QString reason = !info.exists()         ? QStringLiteral("The system cannot find the file specified: ")
                               : !info.isExecutable() ? QStringLiteral("The file is not a program: ")
                                                      : QStringLiteral("The program could not be started: ");
        WriteLog(QStringLiteral("Failed to launch Flipbook!\r\nWindows error message: [") + reason + path +
                     QStringLiteral("]"),
                 kTrue, -1, 255);
        return false;
    }
    return true;
}

bool StartAnimationEditor() { return StartAnimationEditor(QCoreApplication::applicationDirPath()); }

} // namespace pw
