#include "designer/core/AnimationEditorLauncher.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace pw {

QString AnimationEditorPath(const QString& programFolder) {
    return QDir(programFolder).absoluteFilePath(QStringLiteral("flipbook"));
}

bool StartAnimationEditor(const QString& programFolder) {
    const QString path = AnimationEditorPath(programFolder);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable() || !QProcess::startDetached(path, QStringList())) {
        WriteLog(QStringLiteral("Failed to start the animation editor [") + path + QStringLiteral("]"), kTrue, -1,
                 255);
        return false;
    }
    return true;
}

bool StartAnimationEditor() { return StartAnimationEditor(QCoreApplication::applicationDirPath()); }

} // namespace pw
