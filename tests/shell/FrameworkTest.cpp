// The handler framework: initialisation, item insertion, measuring and
// painting, the interfaces an object answers.
#include "ShellFixture.h"
#include "shell/crateon_context/CrateonContext.h"
#include "shell/framework/Common.h"

#include <QPainter>

using namespace shelltest;
using shell::CrateonContextMenu;

namespace {

// A data object without a file list.
class NoFilesData final : public IDataObject {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the stack of its test, so the counts are fixed and Release deletes
    // nothing.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetData(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const FORMATETC*) override { return DV_E_FORMATETC; }
};

// Each test starts with one object on which it owns a single reference, counted in module.
// TearDown gives that reference back and then expects the module to count no objects, so a test
// that forgets to release an interface it queried fails there. The module has to outlive the
// object because the count is read after the last Release.
class Framework : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        obj = new CrateonContextMenu(module);
    }
    void TearDown() override {
        obj->Release();
        EXPECT_EQ(module.objects, 0);
    }
    shell::ComModule module;
    CrateonContextMenu* obj = nullptr;
};

TEST_F(Framework, InitializeTakesTheSelectionInOrder) {
    // The paths are deliberately out of alphabetical order, so a handler that sorted its selection
    // would fail here.
    initialize(obj, {QStringLiteral("/w/c"), QStringLiteral("/w/a"), QStringLiteral("/w/b")});
    EXPECT_EQ(obj->selectedCount, 3);
    EXPECT_EQ(obj->selectedPaths, (QStringList{"/w/c", "/w/a", "/w/b"}));
    EXPECT_EQ(obj->folder, QString());
    NoFilesData none;
    // A second Initialize on the same object replaces the first selection. Without a file list it
    // still returns S_OK, and the three earlier paths must be gone.
    EXPECT_EQ(obj->Initialize(nullptr, &none, 0), S_OK);
    EXPECT_EQ(obj->selectedCount, 0);
    EXPECT_TRUE(obj->selectedPaths.isEmpty());
    // With the options on, the empty menu below can only come from the empty selection.
    crateonOptions(QStringLiteral("1111111"));
    HMENU m = CreatePopupMenu();
    EXPECT_EQ(obj->QueryContextMenu(m, 1, 1, 100, CMF_EXPLORE), 0);
    EXPECT_EQ(GetMenuItemCount(m), 0);
    DestroyMenu(m);
}

TEST_F(Framework, ShellFolderGetsOneTrailingSeparator) {
    const struct {
        const char* in;
        // The separator added matches the path's own style: D:\Target gains a backslash and /srv/x
        // a slash, while a path that already ends in one, a bare root included, stays as it is.
        const char* out;
    } cases[] = {{"C:\\", "C:\\"}, {"D:\\Target", "D:\\Target\\"}, {"/", "/"}, {"/srv/x", "/srv/x/"}, {"/srv/x/", "/srv/x/"}};
    for (const auto& c : cases) {
        initialize(obj, {QStringLiteral("/w/a")}, QLatin1String(c.in));
        EXPECT_EQ(obj->folder, QLatin1String(c.out)) << c.in;
    }
}

TEST_F(Framework, LongPathsAreNotCutShort) {
    // The path is 1 + 3000 + 4 = 3005 characters long, far beyond the 260 of MAX_PATH, so a fixed
    // buffer of that size would cut it.
    const QString longPath = QStringLiteral("/") + QString(3000, QLatin1Char('p')) + QStringLiteral(".tgz");
    initialize(obj, {longPath});
    EXPECT_EQ(obj->selectedPaths.value(0), longPath);
}

TEST_F(Framework, AddMenuItemRules) {
    initialize(obj, {QStringLiteral("/w/a.gz"), QStringLiteral("/w/b.gz")});
    HMENU m = shellMenu();
    const QString list = QString::fromLatin1(shell::kTarExtensions);
    // Refused because the count of 2 files meets an item that does not allow several. The menu
    // keeps just the two entries it had from shellMenu.
    EXPECT_FALSE(obj->AddMenuItem(m, 5, 1, 2, QStringLiteral("gz"), QStringLiteral("X"), 1, nullptr, true, false, false,
                                  QStringLiteral("*.*"), true));
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_TRUE(obj->AddMenuItem(m, 5, 1, 1, QStringLiteral("gz"), QStringLiteral("A"), 1, nullptr, true, false, false, list, false));
    // Apart from its id and caption this call differs from the accepted one only in the case of
    // the extension, so matching against the list is case-sensitive.
    EXPECT_FALSE(obj->AddMenuItem(m, 6, 1, 1, QStringLiteral("GZ"), QStringLiteral("Z"), 1, nullptr, true, false, false, list, false));
    // Picture -1 means none, and the two flags swapped against the call for A make the item greyed
    // and checked.
    EXPECT_TRUE(obj->AddMenuItem(m, 6, 2, 1, QStringLiteral("gz"), QStringLiteral("B"), -1, nullptr, false, true, false, list, false));
    EXPECT_EQ(dump(m), QStringLiteral("B|A|Open|Properties"));
    EXPECT_EQ(m->items[0].state, MFS_CHECKED | MFS_GRAYED);
    EXPECT_FALSE(m->items[0].ownerDrawn());  // no picture: plain text
    EXPECT_TRUE(m->items[1].ownerDrawn());
    // The captions keep the order of the calls, A then B, although the menu shows B above A. The
    // refused items X and Z left no caption and did not raise itemCount.
    EXPECT_EQ(obj->captions, (QStringList{"A", "B"}));
    EXPECT_EQ(obj->itemCount, 2);
    ASSERT_EQ(obj->items.size(), 1u);  // only picture-bearing items are recorded
    shell::mnuInfo info;
    EXPECT_TRUE(obj->FindMenuInfo(info, 5));
    EXPECT_EQ(info.Caption, QStringLiteral("A"));
    EXPECT_FALSE(obj->FindMenuInfo(info, 6));
    // Separators: refused for several files unless allowed; an offset inserts before that command.
    obj->AddSeparator(m, 9, 1, 2, false, 0);
    EXPECT_EQ(GetMenuItemCount(m), 4);
    // The id 4 plus the offset 1 gives command 5, which is A, so the separator lands between B and
    // A. The call before had no permission for its 2 files and added nothing.
    obj->AddSeparator(m, 4, 1, 2, true, 1);
    EXPECT_EQ(dump(m), QStringLiteral("B|-|A|Open|Properties"));
    DestroyMenu(m);
}

TEST_F(Framework, MeasuresItsItems) {
    initialize(obj, {QStringLiteral("/w/a.gz")});
    HMENU m = CreatePopupMenu();
    obj->AddMenuItem(m, 40, 1, 1, QStringLiteral("gz"), QStringLiteral("Caption"), 1, nullptr, true, false, true,
                     QStringLiteral("*.*"), true);
    // Fixed text width and scale make the result independent of fonts and screen: 1500 / 15 = 100
    // pixels of text, and the item is 20 wider, 120.
    obj->icons.textWidthOverride = [](const QString&) { return 1500; };
    obj->icons.twipsPerPixelOverride = 15;
    IContextMenu3* cm3 = nullptr;
    ASSERT_EQ(obj->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&cm3)), S_OK);
    MEASUREITEMSTRUCT mis;
    mis.itemID = 40;
    EXPECT_EQ(cm3->HandleMenuMsg(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), S_OK);
    EXPECT_EQ(mis.itemWidth, 120u);
    EXPECT_EQ(mis.itemHeight, 20u);
    // No item has the id 41, so neither the structure nor the result may be written. The odd
    // starting values 7 and 99 would show it.
    MEASUREITEMSTRUCT unknown;
    unknown.itemID = 41;
    unknown.itemWidth = 7;
    LRESULT result = 99;
    cm3->HandleMenuMsg2(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&unknown), &result);
    EXPECT_EQ(unknown.itemWidth, 7u);
    EXPECT_EQ(result, 99);
    cm3->Release();
    DestroyMenu(m);
}

TEST_F(Framework, PaintsSelectedDisabledAndPlainItems) {
    initialize(obj, {QStringLiteral("/w/a.gz")});
    HMENU m = CreatePopupMenu();
    obj->AddMenuItem(m, 40, 1, 1, QStringLiteral("gz"), QStringLiteral("Extract Here"), 1, nullptr, true, false, true,
                     QStringLiteral("*.*"), true);
    IContextMenu2* cm2 = nullptr;
    ASSERT_EQ(obj->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&cm2)), S_OK);
    // Paints one item into a fresh image and returns it. The image starts black, so pixels the
    // handler leaves alone can be told from its menu colour. The painter travels in hDC and is
    // ended before the image is returned.
    auto paint = [&](UINT state, UINT id = 40) {
        QImage img(160, 20, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        DRAWITEMSTRUCT dis;
        dis.itemID = id;
        dis.itemState = state;
        dis.hDC = &p;
        dis.rcItem = RECT{0, 0, 160, 20};
        cm2->HandleMenuMsg(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        p.end();
        return img;
    };
    const QRgb menuColour = qRgb(0xF0, 0xF0, 0xF0), highlight = qRgb(0x33, 0x99, 0xFF);
    // Pixel (150, 1) lies near the right end of the 160 pixel wide item, clear of picture and
    // caption, so it shows the background alone.
    QImage normal = paint(0);
    EXPECT_EQ(normal.pixel(150, 1), menuColour);
    EXPECT_NE(normal.pixel(2, 10), menuColour);  // the picture at x 0
    QImage selected = paint(ODS_SELECTED);
    EXPECT_EQ(selected.pixel(150, 1), highlight);
    QImage disabled = paint(ODS_SELECTED | ODS_DISABLED);
    EXPECT_EQ(disabled.pixel(150, 1), menuColour);  // disabled: never highlighted
    for (int y = 2; y < 18; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(disabled.pixel(x, y), menuColour) << x << "," << y;  // greyed picture at x 4
    bool grey = false;
    // One pixel of the shadow grey anywhere in the 16 by 16 square starting at x 4 is enough,
    // which leaves the exact shape of the picture open.
    for (int y = 2; y < 18; ++y)
        for (int x = 4; x < 20; ++x) grey |= disabled.pixel(x, y) == qRgb(0xA0, 0xA0, 0xA0);
    EXPECT_TRUE(grey);
    QImage checked = paint(ODS_CHECKED);
    EXPECT_EQ(checked.pixel(0, 0), qRgb(0xA0, 0xA0, 0xA0));  // sunken edge
    QImage unknown = paint(0, 41);
    EXPECT_EQ(unknown.pixel(150, 1), qRgb(0, 0, 0));  // not ours: untouched
    cm2->Release();
    DestroyMenu(m);
}

TEST_F(Framework, InterfacesAndTheirMenuMethods) {
    crateonOptions(QStringLiteral("1111111"));
    initialize(obj, {QStringLiteral("C:\\Work\\app.tgz")});
    void* p = nullptr;
    for (const IID* iid : {&IID_IUnknown, &IID_IShellExtInit, &IID_IContextMenu, &IID_IContextMenu2, &IID_IContextMenu3,
                           &shell::IID_CrateonContextDefault}) {
        ASSERT_EQ(obj->QueryInterface(*iid, &p), S_OK);
        // Each successful query adds a reference. It is returned at once, so the count checked at
        // the end of the test is not disturbed.
        static_cast<IUnknown*>(p)->Release();
    }
    // p still holds the pointer from the last successful query, so this also shows that a refused
    // query clears it.
    EXPECT_EQ(obj->QueryInterface(IID_IDataObject, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // Through IContextMenu3 the menu methods do nothing; through IContextMenu they work.
    IContextMenu3* cm3 = nullptr;
    obj->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&cm3));
    HMENU m = CreatePopupMenu();
    EXPECT_EQ(cm3->QueryContextMenu(m, 1, 1, 100, CMF_EXPLORE), S_OK);
    EXPECT_EQ(GetMenuItemCount(m), 0);
    IContextMenu* cm = nullptr;
    obj->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&cm));
    // The same arguments that added nothing through IContextMenu3 add four commands here. S_OK
    // above is 0, the same as no commands.
    EXPECT_EQ(cm->QueryContextMenu(m, 1, 1, 100, CMF_EXPLORE), 4);
    cm->Release();
    cm3->Release();
    DestroyMenu(m);
    // A result of 2 proves that only the fixture's own reference was left before this call.
    EXPECT_EQ(obj->AddRef(), 2u);
    obj->Release();
}

TEST_F(Framework, IsWindowsNTFollowsTheEnvironment) {
    const QByteArray old = qgetenv("OS");
    qputenv("OS", "Windows_NT");
    EXPECT_TRUE(shell::clsShellpick::IsWindowsNT());
    qunsetenv("OS");
    EXPECT_FALSE(shell::clsShellpick::IsWindowsNT());
    // The variable is already unset at this point, so only a former value has to be put back for
    // later tests.
    if (!old.isEmpty()) qputenv("OS", old);
}

} // namespace
