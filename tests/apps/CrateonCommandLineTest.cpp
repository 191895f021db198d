// Crateon's "-qpack" and "-extract" run as a child process without any
// display: exit code 0 on success, non-zero with a log line on failure, and
// the folder of the last window is never saved.
#include "CrateonChild.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace {

using pwtest::processState;

ChildRun crateon(const QStringList& args, const QString& sandbox, const QString& toolsRoot = QString(),
                 const QString& workingFolder = QString()) {
    return RunCrateon(args, sandbox, {toolsRoot, workingFolder, true});
}

TEST(CrateonCommandLine, PackAndExtractWithoutADisplay) {
    const QString box = pwtest::freshDir("crateon-cli");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "hello\n");
    pwtest::writeFile(src + "/bin/run", "#!/bin/sh\n");
    pwtest::writeFile(src + "/left out.txt", "no\n");

    ChildRun pack = crateon({"-qpack", src + "/", "a.txt", "bin"}, box);
    ASSERT_EQ(pack.code, 0) << pack.out.toStdString();
    EXPECT_TRUE(pack.out.contains(" Created file: " + src + "/src.tgz"));
    ASSERT_TRUE(QFile::exists(src + "/src.tgz"));

    // One argument holding CR LF works the same way.
    ChildRun extract = crateon({"-extract\r\n" + src + "/\r\nsrc.tgz\r\n" + box + "/out/"}, box);
    ASSERT_EQ(extract.code, 0) << extract.out.toStdString();
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("hello\n"));
    EXPECT_TRUE(QFile::exists(box + "/out/bin/run"));
    EXPECT_FALSE(QFile::exists(box + "/out/left out.txt"));

    // Files that exist already are not overwritten without a window.
    pwtest::writeFile(box + "/out/a.txt", "mine\n");
    ChildRun again = crateon({"-extract", src + "/", "src.tgz", box + "/out/"}, box);
    EXPECT_NE(again.code, 0);
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("mine\n"));

    // A name that differs only in letter case is not the archive.
    ChildRun wrongCase = crateon({"-extract", src + "/", "SRC.tgz", box + "/out2/"}, box);
    EXPECT_NE(wrongCase.code, 0);
    EXPECT_TRUE(wrongCase.out.contains("Not found: " + src + "/SRC.tgz"));
    EXPECT_FALSE(QDir(box + "/out2").exists());

    EXPECT_NE(crateon({"-qpack", box + "/no-such-folder/", "a.txt"}, box).code, 0);
    EXPECT_NE(crateon({"-qpack", src + "/"}, box).code, 0);  // too few parts

    // Neither form saves the folder for the next start.
    EXPECT_FALSE(QFile::exists(box + "/config/Talvoren.ini") &&
                 pwtest::readFile(box + "/config/Talvoren.ini").contains("initDir"));
}

int runTool(const QString& program, const QStringList& args, const QString& cwd) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitCode();
}

// Success is the tool's exit status and the files it made, never a phrase
// in the log: tar's output with member and file names goes into it too.
TEST(CrateonCommandLine, FailureIsNeverReadAsSuccessFromTheLog) {
    const QString box = pwtest::freshDir("crateon-fail");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/zz Extracted file: x", "z");
    pwtest::writeFile(src + "/t", "t");
    // A hard link to a member that is then deleted from the archive: tar
    // unpacks the first member and fails on the link.
    ASSERT_EQ(runTool("/bin/ln", {"t", "hl"}, src), 0);
    QDir().mkpath(box + "/pkg");
    ASSERT_EQ(runTool("/usr/bin/tar", {"-cf", box + "/pkg/a.tar", "zz Extracted file: x", "t", "hl"}, src), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"--delete", "-f", box + "/pkg/a.tar", "t"}, box), 0);

    ChildRun extract = crateon({"-extract", box + "/pkg/", "a.tar", box + "/out/"}, box);
    EXPECT_NE(extract.code, 0) << extract.out.toStdString();
    EXPECT_TRUE(extract.out.contains("zz Extracted file: x"));  // tar's own line is in the log
    EXPECT_FALSE(QFile::exists(box + "/out"));                  // the folder this run made is gone

    // A tar that reports a failure after naming "a Created file: b".
    const QString tools = box + "/tools";
    QDir().mkpath(tools);
    for (const char* t : {"chmod", "ls"}) QFile::link(QStringLiteral("/usr/bin/") + t, tools + "/" + t);
    pwtest::writeFile(tools + "/tar", "#!/bin/sh\n/usr/bin/tar \"$@\"\necho 'a Created file: b'\nexit 1\n");
    QFile::setPermissions(tools + "/tar", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pwtest::writeFile(src + "/a Created file: b", "a");
    ChildRun pack = crateon({"-qpack", src + "/", "a Created file: b"}, box, tools);
    EXPECT_NE(pack.code, 0) << pack.out.toStdString();
    EXPECT_TRUE(pack.out.contains("a Created file: b"));
    EXPECT_TRUE(QDir(src).entryList({"*.tgz", ".*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A name holding CR LF handed over as one argument stays one name.
TEST(CrateonCommandLine, ANameWithLineBreaksIsNeverSplit) {
    const QString box = pwtest::freshDir("crateon-crlf");
    const QString here = box + "/here";
    pwtest::writeFile(box + "/src/a.txt", "a");
    QDir().mkpath(here);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", here + "/x.tgz", "a.txt"}, box + "/src"), 0);
    const QStringList before = QDir(box).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ChildRun r = crateon({"-extract", here + "/", "x.tgz\r\n..\r\nz.tgz", here + "/"}, box);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.contains("Not found: " + here + "/x.tgz\r\n..\r\nz.tgz")) << r.out.toStdString();
    EXPECT_EQ(QDir(box).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFile::exists(here + "/a.txt"));
}

// An existing folder written with a final "/" is that folder; a name that
// leads out of the folder is refused as such, not as missing.
TEST(CrateonCommandLine, QPackNamesAFolderWithAFinalSlashAndRefusesNamesOutside) {
    const QString box = pwtest::freshDir("crateon-names");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    pwtest::writeFile(src + "/b.txt", "b\n");
    pwtest::writeFile(src + "/bin/run", "#!/bin/sh\n");
    pwtest::writeFile(box + "/secret", "s\n");

    ChildRun pack = crateon({"-qpack", src + "/", "a.txt", "bin/"}, box);
    ASSERT_EQ(pack.code, 0) << pack.out.toStdString();
    QProcess list;
    list.start("/usr/bin/tar", {"-tzf", src + "/src.tgz"});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    const QStringList members = QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(members.contains("bin/run")) << members.join(' ').toStdString();
    EXPECT_TRUE(members.contains("a.txt"));
    EXPECT_FALSE(members.contains("b.txt"));

    struct Case {
        QString name;
        QString says;
    };
    const Case cases[] = {
        {"../secret", "Outside the folder " + src + "/: ../secret"},
        {box + "/secret", "Outside the folder " + src + "/: " + box + "/secret"},
        {"bin/../../secret", "Outside the folder " + src + "/: bin/../../secret"},
        {"a.txt/", "Not found: " + src + "/a.txt/"},  // a file is no folder
        {"nothing/", "Not found: " + src + "/nothing/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ChildRun r = crateon({"-qpack", src + "/", c.name}, box);
        EXPECT_EQ(r.code, 2) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
        if (c.says.startsWith("Outside")) {
            EXPECT_FALSE(r.out.contains("Not found")) << r.out.toStdString();
        }
        EXPECT_EQ(QDir(src).entryList({"*.tgz"}, QDir::Files), QStringList{"src.tgz"});
    }
}

// The members of a package, read from its own headers.
QStringList membersOf(const QString& archive) {
    QProcess list;
    list.start("/usr/bin/tar", {"-tzf", archive});
    if (!list.waitForFinished(30000) || list.exitCode() != 0) return {"(unreadable)"};
    QStringList members = QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    members.sort();
    return members;
}

// Packages and the files tar writes beside them while it runs.
QStringList packagesIn(const QString& folder) {
    return QDir(folder).entryList({"*.tgz", ".*.part"}, QDir::Files | QDir::Hidden);
}

// One name outside the folder fails the whole run: nothing is packed, not
// even the items that were found, and the exit code says so.
TEST(CrateonCommandLine, ARefusedNameFailsTheRunAndPacksNothing) {
    const QString box = pwtest::freshDir("crateon-refused");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    pwtest::writeFile(src + "/bin/run", "#!/bin/sh\n");
    pwtest::writeFile(box + "/secret", "s\n");

    const QStringList lists[] = {
        {"readme", "../secret"},
        {"../secret", "readme"},
        {"bin/", box + "/secret", "readme"},
        {"readme", "bin/../../secret", "gone"},
    };
    for (const QStringList& names : lists) {
        SCOPED_TRACE(names.join(' ').toStdString());
        ChildRun r = crateon(QStringList{"-qpack", src + "/"} + names, box);
        EXPECT_EQ(r.code, 2) << r.out.toStdString();
        EXPECT_TRUE(packagesIn(src).isEmpty()) << packagesIn(src).join(' ').toStdString();
        EXPECT_TRUE(packagesIn(box).isEmpty());
        EXPECT_TRUE(r.out.contains("Outside the folder " + src + "/: ")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("Nothing packed: a named item is outside the folder")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("Created file")) << r.out.toStdString();
    }

    // The same items without the outside name are packed.
    ChildRun good = crateon({"-qpack", src + "/", "readme", "bin/"}, box);
    ASSERT_EQ(good.code, 0) << good.out.toStdString();
    EXPECT_EQ(membersOf(src + "/src.tgz"), (QStringList{"bin/", "bin/run", "readme"}));
}

// A name that exists but is no item of the folder list (a hidden item, or
// one below the folder) is logged for what it is, not as missing; the run
// goes on with the items found, and fails when none was.
TEST(CrateonCommandLine, QPackSaysWhyAnExistingNameIsNoItem) {
    const QString box = pwtest::freshDir("crateon-noitem");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    pwtest::writeFile(src + "/.profile", "p\n");
    pwtest::writeFile(src + "/.config/rc", "c\n");
    pwtest::writeFile(src + "/bin/tool", "#!/bin/sh\n");

    struct Case {
        QStringList names;
        int code;
        QStringList says;   // the log's lines for the names that are no items
        QStringList packed; // the package's members, when one is made
    };
    const Case cases[] = {
        {{".profile"}, 2, {"Hidden, not listed in the folder " + src + "/: .profile"}, {}},
        {{".config/"}, 2, {"Hidden, not listed in the folder " + src + "/: .config/"}, {}},
        {{"readme", "bin/tool"},
         0,
         {"Not directly in the folder " + src + "/: bin/tool (name an item of the folder)"},
         {"readme"}},
        {{".profile", "bin/tool", "gone"},
         2,
         {"Hidden, not listed in the folder " + src + "/: .profile",
          "Not directly in the folder " + src + "/: bin/tool (name an item of the folder)",
          "Not found: " + src + "/gone"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        for (const QString& p : packagesIn(src)) QFile::remove(src + "/" + p);
        ChildRun r = crateon(QStringList{"-qpack", src + "/"} + c.names, box);
        EXPECT_EQ(r.code, c.code) << r.out.toStdString();
        for (const QString& line : c.says) EXPECT_TRUE(r.out.contains(line)) << r.out.toStdString();
        // Only the name that is not there is "not found".
        EXPECT_EQ(r.out.count("Not found"), c.names.contains("gone") ? 1 : 0) << r.out.toStdString();
        if (c.packed.isEmpty()) {
            EXPECT_TRUE(packagesIn(src).isEmpty()) << packagesIn(src).join(' ').toStdString();
        } else {
            EXPECT_EQ(packagesIn(src), QStringList{"readme.tgz"});
            EXPECT_EQ(membersOf(src + "/readme.tgz"), c.packed);
        }
    }
}

// A file without an extension in a folder with a "." in its name: the
// package is named after the file, beside it, not after the folder above.
TEST(CrateonCommandLine, QPackOfAFileWithoutExtensionInADottedFolder) {
    const QString box = pwtest::freshDir("crateon-dotted");
    pwtest::writeFile(box + "/rel.v2/readme", "r\n");

    ChildRun r = crateon({"-qpack", box + "/rel.v2/", "readme"}, box);
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(" Created file: " + box + "/rel.v2/readme.tgz")) << r.out.toStdString();
    EXPECT_EQ(membersOf(box + "/rel.v2/readme.tgz"), QStringList{"readme"});
    EXPECT_TRUE(packagesIn(box).isEmpty()) << packagesIn(box).join(' ').toStdString();

    // Relative paths are taken in the folder the run starts from.
    QFile::remove(box + "/rel.v2/readme.tgz");
    ChildRun relative = crateon({"-qpack", "rel.v2", "readme"}, box, QString(), box);
    ASSERT_EQ(relative.code, 0) << relative.out.toStdString();
    EXPECT_EQ(membersOf(box + "/rel.v2/readme.tgz"), QStringList{"readme"});
    ChildRun extract = crateon({"-extract", "rel.v2/", "readme.tgz", "out"}, box, QString(), box);
    ASSERT_EQ(extract.code, 0) << extract.out.toStdString();
    EXPECT_EQ(pwtest::readFile(box + "/out/readme"), QByteArray("r\n"));
}

// A file whose name is given as bytes; its folders are made as needed.
void writeBytesNamed(const QByteArray& path, const QByteArray& data) {
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.toStdString();
    std::fwrite(data.constData(), 1, size_t(data.size()), f);
    std::fclose(f);
}

// The member names of a package as tar lists them, as bytes.
QByteArray memberBytes(const QString& archive) {
    QProcess list;
    list.start("/usr/bin/tar", {"-tzf", archive});
    if (!list.waitForFinished(30000) || list.exitCode() != 0) return "(unreadable)";
    return list.readAllStandardOutput();
}

// A name whose bytes are not valid UTF-8 cannot be handed to tar exactly
// (its text names other bytes): it is logged as such and the run goes on
// with the other items; a folder of such bytes, or such an output folder,
// fails the run before anything is written.
TEST(CrateonCommandLine, NamesThatAreNotTextAreLoggedAndLeftOut) {
    const QString box = pwtest::freshDir("crateon-bytes");
    const QByteArray src = QFile::encodeName(box) + "/src";
    writeBytesNamed(src + "/good.txt", "good\n");
    writeBytesNamed(src + "/bad\xFFname.txt", "bad\n");
    const QByteArray badDir = QFile::encodeName(box) + "/bad\xFF" + "dir"; // (\xFF ends the escape)
    writeBytesNamed(badDir + "/good.txt", "good\n");
    const QString shown = QFile::decodeName(src) + "/bad" + QChar(0xFFFD) + "name.txt";
    const QString notText = " The name cannot be handed to the tool exactly (not UTF-8): ";
    const QString folderNotText = " The folder name cannot be handed to the tool exactly (not UTF-8): ";

    struct Case {
        const char* what;
        QList<QByteArray> args;
        int code;
        QString says;
        QByteArray members; // of src/good.tgz ("" : no package)
    };
    const Case cases[] = {
        {"beside a good name", {"-qpack", src + "/", "bad\xFFname.txt", "good.txt"}, 0, notText + shown, "good.txt\n"},
        {"one argument, CR LF",
         {"-qpack\r\n" + src + "/\r\ngood.txt\r\nbad\xFFname.txt"},
         0,
         notText + shown,
         "good.txt\n"},
        {"alone", {"-qpack", src + "/", "bad\xFFname.txt"}, 2, notText + shown, ""},
        {"the folder",
         {"-qpack", badDir + "/", "good.txt"},
         2,
         folderNotText + box + "/bad" + QChar(0xFFFD) + "dir/",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QFile::decodeName(src) + "/good.tgz");
        ChildRun r = RunCrateonBytes(c.args, box);
        EXPECT_EQ(r.code, c.code) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("Unable to locate")) << r.out.toStdString();
        const QStringList packages = packagesIn(QFile::decodeName(src));
        if (c.members.isEmpty()) {
            EXPECT_TRUE(packages.isEmpty()) << packages.join(' ').toStdString();
        } else {
            EXPECT_EQ(packages, QStringList{"good.tgz"});
            EXPECT_EQ(memberBytes(QFile::decodeName(src) + "/good.tgz"), c.members);
        }
    }

    // Extraction: an output folder of such bytes is refused (never made
    // under another name), and so is an archive named by such bytes.
    QDir().mkpath(box + "/pkg");
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", box + "/pkg/a.tgz", "good.txt"}, QFile::decodeName(src)), 0);
    writeBytesNamed(QFile::encodeName(box) + "/pkg/b\xFF.tgz", "");
    const QStringList pkgBefore = QDir(box + "/pkg").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ChildRun out = RunCrateonBytes({"-extract", QFile::encodeName(box) + "/pkg/", "a.tgz",
                                    QFile::encodeName(box) + "/pkg/out\xFF/"},
                                   box);
    EXPECT_EQ(out.code, 2) << out.out.toStdString();
    EXPECT_TRUE(out.out.contains(folderNotText + box + "/pkg/out" + QChar(0xFFFD) + "/")) << out.out.toStdString();
    ChildRun archive = RunCrateonBytes({"-extract", QFile::encodeName(box) + "/pkg/", "b\xFF.tgz",
                                        QFile::encodeName(box) + "/pkg/out/"},
                                       box);
    EXPECT_EQ(archive.code, 2) << archive.out.toStdString();
    EXPECT_TRUE(archive.out.contains(notText + box + "/pkg/b" + QChar(0xFFFD) + ".tgz")) << archive.out.toStdString();
    EXPECT_EQ(QDir(box + "/pkg").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), pkgBefore);
}

// The member names of a package as their bytes (tar prints each name
// literally, one a line), sorted.
QList<QByteArray> memberNameBytes(const QString& archive) {
    QProcess list;
    list.start("/usr/bin/tar", {"--quoting-style=literal", "-tzf", archive});
    if (!list.waitForFinished(30000) || list.exitCode() != 0) return {"(unreadable)"};
    QList<QByteArray> names = list.readAllStandardOutput().split('\n');
    names.removeAll(QByteArray());
    std::sort(names.begin(), names.end());
    return names;
}

// A packed folder's entries whose names are not valid UTF-8 are packed
// under their own bytes, a sub-folder with everything in it, as tar packs
// such names further down; a folder holding only such names makes a
// package of them. Both forms of the command line.
TEST(CrateonCommandLine, AFolderIsPackedWithEntriesWhoseNamesAreNotText) {
    const QString box = pwtest::freshDir("crateon-folder-bytes");
    const QByteArray parent = QFile::encodeName(box) + "/parent";
    writeBytesNamed(parent + "/mixed/good.txt", "good\n");
    writeBytesNamed(parent + "/mixed/bad\xFF" "name.txt", "bad\n");
    writeBytesNamed(parent + "/mixed/sub\xFE/in\xFD.txt", "in\n");
    writeBytesNamed(parent + "/mixed/sub\xFE/plain.txt", "plain\n");
    writeBytesNamed(parent + "/only/x\xFF", "x\n");
    const QList<QByteArray> mixed = {"bad\xFF" "name.txt", "good.txt", "sub\xFE/", "sub\xFE/in\xFD.txt",
                                     "sub\xFE/plain.txt"};
    const QList<QByteArray> only = {"x\xFF"};

    struct Case {
        const char* what;
        QList<QByteArray> args;
        QString folder;
        QList<QByteArray> members;
    };
    const Case cases[] = {
        {"beside good.txt", {"-qpack", parent + "/", "mixed"}, "mixed", mixed},
        {"beside good.txt, one argument", {"-qpack\r\n" + parent + "/\r\nmixed"}, "mixed", mixed},
        {"only such names", {"-qpack", parent + "/", "only"}, "only", only},
        {"only such names, one argument", {"-qpack\r\n" + parent + "/\r\nonly"}, "only", only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString package = box + "/parent/" + c.folder + ".tgz";
        QFile::remove(package);
        ChildRun r = RunCrateonBytes(c.args, box);
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(" Created file: " + package)) << r.out.toStdString();
        EXPECT_EQ(memberNameBytes(package), c.members);
    }
}

// "-qpack <src>/ readme" from box where src/readme.tgz is there already: the
// run fails (exit 1), asks nothing and says "File exists" in its log.
static ChildRun QPackOntoAnExistingPackage(const QString& box, const QString& src) {
    ChildRun r = RunCrateon({"-qpack", src + "/", "readme"}, box, {QString(), QString(), false});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(" File exists: " + src + "/readme.tgz (not overwritten without a window; nothing packed)"))
        << r.out.toStdString();
    return r;
}

// "-qpack" onto a package that exists asks nobody: the run fails (exit 1)
// with the reason in its log, and the old package is kept as it was.
TEST(CrateonCommandLine, QPackNeverReplacesAPackageAndAsksNothing) {
    const QString box = pwtest::freshDir("crateon-exists");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    pwtest::writeFile(src + "/readme.tgz", "the old package\n");

    const ChildRun r = QPackOntoAnExistingPackage(box, src);
    EXPECT_EQ(pwtest::readFile(src + "/readme.tgz"), QByteArray("the old package\n"));
    EXPECT_EQ(packagesIn(src), QStringList{"readme.tgz"});
}

// Any entry at the package's name is a file that exists, also a link that
// leads nowhere: "-qpack" fails (exit 1) with "File exists" in its log, the
// link stays as it was and nothing is made where it leads.
TEST(CrateonCommandLine, QPackNeverReplacesALinkThatLeadsNowhere) {
    const QString box = pwtest::freshDir("crateon-link");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    QDir().mkpath(box + "/elsewhere");
    const QString target = box + "/elsewhere/readme.tgz";
    ASSERT_TRUE(QFile::link(target, src + "/readme.tgz"));

    const ChildRun r = QPackOntoAnExistingPackage(box, src);
    EXPECT_FALSE(r.out.contains("Created file")) << r.out.toStdString();
    const QFileInfo link(src + "/readme.tgz");
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(box + "/elsewhere").isEmpty());
    EXPECT_EQ(QDir(src).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"readme", "readme.tgz"}));
}

// The package is first written under a temporary name beside it, made
// afresh: links planted at the names that come first (CRATEON_PART_SEED
// makes their order known), leading nowhere, are passed over, never written
// through, and the package is a file of its own at its name.
TEST(CrateonCommandLine, QPackNeverWritesThroughALinkAtItsTemporaryName) {
    const QString box = pwtest::freshDir("crateon-part-link");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    QDir().mkpath(box + "/elsewhere");
    QRandomGenerator names(7);
    QStringList planted;
    for (int i = 0; i < 3; ++i) {
        const QString part =
            QStringLiteral(".readme.tgz.%1.part").arg(names.generate() % 1000000, 6, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::link(box + "/elsewhere/" + QString::number(i), src + "/" + part));
        planted << part;
    }

    CrateonRunOptions o;
    o.environment = {QStringLiteral("CRATEON_PART_SEED=7")};
    const ChildRun r = RunCrateon({"-qpack", src + "/", "readme"}, box, o);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(QDir(box + "/elsewhere").isEmpty())
        << QDir(box + "/elsewhere").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    const QFileInfo package(src + "/readme.tgz");
    EXPECT_TRUE(package.isFile() && !package.isSymLink());
    EXPECT_EQ(membersOf(src + "/readme.tgz"), QStringList{"readme"});
    for (int i = 0; i < 3; ++i) {
        const QFileInfo link(src + "/" + planted.at(i));
        EXPECT_TRUE(link.isSymLink()) << planted.at(i).toStdString();
        EXPECT_EQ(link.symLinkTarget(), box + "/elsewhere/" + QString::number(i));
    }
    QStringList left = QDir(src).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QStringList wanted = planted + QStringList{"readme", "readme.tgz"};
    wanted.sort();
    EXPECT_EQ(left.join(' ').toStdString(), wanted.join(' ').toStdString());
}

// A name holding a line break cannot be packed: "-qpack" says so in its log
// on standard output, in the words of the message on standard error, and
// packs nothing.
TEST(CrateonCommandLine, QPackLogsThatANameHoldsALineBreak) {
    const QString box = pwtest::freshDir("crateon-linebreak");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    pwtest::writeFile(src + "/two\nlines", "t\n");
    const QString words = "These names cannot be packed because they hold a line break:";

    ChildRun r = RunCrateon({"-qpack", src + "/", "readme", "two\nlines"}, box, {QString(), QString(), false});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(words)) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d " + QRegularExpression::escape(words) + " two\nlines")))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Created file")) << r.out.toStdString();
    EXPECT_TRUE(packagesIn(src).isEmpty()) << packagesIn(src).join(' ').toStdString();
}

// An empty name (an empty argument, or a final CR LF in the one-argument
// form) is named as empty; the run goes on with the items found.
TEST(CrateonCommandLine, AnEmptyNameIsLoggedAsEmpty) {
    const QString box = pwtest::freshDir("crateon-empty");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/readme", "r\n");
    const QString says = " Not an item of the folder " + src + "/: \"\" (an empty name)";
    struct Case {
        QStringList args;
        int code;
    };
    const Case cases[] = {
        {{"-qpack", src + "/", "", "readme"}, 0},
        {{"-qpack\r\n" + src + "/\r\nreadme\r\n"}, 0},
        {{"-qpack", src + "/", ""}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        QFile::remove(src + "/readme.tgz");
        ChildRun r = crateon(c.args, box);
        EXPECT_EQ(r.code, c.code) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(says)) << r.out.toStdString();
        EXPECT_EQ(membersOf(src + "/readme.tgz"), c.code == 0 ? QStringList{"readme"} : QStringList{"(unreadable)"});
    }
}

// Waits for a condition that a child process brings about (a minute at most).
template <class Condition>
bool eventually(Condition done) {
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// The environment of a child Crateon that a test ends by a signal: its
// tools from `tools`, its temporary folder `tmp`, its settings in `box`,
// with the window on the offscreen platform or without a display.
QProcessEnvironment signalChildEnvironment(const QString& box, const QString& tools, const QString& tmp, bool window) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CRATEON_TOOLS_ROOT", tools);
    env.insert("TMPDIR", tmp);
    // The window system's runtime folder lies elsewhere, so that the
    // temporary folder holds only what Crateon puts there.
    const QString runtime = pwtest::freshDir("crateon-signal-runtime");
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (window) env.insert("QT_QPA_PLATFORM", "offscreen");
    else env.remove("QT_QPA_PLATFORM");
    env.insert("PW_USER_CONFIG_DIR", box + "/config");
    env.insert("PW_MACHINE_CONFIG_DIR", box + "/machine");
    env.insert("PW_USER_DATA_DIR", box + "/data");
    return env;
}

// Sends `signal` to the running child and checks that it ended by that
// signal, its private temporary folder removed.
void expectEndsBySignal(QProcess& p, int signal, const QString& tmp) {
    ASSERT_EQ(::kill(pid_t(p.processId()), signal), 0);
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill(); // left running: not by this test
        p.waitForFinished(30000);
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    ASSERT_TRUE(ended) << "still running after the signal; " << out.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << out.toStdString();
    EXPECT_EQ(p.exitCode(), signal) << out.toStdString();
    EXPECT_TRUE(PrivateFoldersIn(tmp).isEmpty()) << PrivateFoldersIn(tmp).join(' ').toStdString();
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Crateon ended by SIGTERM or SIGINT stops its tool and removes its private
// temporary folder, windowless while tar runs and with its window open; the
// exit status reports the signal.
TEST(CrateonCommandLine, TerminationSignalsRemoveThePrivateTemporaryFolder) {
    const QString box = pwtest::freshDir("crateon-signal");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    // A tar that answers the start-up's plain run and then, packing, notes
    // its process id and waits until it is stopped.
    const QString tools = box + "/tools";
    QDir().mkpath(tools);
    for (const char* t : {"chmod", "ls"}) QFile::link(QStringLiteral("/usr/bin/") + t, tools + "/" + t);
    pwtest::writeFile(tools + "/tar", "#!/bin/sh\n[ $# -eq 0 ] && exit 2\necho $$ > \"$0.pid.tmp\"\n"
                                      "mv \"$0.pid.tmp\" \"$0.pid\"\nexec /bin/sleep 600\n");
    QFile::setPermissions(tools + "/tar", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case {
        const char* what;
        QStringList args;
        bool window;
        int signal;
    };
    const Case cases[] = {
        {"-qpack while tar runs, SIGTERM", {"-qpack", src + "/", "a.txt"}, false, SIGTERM},
        {"-qpack while tar runs, SIGINT", {"-qpack", src + "/", "a.txt"}, false, SIGINT},
        {"the window, SIGTERM", {"-d", src}, true, SIGTERM},
        {"the window, SIGINT", {"-d", src}, true, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tmp = pwtest::freshDir("crateon-signal-tmp");
        QFile::remove(tools + "/tar.pid");
        QProcess p;
        p.setProcessEnvironment(signalChildEnvironment(box, tools, tmp, c.window));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PW_BIN_DIR) + "/crateon", c.args);
        ASSERT_TRUE(p.waitForStarted(30000));

        // The private folder exists while the program works (for the
        // window, from its start; windowless, while tar runs).
        qint64 tarPid = 0;
        if (c.window) {
            ASSERT_TRUE(
                eventually([&] { return !PrivateFoldersIn(tmp).isEmpty() || p.state() == QProcess::NotRunning; }));
        } else {
            ASSERT_TRUE(eventually([&] { return QFile::exists(tools + "/tar.pid") || p.state() == QProcess::NotRunning; }));
            tarPid = pwtest::readFile(tools + "/tar.pid").trimmed().toLongLong();
            ASSERT_GT(tarPid, 0);
        }
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
        ASSERT_EQ(PrivateFoldersIn(tmp).size(), 1);

        expectEndsBySignal(p, c.signal, tmp);
        if (tarPid > 0) {
            // tar was stopped, not left running on its own.
            const char state = processState(tarPid);
            EXPECT_TRUE(state == '\0' || state == 'Z') << state;
            if (state != '\0' && state != 'Z') ::kill(pid_t(tarPid), SIGKILL);  // left running: not by this test
            EXPECT_TRUE(packagesIn(src).isEmpty()) << packagesIn(src).join(' ').toStdString();
        }
    }
}

// The dialogs that a start-up command opens before the window's own event
// loop runs (the package dialog, the permission window, the box of an
// archive that cannot be opened) do not hold the program: a signal ends it
// by that signal, its private temporary folder removed.
TEST(CrateonCommandLine, TerminationSignalsEndTheDialogsAStartUpCommandOpens) {
    const QString box = pwtest::freshDir("crateon-signal-dialogs");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    pwtest::writeFile(box + "/pkgs/x.tgz", "not a gzip stream\n");
    // The real tools, each run noted as "<process id> <tool> <arguments>".
    const QString tools = box + "/tools";
    const QString calls = tools + "/calls";
    QDir().mkpath(tools);
    for (const char* t : {"tar", "chmod", "ls", "find"}) {
        pwtest::writeFile(tools + "/" + t, QByteArray("#!/bin/sh\necho \"$$ ") + t + " $*\" >> \"" +
                                               calls.toLocal8Bit() + "\"\nexec /usr/bin/" + t + " \"$@\"\n");
        QFile::setPermissions(tools + "/" + t, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The process of the run of `tool arguments...` that begins with `call`,
    // 0 while there was none.
    auto processOf = [&](const QString& call) -> qint64 {
        for (const QString& line : QString::fromLocal8Bit(pwtest::readFile(calls)).split('\n')) {
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0 && line.mid(blank + 1).startsWith(call)) return line.left(blank).toLongLong();
        }
        return 0;
    };

    struct Case {
        const char* what;
        QStringList args;
        QString lastToolBeforeTheDialog;
    };
    // The package dialog and the permission window follow the start-up's
    // permission self-test (its "ls -ln" is the last tool run before them);
    // the box follows tar's failed listing of the archive.
    const Case forms[] = {
        {"-pack: the package dialog", {"-pack", src + "/", "a.txt"}, "ls -ln"},
        {"-perms: the permission window", {"-perms", src + "/", "a.txt"}, "ls -ln"},
        {"-open, not gzip: the Error Opening Package box", {"-open", box + "/pkgs/", "x.tgz"}, "tar -i -Ptzvf"},
    };
    for (const Case& c : forms) {
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.what) + (signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
            const QString tmp = pwtest::freshDir("crateon-signal-tmp");
            QFile::remove(calls);
            QProcess p;
            p.setProcessEnvironment(signalChildEnvironment(box, tools, tmp, true));
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(PW_BIN_DIR) + "/crateon", c.args);
            ASSERT_TRUE(p.waitForStarted(30000));

            // The dialog comes once the last tool before it has ended.
            qint64 last = 0;
            ASSERT_TRUE(eventually([&] {
                last = processOf(c.lastToolBeforeTheDialog);
                return (last > 0 && processState(last) == '\0') || p.state() == QProcess::NotRunning;
            }));
            ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
            ASSERT_EQ(PrivateFoldersIn(tmp).size(), 1);

            expectEndsBySignal(p, signal, tmp);
            EXPECT_TRUE(packagesIn(src).isEmpty()) << packagesIn(src).join(' ').toStdString();
        }
    }
}

// The overwrite question's texts (path, CR, detail) and a message box's
// lines reach the output with no bare carriage return.
TEST(CrateonCommandLine, QuestionTextsReachTheOutputWithoutABareCarriageReturn) {
    const QString box = pwtest::freshDir("crateon-cr");
    pwtest::writeFile(box + "/src/a.txt", "hello\n");
    pwtest::writeFile(box + "/src/sub/f", "f\n");
    QDir().mkpath(box + "/pkg");
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", box + "/pkg/file.tgz", "a.txt"}, box + "/src"), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", box + "/pkg/folder.tgz", "sub"}, box + "/src"), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-cf", box + "/pkg/empty.tar", "-T", "/dev/null"}, box), 0);
    pwtest::writeFile(box + "/out/a.txt", "mine\n");
    pwtest::writeFile(box + "/out/sub/g", "g\n");

    ChildRun file = crateon({"-extract", box + "/pkg/", "file.tgz", box + "/out/"}, box);
    EXPECT_EQ(file.code, 1) << file.out.toStdString();
    EXPECT_FALSE(file.out.contains('\r')) << file.out.toStdString();
    EXPECT_TRUE(file.out.contains(" File exists: " + box + "/out/a.txt 5 bytes, ")) << file.out.toStdString();
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("mine\n"));

    ChildRun folder = crateon({"-extract", box + "/pkg/", "folder.tgz", box + "/out/"}, box);
    EXPECT_EQ(folder.code, 1) << folder.out.toStdString();
    EXPECT_FALSE(folder.out.contains('\r')) << folder.out.toStdString();
    EXPECT_TRUE(folder.out.contains(" File exists: " + box + "/out/sub/ (not overwritten"))
        << folder.out.toStdString();
    EXPECT_FALSE(QFile::exists(box + "/out/sub/f"));

    ChildRun empty = crateon({"-extract", box + "/pkg/", "empty.tar", box + "/out/"}, box);
    EXPECT_EQ(empty.code, 1) << empty.out.toStdString();
    EXPECT_FALSE(empty.out.contains('\r')) << empty.out.toStdString();
    EXPECT_TRUE(empty.out.contains("Nothing to extract\n" + box + "/pkg/empty.tar")) << empty.out.toStdString();
}

} // namespace
