// Package building with the real tar, through a tools folder that records
// the exact argument lists.
#include "EngineFixture.h"
#include "packager/engine/ArchiveMembers.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace crateon;
using namespace enginetest;

namespace {

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        tools.passThrough("tar");
        tools.passThrough("cp");
        s.engine.setToolsFolder(tools.path());
        // The closing slash is kept because the tests build paths by plain concatenation. Where
        // the folder's own name is needed they chop the slash first, since QFileInfo::fileName()
        // is empty for a path that ends in one.
        dir = pwtest::freshDir("app") + "/";
        pwtest::writeFile(dir + "a.txt", "hello\n");
        pwtest::writeFile(dir + "bin/tool", "#!/bin/sh\n");
        s.ws.folder = dir;
        s.ws.entries = {"a.txt", "bin"};
        platform::SetMachineValue(kCrateonKey, "usr8", "");
    }
    // Calls /usr/bin/tar directly instead of going through the tools folder, so that looking into
    // a package adds nothing to the recorded calls. The default flags suit a .tgz; plain and bzip2
    // packages need their own.
    QString listing(const QString& archive, const QString& flags = "-tvzf") {
        return runReal("/usr/bin/tar", {flags, archive});
    }
    // Declared before the engine setup and therefore destroyed after it, because the engine is
    // given this folder's path.
    ToolsFolder tools{"packtools"};
    EngineSetup s;
    QString dir;
};

} // namespace

TEST_F(PackTest, WorkedExampleOwnerUsr3) {
    s.ws.selection = {dir + "a.txt", dir + "bin"};
    TarOptions o = s.engine.frmTarLoad();
    // With two items selected the proposed name is that of the folder itself. A single item gives
    // its own name instead, as with a.tgz and bin.tgz in later tests.
    EXPECT_EQ(o.outputFile, dir + QFileInfo(dir.chopped(1)).fileName() + ".tgz");
    EXPECT_EQ(o.ownerCount, 8);  // root only with a visible Set Owner button
    o.ownerTopIndex = 2;         // usr3 scrolled into view
    ASSERT_TRUE(s.engine.packTar(o));

    const auto calls = tools.callsOf("tar");
    ASSERT_EQ(calls.size(), 1);
    const QStringList& a = calls[0];
    // The 13 arguments are the seven fixed ones up to -f, the temporary output at index 7, four
    // options that say how names are read, and the name list file at index 12.
    ASSERT_EQ(a.size(), 13);
    EXPECT_EQ(a.mid(0, 7), (QStringList{"-C", dir, "-zcv", "--owner=502", "--group=1", "--numeric-owner", "-f"}));
    EXPECT_TRUE(a[7].startsWith(dir + "." + QFileInfo(o.outputFile).fileName() + ".")) << a[7].toStdString();  // written beside the target
    // The names come from a file, NUL-terminated, read exactly.
    EXPECT_EQ(a.mid(8, 4), (QStringList{"--no-unquote", "--null", "--verbatim-files-from", "-T"}));
    // The list file is already gone when packTar returns, as the next check shows, so the names
    // must have been recorded while tar was running.
    EXPECT_EQ(tools.namesOf("tar").at(0), (QStringList{"a.txt", "bin"}));
    EXPECT_FALSE(QFileInfo::exists(a[12]));

    const QString list = listing(o.outputFile);
    // The size 6 is the five letters of "hello" and the line feed. Owner and group appear as the
    // numbers 502/1 because the archive was written with --numeric-owner.
    EXPECT_TRUE(list.contains(QRegularExpression(R"(502/1 +6 [^\n]* a\.txt)"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QRegularExpression(R"(502/1 [^\n]* bin/tool)")));
    EXPECT_TRUE(s.ws.logContains(" Created file: " + o.outputFile));
    EXPECT_TRUE(s.ws.calls.contains("refreshKeepList"));
    // The temporary file at index 7 must not remain beside the finished package.
    EXPECT_FALSE(QFileInfo::exists(a[7]));
}

TEST_F(PackTest, ArchiveKindsByName) {
    s.ws.selection = {dir + "a.txt"};
    struct Case { const char* name; const char* letters; };
    const Case cases[] = {{"x.tar.gz", "-zcv"}, {"x.tbz2", "-jcv"}, {"x.tar", "-cv"}};
    for (const Case& c : cases) {
        // Each pass expects exactly one call, so the calls of the previous pass have to go first.
        tools.clearCalls();
        TarOptions o = s.engine.frmTarLoad();
        o.outputFile = dir + c.name;
        o.setOwner = false;
        o.setGroup = false;
        ASSERT_TRUE(s.engine.packTar(o)) << c.name;
        const auto calls = tools.callsOf("tar");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0][2], QString::fromLatin1(c.letters));
        // With owner and group switched off, --numeric-owner moves up from index 5 to index 3,
        // directly behind the mode letters.
        EXPECT_EQ(calls[0][3], QStringLiteral("--numeric-owner"));  // no owner or group options
    }
    EXPECT_TRUE(listing(dir + "x.tbz2", "-tvjf").contains("a.txt"));

    // Upper-case extension: refused before tar runs.
    tools.clearCalls();
    TarOptions bad = s.engine.frmTarLoad();
    bad.outputFile = dir + "pkg.TGZ";
    EXPECT_FALSE(s.engine.packTar(bad));
    EXPECT_TRUE(bad.selectOutputText);
    EXPECT_TRUE(tools.calls().isEmpty());
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(pwtest::messages().shown().back().text, QStringLiteral("Unrecognized Tar file extension"));
    EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Output file error.."));
}

TEST_F(PackTest, AppendToPlainTarAndRefuseAppendToCompressed) {
    s.ws.selection = {dir + "a.txt"};
    TarOptions o = s.engine.frmTarLoad();
    o.outputFile = dir + "pkg.tar";
    // The name was assigned directly, so the change handler is called by hand before appendEnabled
    // is looked at.
    o.outputFileChanged();
    ASSERT_TRUE(o.appendEnabled);
    ASSERT_TRUE(s.engine.packTar(o));
    // The package's own modes outlast the append.
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "pkg.tar").constData(), 0640), 0);
    s.ws.selection = {dir + "bin"};
    tools.clearCalls();
    o.appendMode = true;
    pwtest::messages().queueAnswer(platform::vbYes);  // overwrite? yes
    ASSERT_TRUE(s.engine.packTar(o));
    EXPECT_EQ(tools.callsOf("tar").at(0).at(2), QStringLiteral("-rv"));
    // QFileInfo reports the rights of the running user next to those of the owner, so mode 0640
    // appears as five flags: read and write twice, and read for the group.
    EXPECT_EQ(QFileInfo(dir + "pkg.tar").permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                            QFileDevice::ReadGroup);
    const QString list = listing(dir + "pkg.tar", "-tvf");
    // The first member must survive the second run, which shows that the package was extended and
    // not written anew.
    EXPECT_TRUE(list.contains("a.txt")) << list.toStdString() << s.ws.log.join("\n").toStdString();
    // The blank before the name matters: a member stored as "bin/tool" would not match, while
    // "tool" on its own does.
    EXPECT_TRUE(list.contains(" tool\n"));  // one folder selected: its contents

    // Append to .tgz: "Create a new file instead?" OK packs with c.
    TarOptions z = s.engine.frmTarLoad();
    z.outputFile = dir + "pkg.tgz";
    z.appendMode = true;
    tools.clearCalls();
    pwtest::messages().queueAnswer(platform::vbOK);
    ASSERT_TRUE(s.engine.packTar(z));
    // packTar takes the options by reference and clears the append choice in them once a new file
    // is agreed to. The mode letters then hold c where an append has r, as tar cannot append to a
    // compressed archive.
    EXPECT_FALSE(z.appendMode);
    EXPECT_EQ(tools.callsOf("tar").at(0).at(2), QStringLiteral("-zcv"));
}

// A failing tar must leave the old package byte for byte as it was. The folder then holds exactly
// two files, a.txt and old.tgz: bin is a folder and is not counted, and hidden files are included
// because the temporary output starts with a dot.
TEST_F(PackTest, FailedTarLeavesOldPackageAndNeverLogsCreated) {
    s.ws.selection = {dir + "a.txt"};
    pwtest::writeFile(dir + "old.tgz", "previous package");
    tools.scripted("tar", "echo 'tar: something broke' >&2; exit 1");
    TarOptions o = s.engine.frmTarLoad();
    o.outputFile = dir + "old.tgz";
    pwtest::messages().queueAnswer(platform::vbYes);
    EXPECT_FALSE(s.engine.packTar(o));  // the dialog stays open
    EXPECT_EQ(pwtest::readFile(dir + "old.tgz"), QByteArray("previous package"));
    EXPECT_FALSE(s.ws.logContains("Created file"));
    EXPECT_TRUE(s.ws.logContains(" FAILED to create file: " + dir + "old.tgz"));
    EXPECT_TRUE(s.ws.logContains("tar: something broke"));
    // The fixed opening of the message is 33 characters long; the text behind it is not compared.
    EXPECT_EQ(pwtest::messages().shown().back().text.left(33), QStringLiteral("Error: An unknown error occurred."));
    // No leftover partial file.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Exit code 2: the command line is offered in an input box.
    tools.scripted("tar", "exit 2");
    // The old package is still there after the first failure, so the replace question comes again
    // and needs its own answer.
    pwtest::messages().queueAnswer(platform::vbYes);
    EXPECT_FALSE(s.engine.packTar(o));
    EXPECT_TRUE(s.dlg.inputBoxCommand.startsWith(tools.path() + "tar -C "));
}

// Items are copied to a staging folder first: ordinary ones into its tmp subfolder, usr8 beside
// that subfolder. Since tar runs inside tmp, it reaches usr8 as "../usr8", and the package stores
// it under that name.
TEST_F(PackTest, Usr8LayoutFromStagingFolder) {
    pwtest::writeFile(dir + "usr8/data/cfg", "x=1\n");
    s.ws.entries << "usr8";
    s.ws.selection = {dir + "usr8", dir + "bin"};
    TarOptions o = s.engine.frmTarLoad();
    ASSERT_TRUE(o.usr8Support);
    o.outputFile = dir + "pkg.tgz";
    ASSERT_TRUE(s.engine.packTar(o));
    const auto tar = tools.callsOf("tar").at(0);
    const QString staging = tar[1].chopped(4);  // ".../_CRhhmmss.tmp" + "/tmp"
    EXPECT_TRUE(tar[1].endsWith("/tmp"));
    EXPECT_TRUE(QFileInfo(staging).fileName().startsWith("_CR"));
    // The P keeps the leading "../" in member names, which tar would otherwise strip.
    EXPECT_EQ(tar[2], QStringLiteral("-zcvP"));
    EXPECT_EQ(tar.mid(8, 4), (QStringList{"--no-unquote", "--null", "--verbatim-files-from", "-T"}));
    EXPECT_EQ(tools.namesOf("tar").at(0), (QStringList{"bin", "../usr8"}));
    const auto cp = tools.callsOf("cp");
    ASSERT_EQ(cp.size(), 2);
    // cp gets the bare names "bin" and "usr8", so they resolve only if it runs in the package's
    // source folder. The "--" ends its options, so a name with a leading dash is still taken as a
    // name.
    EXPECT_EQ(cp[0], (QStringList{"-rpt", staging + "/tmp", "--", "bin"}));
    EXPECT_EQ(cp[1], (QStringList{"-rpt", staging, "--", "usr8"}));
    EXPECT_FALSE(QFileInfo::exists(staging));
    const QString list = listing(dir + "pkg.tgz");
    EXPECT_TRUE(list.contains(" ../usr8/data/cfg"));
    EXPECT_TRUE(list.contains(" bin/tool"));

    // With the flag off, usr8 is packed like any other folder.
    platform::SetMachineValue(kCrateonKey, "usr8", "0");
    tools.clearCalls();
    // The options are loaded again after the flag has changed, because usr8Support is settled when
    // they are loaded.
    TarOptions off = s.engine.frmTarLoad();
    EXPECT_FALSE(off.usr8Support);
    off.outputFile = dir + "plain.tgz";
    ASSERT_TRUE(s.engine.packTar(off));
    // The names now keep the order of the selection and carry no "../"; with staging, bin came
    // before usr8.
    EXPECT_EQ(tools.namesOf("tar").at(0), (QStringList{"usr8", "bin"}));
}

TEST_F(PackTest, ParentFolderAndContentsOnly) {
    // "Include Parent Folder In Archive": base is the parent, items start
    // with the folder's name.
    s.ws.selection = {dir + "a.txt"};
    TarOptions o = s.engine.frmTarLoad();
    o.includeParent = true;
    o.outputFile = dir + "p.tgz";
    ASSERT_TRUE(s.engine.packTar(o));
    const QString name = QFileInfo(dir.chopped(1)).fileName();
    auto a = tools.callsOf("tar").at(0);
    // For a folder /t/app/ the base becomes /t/ and the name handed to tar app/a.txt.
    // absolutePath() has no closing slash, hence the one added here.
    EXPECT_EQ(a[1], QFileInfo(dir.chopped(1)).absolutePath() + "/");
    EXPECT_EQ(tools.namesOf("tar").at(0), QStringList{name + "/a.txt"});

    // One folder, contents only: tar runs in that folder on its entries.
    tools.clearCalls();
    s.ws.selection = {dir + "bin"};
    TarOptions c = s.engine.frmTarLoad();
    EXPECT_TRUE(c.contentsOnlyVisible);
    // The package of a single folder is proposed beside that folder, not inside it, so it does not
    // become one of the entries being packed.
    EXPECT_EQ(c.outputFile, dir + "bin.tgz");
    ASSERT_TRUE(s.engine.packTar(c));
    a = tools.callsOf("tar").at(0);
    EXPECT_EQ(a[1], dir + "bin/");
    EXPECT_EQ(tools.namesOf("tar").at(0), QStringList{"tool"});
}

TEST_F(PackTest, QuickPackWholeFolderAfterQuestion) {
    s.ws.selection.clear();
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.quickPack();
    EXPECT_TRUE(s.ws.calls.contains("checkAll"));
    const QString out = dir + QFileInfo(dir.chopped(1)).fileName() + ".tgz";
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_TRUE(s.ws.logContains(" Created file: " + out));
    // Packing again with the old package selected leaves it out of the new one.
    s.ws.entries << QFileInfo(out).fileName();
    s.ws.selection.clear();
    // Two questions come in this run and the answers are used in order: OK for packing the whole
    // folder, then Yes for replacing the package of the first run.
    pwtest::messages().queueAnswer(platform::vbOK);
    pwtest::messages().queueAnswer(platform::vbYes);
    s.engine.quickPack();
    EXPECT_FALSE(listing(out).contains(".tgz"));
}

// A link at the package's name is there even when it leads nowhere: the
// replace question is asked, No keeps the link and writes nothing (not at
// its target either), Yes replaces the link itself by the package.
TEST_F(PackTest, ALinkThatLeadsNowhereAtThePackageNameIsAskedAbout) {
    s.ws.selection = {dir + "a.txt"};
    const QString target = dir + "gone/elsewhere.tgz";
    for (const int answer : {int(platform::vbNo), int(platform::vbYes)}) {
        SCOPED_TRACE(answer == platform::vbYes ? "Yes" : "No");
        // The link or package of the previous pass has to go, because QFile::link fails when the
        // name is taken. In the first pass there is nothing to remove and the result is ignored.
        QFile::remove(dir + "a.tgz");
        ASSERT_TRUE(QFile::link(target, dir + "a.tgz"));
        tools.clearCalls();
        pwtest::resetMessages();
        pwtest::messages().queueAnswer(answer);
        TarOptions o = s.engine.frmTarLoad();
        ASSERT_EQ(o.outputFile, dir + "a.tgz");
        EXPECT_EQ(s.engine.packTar(o), answer == platform::vbYes);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, "'" + dir + "a.tgz' already exists.\rOverwrite?");
        // QFileInfo::exists follows links, so it would also be false for the link itself. That is
        // why the link is examined below with isSymLink instead.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(dir + "gone"));
        const QFileInfo at(dir + "a.tgz");
        if (answer == platform::vbNo) {
            EXPECT_TRUE(tools.callsOf("tar").isEmpty());
            EXPECT_TRUE(at.isSymLink());
            EXPECT_EQ(at.symLinkTarget(), target);
        } else {
            EXPECT_FALSE(at.isSymLink());
            EXPECT_EQ(listing(dir + "a.tgz", "-tzf"), "a.txt\n");
        }
    }
}

TEST_F(PackTest, NameWithLineBreakRefused) {
    pwtest::writeFile(dir + "bad\nname", "x");
    s.ws.selection = {dir + "bad\nname"};
    TarOptions o = s.engine.frmTarLoad();
    o.outputFile = dir + "n.tgz";
    EXPECT_FALSE(s.engine.packTar(o));
    // No call of any tool is recorded, so the name is refused before anything is copied or packed.
    EXPECT_TRUE(tools.calls().isEmpty());
}

TEST_F(PackTest, PostActions) {
    s.ws.selection = {dir + "a.txt"};
    TarOptions o = s.engine.frmTarLoad();
    EXPECT_EQ(o.outputFile, dir + "a.tgz");
    o.copyToClipboard = o.serialDownload = o.networkDownload = true;
    ASSERT_TRUE(s.engine.packTar(o));
    EXPECT_EQ(s.dlg.clipboard, QStringList{dir + "a.tgz"});
    EXPECT_EQ(s.ws.downloadFile, dir + "a.tgz");
    const int serial = s.ws.calls.indexOf("showSerialDownload");
    // indexOf gives -1 for a missing call. Without this check the order test below would pass even
    // if the serial download had never been shown.
    EXPECT_GE(serial, 0);
    EXPECT_GT(s.ws.calls.indexOf("netSetFile"), serial);
}

// One folder packed "contents only" whose entries are not all files and
// folders: each entry is one member, a link is stored as the link with its
// target, a FIFO as a FIFO; and Crateon extracts the package it made.
TEST_F(PackTest, ContentsOnlyPacksEveryEntryOnceAndLinksAsLinks) {
    const QString mixed = dir + "mixed/";
    pwtest::writeFile(mixed + "file", "hello\n");
    pwtest::writeFile(mixed + "sub/inner", "in\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(mixed + "fifo").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("nowhere", mixed + "dangling"));
    // Following either link would never reach a file, so these two can be packed only as links.
    ASSERT_TRUE(QFile::link("b", mixed + "a"));  // a -> b -> a
    ASSERT_TRUE(QFile::link("a", mixed + "b"));
    ASSERT_TRUE(QFile::link("file", mixed + "tofile"));
    s.ws.entries << "mixed";
    s.ws.selection = {dir + "mixed"};
    s.ws.visible = false;

    // Packs the folder and returns the names tar was given. It uses EXPECT checks because a gtest
    // ASSERT returns without a value and does not compile in a lambda that returns one.
    auto pack = [&](const QString& output) {
        tools.clearCalls();
        TarOptions o = s.engine.frmTarLoad();
        EXPECT_TRUE(o.contentsOnly);
        o.outputFile = output;
        EXPECT_TRUE(s.engine.packTar(o));
        EXPECT_EQ(tools.callsOf("tar").at(0).at(1), mixed);  // tar runs in the folder itself
        return tools.namesOf("tar").value(0);
    };
    struct Want {
        MemberType type;
        QString target;
    };
    // Requires the package to hold exactly the wanted members. An unknown member fails at the
    // lookup, a duplicate ends with a count of 2, and a missing one gets a fresh count of 0 in the
    // last loop.
    auto checkPackage = [](const QString& package, const std::map<QString, Want>& wanted) {
        const MemberList read = readArchiveMembers(package, ArchiveKind::Gzip);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        std::map<QString, int> seen;
        for (const ArchiveMember& m : read.members) {
            SCOPED_TRACE(m.name.toStdString());
            ++seen[m.name];
            const auto w = wanted.find(m.name);
            ASSERT_NE(w, wanted.end());
            EXPECT_EQ(m.type, w->second.type);
            EXPECT_EQ(m.linkTarget, w->second.target);
        }
        for (const auto& [name, w] : wanted) EXPECT_EQ(seen[name], 1) << name.toStdString();
    };

    // Each name reaches tar once: the sub-folder first, then the rest.
    QStringList names = pack(dir + "mixed.tgz");
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), QStringLiteral("sub"));
    // Sorted because only the place of the sub-folder at the front is checked, not the order of
    // the rest.
    names.sort();
    // Only the top level is named: tar walks into "sub" by itself. Naming sub/inner as well would
    // store it twice.
    EXPECT_EQ(names, (QStringList{"a", "b", "dangling", "fifo", "file", "sub", "tofile"}));
    std::map<QString, Want> wanted = {
        {"sub/", {MemberType::Folder, {}}},          {"sub/inner", {MemberType::File, {}}},
        {"file", {MemberType::File, {}}},            {"fifo", {MemberType::Fifo, {}}},
        {"dangling", {MemberType::SymLink, "nowhere"}}, {"a", {MemberType::SymLink, "b"}},
        {"b", {MemberType::SymLink, "a"}},           {"tofile", {MemberType::SymLink, "file"}},
    };
    checkPackage(dir + "mixed.tgz", wanted);

    // Extracting it refuses the FIFO, and only the FIFO; nothing is made.
    pwtest::resetMessages();
    s.ws.archive = dir + "mixed.tgz";
    s.ws.output = dir + "out-fifo";
    EXPECT_FALSE(s.engine.quickExtract());
    ASSERT_FALSE(pwtest::messages().shown().empty());
    // The blank line ends the heading, so a match at the very end of the text means the FIFO is
    // the only member listed.
    EXPECT_TRUE(pwtest::messages().shown().back().text.endsWith("\r\n\r\nfifo: FIFO"))
        << pwtest::messages().shown().back().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "out-fifo"));

    // Without the FIFO the package extracts whole, by "-extract" and by
    // Extract All, links made as they were packed.
    ASSERT_TRUE(QFile::remove(mixed + "fifo"));
    wanted.erase("fifo");
    pack(dir + "links.tgz");
    checkPackage(dir + "links.tgz", wanted);
    s.ws.archive = dir + "links.tgz";
    for (const bool fromTree : {false, true}) {
        SCOPED_TRACE(fromTree ? "Extract All" : "-extract");
        pwtest::resetMessages();
        const QString out = pwtest::freshDir(fromTree ? "links-all" : "links-quick");
        // freshDir supplies an unused path and the folder is removed again, so the extraction has
        // to make it.
        QDir(out).removeRecursively();
        s.ws.output = out;
        // Extract All works after the tree has been loaded from the archive, while quickExtract is
        // called without that step.
        if (fromTree) s.engine.cmdRefresh_Click();
        ASSERT_TRUE(fromTree ? s.engine.extractArchive(true) : s.engine.quickExtract())
            << (pwtest::messages().shown().empty() ? std::string()
                                                    : pwtest::messages().shown().back().text.toStdString());
        EXPECT_EQ(pwtest::readFile(out + "/file"), QByteArray("hello\n"));
        EXPECT_EQ(pwtest::readFile(out + "/sub/inner"), QByteArray("in\n"));
        // Read through the link, which shows that its relative target resolves inside the new
        // output folder.
        EXPECT_EQ(pwtest::readFile(out + "/tofile"), QByteArray("hello\n"));
        for (const auto& [name, target] : std::map<QString, QString>{{"dangling", "nowhere"}, {"a", "b"}, {"b", "a"},
                                                                      {"tofile", "file"}}) {
            const QByteArray link = QFile::encodeName(out + "/" + name);
            char buffer[64] = {};
            // readlink adds no closing NUL, so its return value sets the length. On failure it
            // returns -1, and QByteArray then measures the zeroed buffer and comes out empty,
            // which matches none of the targets.
            EXPECT_EQ(QByteArray(buffer, int(::readlink(link.constData(), buffer, sizeof buffer))), target.toUtf8())
                << name.toStdString();
        }
        // Without QDir::System the listing would leave out links that lead nowhere, here dangling,
        // a and b.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name),
                  (QStringList{"a", "b", "dangling", "file", "sub", "tofile"}));
    }
}
