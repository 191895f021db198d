// The packager workspace's models: command line, folder listing, filters,
// sorting and properties sizes.
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/modCommandLine.h"
#include "packager/workspace_model/modFileTypes.h"
#include "packager/workspace_model/modListing.h"
#include "packager/workspace_model/modPaths.h"
#include "packager/workspace_model/WorkspaceModel.h"
#include "packager/workspace_model/modProperties.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace crateon;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A single argument is a whole command line and is split, at CR LF, at quotes or at blanks, while
// two or more arguments are taken as they are, one part each. The rows put both ways side by side:
// "-open\r\n/pkg/\r\napp.tgz" gives the same three parts as three separate arguments.
TEST(CommandLine, FormsAndParts) {
    struct Case {
        QStringList args;
        CommandForm form;
        QStringList parts;
        bool complete;
    };
    // Quoting changes the parts of a one-string command. `-d "/my work"` is cut at its quotes, so
    // the first part keeps its blank ("-d ") and an empty part follows the path; without quotes
    // the same text is cut at blanks into "-d", "/my" and "work". A path alone, such as "/pkg/a
    // b.tgz", stays whole despite its blank. The two incomplete rows stop after the folder: the
    // form is still recognised, but complete() is false.
    const Case cases[] = {
        {{}, CommandForm::Empty, {}, true},
        {{"-open", "/pkg/", "app.tgz"}, CommandForm::Open, {"-open", "/pkg/", "app.tgz"}, true},
        {{"-open\r\n/pkg/\r\napp.tgz"}, CommandForm::Open, {"-open", "/pkg/", "app.tgz"}, true},
        {{"-open\r\n/pkg/"}, CommandForm::Open, {"-open", "/pkg/"}, false},
        {{"-extract", "/pkg/", "app.tgz", "/pkg/app/"}, CommandForm::Extract,
         {"-extract", "/pkg/", "app.tgz", "/pkg/app/"}, true},
        // An argument of its own is one part, whatever it holds.
        {{"-pack", "/w/", "a\r\nb", "c"}, CommandForm::Pack, {"-pack", "/w/", "a\r\nb", "c"}, true},
        {{"-extract", "/w/", "x.tgz\r\n..\r\nz.tgz", "/w/"}, CommandForm::Extract,
         {"-extract", "/w/", "x.tgz\r\n..\r\nz.tgz", "/w/"}, true},
        {{"-qpack\r\n/w/\r\na"}, CommandForm::QPack, {"-qpack", "/w/", "a"}, true},
        {{"-perms", "/w/"}, CommandForm::Perms, {"-perms", "/w/"}, false},
        {{"-d", "/my work"}, CommandForm::Folder, {"-d", "/my work"}, true},
        {{"-d \"/my work\""}, CommandForm::Folder, {"-d ", "/my work", ""}, true},
        {{"-d /my work"}, CommandForm::Folder, {"-d", "/my", "work"}, true},
        {{"\"/pkg/a b.tgz\""}, CommandForm::Paths, {"/pkg/a b.tgz"}, true},
        {{"/pkg/a b.tgz"}, CommandForm::Paths, {"/pkg/a b.tgz"}, true},
        {{"\"/pkg/a\" \"/pkg/b\""}, CommandForm::Paths, {"/pkg/a", "/pkg/b"}, true},
        {{"/pkg/a", "/pkg/b"}, CommandForm::Paths, {"/pkg/a", "/pkg/b"}, true},
        {{"/pkg/a\" \"b", "/pkg/c"}, CommandForm::Paths, {"/pkg/a\" \"b", "/pkg/c"}, true},
    };
    for (const Case& c : cases) {
        const CommandLine cl = parseCommandLine(c.args);
        SCOPED_TRACE(c.args.join(QLatin1Char('|')).toStdString());
        // The forms are compared as ints, so a failure prints two plain numbers.
        EXPECT_EQ(int(cl.form), int(c.form));
        EXPECT_EQ(cl.parts, c.parts);
        EXPECT_EQ(cl.complete(), c.complete);
    }
    // For -extract the last part is the output folder and not an item, so four parts give one item
    // name. For -pack everything after the folder is an item. Of the three forms tried here,
    // -extract and -qpack run without a window and -pack does not.
    const CommandLine ex = parseCommandLine({"-extract", "/pkg/", "app.tgz", "/pkg/app/"});
    EXPECT_TRUE(ex.headless());
    EXPECT_EQ(ex.itemNames(), QStringList{"app.tgz"});
    EXPECT_EQ(ex.outFolder(), "/pkg/app/");
    EXPECT_EQ(parseCommandLine({"-pack", "/w/", "a", "b"}).itemNames(), (QStringList{"a", "b"}));
    EXPECT_FALSE(parseCommandLine({"-pack", "/w/", "a"}).headless());
    EXPECT_TRUE(parseCommandLine({"-qpack", "/w/", "a"}).headless());
}

// From the arguments' bytes: a part holding bytes that are not valid UTF-8
// is noted, and its text is the one the folder list shows for those bytes
// (QFile::decodeName); valid text of every length is exact, a real U+FFFD
// too. The one-string form is split as always.
TEST(CommandLine, PartsThatAreNotTextAreNoted) {
    struct Case {
        QList<QByteArray> args;
        QList<QByteArray> parts;
        // Positions in parts, counted from 0 with the switch itself as 0.
        QList<qsizetype> inexact;
    };
    // In the one-string row the positions count the parts after splitting, hence 1 for the folder
    // and 3 for the last name. When adding rows, keep in mind that a \x escape in C++ takes in
    // every hex digit that follows: "\xFFname" ends at the n, but a letter from a to f or a digit
    // there would become part of the escape.
    const Case cases[] = {
        {{"-qpack", "/w/", "bad\xFFname", "good"}, {"-qpack", "/w/", "bad\xFFname", "good"}, {2}},
        {{"-qpack\r\n/w\xFE/\r\ngood\r\nbad\xFF"}, {"-qpack", "/w\xFE/", "good", "bad\xFF"}, {1, 3}},
        // Valid text: two-, three- and four-byte characters, U+FFFD itself.
        {{"-pack", "/w/", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\xA6", "\xEF\xBF\xBD"},
         {"-pack", "/w/", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\xA6", "\xEF\xBF\xBD"},
         {}},
        // Not text: an overlong "/", an encoded surrogate, a cut sequence
        // before a valid character, a lone continuation byte, a code point
        // above U+10FFFF, a stray byte after a four-byte character.
        {{"-pack", "/w/", "\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82\xC3\xA9", "\x80", "\xF4\x90\x80\x80",
          "\xF0\x9F\x93\xA6\xE6", "ok"},
         {"-pack", "/w/", "\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82\xC3\xA9", "\x80", "\xF4\x90\x80\x80",
          "\xF0\x9F\x93\xA6\xE6", "ok"},
         {2, 3, 4, 5, 6, 7}},
        {{"\"/w/a\xFF\" \"/w/b\""}, {"/w/a\xFF", "/w/b"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        const CommandLine cl = parseArgumentBytes(c.args);
        QStringList shown;
        // The expected text comes from QFile::decodeName itself, so the test demands the same text
        // as the folder list gets without spelling out how bad bytes are shown.
        for (const QByteArray& p : c.parts) shown << QFile::decodeName(p);
        EXPECT_EQ(cl.parts, shown);
        EXPECT_EQ(cl.inexactParts, c.inexact);
    }
    // exactPart() is the question callers ask of inexactParts: positions that are not noted there
    // answer true.
    const CommandLine q = parseArgumentBytes({"-qpack", "/w/", "a"});
    EXPECT_EQ(int(q.form), int(CommandForm::QPack));
    EXPECT_TRUE(q.exactPart(1) && q.exactPart(2));
}

// A listing KB is 1000 bytes, rounded down, but a file that is not empty shows at least 1: 999
// gives 1, 1999 still gives 1, and 2000 gives 2. The blank at the end belongs to the text;
// padSortKey trims it before sorting. The last row is above the 32-bit range, so the size has to
// stay 64 bits wide throughout.
TEST(FolderListing, SizeTexts) {
    const std::pair<quint64, const char*> cases[] = {
        {0, "0 KB "}, {1, "1 KB "}, {999, "1 KB "}, {1999, "1 KB "}, {2000, "2 KB "},
        {1234567, "1234 KB "}, {5000000000ULL, "5000000 KB "},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(sizeText(size), QString::fromLatin1(text)) << size;
}

// The first letter is the file type, then come three rwx groups. Setuid, setgid and sticky have no
// column of their own and take the place of an x: a small letter if the execute bit is set too, a
// capital if not. So 02640, whose group has read only, shows "r-S", while 01777 ends in "t" and
// 01770 in "T".
TEST(FolderListing, ModeStrings) {
    EXPECT_EQ(modeString(S_IFDIR | 0755), "drwxr-xr-x");
    EXPECT_EQ(modeString(S_IFREG | 0644), "-rw-r--r--");
    EXPECT_EQ(modeString(S_IFLNK | 0777), "lrwxrwxrwx");
    EXPECT_EQ(modeString(S_IFREG | 04755), "-rwsr-xr-x");
    EXPECT_EQ(modeString(S_IFREG | 02640), "-rw-r-S---");
    EXPECT_EQ(modeString(S_IFDIR | 01777), "drwxrwxrwt");
    EXPECT_EQ(modeString(S_IFDIR | 01770), "drwxrwx--T");
}

TEST(FolderListing, ReadsEntriesWithTheirOwnModes) {
    const QString dir = pwtest::freshDir(QStringLiteral("listing"));
    // The modes are set with chmod after the files exist, because a mode given at creation is cut
    // by the umask and the strings expected below would then depend on who runs the test.
    pwtest::writeFile(dir + "/a.txt", QByteArray(1500, 'x'));
    pwtest::writeFile(dir + "/run.sh", "#!/bin/sh\n");
    pwtest::writeFile(dir + "/.hidden", "h");
    QDir().mkdir(dir + "/sub");
    ::chmod(QFile::encodeName(dir + "/a.txt").constData(), 0640);
    ::chmod(QFile::encodeName(dir + "/run.sh").constData(), 0755);
    ::chmod(QFile::encodeName(dir + "/sub").constData(), 0750);
    ::symlink("a.txt", QFile::encodeName(dir + "/link").constData());
    ::symlink("sub", QFile::encodeName(dir + "/sublink").constData());

    // One Refresh reads the folder and sorts its entries into Folders() and Files(). Both go into
    // one map by name, so the checks below do not depend on the order in which the system lists
    // them.
    FileClass fc;
    ASSERT_TRUE(fc.Refresh(dir));
    QMap<QString, InfoClass> byName;
    for (const InfoClass& e : fc.Folders()) byName[e.Name] = e;
    for (const InfoClass& e : fc.Files()) byName[e.Name] = e;
    EXPECT_EQ(fc.Folders().size(), 2);  // sub and the link to it
    EXPECT_EQ(modeString(byName["a.txt"].Mode), "-rw-r-----");
    EXPECT_EQ(modeString(byName["run.sh"].Mode), "-rwxr-xr-x");
    EXPECT_EQ(modeString(byName["sub"].Mode), "drwxr-x---");
    // The link is described by its own mode and not by its target's: a.txt has 0640, which would
    // read "rw-r-----".
    EXPECT_EQ(modeString(byName["link"].Mode), "lrwxrwxrwx");
    // A link to a folder counts as a folder even though its mode string is that of a link; this is
    // why Folders() holds two entries above.
    EXPECT_TRUE(byName["sublink"].IsFolder);
    EXPECT_EQ(byName["a.txt"].Size, 1500u);
    EXPECT_EQ(byName["a.txt"].Extension, "txt");
    EXPECT_TRUE(byName[".hidden"].Hidden);

    // A filter as constructed leaves dot files out. The filter is applied when the rows are built,
    // so turning showHidden on needs only another buildPaneItems on the same FileClass, not
    // another Refresh.
    ListingFilter f;
    QVector<PaneItem> items = buildPaneItems(fc, f);
    QStringList names;
    for (const PaneItem& i : items) names << i.text;
    EXPECT_FALSE(names.contains(".hidden"));
    f.showHidden = true;
    items = buildPaneItems(fc, f);
    names.clear();
    for (const PaneItem& i : items) names << i.text;
    EXPECT_TRUE(names.contains(".hidden"));
    // Folders first, then files.
    EXPECT_TRUE(items.at(0).folder && items.at(1).folder && !items.at(2).folder);

    // Refresh answers false for an empty folder as well as for a missing one, so false alone does
    // not tell a caller that the folder could not be read.
    EXPECT_FALSE(fc.Refresh(dir + "/missing"));
    const QString empty = pwtest::freshDir(QStringLiteral("empty"));
    EXPECT_FALSE(fc.Refresh(empty));
}

TEST(FileFilters, PatternMatches) {
    // Letter case is ignored. A pattern without a star matches the start of the name, so "abc"
    // takes "ABCdef" and "." takes ".profile" but not "profile". With a star, the last piece must
    // stand at the very end: "*.txt" refuses "notes.txt.bak". Pieces may share characters, as in
    // "ab*ba" against "aba", where both use the b. An empty pattern takes every name, while "*.*"
    // needs a dot.
    const struct { const char* pattern; const char* name; bool match; } cases[] = {
        {"abc", "ABCdef", true},   {"ab*ba", "aba", true},   {"*.*", "readme", false},
        {"*.*", "a.txt", true},    {"*", "anything", true},  {"", "x", true},
        {"*.txt", "notes.TXT", true}, {"*.txt", "notes.txt.bak", false},
        {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxcyyb", false}, {".", ".profile", true},
        {".", "profile", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchPattern(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)), c.match)
            << c.pattern << " / " << c.name;
}

TEST(FileFilters, ImagesAndCategories) {
    EXPECT_EQ(getImageIndex("fldr"), 1);
    EXPECT_EQ(getImageIndex("fldrOpen"), 2);
    EXPECT_EQ(getImageIndex("nomatch"), 3);
    EXPECT_EQ(getImageIndex("gz"), 5);
    EXPECT_EQ(getImageIndex("tif"), 9);
    EXPECT_EQ(getImageIndex("shortcut"), 21);
    EXPECT_EQ(getImageIndex("xyz"), kNoMatchImage);
    EXPECT_EQ(getImageIndex(""), kNoMatchImage);
    EXPECT_EQ(getImageIndex("JPG"), kNoMatchImage);  // keys are lower case
    EXPECT_EQ(filterEntries().size(), 10);
    EXPECT_EQ(filterEntries().last(), "Custom...");

    // Builds an entry with just a name and an extension, which is enough for the category check;
    // nothing is read from disk.
    auto file = [](const char* name) {
        InfoClass e;
        e.Name = QString::fromLatin1(name);
        e.Extension = extensionOf(e.Name);
        return e;
    };
    struct Case { const char* name; int category; bool listed; };
    // A name without an extension is the edge case: README is listed in category 0 but in neither
    // 5 nor 9. A capital extension must not matter, so photo.JPG is listed in category 2 although
    // getImageIndex knows only lower-case keys.
    const Case cases[] = {
        {"photo.JPG", 2, true},  {"pkg.tar.gz", 6, true}, {"README", 0, true},  {"README", 5, false},
        {"README", 9, false},    {"notes.txt", 1, false}, {"notes.txt", 5, true}, {"app.exe", 8, true},
        {"clip.mpeg", 4, true},  {"page.url", 7, true},   {"a.txt", 9, true},    {"song.mp3", 3, true},
    };
    for (const Case& c : cases) {
        ListingFilter f;
        f.category = c.category;
        const InfoClass e = file(c.name);
        EXPECT_EQ(passesCategory(e, getImageIndex(e.Extension), f), c.listed) << c.name << " in " << c.category;
    }
    // With the custom category the pattern decides by name, so README is listed here even though
    // its empty extension finds no image.
    ListingFilter custom;
    custom.category = kCustomCategory;
    custom.customPattern = "READ*";
    const InfoClass readme = file("README");
    EXPECT_TRUE(passesCategory(readme, getImageIndex(readme.Extension), custom));
}

// Category 1 takes b.pdf and drops a.txt, yet docs stays: a category filters files only, otherwise
// the user could not go down into subfolders while a filter is set.
TEST(FileFilters, FoldersIgnoreTheCategory) {
    const QString dir = pwtest::freshDir(QStringLiteral("cat"));
    QDir().mkdir(dir + "/docs");
    pwtest::writeFile(dir + "/a.txt", "x");
    pwtest::writeFile(dir + "/b.pdf", "x");
    FileClass fc;
    ASSERT_TRUE(fc.Refresh(dir));
    ListingFilter f;
    f.category = 1;  // Document Files
    QStringList names;
    for (const PaneItem& i : buildPaneItems(fc, f)) names << i.text;
    // Sorted so that only the set of names is compared, not the order of the rows.
    names.sort();
    EXPECT_EQ(names, (QStringList{"b.pdf", "docs"}));
}

// The number is filled with zeros to nine digits so that comparing texts gives the order of the
// numbers. Without this "1000 KB" would sort before "999 KB", since 1 comes before 9. The text is
// passed by reference and loses its blank at the end, so a caller must expect its own string to
// change.
TEST(Sorting, PadSortKey) {
    QString t = "1 KB ";
    EXPECT_EQ(padSortKey(t), "000000001 KB");
    EXPECT_EQ(t, "1 KB");  // trimmed in place
    QString u = "999 KB ";
    EXPECT_EQ(padSortKey(u), "000000999 KB");
    QString v = "5000000 KB ";
    EXPECT_EQ(padSortKey(v), "005000000 KB");
}

TEST(Sorting, KeysOrderSizesDatesAndFolders) {
    // A folder gets an empty size text, so its place in the size order does not come from a
    // number.
    auto item = [](const char* name, bool folder, quint64 bytes, QDateTime when) {
        PaneItem i;
        i.text = QString::fromLatin1(name);
        i.folder = folder;
        i.bytes = bytes;
        i.size = folder ? QString() : sizeText(bytes);
        i.modifiedAt = when;
        return i;
    };
    const QDate day(2024, 3, 5);
    // The sizes sit on either side of a change in digit count: 999999 bytes shows as "999 KB" and
    // 1000000 as "1000 KB", which plain text order would turn round. The folder has the latest
    // time of the four, so its first place in the date order can only come from being a folder.
    QVector<PaneItem> items{
        item("big", false, 1000000, QDateTime(day, QTime(0, 30))),
        item("small", false, 999999, QDateTime(day, QTime(11, 0))),
        item("dir", true, 0, QDateTime(day, QTime(12, 1))),
        item("Alpha", false, 10, QDateTime(day, QTime(11, 59))),
    };
    // Sorts a copy, so each call starts from the same unsorted rows and no result depends on an
    // earlier one.
    auto order = [&](int column, bool desc) {
        QVector<PaneItem> v = items;
        sortPaneItems(v, column, desc);
        QStringList n;
        for (const PaneItem& i : v) n << i.text;
        return n;
    };
    // Columns 1, 3 and 4 are the name, the size and the time of change. Descending is the full
    // reverse of ascending, so the folder then goes last instead of staying on top.
    EXPECT_EQ(order(1, false), (QStringList{"dir", "Alpha", "big", "small"}));
    EXPECT_EQ(order(3, false), (QStringList{"dir", "Alpha", "small", "big"}));
    EXPECT_EQ(order(3, true), (QStringList{"big", "small", "Alpha", "dir"}));
    // 12:30 AM sorts before 11:00 AM of the same day.
    EXPECT_EQ(order(4, false), (QStringList{"dir", "big", "small", "Alpha"}));
    // Year first, 24-hour clock and every field filled with zeros: in this shape text order is
    // time order.
    EXPECT_EQ(dateSortKey(QDateTime(day, QTime(0, 30, 5))), "2024/03/05 00:30:05");
    EXPECT_EQ(dateSortKey(QDateTime(day, QTime(13, 1, 0))), "2024/03/05 13:01:00");
}

// getFilePath keeps the slash at the end and gives an empty text if there is none in the path.
// getParentFolderName looks at the text before the last slash, so "/a/" counts as an empty file
// name inside "a". parentFolder works on folders instead and ignores a slash at the end, so
// "/data/sub" and "/data/sub/" have the same parent; the root has none and gives an empty text.
TEST(Paths, Procedures) {
    EXPECT_EQ(withSlash("/"), "/");
    EXPECT_EQ(withSlash("/data"), "/data/");
    EXPECT_EQ(GetFileName("/a/b.txt"), "b.txt");
    EXPECT_EQ(GetFileName("b.txt"), "b.txt");
    EXPECT_EQ(getFilePath("/a/b.txt"), "/a/");
    EXPECT_EQ(getFilePath("b.txt"), "");
    EXPECT_EQ(getParentFolderName("/a/b/c.txt"), "b");
    EXPECT_EQ(getParentFolderName("/a/"), "a");
    EXPECT_EQ(getParentFolderName("/x"), "");
    EXPECT_EQ(parentFolder("/data/sub"), "/data/");
    EXPECT_EQ(parentFolder("/data/sub/"), "/data/");
    EXPECT_EQ(parentFolder("/data"), "/");
    EXPECT_EQ(parentFolder("/"), "");

    const QString base = pwtest::freshDir(QStringLiteral("direxists"));
    // DirExists does more than ask: it creates the missing folders, both levels here, and takes
    // the slash off the caller's string.
    QString p = base + "/new/sub/";
    EXPECT_TRUE(DirExists(p));
    EXPECT_EQ(p, base + "/new/sub");
    EXPECT_TRUE(QDir(base + "/new/sub").exists());
    pwtest::writeFile(base + "/file", "x");
    // A plain file stands in the way, so no folder can be made below it. The call then returns
    // false and fills the error text.
    QString bad = base + "/file/below";
    QString err;
    EXPECT_FALSE(DirExists(bad, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(driveList().first(), "/");
    // The deepest drive that contains the path wins, compared by whole folder names: "/home" holds
    // "/home/x", but "/homework" merely begins with the same letters and falls back to "/".
    EXPECT_EQ(driveOf("/home/x", {"/", "/home"}), "/home");
    EXPECT_EQ(driveOf("/homework", {"/", "/home"}), "/");
}

TEST(Properties, SizeTexts) {
    // The expected texts use a comma for thousands and a point for decimals, so the locale is
    // fixed first. This is the default for the whole process and stays set for tests that run
    // later.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Units here are powers of 1024, unlike the KB of 1000 in the folder list. Below 1024 only the
    // byte count is shown; from there on the exact count follows in brackets, so 1536 gives 1.50
    // KB and 1,536 bytes.
    const std::pair<double, const char*> cases[] = {
        {0, "0 bytes"}, {512, "512 bytes"}, {1023, "1023 bytes"}, {1024, "1.00 KB (1,024 bytes)"},
        {1536, "1.50 KB (1,536 bytes)"}, {1048576, "1.00 MB (1,048,576 bytes)"},
        {1073741824.0, "1.00 GB (1,073,741,824 bytes)"}, {1610612736.0, "1.50 GB (1,610,612,736 bytes)"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(formatFSOSize(size), QString::fromLatin1(text)) << size;
    QString fmt;
    formatFSOSize(2048, fmt);
    EXPECT_EQ(fmt, ".00");
}

TEST(Properties, FolderSizesSumEverythingBelow) {
    const QString dir = pwtest::freshDir(QStringLiteral("size"));
    pwtest::writeFile(dir + "/a", QByteArray(100, 'a'));
    pwtest::writeFile(dir + "/s/b", QByteArray(200, 'b'));
    pwtest::writeFile(dir + "/s/t/c", QByteArray(300, 'c'));
    ::symlink("/", QFile::encodeName(dir + "/s/root").constData());  // never followed
    bool partial = false;
    // 100 + 200 + 300, one file from each level. The exact sum also shows that the link adds
    // nothing, neither its target's content nor its own size.
    EXPECT_EQ(getFSOSize(dir, &partial), 600.0);
    EXPECT_FALSE(partial);
    EXPECT_EQ(getFSOSize(dir + "/a"), 100.0);
    // A missing path and an empty folder both give 0, so the result alone cannot tell them apart.
    EXPECT_EQ(getFSOSize(dir + "/missing"), 0.0);
    QDir().mkdir(dir + "/empty");
    EXPECT_EQ(getFSOSize(dir + "/empty"), 0.0);
}

TEST(Properties, UnreadableSubfolderGivesPartialSum) {
    // Permission bits do not stop root from reading, so as root the folder below would not be
    // locked and the sum would be 300.
    if (::geteuid() == 0) GTEST_SKIP() << "every folder is readable for root";
    const QString dir = pwtest::freshDir(QStringLiteral("partial"));
    pwtest::writeFile(dir + "/a", QByteArray(100, 'a'));
    pwtest::writeFile(dir + "/locked/b", QByteArray(200, 'b'));
    ::chmod(QFile::encodeName(dir + "/locked").constData(), 0);
    bool partial = false;
    // The 200 bytes in the locked folder are left out and the flag says so, instead of the whole
    // sum being given up. These are EXPECT checks, so a failure still lets the test reach the line
    // that gives the folder its mode back.
    EXPECT_EQ(getFSOSize(dir, &partial), 100.0);
    EXPECT_TRUE(partial);
    ::chmod(QFile::encodeName(dir + "/locked").constData(), 0755);
}

TEST(Properties, InputTexts) {
    const QString dir = pwtest::freshDir(QStringLiteral("props"));
    pwtest::writeFile(dir + "/my file.txt", "x");
    QDir().mkdir(dir + "/sub");
    ::chmod(QFile::encodeName(dir + "/my file.txt").constData(), 0600);

    // With a single path the title, location, permissions and time are those of that item, and the
    // count text stays empty.
    PropertiesInput one = prepareProperties({dir + "/my file.txt"}, dir, {});
    EXPECT_EQ(one.propTitle, "my file.txt Properties");
    EXPECT_EQ(one.propInfo, "");
    EXPECT_EQ(one.propLocation, dir + "/");
    EXPECT_EQ(one.propPermissions, "-rw-------");
    EXPECT_FALSE(one.propModified.isEmpty());

    // With several paths the fields that belong to one item give way to a count. The path that
    // does not exist is left out: three paths go in, and one file and one folder are counted.
    PropertiesInput several = prepareProperties({dir + "/my file.txt", dir + "/sub", dir + "/gone"}, dir, {});
    EXPECT_EQ(several.propTitle, "Properties");
    EXPECT_EQ(several.propInfo, "1 files, 1 folders");
    EXPECT_EQ(several.propModified, "");

    // With nothing selected the folder itself is described. Its counts come from the names passed
    // as the third argument, and its location is the folder above it.
    PropertiesInput none = prepareProperties({}, dir, {"my file.txt", "sub"});
    EXPECT_EQ(none.propTitle, QDir(dir).dirName() + " Properties");
    EXPECT_EQ(none.propLocation, getFilePath(dir));
    EXPECT_EQ(none.propInfo, "1 files, 1 folders");

    // The root has no last name and no folder above it, so the title uses "/" and the location is
    // empty.
    PropertiesInput root = prepareProperties({}, "/", {});
    EXPECT_EQ(root.propTitle, "/ Properties");
    EXPECT_EQ(root.propLocation, "");
    EXPECT_EQ(root.propInfo, "0 files, 0 folders");
}

} // namespace

// The workspace's state and commands without a window.
namespace {
// Each test gets its own model, counter and freshly filled folder. Opening the folder is left to
// the tests, so that the first listing can be observed. The model runs without a window because
// its one wait for events is a replaceable function, which here only counts its calls.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded messages are shared by all tests in the process, so they are cleared before
        // each one.
        pwtest::resetMessages();
        dir = pwtest::freshDir(QStringLiteral("wsmodel"));
        pwtest::writeFile(dir + "/b.txt", QByteArray(3000, 'x'));
        pwtest::writeFile(dir + "/a.txt", "a");
        pwtest::writeFile(dir + "/.hidden", "h");
        QDir().mkdir(dir + "/sub");
        // While the loading flag is on, getDirPaneSelected leaves the selection list unchanged, so
        // the flag has to be off before a test selects anything.
        ws.setFormLoading(false);
        ws.letEventsRun = [this] { ++waits; };
    }
    QStringList rows() const { return ws.paneTexts(); }
    // Selects exactly these rows in the pane. The model's selection list does not follow until
    // getDirPaneSelected is called. A failed ASSERT in here leaves only this helper, so the
    // calling test goes on.
    void select(const QStringList& names) {
        ws.clearSelection();
        for (const QString& n : names) ASSERT_TRUE(ws.selectItemByName(n)) << n.toStdString();
    }
    WorkspaceModel ws;
    QString dir;
    int waits = 0;
};
} // namespace

TEST_F(Workspace, OpensFoldersAndListsThemFoldersFirst) {
    QSignalSpy rowsChanged(&ws, &WorkspaceModel::folderRowsChanged);
    // The path is tidied before it is stored: "/sub/.." falls away. dir1Path has no slash at the
    // end, while GetDir1Path adds one for putting names after it.
    ASSERT_TRUE(ws.setDir1Path(dir + "/sub/.."));
    EXPECT_EQ(ws.dir1Path(), dir);
    EXPECT_EQ(ws.GetDir1Path(), dir + "/");
    EXPECT_EQ(rows(), (QStringList{"sub", "a.txt", "b.txt"}));
    EXPECT_EQ(ws.selectionSummary(), dir + "/*");
    EXPECT_EQ(rowsChanged.count(), 1);
    // The folder list: the chain from the root, the current one last of it,
    // then its subfolders.
    const QVector<FolderRow> folders = ws.folderRows();
    // The chain has one row for the root and one for each folder below it, so the index of the
    // current folder equals the number of slashes in its path: "/a/b" has two, and its rows are
    // "/", "/a" and "/a/b".
    ASSERT_EQ(ws.currentFolderRow(), int(dir.count('/')));
    EXPECT_EQ(folders.at(ws.currentFolderRow()).path, dir);
    EXPECT_TRUE(folders.at(ws.currentFolderRow()).open);
    EXPECT_EQ(folders.last().path, dir + "/sub");
    EXPECT_FALSE(folders.last().open);
    EXPECT_EQ(folders.first().path, "/");

    // An empty folder opens successfully here, although FileClass::Refresh answers false for one.
    ASSERT_TRUE(ws.setDir1Path(dir + "/sub"));
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_TRUE(ws.goUp());
    EXPECT_EQ(ws.dir1Path(), dir);
    // A folder that cannot be opened leaves the last one that could.
    EXPECT_FALSE(ws.setDir1Path(dir + "/missing"));
    EXPECT_EQ(ws.dir1Path(), dir);
    EXPECT_EQ(ws.lastFolder(), dir);
}

TEST_F(Workspace, SelectionListSummaryAndDownloadState) {
    ws.setDir1Path(dir);
    struct Case {
        QStringList names;
        QString summary;
        bool download, dos2unix;
    };
    // Download needs exactly one item, and it must be a file. The dos2unix command takes any
    // number of files from one up, but a single folder among them turns it off. One row names
    // b.txt before a.txt to show that the order of selecting does not matter.
    const Case cases[] = {
        {{}, "0 items (0 files, 0 folders)", false, false},
        {{"a.txt"}, "1 items (1 files, 0 folders)", true, true},
        {{"sub"}, "1 items (0 files, 1 folders)", false, false},
        {{"b.txt", "a.txt"}, "2 items (2 files, 0 folders)", false, true},
        {{"sub", "a.txt"}, "2 items (1 files, 1 folders)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        select(c.names);
        ws.getDirPaneSelected();
        QStringList paths;
        // Going through the rows, not the names, gives the order in which the list is expected.
        for (const QString& r : rows())
            if (c.names.contains(r)) paths << dir + "/" + r;  // pane order
        EXPECT_EQ(ws.selectionList(), paths);
        EXPECT_EQ(ws.selectionSummary(), c.summary);
        EXPECT_EQ(ws.downloadMenuEnabled(), c.download);
        EXPECT_EQ(ws.dos2unixEnabled(), c.dos2unix);
    }
    // While the window loads, the list is left alone.
    ws.setFormLoading(true);
    select({"a.txt"});
    ws.getDirPaneSelected();
    // Still the two paths of the last case, although only a.txt is selected in the pane now.
    EXPECT_EQ(ws.selectionList().size(), 2);
    ws.setFormLoading(false);
    // checkAll brings the list up to date itself, with no call of getDirPaneSelected. It takes the
    // three visible rows; the hidden file is not among them.
    ws.checkAll();
    EXPECT_EQ(ws.selectionList().size(), 3);
    EXPECT_FALSE(ws.selectItemByName("A.TXT"));  // exact names only
}

TEST_F(Workspace, RefreshSortAndSwitchesKeepTheSelection) {
    ws.setDir1Path(dir);
    select({"b.txt", "sub"});
    ws.getDirPaneSelected();
    // A new file makes the listing really change, so the selection has to be found again by name
    // in the new rows.
    pwtest::writeFile(dir + "/c.txt", "c");
    ws.refreshKeepList();
    EXPECT_EQ(waits, 1);  // events run once between listing and reselecting
    EXPECT_EQ(rows(), (QStringList{"sub", "a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(ws.selectionList(), (QStringList{dir + "/sub", dir + "/b.txt"}));

    // Size column: the order turns at each click; the selection follows.
    ws.ColumnClick(3);
    // The order was ascending, so the first click on the size column already gives descending. The
    // selection list is rebuilt in the new row order, with b.txt now ahead of the folder.
    EXPECT_EQ(ws.sortColumn(), 3);
    EXPECT_TRUE(ws.sortDescending());
    EXPECT_EQ(ws.pane().headerText(3), "Size <");
    EXPECT_EQ(rows().first(), "b.txt");  // the largest first, the folder last
    EXPECT_EQ(rows().last(), "sub");
    EXPECT_EQ(ws.selectionList(), (QStringList{dir + "/b.txt", dir + "/sub"}));

    ws.setShowHidden(true);
    EXPECT_TRUE(rows().contains(".hidden"));
    // Showing the hidden file adds a row but must not add to the selection or lose any of it.
    EXPECT_EQ(ws.selectionList().size(), 2);
    ws.setShowHidden(false);
    EXPECT_FALSE(rows().contains(".hidden"));

    QSignalSpy view(&ws, &WorkspaceModel::viewModeChanged);
    ws.setViewMode(2);
    EXPECT_EQ(ws.viewMode(), 2);
    ASSERT_EQ(view.count(), 1);
    EXPECT_EQ(view.at(0).at(0).toInt(), 2);
}

// downloadCountOk tells the user itself when the count is wrong, so a caller has only to stop on
// false. None and two selected give a message each, and exactly one gives none, hence two messages
// after three calls.
TEST_F(Workspace, DownloadCountPropertiesAndLog) {
    ws.setDir1Path(dir);
    ws.getDirPaneSelected();
    EXPECT_FALSE(ws.downloadCountOk());
    select({"a.txt", "b.txt"});
    ws.getDirPaneSelected();
    EXPECT_FALSE(ws.downloadCountOk());
    select({"a.txt"});
    ws.getDirPaneSelected();
    EXPECT_TRUE(ws.downloadCountOk());
    const auto& shown = pwtest::messages().shown();
    // An ASSERT, because the lines below index the list and must not run if a message is absent.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Error: No files selected.\rPlease select a file to download first.");
    EXPECT_EQ(shown[1].text, "Error: Too many files selected.\rPlease select only one file to download.");
    EXPECT_EQ(shown[1].title, "Can't Download");

    EXPECT_EQ(ws.propertiesInput().propTitle, "a.txt Properties");
    EXPECT_EQ(ws.propertiesPaths(), QStringList{dir + "/a.txt"});
    ws.clearSelection();
    ws.getDirPaneSelected();
    // With nothing selected the properties cover every visible row, in pane order.
    EXPECT_EQ(ws.propertiesPaths(), (QStringList{dir + "/sub", dir + "/a.txt", dir + "/b.txt"}));

    // The spy is attached before startLog yet counts one signal: starting the log sets its first
    // line without logAppended, which is sent for appended lines only. Lines are joined with a
    // line feed, and none follows the last.
    QSignalSpy appended(&ws, &WorkspaceModel::logAppended);
    ws.startLog("10:11:12");
    ws.appendLog("plain");
    EXPECT_EQ(ws.logText(), "Log start: 10:11:12\nplain");
    EXPECT_EQ(appended.count(), 1);
}

// A question text (path, CR, detail) shows in the log with a blank where its
// CR was; a CR LF stays a line break.
TEST_F(Workspace, LogShowsABareCarriageReturnAsABlank) {
    // A bare CR becomes a blank only where one is needed: two in a row give a single blank, one
    // next to an existing blank adds none, and at the start or end of the text it disappears.
    const struct {
        QString in, shown;
    } cases[] = {
        {"/o/LOGIN.SCR\r1029 bytes, 17/12/26 10:00", "/o/LOGIN.SCR 1029 bytes, 17/12/26 10:00"},
        {"/o/sub/\r", "/o/sub/"},
        {"/o/sub/\r (not overwritten)", "/o/sub/ (not overwritten)"},
        {"\rx", "x"},
        {"a\r\rb", "a b"},
        {"ERROR: x\r\nhint", "ERROR: x\r\nhint"},
    };
    QSignalSpy appended(&ws, &WorkspaceModel::logAppended);
    ws.startLog("10:11:12");
    QString whole = "Log start: 10:11:12";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        ws.appendLog(c.in);
        whole += "\n" + c.shown;
        // takeLast removes the signal it reads, so each round sees only its own. The signal
        // carries the text as shown, not as passed in, so a view can add it unchanged and stay
        // equal to logText().
        EXPECT_EQ(appended.takeLast().at(0).toString(), c.shown);
    }
    EXPECT_EQ(ws.logText(), whole);
}
