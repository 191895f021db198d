/*
 * Offers a packager's commands in a shell context menu and turns a chosen one into program
 * arguments. BuildShellMenu reads the switches from the registry and adds the rows that fit the
 * selection. HelpText and CommandArguments recognise an item by its caption, not by its id, so the
 * caption texts are the link between the three methods. crateonContextServer ties the class to its
 * COM ids.
 */
#include "shell/crateon_context/CrateonContext.h"

#include "platform/Registry.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"

namespace shell {

// COM registrations and clients find a class by its id, so a changed value would cut off those
// already registered.
const CLSID CLSID_CrateonContext = guidFromString("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}");
const IID IID_CrateonContextDefault = guidFromString("{9E52498E-A759-4010-B683-02E55C1AA1B1}");
const CLSID CLSID_CrateonContextMnuInfo = guidFromString("{4AAB6DFD-7E1A-41D5-BCA7-57F2B338B55F}");
const IID IID_CrateonContextMnuInfoDefault = guidFromString("{03393F36-7F7A-45D1-80CE-CDFD2EDD3ED2}");
const IID LIBID_CrateonContext = guidFromString("{12DDAC7D-2D2C-4129-8436-5E7A4A95198B}");

namespace {
// A changed wording reaches the menu, the help and the arguments together, as all use these
// constants. kExtractTo and kPackageTo are beginnings that a name follows, so they are compared
// with startsWith; no caption here may begin with one of them by accident.
const QString kPerms = QStringLiteral("Set Permissions Using Crateon");
const QString kExtractHere = QStringLiteral("Extract Here");
const QString kExtractUsing = QStringLiteral("Extract Using Crateon..");
const QString kPackageUsing = QStringLiteral("Package Using Crateon..");
const QString kExtractTo = QStringLiteral("Extract To ");
const QString kPackageTo = QStringLiteral("Package To ");

HandlerSetup crateonSetup() {
    HandlerSetup s;
    s.title = QStringLiteral("CrateonContext");
    // BuildShellMenu reads ContextOptions from this same key.
    s.registryKey = kCrateonKey;
    s.programName = QStringLiteral("crateon");
    s.pictures = {packagerIcon()};
    return s;
}
} // namespace

CrateonContextMenu::CrateonContextMenu(ComModule& module)
    : clsShellpick(module, crateonSetup(), IID_CrateonContextDefault) {}

long CrateonContextMenu::BuildShellMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT, UINT uFlags) {
    // A request for the default item only, or for verbs only, gets nothing.
    if (selectedCount < 1 || (uFlags & CMF_VERBSONLY) || (uFlags & CMF_DEFAULTONLY)) return 0;
    const QString item1 = selectedPaths.value(0);
    const QString ext = GetFileExtension(item1).toLower();
    ResetMenuState();
    UINT id = idCmdFirst;
    UINT pos = indexMenu;

    const QString options = GetRegValue(platform::HKEY_LOCAL_MACHINE, kCrateonKey, QStringLiteral("ContextOptions"));
    // The first character is the master switch, and positions 2 to 7 each switch one row. With
    // "1000100" the menu is on and on(5) alone holds, which gives "Extract Here". A shorter text
    // leaves the missing positions off.
    if (options.isEmpty() || options.at(0) != QLatin1Char('1')) return 0;
    QString problem;
    if (ProgramPath(&problem).isEmpty()) {
        Log(problem + QStringLiteral("; no menu items"));
        return 0;
    }
    auto on = [&](int position) { return options.size() >= position && options.at(position - 1) == QLatin1Char('1'); };
    // With a folder set, just the rows of positions 5 and 6 remain, and CommandArguments extracts
    // into that folder instead of beside the file.
    const bool noShellFolder = folder.isEmpty();

    AddSeparator(hMenu, id, pos, selectedCount, true, 0);
    ++pos;
    AddSeparator(hMenu, id, pos, selectedCount, true, 0);
    if (noShellFolder) {
        AddSeparator(hMenu, id, pos, selectedCount, true, 0);
        ++pos;
    }

    // The id and the position move on together, and not at all when AddMenuItem declines or
    // throws, so the next row takes the unused id and the ids of the items have no gaps.
    auto add = [&](const QString& caption, bool multi, const QString& list, bool folders) {
        if (AddMenuItem(hMenu, id, pos, selectedCount, ext, caption, 1, nullptr, true, false, multi, list, folders)) {
            ++id;
            ++pos;
        }
    };
    const QString tarList = QString::fromLatin1(kTarExtensions);
    const QString all = QStringLiteral("*.*");
    // Each row is tried on its own: one that fails is skipped.
    auto row = [](auto&& f) {
        // Another kind of exception still leaves BuildShellMenu.
        try {
            f();
        } catch (const ShellError&) {
        }
    };
    row([&] { if (on(7) && noShellFolder) add(kPerms, true, all, true); });
    row([&] {
        if (on(6)) add(kExtractTo + AbbreviatePath(GetParentFolder(item1)) + GetBaseName(item1), false, tarList, false);
    });
    row([&] { if (on(5)) add(kExtractHere, false, tarList, false); });
    row([&] { if (on(4) && noShellFolder) add(kExtractUsing, false, tarList, false); });
    // A single tar file is not offered for packaging again, while several items are, even when all
    // of them are tar files.
    const bool packable = selectedCount > 1 || !IsTarFile(item1);
    row([&] {
        if (on(3) && noShellFolder && packable) {
            // A single item lends its own base name: "notes" gives the caption Package To
            // "notes.tgz".
            const QString name = selectedCount == 1 ? GetBaseName(item1) : GetPackageName(item1);
            add(kPackageTo + QLatin1Char('"') + name + QStringLiteral(".tgz\""), true, all, true);
        }
    });
    row([&] { if (on(2) && noShellFolder && packable) add(kPackageUsing, true, all, true); });

    if (noShellFolder) {
        AddSeparator(hMenu, id, pos, selectedCount, true, 0);
        ++pos;
        AddSeparator(hMenu, id, pos, selectedCount, true, 0);
        ++pos;
    }
    // The number of ids used, not of menu positions: in this method the separators move pos and
    // leave the increment of id to add. Three added items return 3.
    return long(id - idCmdFirst);
}

// Gives an empty text for a caption that is not one of this menu's.
QString CrateonContextMenu::HelpText(const QString& caption) const {
    if (caption == kExtractUsing) return QStringLiteral("Explore/extract tar file using Crateon.");
    if (caption == kExtractHere) return QStringLiteral("Extract contents of tar file to this folder.");
    if (caption == kPackageUsing) return QStringLiteral("Create tar package of selected items using Crateon.");
    if (caption == kPerms) return QStringLiteral("Set Jq400 permissions for selected items using Crateon.");
    if (caption.startsWith(kExtractTo)) return QStringLiteral("Extract contents of tar to subfolder of this folder.");
    if (caption.startsWith(kPackageTo)) return QStringLiteral("Create tar package of selected items.");
    return QString();
}

QStringList CrateonContextMenu::CommandArguments(const QString& caption) const {
    // Each part of the packager's CR LF command text is one argument. A name
    // holding CR or LF cannot be one part of that text, so nothing is
    // started for it.
    QStringList handedOver = selectedPaths;
    // The folder can become the target argument of an extraction, so its name has to pass the same
    // check as the selected paths.
    if (!folder.isEmpty()) handedOver << folder;
    for (const QString& n : handedOver) {
        if (n.contains(QLatin1Char('\r')) || n.contains(QLatin1Char('\n'))) {
            // The breaks are spelled out so that the message itself stays on one line and shows
            // where they are.
            QString shownName = n;
            shownName.replace(QLatin1Char('\r'), QStringLiteral("<CR>")).replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
            throw ShellError(5, QStringLiteral("Crateon cannot work on \"") + shownName +
                                    QStringLiteral("\": its name holds a line break (CR or LF). Rename it first."));
        }
    }
    const QString item1 = selectedPaths.value(0);
    const QString p = GetParentFolder(item1);
    // Names go without their folders, and the one folder passed beside them is that of the first
    // item. The selected items therefore have to share that parent.
    auto names = [&] {
        QStringList n;
        for (const QString& path : selectedPaths) n << GetFileTitle(path);
        return n;
    };
    // The target of both extract commands: the set folder, or else the folder of the tar file.
    const QString d = folder.isEmpty() ? p : folder;
    if (caption == kExtractUsing) return {QStringLiteral("-open"), p, GetFileTitle(item1)};
    if (caption == kPackageUsing) return QStringList{QStringLiteral("-pack"), p} + names();
    if (caption == kPerms) return QStringList{QStringLiteral("-perms"), p} + names();
    // The package name shown in the caption is not among the arguments; the program gets the
    // folder and the item names.
    if (caption.startsWith(kPackageTo)) return QStringList{QStringLiteral("-qpack"), p} + names();
    // The base name is joined straight on, so d has to end in a separator. With d "/a/" and base
    // name "x" the target is "/a/x/", closed by the separator style of d.
    if (caption.startsWith(kExtractTo))
        return {QStringLiteral("-extract"), p, GetFileTitle(item1), d + GetBaseName(item1) + PathSeparatorOf(d)};
    if (caption.startsWith(kExtractHere)) return {QStringLiteral("-extract"), p, GetFileTitle(item1), d};
    // An unknown caption gives an empty list, not an error.
    return {};
}

const ServerInfo& crateonContextServer() {
    // Both statics are built once, on the first call. The module comes first because info is built
    // from it, and as statics are destroyed in reverse order it also outlives info.
    static ComModule module;
    static const ServerInfo info = HandlerServerInfo<CrateonContextMenu>(
        module, LIBID_CrateonContext, QStringLiteral("CrateonContext"), CLSID_CrateonContext, IID_CrateonContextDefault, CLSID_CrateonContextMnuInfo,
        IID_CrateonContextMnuInfoDefault);
    return info;
}

} // namespace shell
