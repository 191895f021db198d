// The argument lists the handlers start the programs with, read back by the
// programs' own command-line readers.
#include "ShellFixture.h"
#include "download_program/CommandLineScan.h"
#include "packager/workspace_model/modCommandLine.h"
#include "shell/crateon_context/CrateonContext.h"
#include "shell/shellpick/Shellpick.h"

using namespace shelltest;

namespace {

// Picks a handler's menu item and feeds the arguments that reach the started program into that
// program's own parser, so a change on either side that breaks the hand-over shows up here. Each
// test first sets the registry values, then argumentsFor builds the menu, finds the item by
// caption, invokes it and waits for the fake program's record. The parsed form, folder and names
// are then compared with the original selection.
class Programs : public ShellFixture {
protected:
    // Builds a handler's menu for the selection, chooses the item and
    // returns what the fake program received.
    template <class Handler>
    QStringList argumentsFor(const QStringList& paths, const QString& folder, const QString& caption, const char* program) {
        shell::ComModule module;
        auto* obj = new Handler(module);
        initialize(obj, paths, folder);
        HMENU m = CreatePopupMenu();
        obj->QueryContextMenu(m, 1, 1, 100, CMF_EXPLORE);
        // The position in captions serves as the command offset. A caption that isn't there gives
        // -1, which would become a huge UINT, so the invoke is skipped and the wait below simply
        // runs out.
        const qsizetype offset = obj->captions.indexOf(caption);
        EXPECT_GE(offset, 0) << qPrintable(caption);
        if (offset >= 0) invoke(obj, UINT(offset));
        obj->Release();
        DestroyMenu(m);
        const QStringList args = recordedArgs(program);
        // A record left in place would end the next wait at once, and a second call in the same
        // test would read the old arguments.
        QFile::remove(installDir + QLatin1Char('/') + QLatin1String(program) + QStringLiteral(".args"));
        return args;
    }
};

TEST_F(Programs, CrateonReadsTheFormAndItsParts) {
    crateonOptions(QStringLiteral("1111111"));
    crateon::CommandLine cl = crateon::parseCommandLine(argumentsFor<shell::CrateonContextMenu>(
        {QStringLiteral("C:\\Work\\app.tar")}, QStringLiteral("D:\\Target"), QStringLiteral("Extract Here"), "crateon"));
    EXPECT_EQ(cl.form, crateon::CommandForm::Extract);
    EXPECT_TRUE(cl.complete());
    EXPECT_EQ(cl.folder(), QStringLiteral("C:\\Work\\"));
    EXPECT_EQ(cl.itemNames(), QStringList{QStringLiteral("app.tar")});
    EXPECT_EQ(cl.outFolder(), QStringLiteral("D:\\Target\\"));

    // Splitting "a b.c" at its blank would yield "b.c", the name of the other file, so a quoting
    // mistake can't go unnoticed.
    const QString a = work + QStringLiteral("/a b.c"), b = work + QStringLiteral("/b.c");
    pwtest::writeFile(a, "x");
    pwtest::writeFile(b, "x");
    cl = crateon::parseCommandLine(argumentsFor<shell::CrateonContextMenu>({a, b}, QString(), QStringLiteral("Package Using Crateon.."), "crateon"));
    EXPECT_EQ(cl.form, crateon::CommandForm::Pack);
    EXPECT_TRUE(cl.complete());
    EXPECT_EQ(cl.folder(), work + QLatin1Char('/'));
    EXPECT_EQ(cl.itemNames(), (QStringList{QStringLiteral("a b.c"), QStringLiteral("b.c")}));
}

TEST_F(Programs, FieldcastReadsTheQuotedPath) {
    fieldcastFlag(QStringLiteral("1"));
    const QString spaced = work + QStringLiteral("/my app.tgz");
    const QString plain = work + QStringLiteral("/app.tgz");
    pwtest::writeFile(spaced, "x");
    pwtest::writeFile(plain, "x");
    const QStringList list = fieldcast::optionList(fieldcast::kNetworkOptions);
    const QString spacedText =
        fieldcast::joinArguments(argumentsFor<shell::ShellpickMenu>({spaced}, QString(), QStringLiteral("Download to Jq..."), "fieldcast"));
    // The quotes come from joinArguments, since the fake program receives the bare path as one
    // argument.
    EXPECT_EQ(spacedText, QLatin1Char('"') + spaced + QLatin1Char('"'));
    EXPECT_EQ(fieldcast::splitPathAndOptions(spacedText, list).path, spaced);
    const QString plainText =
        fieldcast::joinArguments(argumentsFor<shell::ShellpickMenu>({plain}, QString(), QStringLiteral("Download to Jq..."), "fieldcast"));
    EXPECT_EQ(fieldcast::splitPathAndOptions(plainText, list).path, plain);
}

} // namespace
