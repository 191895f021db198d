// Path conversion, archive kinds, executable test and path batches.
#include "packager/engine/TarOptions.h"
#include "packager/engine/ToolRunner.h"
#include "packager/engine/ToolEnvironment.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace crateon;

// Checks the engine's small helpers for paths, names, batches and units with plain values, and its
// tool runner with real processes. Where there are many inputs they sit in a table, and each row's
// input or label is printed on failure so the bad case can be found. Detection of executables
// needs real files and writes them to a fresh folder. The tests pass nothing to each other and can
// run in any order.
TEST(ToCygwinPath, ConvertsWindowsFormsAndKeepsNativePaths) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"C:\\work\\app\\pkg.tgz", "/cygdrive/C/work/app/pkg.tgz"},
        {"d:\\", "/cygdrive/d/"},
        {"work\\app", "work/app"},
        {"\\\\server\\share\\f", "//server/share/f"},
        {"", ""},
        {"C:", "C"},
        {"/home/u/a b.tgz", "/home/u/a b.tgz"},
        {"/odd:name\\x", "/odd:name\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToCygwinPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ArchiveKind, ByExtensionCaseSensitive) {
    struct Case { const char* name; ArchiveKind kind; };
    // The upper-case TGZ is unknown because case counts here. In /a.b/archive the dot belongs to a
    // folder, so the name has no extension.
    const Case cases[] = {
        {"pkg.TGZ", ArchiveKind::Unknown},   {"x.tar.gz", ArchiveKind::Gzip},
        {"x.tbz2", ArchiveKind::Bzip2},      {"pkg.tar", ArchiveKind::Plain},
        {"a.z", ArchiveKind::Gzip},          {"a.taz", ArchiveKind::Gzip},
        {"a.bz", ArchiveKind::Bzip2},        {"a.tbz", ArchiveKind::Bzip2},
        {"a.bz2", ArchiveKind::Bzip2},       {"pkg", ArchiveKind::Unknown},
        {"/a.b/archive", ArchiveKind::Unknown}, {"p.ipk", ArchiveKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(archiveKind(QString::fromUtf8(c.name), false), c.kind) << c.name;
    // The same name was unknown in the table; ipk is recognised only when the second argument is
    // true.
    EXPECT_EQ(archiveKind(QStringLiteral("p.ipk"), true), ArchiveKind::Ipk);
    // These are tar's own option letters for gzip and bzip2. A plain archive needs none, hence the
    // empty string below.
    EXPECT_EQ(compressionLetter(ArchiveKind::Gzip), QStringLiteral("z"));
    EXPECT_EQ(compressionLetter(ArchiveKind::Bzip2), QStringLiteral("j"));
    EXPECT_EQ(compressionLetter(ArchiveKind::Plain), QString());
}

// The package name proposed for a selection: the extension is replaced only
// within the file's own name, never in a folder above it.
TEST(ProposedPackageName, ExtensionOfTheFilesOwnNameOnly) {
    struct Case {
        const char* what;
        QStringList selection;
        bool folder;
        const char* name;
    };
    // The folder's own name contains a dot, so a search for the last dot in the whole path would
    // cut at the wrong place.
    const QString cur = QStringLiteral("/w/rel.v2/");
    // A leading dot doesn't start an extension: .profile keeps its name, while .config.old loses
    // only .old. A folder keeps its full name, so rel.v2 becomes rel.v2.tgz.
    const Case cases[] = {
        {"file with an extension", {"/w/rel.v2/notes.txt"}, false, "/w/rel.v2/notes.tgz"},
        {"two extensions: the last one", {"/w/app.tar.gz"}, false, "/w/app.tar.tgz"},
        {"file without one", {"/w/readme"}, false, "/w/readme.tgz"},
        {"file without one in a dotted folder", {"/w/rel.v2/readme"}, false, "/w/rel.v2/readme.tgz"},
        {"dotted folders above", {"/a.b/c.d/run"}, false, "/a.b/c.d/run.tgz"},
        {"name ending in a dot", {"/w/rel.v2/odd."}, false, "/w/rel.v2/odd.tgz"},
        {"hidden name", {"/w/rel.v2/.profile"}, false, "/w/rel.v2/.profile.tgz"},
        {"hidden name with an extension", {"/w/rel.v2/.config.old"}, false, "/w/rel.v2/.config.tgz"},
        {"folder", {"/w/rel.v2/bin"}, true, "/w/rel.v2/bin.tgz"},
        {"dotted folder", {"/w/rel.v2"}, true, "/w/rel.v2.tgz"},
        {"several items: the current folder's name", {"/w/rel.v2/a", "/w/rel.v2/b.c"}, false, "/w/rel.v2/rel.v2.tgz"},
        {"nothing selected", {}, false, "/w/rel.v2/rel.v2.tgz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedPackageName(c.selection, c.folder, cur), QString::fromUtf8(c.name)) << c.what;
    EXPECT_EQ(proposedPackageName({}, false, QStringLiteral("/")), QStringLiteral("/.tgz"));  // the root has no name
}

TEST(IsTarFile, AnyCaseButNotIpk) {
    // Case is ignored here, unlike in archiveKind, which calls this same name unknown.
    EXPECT_TRUE(isTarFile(QStringLiteral("/p/pkg.TGZ")));
    EXPECT_TRUE(isTarFile(QStringLiteral("a.Tar")));
    EXPECT_FALSE(isTarFile(QStringLiteral("a.ipk")));
    EXPECT_FALSE(isTarFile(QStringLiteral("noext")));
}

TEST(PathBatches, SplitAfterEveryFiveHundredth) {
    QStringList items;
    for (int i = 0; i < 1200; ++i) items << QString::number(i);
    // The second argument is the number of the first item, and a batch ends after a number
    // divisible by 500, zero excepted. Counting from 0, the batches are 0 to 500, 501 to 1000 and
    // 1001 to 1199, hence 501, 500 and 199.
    const auto b = pathBatches(items, 0);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].size(), 501);
    EXPECT_EQ(b[1].size(), 500);
    EXPECT_EQ(b[2].size(), 199);
    EXPECT_EQ(b[1].front(), QStringLiteral("501"));
    // Listed entries count from 1: 1,001 entries give 500 + 500 + 1.
    const auto l = pathBatches(items.mid(0, 1001), 1);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].size(), 500);
    EXPECT_EQ(l[2].size(), 1);
    // Ends exactly on item 1000, so two batches of 501 and 500 result and no empty third one
    // follows.
    const auto s = pathBatches(items.mid(0, 1001), 0);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].size(), 501);
}

TEST(IsExecutableFile, ExtensionShebangOrElf) {
    const QString dir = pwtest::freshDir(QStringLiteral("exe"));
    // The extension alone is enough, as the content is neither a script nor a program.
    pwtest::writeFile(dir + "/run.sh", "plain text");
    pwtest::writeFile(dir + "/tool", "#!/bin/sh\necho\n");
    pwtest::writeFile(dir + "/py", "#!/usr/bin/python3\n");
    pwtest::writeFile(dir + "/prog", QByteArray("\x7f" "ELF\x02\x01\x01", 7));
    pwtest::writeFile(dir + "/data", "");
    // The letters ELF without the 7F byte before them must not count.
    pwtest::writeFile(dir + "/notes.txt", "ELF at the start? no");
    EXPECT_TRUE(IsExecutableFile(dir + "/run.sh"));
    EXPECT_TRUE(IsExecutableFile(dir + "/tool"));
    EXPECT_TRUE(IsExecutableFile(dir + "/py"));
    EXPECT_TRUE(IsExecutableFile(dir + "/prog"));
    EXPECT_FALSE(IsExecutableFile(dir + "/data"));
    EXPECT_FALSE(IsExecutableFile(dir + "/notes.txt"));
    // A file that can't be found gives false, just as an empty one does.
    EXPECT_FALSE(IsExecutableFile(dir + "/missing"));
}

TEST(PixelsToTwips, RoundsHalfToEven) {
    // An inch has 1440 twips, so the result is pixels times 1440 divided by the resolution: 1
    // pixel at 96 gives 15. A resolution of 0 gives 0 instead of a division.
    EXPECT_EQ(PixelsToTwips(96, 96), 1440);
    EXPECT_EQ(PixelsToTwips(1, 96), 15);
    EXPECT_EQ(PixelsToTwips(1, 0), 0);
    EXPECT_EQ(PixelsToTwips(1, 576), 2);      // 2.5 -> 2
    EXPECT_EQ(PixelsToTwips(3, 1152), 4);     // 3.75 -> 4
    // 2000000 times 1440 is 2880000000, above the 32-bit limit of 2147483647.
    EXPECT_EQ(PixelsToTwips(2000000, 1), 0);  // does not fit
}

TEST(ToolRunner, OutputErrorTimeOutAndChildrenStopped) {
    ToolRunner runner;
    // Writes to both streams and exits with 3, so a nonzero exit code still counts as started and
    // finished.
    const ToolResult ok = runner.run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_TRUE(ok.started);
    EXPECT_TRUE(ok.finished);
    EXPECT_EQ(ok.exitCode, 3);
    EXPECT_EQ(ok.standardOutput, QStringLiteral("out\n"));
    EXPECT_EQ(ok.standardError, QStringLiteral("err\n"));
    // Only the presence of both texts is checked, since the order in which two streams arrive
    // isn't fixed.
    EXPECT_TRUE(ok.output.contains("out\n") && ok.output.contains("err\n"));

    const ToolResult quiet = runner.run("/bin/true", {});
    // Silence gives an empty text while a tool that never started gives *ERROR*, so a caller can
    // tell the two apart.
    EXPECT_EQ(quiet.runCommandText(), QString());  // printed nothing
    const ToolResult missing = runner.run("/nonexistent/tool", {});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.runCommandText(), QStringLiteral("*ERROR*"));

    // A time-out stops the tool and whatever it started, so the run ends
    // even though a child still holds the output pipe.
    QElapsedTimer t;
    t.start();
    // The limit is 300 milliseconds. The background sleep inherits the output pipe, so stopping
    // the shell alone would leave the pipe open for 20 seconds.
    const ToolResult slow = runner.run("/bin/sh", {"-c", "sleep 20 & sleep 20"}, QString(), {}, 300);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.succeeded());
    // Five seconds leaves room for a slow machine yet lies well below the 20 that a surviving
    // child would take.
    EXPECT_LT(t.elapsed(), 5000);
}
