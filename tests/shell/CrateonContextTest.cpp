// The packager's context menu: which items a selection gets, in which order,
// their help texts, and the arguments Crateon is started with.
#include "ShellFixture.h"
#include "shell/crateon_context/CrateonContext.h"

using namespace shelltest;
using shell::CrateonContextMenu;

namespace {

// Plays the shell's part towards the menu handler: build() makes a handler, gives it the selection
// and lets it fill a menu, choose() invokes an item by its caption, and the tests then read the
// arguments that the started program recorded or the boxes shown. The handler and the menu are
// shared by the helpers and replaced by each build(). The options have to be written before
// build(), which decides by them what the menu holds.
class CrateonContextTest : public ShellFixture {
protected:
    // The handler is released before the count is checked. Every build() of a test counts on the
    // same module, so a reference leaked by an earlier build shows here too.
    void TearDown() override {
        release();
        EXPECT_EQ(module.objects, 0);
    }
    // Setting both pointers to null lets this run repeatedly: at the start of each build() and
    // once more in TearDown().
    void release() {
        if (menu) DestroyMenu(menu);
        if (obj) obj->Release();
        menu = nullptr;
        obj = nullptr;
    }
    // Builds the menu for a selection; returns the builder's result.
    HRESULT build(const QStringList& paths, const QString& folder = QString(), UINT flags = CMF_EXPLORE) {
        release();
        obj = new CrateonContextMenu(module);
        // The selection must be set before QueryContextMenu, which picks the items by it.
        initialize(obj, paths, folder);
        menu = shellMenu();
        // Items go in at index 1 with identifiers from 100 to 200. The expected menus show them
        // above "Open" all the same, so the index does not decide their place here.
        return obj->QueryContextMenu(menu, 1, 100, 200, flags);
    }
    // Invokes the item with that caption (by its command offset).
    void choose(const QString& caption) {
        // The captions are kept in the order of insertion, so the index of a caption is its
        // command offset.
        const qsizetype offset = obj->captions.indexOf(caption);
        // A failed ASSERT leaves only this helper; the calling test goes on and its next checks
        // fail as well.
        ASSERT_GE(offset, 0) << qPrintable(caption);
        invoke(obj, UINT(offset));
    }

    shell::ComModule module;
    CrateonContextMenu* obj = nullptr;
    HMENU menu = nullptr;
};

TEST_F(CrateonContextTest, OneArchiveGetsFourItemsInOrder) {
    // Seven digits, each a switch; all of them are on here.
    crateonOptions(QStringLiteral("1111111"));
    EXPECT_EQ(build({QStringLiteral("C:\\Work\\app.tgz")}), 4);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Extract Using Crateon..|Extract Here|Extract To C:\\Wor..\\app|"
                                         "Set Permissions Using Crateon|-|-|-|Open|Properties"));
    // Command identifiers from idCmdFirst in insertion order; every item owner-drawn with picture 1.
    EXPECT_EQ(menu->items[2].id, 103u);
    // The items are inserted from the bottom up: the permissions item comes first, gets 100 and
    // ends lowest, and the last one inserted gets 103 and stands on top.
    EXPECT_EQ(menu->items[5].id, 100u);
    for (int i : {2, 3, 4, 5}) {
        EXPECT_TRUE(menu->items[std::size_t(i)].ownerDrawn());
        EXPECT_EQ(menu->items[std::size_t(i)].state, MFS_ENABLED);
    }
    ASSERT_EQ(obj->items.size(), 4u);
    // The handler's items and captions are indexed by command offset, not by menu position: entry
    // 0 is the lowest of the four.
    EXPECT_EQ(obj->items[0].PictureIndex, 1);
    EXPECT_EQ(obj->captions.at(0), QStringLiteral("Set Permissions Using Crateon"));
}

TEST_F(CrateonContextTest, TwoFilesGetThePackageItems) {
    crateonOptions(QStringLiteral("1111111"));
    // These paths need not exist; the package is named after the last folder in their text,
    // "Work".
    EXPECT_EQ(build({QStringLiteral("C:\\Work\\a.c"), QStringLiteral("C:\\Work\\b.c")}), 3);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Package Using Crateon..|Package To \"Work.tgz\"|"
                                         "Set Permissions Using Crateon|-|-|-|Open|Properties"));
    choose(QStringLiteral("Package Using Crateon.."));
    // The program gets the command, the common folder with its separator at the end, and then each
    // name without its path.
    EXPECT_EQ(recordedArgs("crateon"),
              (QStringList{"-pack", "C:\\Work\\", "a.c", "b.c"}));
}

TEST_F(CrateonContextTest, OneNonArchiveIsPackagedUnderItsOwnName) {
    crateonOptions(QStringLiteral("1111111"));
    EXPECT_EQ(build({QStringLiteral("C:\\Work\\notes.txt")}), 3);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Package Using Crateon..|Package To \"notes.tgz\"|"
                                         "Set Permissions Using Crateon|-|-|-|Open|Properties"));
    // The direct item starts "-qpack" where the one with two dots starts "-pack". The archive name
    // in the caption is not passed on.
    choose(QStringLiteral("Package To \"notes.tgz\""));
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-qpack", "C:\\Work\\", "notes.txt"}));
}

TEST_F(CrateonContextTest, AFolderInTheSelectionRefusesTheArchiveItems) {
    crateonOptions(QStringLiteral("1111111"));
    const QString pkg = work + QStringLiteral("/Pkg");
    // Real entries are needed here, as only the disk can tell that Pkg is a folder.
    QDir().mkpath(pkg);
    pwtest::writeFile(work + QStringLiteral("/app.tgz"), "x");
    // The archive alone would get the extract items; together with a folder it is just another
    // thing to package.
    EXPECT_EQ(build({work + QStringLiteral("/app.tgz"), pkg}), 3);
    const QString name = QFileInfo(work).fileName();
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Package Using Crateon..|Package To \"%1.tgz\"|"
                                         "Set Permissions Using Crateon|-|-|-|Open|Properties").arg(name));
    choose(QStringLiteral("Set Permissions Using Crateon"));
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-perms", work + QLatin1Char('/'), "app.tgz", "Pkg"}));
}

TEST_F(CrateonContextTest, OptionsSwitchTheMenuAndEachItem) {
    struct Case {
        const char* options;  // nullptr: the value is absent
        long result;
        const char* menu;
    };
    // The first digit switches the whole menu. With "1" alone the separators are added but the
    // result is 0, since it counts items only. In "1000010" the sixth digit brings "Extract To".
    // Digits missing at the end count as off, so "11111" lacks both that item and the permissions
    // item.
    const Case cases[] = {
        {"1", 0, "-|-|-|-|-|Open|Properties"},
        {"0111111", 0, "Open|Properties"},
        {nullptr, 0, "Open|Properties"},
        {"1000010", 1, "-|-|Extract To C:\\Wor..\\app|-|-|-|Open|Properties"},
        {"11111", 2, "-|-|Extract Using Crateon..|Extract Here|-|-|-|Open|Properties"},
    };
    for (const Case& c : cases) {
        if (c.options) crateonOptions(QLatin1String(c.options));
        else {
            // The options are set up as in the other cases and then this one value is taken away,
            // so nothing but its absence can empty the menu.
            crateonOptions(QStringLiteral("1"));
            setMachine(kCrateonValuesKey, "ContextOptions", QString());
        }
        EXPECT_EQ(build({QStringLiteral("C:\\Work\\app.tgz")}), c.result) << (c.options ? c.options : "absent");
        EXPECT_EQ(dump(menu), QLatin1String(c.menu)) << (c.options ? c.options : "absent");
    }
}

TEST_F(CrateonContextTest, FolderFromTheShellExtractsThere) {
    crateonOptions(QStringLiteral("1111111"));
    // With a target folder only the two direct extract items are offered, and the separators
    // follow them instead of enclosing them.
    EXPECT_EQ(build({QStringLiteral("C:\\Work\\app.tar")}, QStringLiteral("D:\\Target")), 2);
    // The folder is stored with a backslash at the end, so that names can be appended to it.
    EXPECT_EQ(obj->folder, QStringLiteral("D:\\Target\\"));
    EXPECT_EQ(dump(menu), QStringLiteral("Extract Here|Extract To C:\\Wor..\\app|-|-|Open|Properties"));
    choose(QStringLiteral("Extract Here"));
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-extract", "C:\\Work\\", "app.tar", "D:\\Target\\"}));
    // Without removing the first record, the next check could read the old arguments if the second
    // command started nothing.
    QFile::remove(installDir + QStringLiteral("/crateon.args"));
    choose(QStringLiteral("Extract To C:\\Wor..\\app"));
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-extract", "C:\\Work\\", "app.tar", "D:\\Target\\app\\"}));
}

// A name holding CR or LF cannot be one part of Crateon's CR LF command
// text: nothing is started, and the user is told why.
TEST_F(CrateonContextTest, NamesWithLineBreaksAreRefused) {
    crateonOptions(QStringLiteral("1111111"));
    const QString archive = work + QStringLiteral("/x.tgz\r\n..\r\nz.tgz");
    pwtest::writeFile(archive, "x");
    // The name does not affect the menu, which still has all four items; the refusal comes only
    // when one is chosen.
    ASSERT_EQ(build({archive}), 4);
    choose(QStringLiteral("Extract Here"));
    EXPECT_FALSE(started("crateon"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Error : Crateon cannot work on \"") + work +
                  QStringLiteral("/x.tgz<CR><LF>..<CR><LF>z.tgz\": its name holds a line break (CR or LF). "
                                 "Rename it first."));

    // The same for a packing of several items, one with a bare LF.
    pwtest::resetMessages();
    const QString lf = work + QStringLiteral("/a\nb.txt");
    pwtest::writeFile(lf, "x");
    pwtest::writeFile(work + QStringLiteral("/c.txt"), "x");
    // The first name is fine; the second alone is enough to refuse the whole packing.
    build({work + QStringLiteral("/c.txt"), lf});
    choose(QStringLiteral("Package Using Crateon.."));
    EXPECT_FALSE(started("crateon"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.contains("/a<LF>b.txt"));
}

TEST_F(CrateonContextTest, ExtractToASubfolderOfANativeFolder) {
    crateonOptions(QStringLiteral("1111111"));
    const QString archive = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(archive, "x");
    ASSERT_EQ(build({archive}), 4);
    // The caption holds the abbreviated path of the work folder, which differs from run to run, so
    // it is fetched by offset: 0 is the permissions item, 1 is this one.
    choose(obj->captions.at(1));  // "Extract To ..."
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-extract", work + QLatin1Char('/'), "app.tgz", work + QStringLiteral("/app/")}));
    QFile::remove(installDir + QStringLiteral("/crateon.args"));
    choose(QStringLiteral("Extract Using Crateon.."));
    // Opening passes no target folder, unlike the extract commands.
    EXPECT_EQ(recordedArgs("crateon"), (QStringList{"-open", work + QLatin1Char('/'), "app.tgz"}));
}

TEST_F(CrateonContextTest, MenuRequestFlags) {
    crateonOptions(QStringLiteral("1111111"));
    struct Case {
        UINT flags;
        long result;
    };
    // A normal request gets the items; default-only and verbs-only get none.
    const Case cases[] = {{CMF_NORMAL, 4}, {CMF_EXPLORE, 4}, {CMF_DEFAULTONLY, 0}, {CMF_VERBSONLY, 0},
                          {CMF_EXPLORE | CMF_DEFAULTONLY, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(build({QStringLiteral("C:\\Work\\app.tgz")}, QString(), c.flags), c.result) << c.flags;
        // A refused request must leave the menu as it was, without even a separator.
        if (c.result == 0) {
            EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties")) << c.flags;
        }
    }
}

TEST_F(CrateonContextTest, HelpTexts) {
    crateonOptions(QStringLiteral("1111111"));
    ASSERT_EQ(build({QStringLiteral("C:\\Work\\a.c"), QStringLiteral("C:\\Work\\b.c")}), 3);
    // The offset is looked up by caption because it depends on the order of insertion.
    const qsizetype packageTo = obj->captions.indexOf(QStringLiteral("Package To \"Work.tgz\""));
    char buf[64];
    // The filling makes every byte that the call writes visible, and also those it must leave
    // alone.
    std::memset(buf, 'x', sizeof buf);
    // A size of 10 has room for nine characters and the NUL, so the help text is cut after "Create
    // ta".
    EXPECT_EQ(obj->GetCommandString(std::uintptr_t(packageTo), GCS_HELPTEXTA, nullptr, buf, 10), S_OK);
    EXPECT_EQ(std::string(buf), "Create ta");
    EXPECT_EQ(buf[10], 'x');  // nothing beyond cchMax
    char16_t wide[64];
    // For the wide form the size counts characters, not bytes: 64 is the full length of the array.
    EXPECT_EQ(obj->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(wide), 64), S_OK);
    EXPECT_EQ(std::u16string(wide), u"Set Jq400 permissions for selected items using Crateon.");
    std::memset(buf, 'x', sizeof buf);
    // With a size of 0 there is no room even for the NUL, so nothing is written, yet the call
    // succeeds.
    EXPECT_EQ(obj->GetCommandString(0, GCS_VERBA, nullptr, buf, 0), S_OK);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(obj->GetCommandString(0, 3, nullptr, buf, 64), S_OK);  // no such request: nothing written
    EXPECT_EQ(buf[0], 'x');
    // Three items have the offsets 0 to 2; 3 is the first one outside and gives a failure code,
    // which is negative.
    EXPECT_LT(obj->GetCommandString(3, GCS_HELPTEXTA, nullptr, buf, 64), 0);
}

TEST_F(CrateonContextTest, WithoutAProgramThereAreNoItems) {
    struct Case {
        const char* what;
        QString installPath;
    };
    // None of these leads to a program that can be started: no path, one that is not absolute, a
    // drive path, and a folder without the program in it.
    const Case cases[] = {{"absent", QString()}, {"relative", QStringLiteral("bin")}, {"windows", QStringLiteral("C:\\Crateon")},
                          {"empty folder", pwtest::freshDir(QStringLiteral("empty"))}};
    for (const Case& c : cases) {
        crateonOptions(QStringLiteral("1111111"));
        // This must follow crateonOptions(), so that all switches are on and the install path
        // alone is the reason for the empty menu.
        setMachine(kCrateonValuesKey, "InstallPath", c.installPath);
        EXPECT_EQ(build({QStringLiteral("C:\\Work\\app.tgz")}), 0) << c.what;
        EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties")) << c.what;
    }
}

TEST_F(CrateonContextTest, ProgramGoneBeforeTheCommandShowsTheBox) {
    crateonOptions(QStringLiteral("1111111"));
    ASSERT_EQ(build({QStringLiteral("C:\\Work\\app.tgz")}), 4);
    // The program was there when the menu was built, so the command has to look for it again
    // before starting it.
    QFile::remove(installDir + QStringLiteral("/crateon"));
    choose(QStringLiteral("Extract Here"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Unable to locate \"crateon\"\rTry reinstalling the application"));
    EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbCritical);
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("CrateonContext"));
    // Offsets outside the captions and verbs given as text do nothing.
    invoke(obj, 4);
    // A verb is either an offset or a pointer to a text; the text form is accepted with S_OK but
    // starts nothing and shows no second box.
    CMINVOKECOMMANDINFO info;
    info.lpVerb = "open";
    EXPECT_EQ(obj->InvokeCommand(&info), S_OK);
    EXPECT_EQ(pwtest::messages().shown().size(), 1u);
}

// Odd names pass as one argument each, as they are (a name with a line
// break is refused instead: NamesWithLineBreaksAreRefused).
TEST_F(CrateonContextTest, OddNamesStayOneArgument) {
    crateonOptions(QStringLiteral("1111111"));
    // The name begins like one of Crateon's own commands and holds a backslash followed by digits,
    // which must arrive as those four characters.
    const QString odd = work + QStringLiteral("/-perms b\\057.c");
    // Blanks and quotes in a name must neither split the argument nor vanish from it.
    const QString other = work + QStringLiteral("/x \"y\".c");
    pwtest::writeFile(odd, "x");
    pwtest::writeFile(other, "x");
    ASSERT_EQ(build({odd, other}), 3);
    choose(QStringLiteral("Package Using Crateon.."));
    EXPECT_EQ(recordedArgs("crateon"),
              (QStringList{"-pack", work + QLatin1Char('/'), QStringLiteral("-perms b\\057.c"), QStringLiteral("x \"y\".c")}));
}

} // namespace
