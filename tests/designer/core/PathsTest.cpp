// Path splitting, files and folders, processes, the system version and the
// length of a video.
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/AppFiles.h"
#include "designer/core/FileStatusMemo.h"
#include "designer/core/MediaDuration.h"
#include "designer/core/OsVersion.h"
#include "designer/shared/ShellAndWait.h"
#include "designer/core/modSettings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;

namespace {
// The designer state and the recorded messages are global, so both are reset before each test;
// otherwise an application path or a message box from one test would show up in the next.
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
    }
    // Runs even when an ASSERT leaves a test early, so a log opened there does not stay open into
    // the next one.
    void TearDown() override { CloseLogFile(); }
};

// The splitters change their argument as well as returning a value, so a row holds both halves of
// the split.
struct SplitCase {
    const char* in;
    const char* result;
    const char* argAfter;  // the argument after a by-reference call
};
} // namespace

TEST_F(Paths, Splitters) {
    // StripPathName returns the folder and leaves the file name in the argument. It splits at the
    // last separator of either kind, so forms\sub/x.SCR gives forms\sub and x.SCR; without a
    // separator the folder is empty and the argument stays as it was.
    const SplitCase strip[] = {
        {"C:\\img\\a.png", "C:\\img", "a.png"},
        {"a.png", "", "a.png"},
        {"C:\\a.png", "C:", "a.png"},
        {"/home/u/app/a.png", "/home/u/app", "a.png"},
        {"forms\\sub/x.SCR", "forms\\sub", "x.SCR"},
    };
    for (const SplitCase& c : strip) {
        QString arg = QString::fromLatin1(c.in);
        EXPECT_EQ(StripPathName(arg), QString::fromLatin1(c.result)) << c.in;
        EXPECT_EQ(arg, QString::fromLatin1(c.argAfter)) << c.in;
    }
    // StripFileExtn cuts at the first dot of the whole text, not the last. Form1.old.SCR gives
    // old.SCR, and a dot in a folder name cuts there too, so callers with a full path should take
    // the folder off first.
    const SplitCase extn[] = {
        {"Form1.old.SCR", "old.SCR", "Form1"},
        {"form.old.SCR", "old.SCR", "form"},
        {"NOEXT", "", "NOEXT"},
        {"C:\\my.dir\\file", "dir\\file", "C:\\my"},
    };
    for (const SplitCase& c : extn) {
        QString arg = QString::fromLatin1(c.in);
        EXPECT_EQ(StripFileExtn(arg), QString::fromLatin1(c.result)) << c.in;
        EXPECT_EQ(arg, QString::fromLatin1(c.argAfter)) << c.in;
    }
    // Unlike StripPathName, a backslash takes precedence here: a\b/c is split at the backslash and
    // gives b/c. A slash separates only when the text has no backslash, and a trailing separator
    // leaves an empty name.
    const std::pair<const char*, const char*> fileName[] = {
        {"C:\\a\\b.txt", "b.txt"}, {"a/b", "b"}, {"b.txt", "b.txt"}, {"a\\b/c", "b/c"}, {"dir\\", ""}};
    for (auto [in, out] : fileName) EXPECT_EQ(GetFileName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The same first-dot rule as StripFileExtn, but the argument is not changed.
    const std::pair<const char*, const char*> ext[] = {
        {"C:\\my.dir\\file", "dir\\file"}, {"a.b.c", "b.c"}, {"abc", ""}, {"x.", ""}};
    for (auto [in, out] : ext) EXPECT_EQ(GetFileExtension(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The separator is dropped along with the name, so a file in the root of a drive gives C:
    // without its backslash.
    const std::pair<const char*, const char*> path[] = {
        {"C:\\f.txt", "C:"}, {"f.txt", ""}, {"C:\\a\\b\\c.SCR", "C:\\a\\b"}, {"/srv/app/X.APP", "/srv/app"}};
    for (auto [in, out] : path) EXPECT_EQ(GetPathName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// Both path functions work from the application file in the global state. The joined name takes
// the kind of separator the application's folder uses, so the same form name comes out with a
// backslash or a slash.
TEST_F(Paths, ApplicationPaths) {
    EXPECT_EQ(GetApplPath(), QString());
    g().gApp.strAppFile = QStringLiteral("C:\\apps\\deck\\FORMDECK.APP");
    EXPECT_EQ(GetApplPath(), QStringLiteral("C:\\apps\\deck"));
    EXPECT_EQ(LongFileName(QStringLiteral("Form1.SCR")), QStringLiteral("C:\\apps\\deck\\Form1.SCR"));
    g().gApp.strAppFile = QStringLiteral("/home/u/deck/FORMDECK.APP");
    EXPECT_EQ(LongFileName(QStringLiteral("Form1.SCR")), QStringLiteral("/home/u/deck/Form1.SCR"));

    // Forms are counted from 1 up to and including NumForms. Entry 3 is filled but lies past that
    // count, so the search must not find it.
    g().gApp.NumForms = 2;
    g().gApp.Forms[1].FormName = QStringLiteral("/d/A.SCR");
    g().gApp.Forms[2].FormName = QStringLiteral("/d/B.SCR");
    g().gApp.Forms[3].FormName = QStringLiteral("/d/C.SCR");  // beyond NumForms
    EXPECT_TRUE(FileExistsInAppl(QStringLiteral("/d/B.SCR")));
    EXPECT_FALSE(FileExistsInAppl(QStringLiteral("/d/b.SCR")));  // binary comparison
    EXPECT_FALSE(FileExistsInAppl(QStringLiteral("/d/C.SCR")));
}

TEST_F(Paths, FullPathPositions) {
    // Positions count from 1. In C:\dir\name.tar.gz the folder part starts at the separator in
    // position 3, the name at 8 and the extension at its last dot, 16. Without an extension the
    // position is one past the end: 9 for the eight characters of c:\noext. A dot in a folder name
    // does not count.
    struct Case { const char* in; const char* full; int dir, file, ext; };
    const Case cases[] = {
        {"C:\\dir\\name.tar.gz", "C:\\dir\\name.tar.gz", 3, 8, 16},
        {"\\\\srv\\share\\x.y", "\\\\srv\\share\\x.y", 12, 13, 14},
        {"C:\\dir\\..\\x.y", "C:\\x.y", 3, 4, 5},
        {"c:\\noext", "c:\\noext", 3, 4, 9},
        {"/srv/a.b/file", "/srv/a.b/file", 1, 10, 14},
    };
    for (const Case& c : cases) {
        // The value -7 is no possible position, so an output that was not written shows up.
        int32_t file = -7, ext = -7, dir = -7;
        EXPECT_EQ(GetFullPath(QString::fromLatin1(c.in), file, ext, dir), QString::fromLatin1(c.full)) << c.in;
        EXPECT_EQ(dir, c.dir) << c.in;
        EXPECT_EQ(file, c.file) << c.in;
        EXPECT_EQ(ext, c.ext) << c.in;
    }
    int32_t file = -7, ext = -7, dir = -7;
    // An empty name returns early and leaves all three positions as they were, so a caller must
    // not read them afterwards.
    EXPECT_EQ(GetFullPath(QString(), file, ext, dir), QString());
    EXPECT_EQ(file, -7);
    EXPECT_EQ(ext, -7);
    EXPECT_EQ(dir, -7);

    // A relative name is resolved against the current folder.
    const QString full = GetFullPath(QStringLiteral("sub\\x.txt"), file, ext, dir);
    EXPECT_EQ(full, QDir::currentPath() + QStringLiteral("/sub/x.txt"));
    // The name x.txt has five characters, so it starts at size - 4 when counting from 1, and its
    // dot is at size - 3.
    EXPECT_EQ(file, full.size() - 4);
    EXPECT_EQ(ext, full.size() - 3);
}

TEST_F(Paths, DirExtRefusesABadPathName) {
    int32_t f = 0, d = 0, e = 0;
    try {
        // One leading backslash followed by a name is neither a drive path, a share nor a slash
        // path, so no root can be found and an error is raised instead of positions being
        // returned.
        GetDirExt(QStringLiteral("\\single\\x"), f, d, e);
        FAIL() << "no error";
    } catch (const VbError& err) {
        EXPECT_EQ(err.err().number, ERR_API_BASE + 161);
    }
}

TEST_F(Paths, RelativePath) {
    // The result is 1 when a relative path was made, -1 when both folders are the same and 0 when
    // they share no root, such as two different drives. In the last two cases the text comes back
    // empty.
    struct Case { const char* from; const char* to; int result; const char* rel; };
    // Folders are compared without regard to case, and the output keeps the spelling of the
    // target. From C:\a\b\c to C:\a takes two steps up, hence ..\.. as the result. The output uses
    // backslashes even for slash paths.
    const Case cases[] = {
        {"C:\\app", "C:\\app", -1, ""},
        {"C:\\app", "C:\\app\\forms", 1, ".\\forms"},
        {"C:\\app", "C:\\app\\forms\\more", 1, ".\\forms\\more"},
        {"C:\\app\\sub", "C:\\app\\other", 1, "..\\other"},
        {"C:\\a\\b\\c", "C:\\a", 1, "..\\.."},
        {"C:\\App", "c:\\app\\Forms", 1, ".\\Forms"},
        {"C:\\app", "D:\\app", 0, ""},
        {"C:\\app", "\\\\srv\\share\\app", 0, ""},
        {"/home/u/app", "/home/u/app/forms", 1, ".\\forms"},
        {"/home/u/app", "/home/u/lib", 1, "..\\lib"},
        {"/home/u/app", "C:\\app", 0, ""},
    };
    for (const Case& c : cases) {
        // Starts with some text so that the rows expecting an empty result prove that the function
        // clears it.
        QString rel = QStringLiteral("junk");
        EXPECT_EQ(GetRelativePath(rel, QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.result) << c.from << " " << c.to;
        EXPECT_EQ(rel, QString::fromLatin1(c.rel)) << c.from << " " << c.to;
    }
}

// Mode 2 pads on the right and cuts the end, so abcdef at width 4 gives abcd. Mode 1 pads on the
// left and keeps the end, giving cdef. Any other mode in the table gives an empty text, as does a
// width of 0.
TEST_F(Paths, PadStringModes) {
    struct Case { const char* text; const char* pad; int16_t mode, width; const char* out; };
    const Case cases[] = {
        {"abc", " ", 2, 5, "abc  "}, {"abcdef", " ", 2, 4, "abcd"}, {"abc", "0", 1, 5, "00abc"},
        {"abcdef", "0", 1, 4, "cdef"}, {"abc", " ", 3, 5, ""},     {"abc", " ", 0, 5, ""},
        {"", " ", 2, 3, "   "},      {"name", " ", 2, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadString(QString::fromLatin1(c.text), QString::fromLatin1(c.pad), c.mode, c.width),
                  QString::fromLatin1(c.out)) << c.text << " " << c.mode << " " << c.width;
    // A 32-character name field.
    EXPECT_EQ(PadString(QStringLiteral("Form1_Label1"), QStringLiteral(" "), 2, 32).size(), 32);
}

TEST_F(Paths, FileExistsQuirks) {
    const QString dir = pwtest::freshDir(QStringLiteral("exists"));
    const QString file = dir + QStringLiteral("/empty.bin");
    pwtest::writeFile(file, QByteArray());
    EXPECT_TRUE(FileExists(file));                                 // 0 bytes exist
    // A name may arrive wrapped in double quotes, which are taken off before the look-up; a pair
    // of quotes around nothing counts as empty.
    EXPECT_TRUE(FileExists(QLatin1Char('"') + file + QLatin1Char('"')));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(QStringLiteral("\"\"")));
    EXPECT_FALSE(FileExists(dir));                                 // a folder is no file
    EXPECT_FALSE(FileExists(dir + QStringLiteral("/missing")));
    // Backslashes are accepted as separators even where the disk uses slashes, since stored names
    // may contain them.
    EXPECT_TRUE(FileExists(QString(dir).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\empty.bin")));

    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(QFile::exists(file));
    // A second delete finds no file and returns false instead of raising an error.
    EXPECT_FALSE(DeleteFile(file));
}

namespace {
// Gives each copy test its own empty source and destination folder, so the folder listings below
// show just what the copy left there.
class CopyFileTest : public Paths {
protected:
    void SetUp() override {
        // This override hides the one of the base class, so the global reset has to be called by
        // hand, and first.
        Paths::SetUp();
        src = pwtest::freshDir(QStringLiteral("src"));
        dst = pwtest::freshDir(QStringLiteral("dst"));
    }
    QString src, dst;
};
} // namespace

TEST_F(CopyFileTest, CopiesAndReplacesAnOlderCopy) {
    pwtest::writeFile(src + QStringLiteral("/logo.png"), "new bytes");
    pwtest::writeFile(dst + QStringLiteral("/logo.png"), "old");
    // CopyFile takes the source by reference and may rewrite it, so a variable is needed. A full
    // path comes back unchanged.
    QString source = src + QStringLiteral("/logo.png");
    CopyFile(dst, source);
    EXPECT_EQ(pwtest::readFile(dst + QStringLiteral("/logo.png")), QByteArray("new bytes"));
    EXPECT_EQ(source, src + QStringLiteral("/logo.png"));
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden), QStringList({"logo.png"}));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

// A copy made again and again (a picture of every keypad) is skipped only
// while nothing has touched either file since: any change is copied over.
TEST_F(CopyFileTest, CopyingAgainPutsRightWhatChangedSinceTheLastCopy) {
    const QString a = src + QStringLiteral("/a.png"), copy = dst + QStringLiteral("/a.png");
    // Builds a new source text for each call, so a name rewritten by one copy cannot affect the
    // next.
    const auto copyA = [&] {
        QString source = a;
        CopyFile(dst, source);
    };
    pwtest::writeFile(a, "abc");
    // The source gets a mode of its own, group read but no write for the group, so that the
    // comparison below shows the mode is copied along with the bytes.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    copyA();
    copyA();
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("abc"));
    EXPECT_EQ(QFileInfo(copy).permissions(), QFileInfo(a).permissions());

    // With the size unchanged, a check of sizes alone would take the copy for current and leave
    // xyz in place.
    pwtest::writeFile(copy, "xyz");  // the copy's bytes, same size
    copyA();
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("abc"));

    // The copy is now read-only, and the next copy must still be able to put the mode right.
    QFile::setPermissions(copy, QFileDevice::ReadOwner);  // the copy's mode
    copyA();
    EXPECT_EQ(QFileInfo(copy).permissions(), QFileInfo(a).permissions());

    pwtest::writeFile(a, "def");  // the source's bytes
    copyA();
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("def"));

    // The link's target holds the same bytes as the source. A check that reads through the link
    // would find nothing to do, so the copy has to look at the link itself and put a real file in
    // its place.
    const QString other = pwtest::freshDir(QStringLiteral("other")) + QStringLiteral("/t.png");
    pwtest::writeFile(other, "def");
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::link(other, copy));  // a link in the copy's place
    copyA();
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("def"));

    // Another file of the same name copied over it, then the first again.
    const QString b = pwtest::freshDir(QStringLiteral("src2")) + QStringLiteral("/a.png");
    pwtest::writeFile(b, "zzzz");
    QString sourceB = b;
    // Both sources end up at the same destination. What is remembered about a finished copy must
    // therefore depend on the source as well, or copying the first one again would be skipped and
    // zzzz would stay.
    CopyFile(dst, sourceB);
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("zzzz"));
    copyA();
    EXPECT_EQ(pwtest::readFile(copy), QByteArray("def"));
    EXPECT_EQ(pwtest::readFile(other), QByteArray("def"));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

// Within a scope a status is read once; a copy the designer makes, the end
// of the scope, and other threads see the disk as it is.
TEST_F(CopyFileTest, FileStatusesAreReadOnceWithinAScope) {
    const QString late = src + QStringLiteral("/late.png"), copied = dst + QStringLiteral("/late.png");
    EXPECT_FALSE(StatusOfFile(late).exists);
    pwtest::writeFile(late, "late");
    EXPECT_TRUE(StatusOfFile(late).isFile());  // no scope: asked each time
    ASSERT_TRUE(QFile::remove(late));
    {
        FileStatusMemoScope scope;
        // A missing file is remembered as well as an existing one; both names are asked for here
        // so that the later checks can see those answers being dropped.
        EXPECT_FALSE(StatusOfFile(late).exists);
        EXPECT_FALSE(StatusOfFile(copied).exists);
        pwtest::writeFile(late, "late");
        EXPECT_FALSE(StatusOfFile(late).exists);  // the first answer
        bool seenByAnotherThread = false;
        // The memo belongs to the thread that opened the scope. The thread is joined at once, so
        // the flag is written before it is read.
        std::thread([&] { seenByAnotherThread = StatusOfFile(late).isFile(); }).join();
        EXPECT_TRUE(seenByAnotherThread);
        {
            FileStatusMemoScope inner;  // nested: the same memo
            EXPECT_FALSE(StatusOfFile(late).exists);
        }
        // Closing the inner scope must not empty or end the memo of the outer one, so the old
        // answer still holds.
        EXPECT_FALSE(StatusOfFile(late).exists);
        QString source = late;
        // The memo still says that the source is missing, yet the copy succeeds, so CopyFile must
        // not rely on that remembered answer. Afterwards both source and destination are read
        // anew.
        CopyFile(dst, source);  // a copy forgets every answer
        EXPECT_TRUE(StatusOfFile(late).isFile());
        EXPECT_TRUE(StatusOfFile(copied).isFile());
        EXPECT_EQ(StatusOfFile(copied).st.st_size, 4);
        // A removal made directly, not through the designer, goes unseen until the memo is
        // emptied. Code that changes files that way inside a scope has to call ForgetFileStatuses
        // itself.
        ASSERT_TRUE(QFile::remove(late));
        EXPECT_TRUE(StatusOfFile(late).exists);
        ForgetFileStatuses();
        EXPECT_FALSE(StatusOfFile(late).exists);
        EXPECT_FALSE(StatusOfFile(src).isFile());  // a folder
        EXPECT_TRUE(StatusOfFile(src).exists);
        EXPECT_FALSE(StatusOfFile(QString()).exists);
    }
    // The scope has ended, and its last answer, that the file is missing, must not outlive it.
    pwtest::writeFile(late, "late");
    EXPECT_TRUE(StatusOfFile(late).isFile());
}

TEST_F(CopyFileTest, MissingSourceLeavesTheDestinationIntactAndCountsInGeneration) {
    pwtest::writeFile(dst + QStringLiteral("/gone.png"), "older copy");
    // Mode 3 counts as generating here: a failed copy is then added to the error count and written
    // to the log, besides being shown in a box.
    g().glProcessingMode = 3;
    g().gstrLogFile = dst + QStringLiteral("/GEN.LOG");
    OpenLogFile(kTrue);
    QString source = src + QStringLiteral("/gone.png");
    CopyFile(dst, source);
    // The source is checked before the destination is touched, so a failed copy does not cost the
    // user the older file.
    EXPECT_EQ(pwtest::readFile(dst + QStringLiteral("/gone.png")), QByteArray("older copy"));
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    const QString msg = QStringLiteral("File ") + src + QStringLiteral("/gone.png does not exist!");
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, msg);
    EXPECT_EQ(pwtest::messages().shown()[0].title, kProgramTitle);
    EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbExclamation);
    // A generation's log reaches the disk in batches; closing it writes the rest.
    CloseLogFile();
    EXPECT_TRUE(pwtest::readFile(dst + QStringLiteral("/GEN.LOG")).contains(" Generate - " + msg.toLatin1() + "\r\n"));

    // Outside generation the box is shown but nothing is counted.
    g().glProcessingMode = 0;
    CopyFile(dst, source);
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    EXPECT_EQ(pwtest::messages().shown().size(), 2u);
}

// A bare name is a file of the application folder, wherever the process
// runs; without an application it names no file.
TEST_F(CopyFileTest, BareNameResolvesAgainstTheApplicationFolder) {
    pwtest::writeFile(src + QStringLiteral("/bare.png"), "bare");
    // The process must be running elsewhere, or the file could be found through the current folder
    // and the test would prove nothing.
    ASSERT_NE(QDir::currentPath(), src);
    g().gApp.strAppFile = src + QStringLiteral("/A.APP");
    QString source = QStringLiteral("bare.png");
    CopyFile(dst, source);
    // The caller's variable now holds the full path that was used, which is why the bare name has
    // to be set again below.
    EXPECT_EQ(source, src + QStringLiteral("/bare.png"));
    EXPECT_EQ(pwtest::readFile(dst + QStringLiteral("/bare.png")), QByteArray("bare"));
    EXPECT_TRUE(pwtest::messages().shown().empty());

    g().gApp.strAppFile.clear();
    // Removes the first copy, so that the last check can tell whether the second call made one.
    QFile::remove(dst + QStringLiteral("/bare.png"));
    source = QStringLiteral("bare.png");
    CopyFile(dst, source);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("File bare.png does not exist!"));
    EXPECT_FALSE(QFile::exists(dst + QStringLiteral("/bare.png")));
}

TEST_F(CopyFileTest, OntoItselfDoesNothing) {
    pwtest::writeFile(dst + QStringLiteral("/self.png"), "self");
    QString source = dst + QStringLiteral("/self.png");
    // The folder is given both with and without a trailing slash, as either spelling must be
    // recognised as the source's own folder. Replacing the file with itself could otherwise lose
    // its contents.
    CopyFile(dst + QStringLiteral("/"), source);
    CopyFile(dst, source);
    EXPECT_EQ(pwtest::readFile(source), QByteArray("self"));
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden), QStringList({"self.png"}));
}

TEST_F(CopyFileTest, MissingDestinationFolderIsAnError) {
    pwtest::writeFile(src + QStringLiteral("/a.png"), "a");
    QString source = src + QStringLiteral("/a.png");
    try {
        // The source exists, so the error can only come from the folder. CopyFile does not create
        // it and raises an error, unlike a missing source, which is reported in a box.
        CopyFile(dst + QStringLiteral("/nope"), source);
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, errPathNotFound);
    }
}

TEST_F(Paths, CreateFolderPathMakesEachLevel) {
    const QString base = pwtest::freshDir(QStringLiteral("mk"));
    CreateFolderPath(base + QStringLiteral("/a/b/c"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/a/b/c")).isDir());
    CreateFolderPath(base + QStringLiteral("/a/b/c"));  // existing: nothing to do
    pwtest::writeFile(base + QStringLiteral("/file"), "x");
    // One level of the path is an ordinary file, so no folder can be made below it, and the
    // failure reaches the caller as an error.
    EXPECT_THROW(CreateFolderPath(base + QStringLiteral("/file/sub")), VbError);
}

namespace {
// Builds a tree with the awkward cases for deletion: a hidden file, a read-only file, nested
// folders and a folder without write permission. A second folder outside the tree shows whether a
// deletion strays.
class FolderTree : public Paths {
protected:
    void SetUp() override {
        Paths::SetUp();
        root = pwtest::freshDir(QStringLiteral("tree"));
        pwtest::writeFile(root + QStringLiteral("/a.txt"), "a");
        pwtest::writeFile(root + QStringLiteral("/.hidden"), "h");
        pwtest::writeFile(root + QStringLiteral("/ro.txt"), "r");
        QFile::setPermissions(root + QStringLiteral("/ro.txt"), QFileDevice::ReadOwner);
        pwtest::writeFile(root + QStringLiteral("/sub/deeper/x.bin"), "x");
        pwtest::writeFile(root + QStringLiteral("/sub/y.bin"), "y");
        // Done after x.bin is written, because a file cannot be added to or removed from a folder
        // without write permission. The deletion must therefore open up this folder before it can
        // empty it.
        QFile::setPermissions(root + QStringLiteral("/sub/deeper"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        outside = pwtest::freshDir(QStringLiteral("outside"));
        pwtest::writeFile(outside + QStringLiteral("/keep.txt"), "keep");
    }
    QString root, outside;
};
} // namespace

TEST_F(FolderTree, EmptiesAndKeepsTheFolder) {
    QString folder = root;
    EXPECT_TRUE(DeleteFolderTree(folder, false));
    // The argument is changed: a trailing slash is added, and callers see it afterwards.
    EXPECT_EQ(folder, root + QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(root).isDir());
    // The System filter also lists broken links and special files, so nothing left behind escapes
    // the check.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(FolderTree, RemovesTheFolderWithTheFlag) {
    QString folder = root + QStringLiteral("/");
    EXPECT_TRUE(DeleteFolderTree(folder, true));
    // A slash that is already there is not doubled.
    EXPECT_EQ(folder, root + QStringLiteral("/"));
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(FolderTree, NeverFollowsSymbolicLinks) {
    // One link to a folder and one to a file: the links themselves go with the tree, while what
    // they point to has to stay.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/linkdir")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), root + QStringLiteral("/linkfile")));
    QString folder = root;
    EXPECT_TRUE(DeleteFolderTree(folder, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(pwtest::readFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));

    // A folder that is itself a link is refused.
    const QString link = pwtest::freshDir(QStringLiteral("l")) + QStringLiteral("/to-outside");
    ASSERT_TRUE(QFile::link(outside, link));
    QString linkFolder = link;
    // The folder named by the caller is checked as well, not just the entries inside it. The
    // refusal shows an error box and returns false, even though the folder itself was to be kept.
    EXPECT_FALSE(DeleteFolderTree(linkFolder, false));
    EXPECT_EQ(pwtest::readFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Error: [70] - Permission denied"));
    EXPECT_EQ(pwtest::messages().shown()[0].title, kProgramTitle);
}

TEST_F(FolderTree, RefusesEmptyHomeAndItsParents) {
    QString empty;
    // An empty name is refused without a message, so the caller has to act on the returned false.
    EXPECT_FALSE(DeleteFolderTree(empty, false));
    EXPECT_TRUE(pwtest::messages().shown().empty());

    // A stand-in home folder, so that a fault here cannot reach a real one.
    const QByteArray oldHome = qgetenv("HOME");
    const QString parent = pwtest::freshDir(QStringLiteral("homes"));
    const QString home = parent + QStringLiteral("/me");
    pwtest::writeFile(home + QStringLiteral("/canary"), "c");
    qputenv("HOME", home.toLocal8Bit());
    // The parent is tried as well, because emptying it would take the home folder with it.
    QString h = home, p = parent;
    const bool homeResult = DeleteFolderTree(h, false);
    const bool parentResult = DeleteFolderTree(p, false);
    // HOME belongs to the whole process, so it is put back before the results are checked.
    qputenv("HOME", oldHome);
    EXPECT_FALSE(homeResult);
    EXPECT_FALSE(parentResult);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/canary")));
}

TEST_F(FolderTree, MissingFolderReportsAndFails) {
    QString missing = root + QStringLiteral("/nothing-here");
    EXPECT_FALSE(DeleteFolderTree(missing, true));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    // Only the error number is compared; the text after it is left open.
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith(QStringLiteral("Error: [76] - ")));
}

TEST_F(Paths, ShellAndWaitRunsProgramsWithoutAShell) {
    // The return value says whether the program ran to its end, and the code is what it exited
    // with. An exit code of 5 therefore still returns 1, while a program that cannot be started
    // returns 0 and sets the code to -1.
    int32_t code = 0;
    EXPECT_EQ(ShellAndWait(QStringLiteral("/no/such/program"), {}, 5000, &code), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(ShellAndWait(QStringLiteral("/bin/sh"), {"-c", "exit 5"}, 5000, &code), 1);
    EXPECT_EQ(code, 5);
    // A name without a folder is looked up on the search path.
    EXPECT_EQ(ShellAndWait(QStringLiteral("true"), {}, 5000, &code), 1);
    EXPECT_EQ(code, 0);

    // An argument is one word for the program, never read by a shell.
    const QString dir = pwtest::freshDir(QStringLiteral("sh"));
    const QString marker = dir + QStringLiteral("/marker");
    // Each argument would create the marker file if a shell read it, one through the semicolon and
    // one through the command substitution. Echo just prints them.
    EXPECT_EQ(ShellAndWait(QStringLiteral("/bin/echo"), {QStringLiteral("; touch ") + marker,
                                                         QStringLiteral("$(touch ") + marker + QStringLiteral(")")},
                           5000, &code), 1);
    EXPECT_FALSE(QFile::exists(marker));

    // A child that outlives the time-out is killed and counts as not run.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ShellAndWait(QStringLiteral("/bin/sleep"), {"30"}, 300, &code), 0);
    // The child would sleep for 30 seconds, so ending within 10 shows it was stopped and not
    // waited for. The wide margin over 300 ms allows for a slow machine.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(code, -1);
}

TEST_F(Paths, WindowsVersionTable) {
    // A pair of version numbers means something only together with the platform id: 4.0 is Windows
    // NT for id 2 and Windows 95 for id 1. Combinations that are not recognised return 9 and leave
    // the stored name alone.
    struct Case { uint32_t id, major, minor; const char* name; int code; };
    const Case cases[] = {
        {2, 4, 0, "Windows NT", 4},   {2, 5, 0, "Windows 2000", 5}, {2, 5, 1, "Windows XP", 6},
        {2, 6, 0, "Windows Vista", 7}, {2, 6, 1, "Windows 7", 8},   {2, 6, 2, "Windows Vista", 7},
        {1, 4, 0, "Windows 95", 1},   {1, 4, 10, "Windows 98", 2},  {1, 4, 90, "Windows ME", 3},
        {3, 5, 1, "Windows XP", 6},   {2, 10, 0, "unchanged", 9},   {1, 4, 3, "unchanged", 9},
        {0, 5, 1, "unchanged", 9},
    };
    for (const Case& c : cases) {
        // Set again for each row, so that a name left from the row before cannot pass for an
        // untouched one.
        g().gstrOSName = QStringLiteral("unchanged");
        OsVersionInfo info;
        info.platformId = c.id; info.major = c.major; info.minor = c.minor;
        info.build = 0x12345678;
        info.servicePack = QStringLiteral("Service Pack 3");
        EXPECT_EQ(GetWindowsVersion(info), c.code) << c.id << " " << c.major << "." << c.minor;
        EXPECT_EQ(g().gstrOSName, QString::fromLatin1(c.name));
        EXPECT_EQ(g().gstrOSBuild, QStringLiteral("22136"));  // low 16 bits 0x5678
        EXPECT_EQ(g().gstrOSServicePack, QStringLiteral("Service Pack 3"));
    }
    g().gstrOSName = QStringLiteral("Windows XP");
    g().gstrOSServicePack = QStringLiteral("Service Pack 3");
    g().gstrOSBuild = QStringLiteral("2600");
    EXPECT_EQ(OsLogLine(), QStringLiteral("Running on OS: Windows XP Service Pack 3, build: 2600"));
    // Without a service pack its leading space goes too, so the comma follows the name directly.
    g().gstrOSServicePack.clear();
    EXPECT_EQ(OsLogLine(), QStringLiteral("Running on OS: Windows XP, build: 2600"));
}

TEST_F(Paths, MediaDurationOfMissingOrUnreadableFileIsZeroAndLogged) {
    const QString dir = pwtest::freshDir(QStringLiteral("media"));
    g().gstrLogFile = dir + QStringLiteral("/M.LOG");
    OpenLogFile(kTrue);
    EXPECT_EQ(GetMediaDuration(dir + QStringLiteral("/none.avi")), 0);
    const QString junk = dir + QStringLiteral("/junk.avi");
    // The file exists but holds the same byte throughout, so it gets past the check for a missing
    // file and fails when its contents are read.
    pwtest::writeFile(junk, QByteArray(4096, '\x5a'));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(GetMediaDuration(junk), 0);
    // Reading a damaged file has to give up in reasonable time, since the caller waits for the
    // answer.
    EXPECT_LT(t.elapsed(), 15000);
    // The log is closed first so that its lines are on disk before the file is read back.
    CloseLogFile();
    const QByteArray log = pwtest::readFile(dir + QStringLiteral("/M.LOG"));
    EXPECT_TRUE(log.contains("GetMediaDuration - strOrigFileName=" + dir.toLocal8Bit() + "/none.avi\r\n"));
    EXPECT_TRUE(log.contains("GetMediaDuration - strOrigFileName=" + junk.toLocal8Bit() + "\r\n"));
}

using pwtest::wavOfMs;

TEST_F(Paths, MediaDurationRoundsSecondsHalfToEven) {
    const QString dir = pwtest::freshDir(QStringLiteral("wav"));
    struct Case { int ms; int32_t expected; };
    // The length is rounded to whole seconds but returned in milliseconds. Exact halves go to the
    // even second, so 2500 gives 2000 and 3500 gives 4000; other values go to the nearest, so
    // 90400 gives 90000.
    const Case cases[] = {{90400, 90000}, {2500, 2000}, {3500, 4000}, {1600, 2000}};
    for (const Case& c : cases) {
        const QString f = dir + QStringLiteral("/t") + QString::number(c.ms) + QStringLiteral(".wav");
        pwtest::writeFile(f, wavOfMs(c.ms));
        EXPECT_EQ(GetMediaDuration(f), c.expected) << c.ms;
    }
}

// The length of a video named by its bare stored name is read from the
// application folder, as the player finds the file, while the process runs
// in another folder; a generation's folder (ApplFolderScope) wins over the
// open application's. Without an application folder a bare name is no file.
TEST_F(Paths, MediaDurationOfABareNameIsReadFromTheApplicationFolder) {
    const QString appl = pwtest::freshDir(QStringLiteral("applvideo"));
    const QString other = pwtest::freshDir(QStringLiteral("othervideo"));
    ASSERT_NE(QDir::currentPath(), appl);
    // The two files share a name but differ in length, so the rounded result, 4000 or 2000, tells
    // which folder was read.
    pwtest::writeFile(appl + QStringLiteral("/clip.wav"), wavOfMs(3500));
    pwtest::writeFile(other + QStringLiteral("/clip.wav"), wavOfMs(1600));
    g().gApp.strAppFile = appl + QStringLiteral("/V.APP");
    EXPECT_EQ(GetMediaDuration(QStringLiteral("clip.wav")), 4000);
    EXPECT_EQ(GetMediaDuration(QStringLiteral("CLIP.WAV")), 4000);  // found without regard to case
    {
        // The scope needs a name: a temporary would end on this very line, and the call below
        // would read the application's folder again.
        const ApplFolderScope scope(other);
        EXPECT_EQ(GetMediaDuration(QStringLiteral("clip.wav")), 2000);
    }
    g().gApp.strAppFile.clear();
    EXPECT_EQ(GetMediaDuration(QStringLiteral("clip.wav")), 0);
    // A full path does not depend on the application folder, so it still works after the
    // application is cleared.
    EXPECT_EQ(GetMediaDuration(appl + QStringLiteral("/clip.wav")), 4000);
}
