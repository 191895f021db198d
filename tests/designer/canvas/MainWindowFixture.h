#pragma once
// What the main window's tests share: a designer with nothing open and no
// stored window settings, and a copy of the bundled example application.
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modFormFile.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace pwtest {

inline void ResetDesignerWindow() {
    pw::ResetDesignerState();
    pw::ResetMainWindowState();
    pw::g().win.SetFormClosed(false);
    resetMessages();
    platform::DeleteSetting(pw::kSettingsAppName, pw::kSettingsSection);
}

// A fresh folder holding the files of examples/demo.
inline QString CopyDemo() {
    const QString dir = freshDir(QStringLiteral("demo"));
    const QDir src(QStringLiteral(PW_SOURCE_DIR "/examples/demo"));
    for (const QString& f : src.entryList(QDir::Files)) QFile::copy(src.filePath(f), dir + QLatin1Char('/') + f);
    return dir;
}

} // namespace pwtest
