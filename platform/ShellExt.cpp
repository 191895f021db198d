/*
 * Implements the host's side of context-menu extensions: a data object that offers dropped files,
 * folder identifiers and a menu tree for handlers to fill. The file list is one block, built when
 * the data object is created and lent out by GetData together with a reference, so
 * ReleaseStgMedium has to follow each successful GetData. Folder identifiers are separate heap
 * blocks, made and freed in pairs. A menu owns the submenus attached to its items, and destroying
 * the top one frees the whole tree.
 */
#include "platform/ShellExt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::com {

const IID IID_IDataObject = guidFromString("{0000010E-0000-0000-C000-000000000046}");
const IID IID_IShellExtInit = guidFromString("{000214E8-0000-0000-C000-000000000046}");
const IID IID_IContextMenu = guidFromString("{000214E4-0000-0000-C000-000000000046}");
const IID IID_IContextMenu2 = guidFromString("{000214F4-0000-0000-C000-000000000046}");
const IID IID_IContextMenu3 = guidFromString("{BCFCE0A0-EC17-11D0-8D10-00A0C90F2719}");

// ---- file-drop list -----------------------------------------------------------

void* makeDropFiles(const std::vector<std::string>& paths) {
    // Header, one NUL per path and the closing NUL: for "/a" and "/bc" that is 20 + 3 + 4 + 1 = 28
    // bytes. calloc zeroes the block, so the copying below never writes a NUL itself.
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) size += p.size() + 1;
    auto* block = static_cast<char*>(std::calloc(1, size));
    if (!block) return nullptr;
    DROPFILES header;
    std::memcpy(block, &header, sizeof header);
    char* out = block + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        // A path holding a NUL would split the list; keep only its first part.
        const std::size_t n = std::strlen(p.c_str());
        std::memcpy(out, p.c_str(), n);
        out += n + 1;
    }
    return block;
}

namespace {
// Start of path `index`, or null.
const char* dropPath(HDROP drop, UINT index, UINT* count) {
    // A null list counts as one without paths.
    if (!drop) {
        if (count) *count = 0;
        return nullptr;
    }
    DROPFILES header;
    std::memcpy(&header, drop, sizeof header);
    const char* p = static_cast<const char*>(drop) + header.pFiles;
    UINT i = 0;
    const char* found = nullptr;
    // The first empty text ends the list. The walk goes on after a match because the count needs
    // the whole list.
    while (*p) {
        if (i == index) found = p;
        p += std::strlen(p) + 1;
        ++i;
    }
    if (count) *count = i;
    return found;
}
} // namespace

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT cch) {
    UINT count = 0;
    if (index == 0xFFFFFFFFu) {
        dropPath(drop, 0, &count);
        return count;
    }
    const char* p = dropPath(drop, index, &count);
    if (!p) return 0;
    const std::size_t len = std::strlen(p);
    if (!buffer) return UINT(len);
    // Must come before the subtraction below, as cch is unsigned and 0 - 1 would wrap to a huge
    // size.
    if (cch == 0) return 0;
    // A longer path is cut to fit: 10 bytes into a buffer of 5 copies 4 and returns 4.
    const std::size_t n = std::min<std::size_t>(len, cch - 1);
    std::memcpy(buffer, p, n);
    buffer[n] = '\0';
    return UINT(n);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium) return;
    // An owner set in the medium takes precedence: the block is then its property, and freeing it
    // here as well would free it twice. The medium is cleared afterwards, so a second call finds
    // nothing to release.
    if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL) std::free(medium->hGlobal);
    *medium = STGMEDIUM{};
}

FileDropDataObject::FileDropDataObject(const std::vector<std::string>& paths) : block_(makeDropFiles(paths)) {}

FileDropDataObject::~FileDropDataObject() { std::free(block_); }

HRESULT FileDropDataObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG FileDropDataObject::AddRef() { return ++refs_; }

ULONG FileDropDataObject::Release() {
    // The count is kept in a local because refs_ is gone once the object deletes itself. The
    // destructor is private, which leaves this as the way to end the object's life.
    const ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
}

HRESULT FileDropDataObject::QueryGetData(const FORMATETC* format) {
    if (!format) return E_POINTER;
    // tymed is a set of bits, so a caller that accepts several media passes as long as memory is
    // among them.
    return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
}

HRESULT FileDropDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    // block_ is null when its allocation failed in the constructor.
    if (QueryGetData(format) != S_OK || !block_) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    // The block is lent, not copied. The reference taken below keeps this object, and with it the
    // block, alive until the medium is released, even if the host drops its own reference first.
    medium->hGlobal = block_;
    medium->pUnkForRelease = this;
    AddRef();
    return S_OK;
}

// ---- folder identifiers -------------------------------------------------------

ITEMIDLIST* ILCreateFromPathA(const char* path) {
    if (!path) return nullptr;
    const std::size_t n = std::strlen(path);
    // The length has to fit the 16-bit cb field.
    if (n + 3 > 0xFFFF) return nullptr;
    auto* pidl = static_cast<ITEMIDLIST*>(std::calloc(1, sizeof(std::uint16_t) + n + 1));
    if (!pidl) return nullptr;
    // cb counts the path and its NUL but not the length word: "/tmp" gives cb 5 in a block of 7
    // bytes.
    pidl->cb = std::uint16_t(n + 1);
    std::memcpy(pidl->path, path, n + 1);
    return pidl;
}

void ILFree(ITEMIDLIST* pidl) { std::free(pidl); }

bool SHGetPathFromIDListA(const ITEMIDLIST* pidl, char* buffer) {
    if (!buffer) return false;
    // Leaves an empty text in the buffer on each failure below.
    buffer[0] = '\0';
    if (!pidl || pidl->cb == 0) return false;
    // Bounded by cb, so a path without a NUL is not read past its stated length. A length of
    // MAX_PATH is refused because the NUL would no longer fit.
    const std::size_t n = strnlen(pidl->path, pidl->cb);
    if (n == 0 || n >= MAX_PATH) return false;
    std::memcpy(buffer, pidl->path, n);
    buffer[n] = '\0';
    return true;
}

// ---- menu model ---------------------------------------------------------------

HMENU CreatePopupMenu() { return new Menu; }

void DestroyMenu(HMENU menu) {
    if (!menu) return;
    // Since submenus are freed with their parent, one must hang on a single item and not be
    // destroyed separately once inserted.
    for (MenuItem& item : menu->items) DestroyMenu(item.subMenu);
    delete menu;
}

bool InsertMenuItemA(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOA* info) {
    if (!menu || !info) return false;
    MenuItem m;
    // Only fields named in fMask are taken; the others keep the defaults of MenuItem. The caption
    // is copied, up to cch bytes or its first NUL, so the caller's text is not needed afterwards.
    if (info->fMask & MIIM_TYPE) {
        m.type = info->fType;
        if (!(info->fType & MFT_SEPARATOR) && info->dwTypeData)
            m.caption.assign(info->dwTypeData, strnlen(info->dwTypeData, info->cch));
    }
    if (info->fMask & MIIM_STATE) m.state = info->fState;
    if (info->fMask & MIIM_ID) m.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) m.subMenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA) m.itemData = info->dwItemData;
    if (info->fMask & MIIM_BITMAP) m.picture = info->hbmpItem;

    std::size_t pos = 0;
    if (byPosition) {
        // Clamped to the end: position 10 in a menu of 3 items inserts at 3.
        pos = std::min<std::size_t>(item, menu->items.size());
    } else {
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            const MenuItem& it = menu->items[i];
            // Separators are passed over because their id may be the default 0, which would match
            // a search for command 0. Only this menu's own items are searched, not its submenus.
            if (!it.separator() && it.id == item) {
                pos = i;
                break;
            }
        }
    }
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(pos), std::move(m));
    return true;
}

// -1 tells a null menu from an empty one, which gives 0.
int GetMenuItemCount(HMENU menu) { return menu ? int(menu->items.size()) : -1; }

} // namespace platform::com
