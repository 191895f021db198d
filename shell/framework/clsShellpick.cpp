/*
 * Implements the shell object behind a context menu, from taking in the selection to starting the
 * program. Initialize stores the selected paths, then QueryContextMenu lets the derived class
 * build the menu through AddMenuItem and AddSeparator. AddMenuItem appends each caption to
 * captions, and GetCommandString and InvokeCommand later use the command offset as an index into
 * that list, so ids and captions must stay in step. Items with a picture are also kept by id in
 * items, where DrawMenuItem looks them up when the menu is measured and painted.
 */
#include "shell/framework/clsShellpick.h"

#include "platform/ExactNames.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace shell {

namespace {
// The menu colours the items are painted in.
const QColor kMenu(0xF0, 0xF0, 0xF0);
const QColor kMenuText(0x00, 0x00, 0x00);
const QColor kHighlight(0x33, 0x99, 0xFF);
const QColor kHighlightText(0xFF, 0xFF, 0xFF);
const QColor kGrayText(0x6D, 0x6D, 0x6D);
const QColor kBtnHighlight(0xFF, 0xFF, 0xFF);
const QColor kBtnShadow(0xA0, 0xA0, 0xA0);

// A picture drawn as disabled: its shape embossed in grey.
QImage disabledPicture(const QImage& pic) {
    QImage out(pic.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const QRgb c = pic.pixel(x, y);
            // qGray ignores alpha, so without this test clear pixels stored as black would count
            // as dark.
            if (qAlpha(c) == 0) continue;
            const bool dark = qGray(c) < 160;
            if (dark) {
                out.setPixel(x, y, kBtnShadow.rgb());
                // The light edge goes one pixel down and right, and only where nothing is drawn
                // yet. As the scan runs the same way, a dark pixel met later overwrites it, so the
                // shape itself stays whole.
                if (x + 1 < out.width() && y + 1 < out.height() && qAlpha(out.pixel(x + 1, y + 1)) == 0)
                    out.setPixel(x + 1, y + 1, kBtnHighlight.rgb());
            }
        }
    return out;
}
} // namespace

clsShellpick::clsShellpick(ComModule& module, HandlerSetup setup, const IID& defaultInterface)
    : icons(setup.pictures), module_(module), setup_(std::move(setup)), defaultInterface_(defaultInterface) {
    // Paired with the destructor: while the object lives, ServerCanUnloadNow answers S_FALSE.
    ++module_.objects;
}

clsShellpick::~clsShellpick() { --module_.objects; }

HRESULT clsShellpick::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // IUnknown is always answered with the IShellExtInit pointer, since COM tells whether two
    // pointers mean the same object by comparing their IUnknown.
    if (riid == IID_IUnknown || riid == IID_IShellExtInit || riid == defaultInterface_) {
        *ppv = static_cast<IShellExtInit*>(this);
    } else if (riid == IID_IContextMenu) {
        *ppv = static_cast<IContextMenu*>(this);
    } else if (riid == IID_IContextMenu2 || riid == IID_IContextMenu3) {
        *ppv = static_cast<IContextMenu3*>(&menuMessages_);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The reference is counted on this object even when the pointer handed out is that of
    // menuMessages_, which is a member and lives no longer than its owner.
    AddRef();
    return S_OK;
}

ULONG clsShellpick::AddRef() { return ++refs_; }

ULONG clsShellpick::Release() {
    const ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
}

// A name whose bytes are not text is still returned, for display, but is also noted in
// inexactPaths, which makes InvokeCommand refuse to start the program.
QString clsShellpick::nameText(const QByteArray& bytes) {
    const QString text = QFile::decodeName(bytes);
    if (!platform::bytesAreText(bytes)) inexactPaths << text;
    return text;
}

// Can be called again for another selection: what the last call stored is cleared first.
// inexactPaths has to be cleared before the folder is read, because nameText may already add to it
// there. Without a data object or a file list the selection stays empty and the call still
// succeeds.
HRESULT clsShellpick::Initialize(const ITEMIDLIST* pidlFolder, IDataObject* dataObject, HKEY) {
    folder.clear();
    inexactPaths.clear();
    if (pidlFolder) {
        std::vector<char> buf(MAX_PATH, '\0');
        if (SHGetPathFromIDListA(pidlFolder, buf.data())) folder = AddBackslash(nameText(QByteArray(buf.data())));
    }
    selectedPaths.clear();
    selectedCount = 0;
    if (!dataObject) return S_OK;
    FORMATETC fmt;
    fmt.cfFormat = CF_HDROP;
    fmt.dwAspect = DVASPECT_CONTENT;
    fmt.lindex = -1;
    fmt.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium;
    if (FAILED(dataObject->GetData(&fmt, &medium))) return S_OK;
    const HDROP drop = medium.hGlobal;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    selectedCount = long(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0));
    for (long i = 0; i < selectedCount; ++i) {
        // Asks for the length first, so no path is ever cut short.
        const UINT len = DragQueryFileA(drop, UINT(i), nullptr, 0);
        // The length leaves out the closing NUL, so "/a/b" reports 4 and needs a buffer of 5.
        std::vector<char> buf(std::size_t(len) + 1, '\0');
        const UINT n = DragQueryFileA(drop, UINT(i), buf.data(), len + 1);
        // A name that cannot be read is kept as an empty entry, so the list still has
        // selectedCount entries.
        selectedPaths << (n > 0 ? nameText(QByteArray(buf.data(), qsizetype(n))) : QString());
    }
    // The names are read from memory that belongs to the medium, so it is released only after the
    // loop.
    ReleaseStgMedium(&medium);
    return S_OK;
}

// The shell expects the result to hold the largest command offset used plus one, so BuildShellMenu
// has to return that number.
HRESULT clsShellpick::QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) {
    return HRESULT(BuildShellMenu(hMenu, indexMenu, idCmdFirst, idCmdLast, uFlags));
}

// Has to run before the items of a new menu are added. Captions left from an earlier menu would
// stay in front and shift every command offset.
void clsShellpick::ResetMenuState() {
    ownerDrawOff = 0;
    try {
        selectionHasFolder = SelectionHasFolder(selectedPaths);
    } catch (const ShellError&) {
        // A path that cannot be examined: the step is skipped.
    }
    items.clear();
    captions.clear();
    itemCount = 0;
}

// Adds the item only if it suits the number of files, folders in the selection and the extension.
// On false nothing has changed, so the caller must not use up an id: with first id 100, an added
// item takes 100, a refused one takes none, and the next gets 101, which is offset 1 in captions.
bool clsShellpick::AddMenuItem(HMENU hMenu, UINT idCmd, UINT indexMenu, long lFileCount, const QString& sExtension,
                               const QString& sCaption, long lPictureIndex, HMENU lSubMenu, bool bEnabled,
                               bool bChecked, bool bSupportsMultiFiles, const QString& sFileExtensionSpecific,
                               bool bSupportsFolders) {
    if (!(bSupportsMultiFiles || lFileCount <= 1)) return false;
    if (!(bSupportsFolders || !selectionHasFolder)) return false;
    // "*.*" takes any extension. Otherwise sExtension must equal one part of the list exactly,
    // without a dot and in the same case: "tar;tgz" takes "tgz" but not "TGZ".
    if (sFileExtensionSpecific != QLatin1String("*.*")) {
        QStringList parts;
        SplitString(sFileExtensionSpecific, parts, QStringLiteral(";"));
        if (!parts.contains(sExtension)) return false;
    }
    const QByteArray caption = sCaption.toUtf8();
    MENUITEMINFOA mii;
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    mii.fType = MFT_STRING;
    mii.fState = bEnabled ? MFS_ENABLED : MFS_GRAYED;
    if (bChecked) mii.fState = bEnabled ? MFS_CHECKED : (MFS_CHECKED | MFS_GRAYED);
    mii.wID = idCmd;
    // The menu structure only points at these bytes, so caption must live until the insertion
    // below. The length is in UTF-8 bytes, not characters.
    mii.dwTypeData = caption.constData();
    mii.cch = UINT(caption.size());
    mii.hSubMenu = lSubMenu;
    if (lSubMenu) mii.fMask |= MIIM_SUBMENU;
    if (lPictureIndex != -1) {
        // Owner drawing makes the shell send measure and draw messages, which end in DrawMenuItem.
        // With ownerDrawOff set the item stays plain text, though it is still recorded.
        if (!ownerDrawOff) mii.fType = MFT_OWNERDRAW;
        items.push_back(mnuInfo{long(idCmd), sCaption, lPictureIndex});
    }
    InsertMenuItemA(hMenu, 0, indexMenu != 0, &mii);
    captions << sCaption;
    ++itemCount;
    return true;
}

// Adds nothing to captions, so a separator takes up no command offset.
void clsShellpick::AddSeparator(HMENU hMenu, UINT idCmd, UINT indexMenu, long lFileCount, bool bSupportsMultiFiles,
                                long lPositionOffset) {
    if (!(bSupportsMultiFiles || lFileCount <= 1)) return;
    MENUITEMINFOA mii;
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    mii.fType = MFT_SEPARATOR;
    mii.fState = MFS_ENABLED;
    mii.wID = idCmd;
    mii.dwTypeData = "";
    mii.cch = 0;
    // With an offset, the separator goes before the item that has the computed id: idCmd 105 and
    // offset -2 place it before item 103. The sum is made as long so that the offset can be
    // negative.
    if (lPositionOffset != 0) InsertMenuItemA(hMenu, UINT(long(idCmd) + lPositionOffset), false, &mii);
    else InsertMenuItemA(hMenu, 0, indexMenu != 0, &mii);
}

bool clsShellpick::FindMenuInfo(mnuInfo& info, long itemID) const {
    for (const mnuInfo& m : items) {
        if (m.ItemID == itemID) {
            info = m;
            return true;
        }
    }
    return false;
}

bool clsShellpick::IsWindowsNT() { return !qEnvironmentVariableIsEmpty("OS"); }

// lParam holds the address of the caller's structure, which is copied in and, after measuring,
// copied back with the size. An id that is not in items is left alone, with the structure as it
// came.
void clsShellpick::DrawMenuItem(UINT uMsg, WPARAM, LPARAM lParam) {
    if (!lParam) return;
    if (uMsg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT mis;
        std::memcpy(&mis, reinterpret_cast<const void*>(lParam), sizeof mis);
        mnuInfo info;
        if (!FindMenuInfo(info, long(mis.itemID))) return;
        mis.itemHeight = 20;
        // The 20 pixels added cover the 17 by which the caption is indented. A text width of 900
        // at 15 twips per pixel gives 60 + 20 = 80.
        mis.itemWidth = UINT(std::lround(icons.TextWidth(info.Caption) / icons.TwipsPerPixelY() + 20));
        std::memcpy(reinterpret_cast<void*>(lParam), &mis, sizeof mis);
        return;
    }
    if (uMsg != WM_DRAWITEM) return;
    DRAWITEMSTRUCT dis;
    std::memcpy(&dis, reinterpret_cast<const void*>(lParam), sizeof dis);
    mnuInfo info;
    if (!FindMenuInfo(info, long(dis.itemID))) return;
    // The device context field is taken as a QPainter, so whoever sends the draw message must put
    // one there.
    auto* p = static_cast<QPainter*>(dis.hDC);
    if (!p) return;
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool disabled = dis.itemState & ODS_DISABLED;
    const bool checked = dis.itemState & ODS_CHECKED;
    const RECT& r = dis.rcItem;
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The painter belongs to the caller; save and the restore at the end keep the pen changes from
    // reaching its later drawing.
    p->save();
    // 1. Background.
    p->fillRect(rect, selected && !disabled ? kHighlight : kMenu);
    // 2. Caption, 17 pixels in.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    // Both edges move by 17, so the rectangle is shifted and keeps its width; TextDontClip lets a
    // long caption run past it.
    QRect textRect = rect.adjusted(17, 0, 17, 0);
    p->setPen(disabled ? QColor(Qt::white) : selected ? kHighlightText : kMenuText);
    p->drawText(textRect, flags, info.Caption);
    // The white caption drawn above serves as the light edge. The grey one goes over it, one pixel
    // up and left, so the order gives the embossed look.
    if (disabled) {
        p->setPen(kGrayText);
        p->drawText(textRect.translated(-1, -1), flags, info.Caption);
    }
    // 3. Check mark frame.
    const int top = r.top;
    if (checked) {
        // Dark lines at the top and left with light ones at the bottom and right make the frame
        // look pressed in.
        p->setPen(kBtnShadow);
        p->drawLine(0, top, 16, top);
        p->drawLine(0, top, 0, top + 19);
        p->setPen(kBtnHighlight);
        p->drawLine(0, top + 19, 16, top + 19);
        p->drawLine(16, top, 16, top + 19);
        // Both corner points belong to the rectangle, so it fills 15 by 17 pixels. It has to come
        // before the picture, which would otherwise be covered.
        p->fillRect(QRect(QPoint(1, top + 1), QPoint(15, top + 17)), selected ? kHighlight : kBtnHighlight);
    }
    // 4. Picture.
    const QImage pic = icons.picture(int(info.PictureIndex));
    if (!pic.isNull()) {
        if (!disabled) p->drawImage(QPoint(0, top + 2), pic);
        else p->drawImage(QPoint(4, top + 2), disabledPicture(pic));
    }
    p->restore();
}

HRESULT clsShellpick::MenuMessages::HandleMenuMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    owner_->DrawMenuItem(uMsg, wParam, lParam);
    return S_OK;
}

HRESULT clsShellpick::MenuMessages::HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT*) {
    owner_->DrawMenuItem(uMsg, wParam, lParam);
    return S_OK;
}

// cchMax counts the closing NUL. A null or zero-sized buffer and an unknown uType write nothing.
void WriteCommandString(const QString& text, UINT uType, char* pszName, UINT cchMax) {
    if (!pszName || cchMax == 0) return;
    const QString cut = text.left(qsizetype(cchMax) - 1);
    if (uType == GCS_VERBA || uType == GCS_HELPTEXTA || uType == GCS_VALIDATEA) {
        QByteArray bytes = cut.toUtf8();
        // Characters may take several bytes, so the text is cut again by bytes: "äöüß" with cchMax
        // 5 is 4 characters but 8 bytes, and 4 bytes and the NUL are written.
        if (bytes.size() > qsizetype(cchMax) - 1) bytes.truncate(qsizetype(cchMax) - 1);
        std::memcpy(pszName, bytes.constData(), std::size_t(bytes.size()));
        pszName[bytes.size()] = '\0';
    } else if (uType == GCS_VERBW || uType == GCS_HELPTEXTW || uType == GCS_VALIDATEW) {
        // For the wide types the buffer is really one of 16-bit units, and cchMax counts those.
        auto* out = reinterpret_cast<char16_t*>(pszName);
        std::memcpy(out, cut.utf16(), std::size_t(cut.size()) * sizeof(char16_t));
        out[cut.size()] = u'\0';
    }
}

// idCmd is the offset from the menu's first id, not the id itself.
HRESULT clsShellpick::GetCommandString(std::uintptr_t idCmd, UINT uType, UINT*, char* pszName, UINT cchMax) {
    if (idCmd >= std::uintptr_t(captions.size())) return E_INVALIDARG;
    WriteCommandString(HelpText(captions.at(qsizetype(idCmd))), uType, pszName, cchMax);
    return S_OK;
}

// Reads the registry on every call, so a changed InstallPath takes effect at once. An empty result
// means failure, with the reason in problem; on success problem is set to empty.
QString clsShellpick::ProgramPath(QString* problem) const {
    const QString installPath = GetRegValue(platform::HKEY_LOCAL_MACHINE, setup_.registryKey, QStringLiteral("InstallPath"));
    QString why;
    QString program;
    if (installPath.isEmpty()) {
        why = QStringLiteral("InstallPath is not set under %1").arg(setup_.registryKey);
    } else if (!installPath.startsWith(QLatin1Char('/'))) {
        why = QStringLiteral("InstallPath \"%1\" is not an absolute folder").arg(installPath);
    } else {
        program = AddBackslash(installPath) + setup_.programName;
        if (!FileExists(program) || !QFileInfo(program).isExecutable()) {
            why = QStringLiteral("no program \"%1\"").arg(program);
            program.clear();
        }
    }
    if (problem) *problem = why;
    return program;
}

void clsShellpick::Log(const QString& text) const {
    std::fprintf(stderr, "%s: %s\n", qPrintable(setup_.title), qPrintable(text));
    std::fflush(stderr);
}

// Each return gives S_OK, even when nothing was started: the user is told by message box and the
// host is not.
HRESULT clsShellpick::InvokeCommand(CMINVOKECOMMANDINFO* lpici) {
    // Only a command offset is understood; a verb given as text does nothing.
    if (!lpici || !IS_INTRESOURCE(lpici->lpVerb)) return S_OK;
    // A verb below 65536 is an offset and not a pointer. It cannot be negative, so only the upper
    // bound is tested, and a null verb means the first item.
    const qsizetype offset = qsizetype(reinterpret_cast<std::uintptr_t>(lpici->lpVerb));
    if (offset > captions.size() - 1) return S_OK;
    // A name whose bytes are not valid UTF-8 is never handed on by its text,
    // which names another file (or none).
    if (!inexactPaths.isEmpty()) {
        platform::MsgBox(platform::notTextMessage(inexactPaths.front()), platform::vbCritical, setup_.title);
        return S_OK;
    }
    try {
        QString problem;
        const QString program = ProgramPath(&problem);
        if (program.isEmpty()) {
            // The log gets the exact cause, while the user sees a general message.
            Log(problem);
            platform::MsgBox(QStringLiteral("Unable to locate \"%1\"\rTry reinstalling the application").arg(setup_.programName),
                             platform::vbCritical, setup_.title);
            return S_OK;
        }
        const QStringList args = CommandArguments(captions.at(offset));
        // An empty list from the derived class means that there is nothing to start.
        if (args.isEmpty()) return S_OK;
        // Each argument is handed over as it is: no shell reads them.
        if (!QProcess::startDetached(program, args))
            throw ShellError(53, QStringLiteral("Could not start %1").arg(program));
    } catch (const ShellError& e) {
        // Also reached when CommandArguments raises a ShellError, such as 53 from IsFolder for a
        // path that has vanished since the menu was built.
        platform::MsgBox(QStringLiteral("Error : ") + e.description, platform::vbOKOnly, setup_.title);
    }
    return S_OK;
}

} // namespace shell
