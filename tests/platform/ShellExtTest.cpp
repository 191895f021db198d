// Component layer: identifiers, file-drop lists, folder identifiers and the
// menu model.
#include "platform/ShellExt.h"

#include <gtest/gtest.h>
#include <string>

using namespace platform::com;

namespace {

// Each test builds its own objects, passes them through the component layer's calls and compares
// what comes back, so no state passes from one test to the next. What a test creates it also gives
// back by the matching call: std::free for a drop block, ReleaseStgMedium for a medium, Release
// for an object, ILFree for an identifier list and DestroyMenu for a menu.
TEST(Guid, ParsesAndFormats) {
    GUID g;
    ASSERT_TRUE(parseGuid("{bcfce0a0-ec17-11d0-8d10-00a0c90f2719}", &g));
    EXPECT_EQ(g.Data1, 0xBCFCE0A0u);
    EXPECT_EQ(g.Data2, 0xEC17);
    EXPECT_EQ(g.Data3, 0x11D0);
    // Data4 holds the last two groups as bytes in text order, so index 0 is 8d and index 7 is the
    // final 19.
    EXPECT_EQ(g.Data4[0], 0x8D);
    EXPECT_EQ(g.Data4[7], 0x19);
    EXPECT_EQ(guidToString(g), "{BCFCE0A0-EC17-11D0-8D10-00A0C90F2719}");
    EXPECT_TRUE(g == IID_IContextMenu3);
    // The braces may be left out.
    ASSERT_TRUE(parseGuid("000214E4-0000-0000-C000-000000000046", &g));
    EXPECT_TRUE(g == IID_IContextMenu);
    // Each text breaks one rule: empty, a last group of 11 or of 13 digits, a plus for a hyphen, a
    // G among the hex digits, round brackets for braces.
    for (const char* bad : {"", "{000214E4-0000-0000-C000-00000000004}", "{000214E4-0000-0000-C000-0000000000467}",
                            "{000214E4+0000-0000-C000-000000000046}", "{000214G4-0000-0000-C000-000000000046}",
                            "(000214E4-0000-0000-C000-000000000046)"})
        EXPECT_FALSE(parseGuid(bad, &g)) << bad;
}

TEST(DropFiles, CountsLengthsAndCopies) {
    const std::vector<std::string> paths = {"/work/app.tgz", "/work/a b\nc.txt", "/x"};
    void* block = makeDropFiles(paths);
    // The index 0xFFFFFFFF asks for the number of paths instead of one path.
    EXPECT_EQ(DragQueryFileA(block, 0xFFFFFFFFu, nullptr, 0), 3u);
    // Without a buffer the call returns the length without the NUL; the line break counts as one
    // of the 15 characters.
    EXPECT_EQ(DragQueryFileA(block, 1, nullptr, 0), 15u);
    char buf[64];
    EXPECT_EQ(DragQueryFileA(block, 1, buf, sizeof buf), 15u);
    EXPECT_EQ(std::string(buf), paths[1]);
    EXPECT_EQ(DragQueryFileA(block, 0, buf, 5), 4u);  // cut to the buffer, NUL included
    EXPECT_EQ(std::string(buf), "/wor");
    EXPECT_EQ(DragQueryFileA(block, 3, buf, sizeof buf), 0u);
    std::free(block);
    void* empty = makeDropFiles({});
    EXPECT_EQ(DragQueryFileA(empty, 0xFFFFFFFFu, nullptr, 0), 0u);
    std::free(empty);
}

TEST(DropFiles, DataObjectHandsOutAndReleasesItsList) {
    auto* data = new FileDropDataObject({"/a", "/b"});
    FORMATETC fmt;
    fmt.cfFormat = CF_HDROP;
    fmt.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium;
    ASSERT_EQ(data->GetData(&fmt, &medium), S_OK);
    EXPECT_EQ(DragQueryFileA(medium.hGlobal, 0xFFFFFFFFu, nullptr, 0), 2u);
    // The object starts with one reference and GetData added one for the medium, so this call
    // makes three.
    EXPECT_EQ(data->AddRef(), 3u);  // ours, the medium's, this one
    data->Release();
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.hGlobal, nullptr);
    fmt.cfFormat = 1;  // plain text: not offered
    EXPECT_EQ(data->GetData(&fmt, &medium), DV_E_FORMATETC);
    IUnknown* unk = nullptr;
    EXPECT_EQ(data->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&unk)), E_NOINTERFACE);
    // Zero here proves that the two refused requests above left no reference behind.
    EXPECT_EQ(data->Release(), 0u);
}

TEST(FolderIds, PathRoundTripAndLimits) {
    char buf[MAX_PATH];
    ITEMIDLIST* pidl = ILCreateFromPathA("/home/user/D Target");
    ASSERT_TRUE(SHGetPathFromIDListA(pidl, buf));
    EXPECT_EQ(std::string(buf), "/home/user/D Target");
    ILFree(pidl);
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, buf));
    // MAX_PATH characters and the NUL need one place more than the buffer has, so the call fails;
    // the list must still be freed.
    pidl = ILCreateFromPathA(std::string(MAX_PATH, 'a').c_str());
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, buf));
    ILFree(pidl);
}

TEST(MenuModel, InsertsByPositionAndByCommand) {
    HMENU menu = CreatePopupMenu();
    auto item = [](UINT id, const char* caption) {
        MENUITEMINFOA mii;
        mii.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE;
        mii.wID = id;
        mii.dwTypeData = caption;
        mii.cch = UINT(std::string(caption).size());
        return mii;
    };
    // Reads the model in menu order, with a separator as "-" and a "|" after each entry.
    auto captions = [&] {
        std::string s;
        for (const MenuItem& m : menu->items) s += (m.separator() ? std::string("-") : m.caption) + "|";
        return s;
    };
    MENUITEMINFOA a = item(10, "A"), b = item(11, "B"), c = item(12, "C"), d = item(13, "D");
    EXPECT_TRUE(InsertMenuItemA(menu, 0, true, &a));
    EXPECT_TRUE(InsertMenuItemA(menu, 0, true, &b));
    EXPECT_EQ(captions(), "B|A|");
    EXPECT_TRUE(InsertMenuItemA(menu, 99, true, &c));  // beyond the end: appended
    EXPECT_TRUE(InsertMenuItemA(menu, 10, false, &d));  // before the item with id 10
    EXPECT_EQ(captions(), "B|D|A|C|");
    MENUITEMINFOA sep;
    sep.fMask = MIIM_TYPE | MIIM_ID;
    sep.fType = MFT_SEPARATOR;
    EXPECT_TRUE(InsertMenuItemA(menu, 77, false, &sep));  // unknown id: the top
    EXPECT_EQ(captions(), "-|B|D|A|C|");
    MENUITEMINFOA sub = item(14, "Sub");
    sub.fMask |= MIIM_SUBMENU;
    sub.hSubMenu = CreatePopupMenu();
    sub.fState = MFS_GRAYED;
    sub.cch = 2;  // the caption is taken at its stated length
    EXPECT_TRUE(InsertMenuItemA(menu, 0, true, &sub));
    EXPECT_EQ(menu->items[0].caption, "Su");
    EXPECT_EQ(menu->items[0].state, MFS_GRAYED);
    EXPECT_EQ(menu->items[0].subMenu, sub.hSubMenu);
    // Four plain items, the separator and "Su" make six; what a submenu holds is not counted.
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_FALSE(InsertMenuItemA(nullptr, 0, true, &a));
    DestroyMenu(menu);  // frees the submenu too
}

} // namespace
