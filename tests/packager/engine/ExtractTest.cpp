// Listing into the tree and extraction with the real tar: the exact
// extraction command, overwrite questions, and hostile archives.
#include "EngineFixture.h"
#include "ArchiveBytes.h"
#include "packager/engine/ExtractionSafety.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

using namespace crateon;
using namespace enginetest;

namespace {

// Packs a small source tree with the real tar and gives the engine recording tools and an empty
// output folder. Tests that extract through the tree call list() first, because the tree supplies
// the member names; the quick extraction works without it.
class ExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        // The engine finds its tools in this folder, so its calls are recorded. runReal() starts
        // /usr/bin programs directly, so building an archive leaves nothing in the record.
        for (const char* t : {"tar", "ar"}) tools.passThrough(t);
        s.engine.setToolsFolder(tools.path());
        src = pwtest::freshDir("src");
        // The script text is 10 bytes long with its line end, which is the size the listing and
        // properties tests expect for app.
        pwtest::writeFile(src + "/usr8/bin/app", "#!/bin/sh\n");
        pwtest::writeFile(src + "/usr8/readme", "read me\n");
        pwtest::writeFile(src + "/top.txt", "top\n");
        pkg = pwtest::freshDir("pkg") + "/app.tgz";
        // The leading "./" becomes part of the member names, so the tree must be searched for
        // "./top.txt" and not "top.txt".
        runReal("/usr/bin/tar", {"-C", src, "-czf", pkg, "./usr8", "./top.txt"});
        out = pwtest::freshDir("out");
    }
    void list() {
        s.ws.archive = pkg;
        s.ws.output = out;
        s.engine.cmdRefresh_Click();
    }
    // Searches from the newest call back. An extraction has its mode letters, such as "-zxv", at
    // index 3, after -i, -C and the folder. A listing is just -i, -Ptzvf and the archive, so the
    // size test passes over it. An empty result means that no extraction was run.
    QStringList lastExtractArgs() {
        const auto calls = tools.callsOf("tar");
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->size() > 3 && it->at(3).contains('x')) return *it;
        return {};
    }
    // The member names of the last extraction's file list.
    QStringList lastExtractNames() {
        const auto calls = tools.callsOf("tar");
        const auto names = tools.namesOf("tar");
        // callsOf() and namesOf() hold one entry for each tar call in the same order, so the index
        // of the extraction found in one picks its file list in the other.
        for (qsizetype i = calls.size() - 1; i >= 0; --i)
            if (calls[i].size() > 3 && calls[i].at(3).contains('x')) return names.value(i);
        return {};
    }
    // The extraction's arguments up to the file list: the private folder
    // inside the output folder, then the fixed options.
    void expectExtractCommand(const QStringList& a, const QString& folder, bool withList) {
        // Stops here on a short list, since the checks below index into it. Seven arguments are
        // the whole command for a full extraction; with a file list there are five more options
        // and, at index 12, the path of the list, which makes 13.
        ASSERT_GE(a.size(), 7);
        EXPECT_EQ(a.mid(0, 2), (QStringList{"-i", "-C"}));
        EXPECT_TRUE(a[2].startsWith(folder + "/.crateon-unpack-")) << a[2].toStdString();
        EXPECT_EQ(a.mid(3, 4), (QStringList{"-zxv", "--preserve-permissions", "-f", pkg}));
        if (withList) {
            ASSERT_EQ(a.size(), 13);
            EXPECT_EQ(a.mid(7, 5), (QStringList{"--no-unquote", "--no-wildcards", "--null", "--verbatim-files-from", "-T"}));
        } else {
            EXPECT_EQ(a.size(), 7);
        }
        // The private folder is gone afterwards.
        EXPECT_FALSE(QFileInfo::exists(a[2]));
    }
    ToolsFolder tools{"extracttools"};
    EngineSetup s;
    QString src, pkg, out;
};

} // namespace

TEST_F(ExtractTest, ListingFillsTreeWithDescriptions) {
    list();
    // The listing is the first tar call on record. Its -P keeps member names as they are stored,
    // so a leading "/" or "../" stays visible to the engine.
    EXPECT_EQ(tools.callsOf("tar").at(0), (QStringList{"-i", "-Ptzvf", pkg}));
    auto& t = s.engine.tarTree();
    const auto* app = t.findPath("./usr8/bin/app");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->tag.startsWith("Size:                 10 bytes"));
    EXPECT_NE(t.findPath("./top.txt"), nullptr);
    EXPECT_TRUE(s.ws.enabled.value(WsControl::UnTar));
    EXPECT_TRUE(s.ws.enabled.value(WsControl::Refresh));
    EXPECT_FALSE(s.ws.shown.value(WsControl::RefreshLabel));
    EXPECT_TRUE(s.ws.shown.value(WsControl::TarTree));
    EXPECT_EQ(s.ws.progress, 100);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(ExtractTest, ExtractSelectedNamesOneCheckedMember) {
    list();
    auto& t = s.engine.tarTree();
    // Clearing every check first makes app the only checked member, whatever state the listing
    // left the nodes in.
    t.setAllChecked(false);
    t.nodeCheck(t.findPath("./usr8/bin/app"), true);
    s.engine.cmdUnTarSelected_Click();
    expectExtractCommand(lastExtractArgs(), out, true);
    EXPECT_EQ(lastExtractNames(), QStringList{"./usr8/bin/app"});
    // tar unpacked into the private folder, so finding the file here shows that the engine moved
    // the result to its final place. The unchecked readme must not come with it.
    EXPECT_TRUE(QFileInfo(out + "/usr8/bin/app").isFile());
    EXPECT_FALSE(QFileInfo::exists(out + "/usr8/readme"));
    EXPECT_TRUE(s.ws.logContains(" Extracted file: " + pkg));
    EXPECT_FALSE(s.ws.shown.value(WsControl::FrameUntar));
    EXPECT_TRUE(s.ws.calls.contains("refreshKeepList"));
}

// The scripted answers are 0 for Yes, 1 for Yes to All, 2 for No and 3 for Cancel. Questions are
// put for the top nodes that already exist in the output folder, not for the files below them.
TEST_F(ExtractTest, OverwriteQuestions) {
    list();
    pwtest::writeFile(out + "/top.txt", "old");
    QDir().mkpath(out + "/usr8");
    // Folder ./usr8 first (folders sort first): No; then top.txt: Yes.
    s.dlg.overwriteAnswers = {2, 0};
    s.engine.cmdUnTar_Click();
    ASSERT_EQ(s.dlg.questions.size(), 2);
    EXPECT_EQ(s.dlg.questions[0], out + "/./usr8" + QChar(13));
    // The question about the existing file has its path, a carriage return and then its details,
    // beginning with the 3 bytes of "old".
    EXPECT_TRUE(s.dlg.questions[1].startsWith(out + "/./top.txt" + QChar(13) + "3 bytes, "));
    // Checks that the text after the carriage return begins with "4 bytes, ", the size of "top\n".
    // Whatever follows the first comma is compared with itself, so the date may be anything.
    EXPECT_EQ(s.dlg.questionsInTar[1].section(QChar(13), 1), QStringLiteral("4 bytes, ") +
                                                                 s.dlg.questionsInTar[1].section(", ", 1));
    // No to the folder drops everything below it, so the list holds only the file that was
    // answered with Yes.
    EXPECT_EQ(lastExtractNames(), QStringList{"./top.txt"});
    EXPECT_EQ(pwtest::readFile(out + "/top.txt"), QByteArray("top\n"));

    // Cancel on the first question extracts nothing and focuses the folder box.
    tools.clearCalls();
    s.ws.log.clear();
    s.dlg.questions.clear();
    s.dlg.overwriteAnswers = {3};
    s.ws.shown[WsControl::FrameUntar] = true;
    s.engine.cmdUnTar_Click();
    // The record was cleared before this click; otherwise the extraction of the first part would
    // be found here.
    EXPECT_TRUE(lastExtractArgs().isEmpty());
    EXPECT_FALSE(s.ws.logContains("Extracted"));
    EXPECT_EQ(s.ws.focused.last(), WsControl::OutLocation);

    // Yes to All asks once.
    s.dlg.questions.clear();
    s.dlg.overwriteAnswers = {1};
    s.engine.cmdUnTar_Click();
    EXPECT_EQ(s.dlg.questions.size(), 1);
    // A folder is handed over by its own name alone, and tar takes its contents along with it.
    EXPECT_EQ(lastExtractNames(), (QStringList{"./usr8", "./top.txt"}));
}

TEST_F(ExtractTest, NewOutputFolderCreatedAfterQuestion) {
    list();
    s.ws.output = out + "/a/b";
    // The answer has to be queued before the click, because the question is put while
    // cmdUnTar_Click() is still running.
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.cmdUnTar_Click();
    EXPECT_EQ(pwtest::messages().shown().at(0).title, QStringLiteral("Create folder?"));
    EXPECT_TRUE(QFileInfo(out + "/a/b/usr8/readme").isFile());
    // A folder that has just been made holds nothing to replace, so no overwrite question may
    // follow.
    EXPECT_TRUE(s.dlg.questions.isEmpty());
}

TEST_F(ExtractTest, MissingOutputFolderDeclinedOrUnmakableExtractsNothing) {
    // Cancel at the question: nothing is made, the output box gets the focus.
    list();
    s.ws.output = out + "/declined";
    pwtest::messages().queueAnswer(platform::vbCancel);
    s.engine.cmdUnTar_Click();
    EXPECT_FALSE(QFileInfo::exists(out + "/declined"));
    EXPECT_TRUE(s.ws.focused.contains(WsControl::OutLocation));
    EXPECT_TRUE(lastExtractArgs().isEmpty());

    // A folder that cannot be made (below a plain file), in both extractions.
    pwtest::writeFile(out + "/plain", "x");
    // The first round uses the main window's extraction, which asks before it makes a folder and
    // so needs a queued OK. The second uses the quick extraction, which makes the folder without
    // asking. Both must end in the same error text and without an extraction call.
    for (bool quick : {false, true}) {
        pwtest::messages().clear();
        s.ws.visible = !quick;
        // The parent is a plain file, so making the folder fails for every user, root included.
        s.ws.output = out + "/plain/sub";
        if (!quick) pwtest::messages().queueAnswer(platform::vbOK);
        if (quick) s.engine.quickExtract();
        else s.engine.cmdUnTar_Click();
        ASSERT_FALSE(pwtest::messages().shown().empty()) << quick;
        EXPECT_EQ(pwtest::messages().shown().back().text,
                  "Error: Unable to create the folder " + out + "/plain/sub") << quick;
        EXPECT_TRUE(lastExtractArgs().isEmpty()) << quick;
    }
}

TEST_F(ExtractTest, QuickExtractWholeArchiveIntoNewFolder) {
    s.ws.visible = false;
    s.ws.archive = pkg;
    s.ws.output = out + "/new";
    // There was no listing before this, so the tree has no names to offer. The whole archive is
    // extracted by the seven-argument command without a file list, and the missing output folder
    // is made without a message.
    s.engine.quickExtract();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    expectExtractCommand(lastExtractArgs(), out + "/new", false);
    EXPECT_TRUE(QFileInfo(out + "/new/usr8/bin/app").isFile());
    EXPECT_TRUE(s.ws.logContains(" Extracted file: "));
}

TEST_F(ExtractTest, QuickExtractAsksAboutTopLevelEntries) {
    s.ws.visible = false;
    s.ws.archive = pkg;
    s.ws.output = out;
    pwtest::writeFile(out + "/top.txt", "old");
    QDir().mkpath(out + "/usr8");
    // These names come from the archive and not from the tree, so a folder keeps its closing
    // slash: "./usr8/" here, where the tree has "./usr8".
    s.dlg.overwriteAnswers = {0, 2};  // ./usr8/ yes, ./top.txt no
    s.engine.quickExtract();
    ASSERT_EQ(s.dlg.questions.size(), 2);
    // The quick extraction gives no size or date for the archive's copy; a question mark takes
    // their place.
    EXPECT_EQ(s.dlg.questionsInTar[1], out + "/top.txt" + QChar(13) + "?");
    EXPECT_EQ(lastExtractNames(), QStringList{"./usr8/"});
    EXPECT_EQ(pwtest::readFile(out + "/top.txt"), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(out + "/usr8/bin/app").isFile());
}

TEST_F(ExtractTest, FailedExtractionIsNotReportedAsExtracted) {
    list();
    // Replaces tar only after the listing has been made with the real one. The shell's $4 is the
    // argument at index 3, so a call with an x there fails with status 2, and any other call still
    // reaches the real tar.
    tools.scripted("tar", "case \"$4\" in *x*) echo 'tar: write error' >&2; exit 2;; esac; exec /usr/bin/tar \"$@\"");
    // The result, the log and the message box must all tell of the failure, because a caller may
    // look at just one of them.
    EXPECT_FALSE(s.engine.extractArchive(true));
    EXPECT_FALSE(s.ws.logContains(" Extracted file: "));
    EXPECT_TRUE(s.ws.logContains(" FAILED to extract file: "));
    EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Unable To Extract"));
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(ExtractTest, ListingErrorsComeFromExitStatus) {
    // A member whose name holds "tar: " lists fine.
    pwtest::writeFile(src + "/tar: odd", "x");
    runReal("/usr/bin/tar", {"-C", src, "-czf", pkg, "tar: odd"});
    // The name looks like the start of one of tar's own error lines. The listing must still
    // succeed, since tar ended with status 0.
    list();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_NE(s.engine.tarTree().findPath("tar: odd"), nullptr);

    // A damaged archive gives the tar-package error.
    pwtest::writeFile(pkg, QByteArray("\x1f\x8b\x08\x00garbage", 12));
    list();
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Error Opening Package"));
    EXPECT_TRUE(pwtest::messages().shown().back().text.startsWith(
        "An error occurred when attempting to open tar package:"));
    EXPECT_FALSE(s.ws.enabled.value(WsControl::UnTar));
    EXPECT_TRUE(s.ws.enabled.value(WsControl::Refresh));

    // A tool that cannot start gives a message, not an empty tree.
    pwtest::resetMessages();
    // Removes the recording script. The real tar is still in /usr/bin, so the message also shows
    // that the engine does not fall back on it.
    QFile::remove(tools.path() + "tar");
    list();
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_TRUE(pwtest::messages().shown().back().text.startsWith("Error: Unable to locate 'tar'."));
}

TEST_F(ExtractTest, BadNamesAndKinds) {
    struct Case { QString archive; QString text; };
    // Extensions are matched with their case, so ".TGZ" is not taken for ".tgz". In "a.b/archive"
    // the dot belongs to the folder, so the file counts as having no extension.
    pwtest::writeFile(out + "/pkg.TGZ", "x");
    QDir().mkpath(out + "/a.b");
    pwtest::writeFile(out + "/a.b/archive", "x");
    const Case cases[] = {
        {"Select Tar File To Extract", "Please select a Tar file first"},
        {out + "/missing.tgz", "Invalid tar file " + out + "/missing.tgz"},
        {out + "/pkg.TGZ", "Unrecognized Tar file extension"},
        {out + "/a.b/archive", "Unrecognized Tar file extension"},
    };
    for (const Case& c : cases) {
        pwtest::resetMessages();
        s.ws.archive = c.archive;
        s.engine.cmdRefresh_Click();
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.text);
    }
    // All four paths are turned away before any tool is started.
    EXPECT_TRUE(tools.calls().isEmpty());
}

TEST_F(ExtractTest, OpeningTheViewListsOneSelectedArchive) {
    s.ws.selection = {pkg};
    s.engine.cmdExtract_Click();
    // The suggested output folder is the archive's path without its last extension: ".../app.tgz"
    // gives ".../app/".
    EXPECT_EQ(s.ws.output, pkg.left(pkg.lastIndexOf('.')) + "/");
    EXPECT_NE(s.engine.tarTree().findPath("./top.txt"), nullptr);
    EXPECT_FALSE(s.ws.enabled.value(WsControl::FrameMain));

    // The number of selected items decides, so naming the same archive twice is enough. With two,
    // the path goes back to its placeholder and nothing is listed.
    s.ws.selection = {pkg, pkg};
    s.engine.cmdExtract_Click();
    EXPECT_EQ(s.ws.archive, QStringLiteral("Select Tar File To Extract"));
    EXPECT_EQ(s.engine.tarTree().rowCount(), 1);  // the instruction node
    // The instruction node is nothing to extract.
    s.ws.output = out;
    // Both paths are valid now, which leaves the unlisted tree as the only reason to refuse.
    s.ws.archive = pkg;
    s.engine.cmdUnTar_Click();
    EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Unable To Extract"));
    EXPECT_TRUE(lastExtractArgs().isEmpty());
}

// A hostile archive: an absolute member, a "../" member, and a link that
// leads out followed by a file written through it.
TEST_F(ExtractTest, HostileArchiveExtractsNothingOutside) {
    const QString outside = pwtest::freshDir("outside");
    const QString mk = pwtest::freshDir("mk");
    pwtest::writeFile(mk + "/sub/up.txt", "up");
    pwtest::writeFile(mk + "/abs.txt", "abs");
    QFile::link(outside, mk + "/link");
    const QString mk2 = pwtest::freshDir("mk2");
    // Here link is a real folder, while in mk it is a symbolic link. That is how one archive gets
    // both a link called "link" and a file stored below that same name.
    pwtest::writeFile(mk2 + "/link/evil", "evil");
    pkg = pwtest::freshDir("hostile") + "/bad.tar";
    // -P keeps the "../" that tar would otherwise strip from the member name. The file is packed
    // from inside sub so that "../abs.txt" exists.
    runReal("/usr/bin/tar", {"-C", mk + "/sub", "-cPf", pkg, "../abs.txt"});
    // -r appends to an existing archive, which tar cannot do with a compressed one, so this
    // package is a plain .tar.
    runReal("/usr/bin/tar", {"-rPf", pkg, mk + "/abs.txt"});
    runReal("/usr/bin/tar", {"-C", mk, "-rf", pkg, "link"});
    runReal("/usr/bin/tar", {"-C", mk2, "-rf", pkg, "link/evil"});
    // Adds an ordinary member, which must be missing from the list of refused names and is chosen
    // alone further down.
    runReal("/usr/bin/tar", {"-C", mk, "-rf", pkg, "sub"});

    list();
    ASSERT_TRUE(pwtest::messages().shown().empty());
    s.dlg.overwriteAnswers = {1};  // the absolute member's top node is the output folder itself
    s.engine.cmdUnTar_Click();
    ASSERT_FALSE(pwtest::messages().shown().empty()) << s.ws.log.join("\n").toStdString()
        << runReal("/usr/bin/tar", {"-tvf", pkg}).toStdString();
    const QString text = pwtest::messages().shown().back().text;
    EXPECT_TRUE(text.contains("../abs.txt"));
    EXPECT_TRUE(text.contains(mk + "/abs.txt"));
    EXPECT_TRUE(text.contains("\nlink\r") || text.contains("\nlink"));
    EXPECT_TRUE(text.contains("link/evil"));
    EXPECT_FALSE(text.contains("sub/up.txt"));
    // The refusal comes before tar is called to extract, so even the private folder never receives
    // these members.
    EXPECT_TRUE(lastExtractArgs().isEmpty());
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_FALSE(s.ws.logContains(" Extracted file: "));

    // The quick extraction refuses the same archive.
    s.ws.visible = false;
    s.dlg.overwriteAnswers = {1};
    s.engine.quickExtract();
    EXPECT_TRUE(pwtest::messages().shown().back().text.contains("link/evil"));
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_TRUE(QDir(out).isEmpty());

    // The archive is judged whole: choosing only its safe member extracts
    // nothing either.
    pwtest::resetMessages();
    s.ws.visible = true;
    auto& t = s.engine.tarTree();
    t.setAllChecked(false);
    // With only "sub" checked, a test of just the chosen names would find nothing wrong. The
    // expected refusal shows that the unchecked members count too.
    t.nodeCheck(t.findPath("sub"), true);
    s.engine.cmdUnTarSelected_Click();
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_TRUE(pwtest::messages().shown().back().text.startsWith("Nothing was extracted."));
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_TRUE(QDir(outside).isEmpty());
}

// judgeMembers() gets a member list and the output folder and returns what it objects to, so an
// empty result lets the extraction go ahead. No archive is needed: the members are made up here,
// which allows combinations that are hard to pack with tar.
TEST(ExtractionSafety, LinkChainsAndLinksOnDisk) {
    // Fills both forms of the name, the raw bytes from the archive and the decoded text, so that
    // they agree unless a case changes one on purpose.
    auto member = [](const QString& name, MemberType type = MemberType::File, const QString& link = {}) {
        ArchiveMember m;
        m.rawName = name.toUtf8();
        m.name = name;
        m.type = type;
        m.linkTarget = link;
        return m;
    };
    auto sym = [&](const QString& name, const QString& link) { return member(name, MemberType::SymLink, link); };
    auto hard = [&](const QString& name, const QString& link) { return member(name, MemberType::HardLink, link); };
    const QString out = pwtest::freshDir("safety");
    struct Case { std::vector<ArchiveMember> members; bool safe; };
    // A symbolic link's target is resolved from the folder that holds the link: "../y" from d/x
    // ends at y inside the output folder, while "../../y" climbs one level above it. A hard link's
    // target counts from the top, so "sub/file" is allowed and "../etc/passwd" is refused.
    const Case cases[] = {
        {{sym("a", "b"), member("b/c")}, true},
        {{sym("d/x", "../y")}, true},
        {{sym("d/x", "../../y")}, false},
        {{sym("y", "."), sym("x", "y/..")}, false},     // y resolves to ".", so y/.. is outside
        {{sym("y", "d/e"), sym("x", "y/../..")}, true}, // really d/e/../.. = "."
        {{sym("l", "/etc")}, false},
        {{sym("l", "sub"), member("l/f")}, true},
        {{sym("l", ".."), member("l/f")}, false},       // written through a link that leads out
        {{sym("a", "b"), sym("b", "a"), member("a/f")}, false},  // a loop
        {{sym("a", "b"), sym("b", "a")}, true},                  // a loop alone leads nowhere
        {{sym("a", "b/x"), sym("b", "a")}, true},
        {{sym("a", "b"), sym("b", "a"), hard("h", "a")}, false}, // a hard link to it is refused
        {{sym("a", "b"), sym("b", "../x")}, false},              // a chain out is no loop
        {{hard("h", "../etc/passwd")}, false},
        {{hard("h", "/etc/passwd")}, false},
        {{hard("h", "sub/file")}, true},
        {{sym("l", ".."), hard("h", "l/x")}, false},    // through a link out
        {{member("dev", MemberType::CharDevice)}, false},
        {{member("blk", MemberType::BlockDevice)}, false},
        {{member("fifo", MemberType::Fifo)}, false},
        {{member("/abs")}, false},
        {{member("a/../b")}, false},
        {{member("line\nbreak")}, false},
        {{member("./ok/"), member("./ok/file")}, true},
    };
    // The output folder is still empty in this loop, so the verdicts rest on the members alone.
    for (const Case& c : cases)
        EXPECT_EQ(judgeMembers(c.members, out).empty(), c.safe) << c.members.back().name.toStdString();

    // A name whose bytes are not UTF-8 cannot be handed to tar exactly.
    ArchiveMember latin = member("x");
    // The single byte E9 is not valid UTF-8, so decoding puts a replacement character in its
    // place. Encoding that text again gives other bytes than the stored ones, and tar would not
    // find the member.
    latin.rawName = QByteArray("lat\xe9");
    latin.name = QString::fromUtf8(latin.rawName);
    EXPECT_FALSE(judgeMembers({latin}, out).empty());

    // A link already in the output folder that leads out.
    const QString outside = pwtest::freshDir("safety-outside");
    // The link now exists on disk and not in the member list, so the existing contents of the
    // output folder have to be taken into account as well.
    QFile::link(outside, out + "/old");
    EXPECT_FALSE(judgeMembers({member("old/f")}, out).empty());
    // The new link n is refused because its target passes through the old link, although "old/x"
    // looks like a path inside the output folder.
    EXPECT_FALSE(judgeMembers({sym("n", "old/x")}, out).empty());
    // Replacing that link itself is no write through it.
    EXPECT_TRUE(judgeMembers({member("old")}, out).empty());
    // A package member never holds a folder.
    EXPECT_FALSE(judgeMembers({member("a/b")}, out, true).empty());
}

TEST_F(ExtractTest, NonAsciiAndEscapedNamesRoundTrip) {
    pwtest::writeFile(src + QString::fromUtf8("/caf\xc3\xa9 menu.txt"), "x");
    // GNU tar escapes a backslash when it lists names. The engine has to undo that for the tree
    // and then hand tar the plain name, or the member would not be matched.
    pwtest::writeFile(src + "/back\\slash", "y");
    runReal("/usr/bin/tar", {"-C", src, "-czf", pkg, QString::fromUtf8("caf\xc3\xa9 menu.txt"), "back\\slash"});
    list();
    EXPECT_NE(s.engine.tarTree().findPath(QString::fromUtf8("caf\xc3\xa9 menu.txt")), nullptr);
    EXPECT_NE(s.engine.tarTree().findPath("back\\slash"), nullptr);
    s.engine.cmdUnTar_Click();
    EXPECT_TRUE(QFileInfo(out + QString::fromUtf8("/caf\xc3\xa9 menu.txt")).isFile());
    EXPECT_TRUE(QFileInfo(out + "/back\\slash").isFile());
    EXPECT_TRUE(s.ws.logContains(" Extracted file: "));
}

// An ipk of this kind is an ar archive, so the listing goes through ar and the member names are
// plain file names without a leading "./".
TEST_F(ExtractTest, IpkListingAndExtraction) {
    const QString parts = pwtest::freshDir("ipkparts");
    pwtest::writeFile(parts + "/debian-binary", "2.0\n");
    pwtest::writeFile(parts + "/packageSize", "512\n");
    pwtest::writeFile(parts + "/control", "Package: app\n");
    runReal("/usr/bin/tar", {"-C", parts, "-czf", parts + "/control.tar.gz", "./control"});
    runReal("/usr/bin/tar", {"-C", src, "-czf", parts + "/data.tar.gz", "./top.txt"});
    pkg = pwtest::freshDir("ipk") + "/app.ipk";
    int code = 0;
    // ar runs inside the parts folder so that it can be given bare file names. The exit code is
    // checked because a missing package would only show up later as a confusing listing error.
    runReal("/usr/bin/ar", {"-rc", pkg, "debian-binary", "control.tar.gz", "data.tar.gz", "packageSize"}, parts, &code);
    ASSERT_EQ(code, 0);
    list();
    EXPECT_EQ(tools.callsOf("ar").at(0), (QStringList{"-t", pkg}));
    auto& t = s.engine.tarTree();
    ASSERT_NE(t.findPath("packageSize"), nullptr);
    // The description is built from the file's contents: "512\n" becomes "Package Size: 512
    // bytes". debian-binary has no description.
    EXPECT_EQ(t.findPath("packageSize")->tag, QStringLiteral("Package Size: 512 bytes"));
    EXPECT_EQ(t.findPath("debian-binary")->tag, QString());
    s.ws.output = out + "/ipkout";
    pwtest::messages().queueAnswer(platform::vbOK);  // create the folder
    s.engine.cmdUnTar_Click();
    // The inner archives are written out as they are and not unpacked further, so data.tar.gz
    // itself is the expected result.
    EXPECT_TRUE(QFileInfo(out + "/ipkout/data.tar.gz").isFile()) << s.ws.log.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(out + "/ipkout/debian-binary").isFile());
    EXPECT_TRUE(s.ws.logContains(" Extracted file: " + pkg));
}

TEST_F(ExtractTest, CancelStopsTheListing) {
    // Prints one complete listing line and then hangs, so the cancel arrives while the tool is
    // running and has already delivered a member.
    tools.scripted("tar", "echo '-rw-r--r-- 0/0 1 2020-01-01 00:00 a'; sleep 20");
    s.ws.archive = pkg;
    // The timer can fire only if cmdRefresh_Click() keeps handling events while it waits for the
    // tool. If it blocked, the cancel would not come before the 20 seconds were over.
    QTimer::singleShot(300, &s.engine, [this] { s.engine.cmdCancel_Click(); });
    QElapsedTimer t;
    t.start();
    s.engine.cmdRefresh_Click();
    // Ten seconds lies well below the script's sleep of 20, so passing means that the wait was cut
    // short, with room left for a slow machine.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(s.ws.enabled.value(WsControl::Refresh));
    EXPECT_TRUE(s.ws.enabled.value(WsControl::FileIn));
    // Cancelling is not an error and shows no message. The controls for another listing come back,
    // but extraction stays off because the listing was not completed.
    EXPECT_FALSE(s.ws.enabled.value(WsControl::UnTar));
    EXPECT_FALSE(s.ws.shown.value(WsControl::TarProgress));
}

TEST_F(ExtractTest, TreeCommandsPropertiesAndPickers) {
    list();
    auto& t = s.engine.tarTree();
    // The commands take model indexes, as a view would pass them, so the node found by path is
    // turned into one first.
    const QModelIndex app = t.indexFromNode(t.findPath("./usr8/bin/app"));
    s.engine.mnuTarTreeProperties_Click(app);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("app Properties"));
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith("Size:                 10 bytes" + QString(QChar(13))));

    s.engine.cmdSelectNoneTar_Click();
    // Clearing must reach the files below the folder, not just the top nodes.
    EXPECT_TRUE(t.checkedMembers(t.findPath("./usr8")).isEmpty());
    EXPECT_FALSE(t.findPath("./top.txt")->checked);
    s.engine.cmdSelectAllTar_Click();
    EXPECT_TRUE(t.findPath("./usr8/readme")->checked);
    EXPECT_FALSE(t.findPath("./usr8")->red);
    EXPECT_TRUE(s.ws.calls.contains("clearTreeSelection"));

    s.engine.tarTree_Expand(t.indexFromNode(t.findPath("./usr8")));
    EXPECT_EQ(t.findPath("./usr8")->iconKey, QStringLiteral("fldrOpen"));
    s.engine.tarTree_Collapse(t.indexFromNode(t.findPath("./usr8")));
    EXPECT_EQ(t.findPath("./usr8")->iconKey, QStringLiteral("fldr"));

    // The folder picker starts in the archive's folder; the placeholder
    // gives no starting folder.
    s.ws.browseAnswer = out + "/picked";
    s.engine.cmdSelectOut_Click();
    EXPECT_EQ(s.ws.calls.last(), "browse:" + QFileInfo(pkg).absolutePath() + "/");
    EXPECT_EQ(s.ws.output, out + "/picked");
    s.ws.archive = QStringLiteral("Select Tar File To Extract");
    // An empty answer from the picker means that it was cancelled.
    s.ws.browseAnswer.clear();
    s.engine.cmdSelectOut_Click();
    EXPECT_EQ(s.ws.calls.last(), QStringLiteral("browse:"));
    EXPECT_EQ(s.ws.output, out + "/picked");  // cancelled: unchanged

    // The archive picker lists what it picks.
    tools.clearCalls();
    s.ws.openAnswer = pkg;
    s.engine.cmdGetFile_Click();
    EXPECT_EQ(s.ws.archive, pkg);
    // The record was cleared just before, so this shows that picking an archive lists it exactly
    // once.
    EXPECT_EQ(tools.callsOf("tar").size(), 1);
}
