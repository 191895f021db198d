// The download program's context menu.
#include "ShellFixture.h"
#include "shell/shellpick/Shellpick.h"

using namespace shelltest;
using shell::ShellpickMenu;

namespace {

// Takes the download handler through the shell's sequence of initialising, filling a menu and
// invoking, and checks the returned count, the menu's lines and what the fake program recorded.
// The tests set the registry values first, then build replaces the previous handler and menu with
// new ones and leaves them in obj and menu. TearDown frees the last pair and expects the module to
// count no objects.
class ShellpickTest : public ShellFixture {
protected:
    void TearDown() override {
        if (menu) DestroyMenu(menu);
        if (obj) obj->Release();
        // An object still counted here means that a reference was never released, by the test or
        // by the handler.
        EXPECT_EQ(module.objects, 0);
    }
    HRESULT build(const QStringList& paths, UINT flags = CMF_EXPLORE, const QString& folder = QString()) {
        if (menu) DestroyMenu(menu);
        if (obj) obj->Release();
        obj = new ShellpickMenu(module);
        initialize(obj, paths, folder);
        menu = shellMenu();
        // The first id is 7 so that ids and offsets can't be confused: the item with id 7 is
        // invoked as offset 0.
        return obj->QueryContextMenu(menu, 1, 7, 200, flags);
    }
    shell::ComModule module;
    ShellpickMenu* obj = nullptr;
    HMENU menu = nullptr;
};

TEST_F(ShellpickTest, OneFileGetsTheDownloadItem) {
    fieldcastFlag(QStringLiteral("1"));
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}), 1);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Download to Jq...|-|-|Open|Properties"));
    const MenuItem& item = menu->items[2];
    EXPECT_EQ(item.id, 7u);
    EXPECT_TRUE(item.ownerDrawn());
    ASSERT_EQ(obj->items.size(), 1u);
    EXPECT_EQ(obj->items[0].PictureIndex, 2);
    char buf[64];
    EXPECT_EQ(obj->GetCommandString(0, GCS_HELPTEXTA, nullptr, buf, 64), S_OK);
    EXPECT_EQ(std::string(buf), "Download to Jq device.");
    invoke(obj, 0);
    EXPECT_EQ(recordedArgs("fieldcast"), QStringList{QStringLiteral("C:\\Pkgs\\app.tgz")});
}

TEST_F(ShellpickTest, APathWithBlanksIsOneArgument) {
    fieldcastFlag(QStringLiteral("1"));
    const QString file = work + QStringLiteral("/my app.tgz");
    pwtest::writeFile(file, "x");
    ASSERT_EQ(build({file}), 1);
    invoke(obj, 0);
    EXPECT_EQ(recordedArgs("fieldcast"), QStringList{file});
}

TEST_F(ShellpickTest, TwoFilesOrAFolderGetSeparatorsOnly) {
    fieldcastFlag(QStringLiteral("1"));
    // The result counts command ids, not menu lines, so four added separators still give 0.
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\a.tgz"), QStringLiteral("C:\\Pkgs\\b.tgz")}), 0);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|-|-|Open|Properties"));
    EXPECT_EQ(build({work}), 0);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|-|-|Open|Properties"));
    invoke(obj, 0);  // no item: nothing starts
    EXPECT_FALSE(started("fieldcast"));
}

TEST_F(ShellpickTest, NormalRequestGetsAPlainTextItem) {
    fieldcastFlag(QStringLiteral("1"));
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}, CMF_NORMAL), 1);
    EXPECT_EQ(dump(menu), QStringLiteral("-|-|Download to Jq...|-|-|Open|Properties"));
    EXPECT_FALSE(menu->items[2].ownerDrawn());
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}, CMF_VERBSONLY), 0);
    EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties"));
}

TEST_F(ShellpickTest, FlagOffOrAShellFolderGetsNothing) {
    // "01" equals 1 as a number but must count as off, so the flag can't be read as an integer.
    for (const char* flag : {"0", "", "01"}) {
        fieldcastFlag(QLatin1String(flag));
        EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}), 0) << flag;
        EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties")) << flag;
    }
    fieldcastFlag(QStringLiteral("1"));
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}, CMF_EXPLORE, QStringLiteral("/srv")), 0);
    EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties"));
}

TEST_F(ShellpickTest, MissingProgram) {
    fieldcastFlag(QStringLiteral("1"));
    // This has to follow fieldcastFlag, which also writes InstallPath. The second fieldcastFlag
    // call below restores the path in the same way.
    setMachine(kFieldcastValuesKey, "InstallPath", QString());
    EXPECT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}), 0);
    EXPECT_EQ(dump(menu), QStringLiteral("Open|Properties"));
    fieldcastFlag(QStringLiteral("1"));
    ASSERT_EQ(build({QStringLiteral("C:\\Pkgs\\app.tgz")}), 1);
    // The program is disabled after the menu is built, so the failure arises at the invoke. That
    // call still returns S_OK, and the message is the sole sign of the failure.
    QFile::setPermissions(installDir + QStringLiteral("/fieldcast"), QFileDevice::ReadOwner);  // not executable
    invoke(obj, 0);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Unable to locate \"fieldcast\"\rTry reinstalling the application"));
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("FieldcastContext"));
    EXPECT_FALSE(started("fieldcast"));
}

} // namespace
