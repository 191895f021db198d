/*
 * Puts one download item on the shell's context menu by configuring clsShellpick. The constructor
 * hands the base class the names and pictures from shellpickSetup, and BuildShellMenu decides
 * whether the item appears. HelpText and CommandArguments recognise the item by its caption, so
 * kDownload ties the three together and must be the same text in each. shellpickServer joins the
 * class with its identifiers for the COM server.
 */
#include "shell/shellpick/Shellpick.h"

#include "platform/Registry.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"

namespace shell {

const CLSID CLSID_Shellpick = guidFromString("{F4D66B3E-2F14-47A3-965D-384678678832}");
const IID IID_ShellpickDefault = guidFromString("{BE9FA909-04CD-42DF-8524-8E831A4E25A5}");
const CLSID CLSID_ShellpickMnuInfo = guidFromString("{1100E2D7-D521-4490-88F9-78F908EBFA3A}");
const IID IID_ShellpickMnuInfoDefault = guidFromString("{B935F727-F7B6-4EAE-8F1B-9CB9214081D4}");
const IID LIBID_Shellpick = guidFromString("{9403EB56-F58E-4B6F-B7B0-D7E24B2EC594}");

namespace {
const QString kDownload = QStringLiteral("Download to Jq...");

HandlerSetup shellpickSetup() {
    HandlerSetup s;
    s.title = QStringLiteral("FieldcastContext");
    s.registryKey = kFieldcastKey;
    s.programName = QStringLiteral("fieldcast");
    s.pictures = {fieldcastIcon(), downloadIcon()};
    return s;
}
} // namespace

ShellpickMenu::ShellpickMenu(ComModule& module) : clsShellpick(module, shellpickSetup(), IID_ShellpickDefault) {}

long ShellpickMenu::BuildShellMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT, UINT uFlags) {
    // Returning 0 tells the shell that no command ids were used.
    if (selectedCount < 1 || (uFlags & CMF_VERBSONLY)) return 0;
    const QString ext = GetFileExtension(selectedPaths.value(0)).toLower();
    ResetMenuState();
    // A normal menu request gets a plain text item.
    if (uFlags == CMF_NORMAL) ownerDrawOff = 1;
    UINT id = idCmdFirst;
    UINT pos = indexMenu;

    const QString flag = GetRegValue(platform::HKEY_LOCAL_MACHINE, kFieldcastKey, QStringLiteral("ContextDownloadJq"));
    // The empty test must come first, since at(0) needs a character to read.
    if (flag.isEmpty() || flag.at(0) != QLatin1Char('1') || !folder.isEmpty()) return 0;
    QString problem;
    if (ProgramPath(&problem).isEmpty()) {
        Log(problem + QStringLiteral("; no menu items"));
        return 0;
    }
    // Separators advance the position but not the command id.
    for (int i = 0; i < 2; ++i) AddSeparator(hMenu, id, pos++, selectedCount, true, 0);
    if (AddMenuItem(hMenu, id, pos, selectedCount, ext, kDownload, 2, nullptr, true, false, false,
                    QStringLiteral("*.*"), false)) {
        ++id;
        ++pos;
    }
    for (int i = 0; i < 2; ++i) AddSeparator(hMenu, id, pos++, selectedCount, true, 0);
    // Gives 1 when AddMenuItem accepted the item and 0 when it did not.
    return long(id - idCmdFirst);
}

QString ShellpickMenu::HelpText(const QString& caption) const {
    return caption == kDownload ? QStringLiteral("Download to Jq device.") : QString();
}

QStringList ShellpickMenu::CommandArguments(const QString& caption) const {
    // Every path is its own argument; the download program joins them into
    // its quoted-path command text.
    if (caption != kDownload || selectedCount < 1) return {};
    return selectedPaths;
}

const ServerInfo& shellpickServer() {
    // Both statics are built on the first call, module first because info is made from it.
    static ComModule module;
    static const ServerInfo info = HandlerServerInfo<ShellpickMenu>(
        module, LIBID_Shellpick, QStringLiteral("FieldcastContext"), CLSID_Shellpick, IID_ShellpickDefault, CLSID_ShellpickMnuInfo,
        IID_ShellpickMnuInfoDefault);
    return info;
}

} // namespace shell
