#pragma once
// Shell-extension interfaces of our component layer: the data object with its
// file-drop list, folder identifiers, the menu model that stands in for the
// system's menu handles, and the interfaces a context-menu handler implements
// (IShellExtInit, IContextMenu, IContextMenu2, IContextMenu3) with the
// structures and constants they exchange.
#include "platform/Com.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::com {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = void*;
// Device context of an owner-drawn item: a QPainter* that paints on the
// host's surface.
using HDC = void*;
using HKEY = std::uintptr_t;

// Longest path a folder identifier or a buffer of this size carries.
constexpr UINT MAX_PATH = 4096;

extern const IID IID_IDataObject;
extern const IID IID_IShellExtInit;
extern const IID IID_IContextMenu;
extern const IID IID_IContextMenu2;
extern const IID IID_IContextMenu3;

// ---- data object and file-drop list ----------------------------------------

constexpr std::uint16_t CF_HDROP = 15;
constexpr std::uint32_t DVASPECT_CONTENT = 1;
constexpr std::uint32_t TYMED_HGLOBAL = 1;

struct FORMATETC {
    std::uint16_t cfFormat = 0;
    void* ptd = nullptr;
    std::uint32_t dwAspect = 0;
    std::int32_t lindex = -1;
    std::uint32_t tymed = 0;
};

struct STGMEDIUM {
    std::uint32_t tymed = 0;
    void* hGlobal = nullptr;          // for TYMED_HGLOBAL
    IUnknown* pUnkForRelease = nullptr;  // released by ReleaseStgMedium when set
};

class IDataObject : public IUnknown {
public:
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;

protected:
    ~IDataObject() = default;
};

// The memory block of a file-drop list: this header, then the paths as
// UTF-8 texts each ending in NUL, and one more NUL after the last.
struct DROPFILES {
    std::uint32_t pFiles = sizeof(DROPFILES);  // offset of the first path
    std::int32_t x = 0, y = 0;
    std::int32_t fNC = 0;
    std::int32_t fWide = 0;  // always 0: the paths are 8-bit texts
};
using HDROP = const void*;

// Builds the block of a file-drop list (free it with std::free).
void* makeDropFiles(const std::vector<std::string>& paths);
// The platform's DragQueryFileA: index 0xFFFFFFFF gives the number of paths;
// a null buffer gives the length of path `index`; otherwise copies up to
// cch - 1 bytes and a NUL and returns the bytes copied (0 for a bad index).
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT cch);
// Frees what GetData handed out.
void ReleaseStgMedium(STGMEDIUM* medium);

// A host's data object offering a file-drop list.
class FileDropDataObject final : public IDataObject {
public:
    // Starts with one reference.
    explicit FileDropDataObject(const std::vector<std::string>& paths);
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(const FORMATETC* format) override;

private:
    ~FileDropDataObject();
    ULONG refs_ = 1;
    void* block_ = nullptr;
};

// ---- folder identifiers -----------------------------------------------------

// An item identifier list of our own: a length word and the folder's UTF-8
// path with its NUL.
struct ITEMIDLIST {
    std::uint16_t cb;
    char path[1];
};
ITEMIDLIST* ILCreateFromPathA(const char* path);
void ILFree(ITEMIDLIST* pidl);
// Copies the folder path into a buffer of MAX_PATH bytes; false when the
// list is null, empty or too long.
bool SHGetPathFromIDListA(const ITEMIDLIST* pidl, char* buffer);

// ---- menu model -------------------------------------------------------------

constexpr UINT MIIM_STATE = 0x1;
constexpr UINT MIIM_ID = 0x2;
constexpr UINT MIIM_SUBMENU = 0x4;
constexpr UINT MIIM_TYPE = 0x10;
constexpr UINT MIIM_DATA = 0x20;
constexpr UINT MIIM_BITMAP = 0x80;
constexpr UINT MFT_STRING = 0x0;
constexpr UINT MFT_OWNERDRAW = 0x100;
constexpr UINT MFT_SEPARATOR = 0x800;
constexpr UINT MFS_ENABLED = 0x0;
constexpr UINT MFS_GRAYED = 0x3;
constexpr UINT MFS_CHECKED = 0x8;

struct Menu;
using HMENU = Menu*;

struct MenuItem {
    UINT id = 0;
    std::string caption;  // UTF-8
    UINT type = MFT_STRING;
    UINT state = MFS_ENABLED;
    HMENU subMenu = nullptr;
    void* picture = nullptr;  // a bitmap the menu shows beside the caption
    std::uintptr_t itemData = 0;
    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool ownerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
};

struct Menu {
    std::vector<MenuItem> items;  // from the top
};

// The item record handed to InsertMenuItemA.
struct MENUITEMINFOA {
    UINT cbSize = sizeof(MENUITEMINFOA);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    void* hbmpChecked = nullptr;
    void* hbmpUnchecked = nullptr;
    std::uintptr_t dwItemData = 0;
    const char* dwTypeData = nullptr;  // caption, UTF-8
    UINT cch = 0;                      // caption length in bytes
    void* hbmpItem = nullptr;
};

HMENU CreatePopupMenu();
// Frees the menu and its submenus.
void DestroyMenu(HMENU menu);
// By position: the item goes before position `item` (at the end when the
// position is beyond the last item). By command: before the item whose
// identifier is `item`; when no item has it, at the top of the menu.
bool InsertMenuItemA(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOA* info);
int GetMenuItemCount(HMENU menu);

// ---- context-menu handler interfaces ---------------------------------------

constexpr UINT CMF_NORMAL = 0x0;
constexpr UINT CMF_DEFAULTONLY = 0x1;
constexpr UINT CMF_VERBSONLY = 0x2;
constexpr UINT CMF_EXPLORE = 0x4;

constexpr UINT GCS_VERBA = 0;
constexpr UINT GCS_HELPTEXTA = 1;
constexpr UINT GCS_VALIDATEA = 2;
constexpr UINT GCS_VERBW = 4;
constexpr UINT GCS_HELPTEXTW = 5;
constexpr UINT GCS_VALIDATEW = 6;

constexpr int SW_SHOWNORMAL = 1;

struct CMINVOKECOMMANDINFO {
    UINT cbSize = sizeof(CMINVOKECOMMANDINFO);
    UINT fMask = 0;
    HWND hwnd = nullptr;
    // A command offset as MAKEINTRESOURCEA(offset), or a verb text.
    const char* lpVerb = nullptr;
    const char* lpParameters = nullptr;
    const char* lpDirectory = nullptr;
    int nShow = SW_SHOWNORMAL;
    UINT dwHotKey = 0;
    void* hIcon = nullptr;
};
inline const char* MAKEINTRESOURCEA(UINT offset) { return reinterpret_cast<const char*>(std::uintptr_t(offset)); }
// True when lpVerb carries a command offset rather than a text.
inline bool IS_INTRESOURCE(const char* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

constexpr UINT WM_DRAWITEM = 0x2B;
constexpr UINT WM_MEASUREITEM = 0x2C;
constexpr UINT ODT_MENU = 1;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_CHECKED = 0x8;

struct RECT {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = ODT_MENU;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_MENU;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    std::uintptr_t itemData = 0;
};

class IShellExtInit : public IUnknown {
public:
    virtual HRESULT Initialize(const ITEMIDLIST* pidlFolder, IDataObject* dataObject, HKEY hkeyProgID) = 0;

protected:
    ~IShellExtInit() = default;
};

class IContextMenu : public IUnknown {
public:
    // Adds the handler's items; a success code whose number is the count of
    // command identifiers used.
    virtual HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) = 0;
    virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* info) = 0;
    // pszName is a char buffer for the A forms and a char16_t buffer for the
    // W forms; cchMax counts characters.
    virtual HRESULT GetCommandString(std::uintptr_t idCmd, UINT uType, UINT* reserved, char* pszName,
                                     UINT cchMax) = 0;

protected:
    ~IContextMenu() = default;
};

class IContextMenu2 : public IContextMenu {
public:
    virtual HRESULT HandleMenuMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IContextMenu2() = default;
};

class IContextMenu3 : public IContextMenu2 {
public:
    virtual HRESULT HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

protected:
    ~IContextMenu3() = default;
};

} // namespace platform::com
