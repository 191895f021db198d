// A whole generation run of the fixture application GOLD through the real
// reader, handlers and driver, compared byte for byte with outputs worked out
// by hand (fixtures/generation/GoldenExpected.h).
#include "GenerationTestSupport.h"

#include "designer/core/FontRegistry.h"
#include "designer/core/FontTableOverride.h"
#include "designer/core/modFonts.h"
#include "designer/files/modGenerate.h"
#include "fixtures/generation/GoldenExpected.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>

using namespace pw;
using namespace pwtest;
using namespace pwgentest;

namespace {

TEST_F(GenerationGolden, OutputsMatchTheHandWorkedBytes) {
    ASSERT_TRUE(Generate());
    EXPECT_EQ(g().giGenerateErrorCount, 0);
    EXPECT_EQ(pwgold::emptyFrm().size(), 47);
    EXPECT_EQ(readFile(dir + "/EMPTY.FRM").size(), 47);
    ExpectGoldenOutputs();
    // The fonts of the table were copied beside the forms.
    EXPECT_TRUE(QFile::exists(dir + "/VeraMono.ttf"));
    EXPECT_TRUE(QFile::exists(dir + "/VeraMoBd.ttf"));
    EXPECT_EQ(g().glProcessingMode, 0);
}

// The caption laid over the canvas names each form in turn, then the writing
// of the files, and is gone when the run has ended, whether it succeeded or
// counted errors.
TEST_F(GenerationGolden, TheProgressCaptionNamesEachFormThenTheFilesAndGoesAtTheEnd) {
    const QString six = QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n");
    const QString five = QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    const QStringList expected = {six + QStringLiteral("GENERATING FORM 1/2 . . ."),
                                  six + QStringLiteral("GENERATING FORM 2/2 . . ."),
                                  five + QStringLiteral("WRITING FILES . . ."), QStringLiteral("hidden")};
    struct Case {
        const char* name;
        bool removeMainSource; // a counted error: the run ends with its report
        bool ok;
    };
    const Case cases[] = {{"successful run", false, true}, {"run with a missing form source", true, false}};
    for (const Case& c : cases) {
        if (c.removeMainSource) {
            ASSERT_TRUE(QFile::remove(dir + "/MAIN.SCR"));
        }
        CaptionRecorder captions;
        EXPECT_EQ(Generate(), c.ok) << c.name;
        EXPECT_EQ(captions.shown, expected) << c.name;
        EXPECT_FALSE(g().win.lblGenerateVisible()) << c.name;
    }
}

// GOLD's controls use two fonts, Bitstream Vera Sans Mono regular (the
// label, the list box and the font table's first entry) and bold (the
// button), each found under its first value name: a run looks each up once,
// however many controls ask (twice each: record and font block), and the
// next run looks them up again.
TEST_F(GenerationGolden, EachFontIsLookedUpOncePerRun) {
    const FontRegistry& fonts = FontRegistry::current();
    for (int run = 1; run <= 2; ++run) {
        const int before = fonts.QueryCount();
        ASSERT_TRUE(Generate()) << run;
        EXPECT_EQ(fonts.QueryCount() - before, 2) << "run " << run;
        ExpectGoldenOutputs();
    }
}

TEST_F(GenerationGolden, SecondRunGivesIdenticalOutputs) {
    ASSERT_TRUE(Generate());
    ExpectGoldenOutputs();
    // Same process, same designer state: the callback numbers start at 0 again.
    ASSERT_TRUE(Generate());
    ExpectGoldenOutputs();
}

TEST_F(GenerationGolden, LogShowsTheTrueRecordLengths) {
    ASSERT_TRUE(Generate());
    const QByteArray log = readFile(dir + "/GOLD_GEN.LOG");
    struct Case { const char* fragment; };
    const Case cases[] = {
        {"(1) - label, RecordSize=94, ControlID=1, ControlName=MAIN_LBL_1"},
        {"(2) - button, RecordSize=166, ControlID=2, ControlName=MAIN_BTN_1"},
        {"(3) - listbox, RecordSize=41, ControlID=3, ControlName=MAIN_LST_1"},
        {"(4) - line, RecordSize=19, ControlID=9, ControlName=MAIN_LIN_1"},
    };
    for (const Case& c : cases) EXPECT_TRUE(log.contains(c.fragment)) << c.fragment;
    EXPECT_TRUE(log.contains("Generate - end ---"));
}

TEST_F(GenerationGolden, PackagesHoldTheDownloadListAndTheControlFile) {
    ASSERT_TRUE(Generate());
    const QStringList files = {"EMPTY.FRM", "GUIFONTS.TBL", "MAIN.FRM", "VeraMoBd.ttf", "VeraMono.ttf"};
    EXPECT_EQ(tarList(dir + "/GOLD_files.tgz", dir), files);
    for (const pwgold::ExpectedFile& f : pwgold::kExpectedFiles) {
        if (QByteArray(f.name).endsWith(".FRM") || QByteArray(f.name) == "GUIFONTS.TBL") {
            EXPECT_EQ(tarMember(dir + "/GOLD_files.tgz", QLatin1String(f.name), dir), f.bytes()) << f.name;
        }
    }
    // The Jq6xx package: one member, itself a package of the same files and
    // the CONTROL folder.
    EXPECT_EQ(tarList(dir + "/dl-JQ6XX_GOLD_files.tgz", dir), QStringList{"JQ6XX_GOLD_files.tgz"});
    const QString unpack = freshDir(QStringLiteral("unpack"));
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"),
                                  {QStringLiteral("-xzf"), dir + "/dl-JQ6XX_GOLD_files.tgz"}, 30000, unpack);
    ASSERT_TRUE(r.finished && r.exitCode == 0);
    QStringList inner = files;
    inner << "CONTROL/" << "CONTROL/control";
    inner.sort();
    EXPECT_EQ(tarList(unpack + "/JQ6XX_GOLD_files.tgz", unpack), inner);
    EXPECT_EQ(tarMember(unpack + "/JQ6XX_GOLD_files.tgz", "CONTROL/control", unpack),
              QByteArray("Package: gold-formdeck\r\nVersion: 1.0.0\r\nUser: usr1\r\nType: unsigned\r\n"));
    // Nothing of the Jq6xx step is left behind.
    for (const char* left : {"CONTROL", "NEW_GOLD.DWN", "JQ6XX_GOLD_files.tgz", "GOLD_files.tar",
                             "JQ6XX_GOLD_files.tar", "dl-JQ6XX_GOLD_files.tar"})
        EXPECT_FALSE(QFileInfo::exists(dir + "/" + left)) << left;
}

TEST_F(GenerationGolden, MissingFormSourceFailsTheRun) {
    ASSERT_TRUE(QFile::remove(dir + "/MAIN.SCR"));
    EXPECT_FALSE(Generate());
    EXPECT_GT(g().giGenerateErrorCount, 0);
    // The form is still compiled, without controls, and no package is made.
    const QByteArray frm = readFile(dir + "/MAIN.FRM");
    EXPECT_EQ(frm.size(), 47);
    EXPECT_EQ(frm.mid(33, 2), pwtest::hex("00 00"));
    EXPECT_EQ(frm.right(12), pwgold::trailer());
    bool told = false;
    for (const auto& m : messages().shown()) told = told || m.text.contains("does not exist!");
    EXPECT_TRUE(told);
    EXPECT_FALSE(QFile::exists(dir + "/GOLD_files.tgz"));
    EXPECT_FALSE(QFile::exists(dir + "/dl-JQ6XX_GOLD_files.tgz"));
    const QByteArray log = readFile(dir + "/GOLD_GEN.LOG");
    EXPECT_TRUE(log.contains("CRITICAL ERROR(S) DURING GENERATION!"));
}

} // namespace
