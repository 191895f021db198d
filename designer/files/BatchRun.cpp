#include "designer/files/BatchRun.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modConsole.h"
#include "designer/core/modSettings.h"
#include "designer/files/modAppFile.h"

#include <QFileInfo>

namespace pw {

GenerateOptions BatchGenerateOptions(const CommandLineState& c) {
    GenerateOptions o;
    o.jq4xx = c.gbCmdJq4xx != 0;
    o.jq6xx = c.gbCmdJq6xx != 0;
    o.packagesFromSwitches = true;
    const DesignerState& s = g();
    o.pkgName = s.settings.gstrJq6xxFormDeckPackageName();
    o.pkgVersion = s.settings.gstrJq6xxFormDeckPackageVersion();
    o.pkgUser = s.settings.gstrJq6xxFormDeckPackageUser();
    if (c.gbCmdJq6xx) {
        o.pkgName = c.gstrCmdPkgName;
        o.pkgVersion = c.gstrCmdPkgVer;
        o.pkgUser = c.gstrCmdPkgUser;
    }
    return o;
}

int RunBatch(const CommandLineState& c) {
    DesignerState& s = g();
    bool read = false;
    bool generated = false;
    // Errors that reach the start-up itself are ignored: each step goes on.
    try {
        LoadMainWindowHidden();
    } catch (...) {
    }
    GenerateOptions options;
    try {
        // Overrides for this run only: nothing saves them.
        s.settings.SetGenerateJq4xxFormDeck(c.gbCmdJq4xx != 0);
        s.settings.SetGenerateJq6xxFormDeck(c.gbCmdJq6xx != 0);
        options = BatchGenerateOptions(c);
        if (c.gbCmdJq6xx) {
            s.settings.SetJq6xxFormDeckPackageName(c.gstrCmdPkgName);
            s.settings.SetJq6xxFormDeckPackageVersion(c.gstrCmdPkgVer);
            s.settings.SetJq6xxFormDeckPackageUser(c.gstrCmdPkgUser);
        }
    } catch (...) {
    }
    // The path as the user typed it, taken from the current folder; once
    // read, the application is the file found (its letter case names the
    // outputs).
    QString appFile = c.gstrCmdAppPath;
    try {
        s.gApp.strAppFile = appFile;
        read = !appFile.isEmpty() && ReadApplicationFile(appFile);
        if (read) s.gApp.strAppFile = appFile;
        else
            WriteLog(QStringLiteral("Unable to read application file [") + c.gstrCmdAppName + QStringLiteral("]"));
    } catch (const VbError& e) {
        // A file the reader refused: the line and the reason, on the
        // console and in the log.
        read = false;
        try {
            WriteLog(QStringLiteral("Unable to read application file [") + c.gstrCmdAppName + QStringLiteral("]: ") +
                         e.err().description,
                     kTrue, -1, 255);
        } catch (...) {
        }
    } catch (...) {
        read = false;
        try {
            WriteLog(QStringLiteral("Unable to read application file [") + c.gstrCmdAppName + QStringLiteral("]"),
                     kTrue, -1, 255);
        } catch (...) {
        }
    }
    try {
        s.giCurrFormIndex = 1;
        ConsoleWriteLine(QString(), -1);
    } catch (...) {
    }
    try {
        // Generating from an application that was not read would write its
        // output beside nothing; the run fails instead.
        if (read) generated = GenerateApplication(appFile, options).ok();
    } catch (...) {
        generated = false;
    }
    try {
        ConsoleWriteLine(QStringLiteral("\r\nDONE. Please press ENTER to continue..."), -1);
        CloseConsole();
    } catch (...) {
    }
    return read && generated ? kExitOk : kExitFailed;
}

} // namespace pw
