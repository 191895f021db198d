// Archives built to write outside the output folder, or to fail half-way:
// every one leaves the disk outside the output folder unchanged and the
// output folder as it was (gone again when the run made it), through both
// extractions. Also the exact names that reach tar when packing and
// extracting, and the setuid and setgid bits.
#include "ArchiveBytes.h"
#include "EngineFixture.h"
#include "packager/engine/ArchiveMembers.h"
#include "support/FifoReaders.h"

#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

using namespace crateon;
using namespace enginetest;

namespace {

struct Sandbox {
    QString root, out, outside, pkg;
};

struct HostileRow {
    const char* what;
    const char* fileName;  // decides the kind
    const char* says;      // part of the last message
    std::function<QByteArray(const Sandbox&)> bytes;
    bool outExists = true;
    std::function<void(const Sandbox&)> plant = {};
    const char* arScript = nullptr;   // replaces the ar pass-through
    const char* tarScript = nullptr;  // replaces the tar pass-through
};

TarEntry file(const QByteArray& name, const QByteArray& data = "x") { return {name, '0', data}; }
TarEntry sym(const QByteArray& name, const QByteArray& target) { return {name, '2', {}, target, 0777}; }
TarEntry hard(const QByteArray& name, const QByteArray& target) { return {name, '1', {}, target}; }
TarEntry node(const QByteArray& name, char type) { return {name, type, {}, {}, 0666, 1, 3}; }
TarEntry folder(const QByteArray& name) { return {name, '5', {}, {}, 0755}; }

QByteArray tarOf(std::vector<TarEntry> e) { return tarBytes(e); }

const HostileRow kHostile[] = {
    {"absolute name", "bad.tar", "abs.txt: absolute name", [](const Sandbox& s) { return tarOf({file(s.outside.toUtf8() + "/abs.txt")}); }},
    {"'..' first", "bad.tar", "../escape.txt: '..' in the name", [](const Sandbox&) { return tarOf({file("../escape.txt")}); }},
    {"'..' inside", "bad.tar", "ok/../../escape.txt: '..' in the name", [](const Sandbox&) { return tarOf({folder("ok/"), file("ok/../../escape.txt")}); }},
    // The display listing splits a link line at its first " -> ".
    {"link named with ' -> '", "bad.tar", "q -> r: link leads outside the output folder",
     [](const Sandbox& s) { return tarOf({sym("q -> r", s.outside.toUtf8()), file("q -> r/evil")}); }},
    {"same, compressed", "bad.tgz", "q -> r: link leads outside the output folder",
     [](const Sandbox& s) { return gzipped(tarOf({sym("q -> r", s.outside.toUtf8()), file("q -> r/evil")})); }},
    // tar would unquote the name "X\057y" into "X/y", which runs through a
    // link planted in the output folder.
    {"escaped name and a planted link", "bad.tar", "X/y: its path runs through a link that leads outside",
     [](const Sandbox&) { return tarOf({file("X\\057y"), file("X/y")}); }, true,
     [](const Sandbox& s) { QFile::link(s.outside, s.out + "/X"); }},
    {"relative link out and a file through it", "bad.tar", "up: link leads outside the output folder",
     [](const Sandbox&) { return tarOf({sym("up", "../outside"), file("up/evil")}); }},
    {"link chain out", "bad.tar", "b: link leads outside the output folder",
     [](const Sandbox&) { return tarOf({sym("a", "b"), sym("b", ".."), file("a/outside/evil")}); }},
    {"hard link to an absolute path", "bad.tar", "h: hard link leads outside the output folder",
     [](const Sandbox& s) { return tarOf({hard("h", s.outside.toUtf8() + "/keep")}); }},
    {"hard link with '..'", "bad.tar", "h: hard link leads outside the output folder", [](const Sandbox&) { return tarOf({hard("h", "../outside/keep")}); }},
    {"character device", "bad.tar", "null: device node", [](const Sandbox&) { return tarOf({file("fine"), node("null", '3')}); }},
    {"block device", "bad.tar", "disk: device node", [](const Sandbox&) { return tarOf({node("disk", '4')}); }},
    {"FIFO", "bad.tar", "pipe: FIFO", [](const Sandbox&) { return tarOf({node("pipe", '6')}); }},
    // tar -i reads on past the end-of-archive blocks.
    {"members behind the end blocks", "bad.tar", "l: link leads outside the output folder",
     [](const Sandbox& s) {
         return tarOf({file("fine")}) + tarOf({sym("l", s.outside.toUtf8()), file("l/evil")});
     }},
    // A member named like the success line and a hard link to a missing
    // member: tar unpacks the first, then fails.
    {"tar fails after the first member (new folder)", "bad.tar", "Cannot hard link",
     [](const Sandbox&) { return tarOf({file("zz Extracted file: x"), folder("dir/"), hard("hl", "missing")}); },
     false},
    {"tar fails after the first member", "bad.tar", "Cannot hard link",
     [](const Sandbox&) { return tarOf({file("zz Extracted file: x"), hard("hl", "missing")}); }},
    // Success is the files made, not the exit status alone.
    {"tar exits 0 without making the members (new folder)", "fine.tar", "These members were not extracted:\r\na\r\nb/\r\nb/c",
     [](const Sandbox&) { return tarOf({file("a"), folder("b/"), file("b/c")}); }, false, {}, nullptr,
     "[ \"$4\" = -xv ] && exit 0; exec /usr/bin/tar \"$@\""},
    {".ipk member with '..'", "bad.ipk", "../evil: '..' in the name", [](const Sandbox&) { return ipkBytes({{"../evil", "x"}}); }},
    // ar unpacks every member and then fails.
    {".ipk whose tool fails after unpacking (new folder)", "bad.ipk", "exit code 1",
     [](const Sandbox&) { return ipkBytes(); },
     false, {}, "[ \"$1\" = -x ] && { /usr/bin/ar \"$@\"; exit 1; }; exec /usr/bin/ar \"$@\""},
};

class HostileArchives : public ::testing::TestWithParam<int> {};

// Runs one extraction of the row in a fresh sandbox and checks that
// nothing changed.
void runRow(const HostileRow& row, bool fromTree) {
    pwtest::resetMessages();
    Sandbox s;
    s.root = pwtest::freshDir("hostile");
    s.out = s.root + "/out";
    s.outside = s.root + "/outside";
    s.pkg = s.root + "/pkg/" + row.fileName;
    pwtest::writeFile(s.outside + "/keep", "keep");
    if (row.outExists) pwtest::writeFile(s.out + "/mine.txt", "mine");
    if (row.plant) row.plant(s);
    pwtest::writeFile(s.pkg, row.bytes(s));

    ToolsFolder tools("hostiletools");
    if (row.tarScript) tools.scripted("tar", row.tarScript);
    else tools.passThrough("tar");
    if (row.arScript) tools.scripted("ar", row.arScript);
    else tools.passThrough("ar");
    EngineSetup e;
    e.engine.setToolsFolder(tools.path());
    e.ws.visible = false;
    e.ws.archive = s.pkg;
    e.ws.output = s.out;
    e.dlg.overwriteAnswers = {1};  // "Yes to All": no question keeps anything out

    const QStringList before = snapshot(s.root);
    bool extracted = false;
    if (fromTree) {
        e.engine.cmdRefresh_Click();
        extracted = e.engine.extractArchive(true);
    } else {
        extracted = e.engine.quickExtract();
    }
    EXPECT_FALSE(extracted);
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_TRUE(pwtest::messages().shown().back().text.contains(QString::fromUtf8(row.says)))
        << pwtest::messages().shown().back().text.toStdString();
    EXPECT_EQ(snapshot(s.root), before);
    // (The log also holds tar's output, which may name a member
    // " Extracted file: ...".)
    EXPECT_FALSE(e.ws.logContains(" Extracted file: " + s.pkg));
    EXPECT_EQ(QFileInfo::exists(s.out), row.outExists);
    // An unsafe archive is refused before any question is asked.
    EXPECT_TRUE(e.dlg.questions.isEmpty());
}

} // namespace

TEST_P(HostileArchives, NothingOutsideTargetUnchangedNotExtracted) {
    const HostileRow& row = kHostile[GetParam()];
    SCOPED_TRACE(row.what);
    {
        SCOPED_TRACE("-extract");
        runRow(row, false);
    }
    {
        SCOPED_TRACE("Extract All");
        runRow(row, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileArchives, ::testing::Range(0, int(std::size(kHostile))));

TEST(HostileArchiveReasons, RefusalNamesTheMemberAndWhy) {
    pwtest::resetMessages();
    const QString root = pwtest::freshDir("reasons");
    pwtest::writeFile(root + "/p/bad.tar", tarOf({file("fine"), sym("q -> r", "/etc"), node("null", '3')}));
    EngineSetup e;
    e.ws.visible = false;
    e.ws.archive = root + "/p/bad.tar";
    e.ws.output = root + "/out";
    EXPECT_FALSE(e.engine.quickExtract());
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    const auto& m = pwtest::messages().shown()[0];
    EXPECT_EQ(m.title, QStringLiteral("Unable To Extract"));
    EXPECT_EQ(m.text, QStringLiteral("Nothing was extracted. These members could write outside the output folder "
                                     "or cannot be extracted safely:\r\n\r\n"
                                     "q -> r: link leads outside the output folder\r\n"
                                     "null: device node"));
    EXPECT_TRUE(e.ws.logContains(" FAILED to extract file: " + root + "/p/bad.tar (unsafe members)"));
    EXPECT_FALSE(QFileInfo::exists(root + "/out"));
}

TEST(ArchiveMembers, HeadersAsStored) {
    const QString root = pwtest::freshDir("headers");
    pwtest::writeFile(root + "/a.tgz", gzipped(tarOf({{"./", '5'}, {"./dir/", '5'}, sym("./dir/l", "../t"),
                                                      hard("./h", "./dir/f"), node("./n", '3'),
                                                      {"./suid", '0', "x", {}, 04755}})));
    const MemberList list = readArchiveMembers(root + "/a.tgz", ArchiveKind::Gzip);
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    ASSERT_EQ(list.members.size(), 6u);
    EXPECT_EQ(list.members[1].name, QStringLiteral("./dir/"));
    EXPECT_EQ(list.members[2].type, MemberType::SymLink);
    EXPECT_EQ(list.members[2].linkTarget, QStringLiteral("../t"));
    EXPECT_EQ(list.members[3].type, MemberType::HardLink);
    EXPECT_EQ(list.members[3].linkTarget, QStringLiteral("./dir/f"));
    EXPECT_EQ(list.members[4].type, MemberType::CharDevice);
    EXPECT_EQ(list.members[5].mode, 04755u);

    // A damaged archive is no list.
    pwtest::writeFile(root + "/cut.tgz", pwtest::readFile(root + "/a.tgz").left(30));
    EXPECT_FALSE(readArchiveMembers(root + "/cut.tgz", ArchiveKind::Gzip).ok);
    // An .ipk is read as an ar archive.
    const QByteArray whole = ipkBytes({{"-dash", "d"}});
    pwtest::writeFile(root + "/p.ipk", whole);
    const MemberList ipk = readArchiveMembers(root + "/p.ipk", ArchiveKind::Ipk);
    ASSERT_TRUE(ipk.ok) << ipk.error.toStdString();
    ASSERT_EQ(ipk.members.size(), 4u);
    EXPECT_EQ(ipk.members[3].name, QStringLiteral("-dash"));
    // ... only when whole: "!<arch>\n" (8 bytes) and debian-binary's header
    // (60) and data (4) put control.tar.gz's header at 72 to 131.
    ASSERT_EQ(whole.mid(72, 16), QByteArray("control.tar.gz/ "));
    for (const int cut : {80, 131}) {
        pwtest::writeFile(root + "/cut.ipk", whole.left(cut));
        const MemberList c = readArchiveMembers(root + "/cut.ipk", ArchiveKind::Ipk);
        EXPECT_FALSE(c.ok) << cut;
        EXPECT_EQ(c.error, QStringLiteral("the package is cut short inside the header of member 2 (%1 of its 60 bytes)")
                               .arg(cut - 72));
    }
    // ... and holding its three members, the tar members readable.
    pwtest::writeFile(root + "/two.ipk", arBytes({{"debian-binary", "2.0\n"}, {"data.tar.gz", ipkData()}}));
    EXPECT_EQ(readArchiveMembers(root + "/two.ipk", ArchiveKind::Ipk).error,
              QStringLiteral("the package has no control.tar.gz member"));
    pwtest::writeFile(root + "/bad.ipk",
                      arBytes({{"debian-binary", "2.0\n"}, {"control.tar.gz", ipkControl()}, {"data.tar.gz", "data"}}));
    EXPECT_TRUE(readArchiveMembers(root + "/bad.ipk", ArchiveKind::Ipk).error.startsWith("data.tar.gz cannot be read: "));
}

// An archive's name that is a FIFO is not read (its open would wait for a
// writer), as a tar archive or as an .ipk.
TEST(ArchiveMembers, AFifoIsNoArchiveAndIsNeverOpened) {
    const QString root = pwtest::freshDir("fifo-archive");
    for (const ArchiveKind kind : {ArchiveKind::Gzip, ArchiveKind::Ipk}) {
        const QString path = root + (kind == ArchiveKind::Ipk ? "/p.ipk" : "/a.tgz");
        pwtest::FifoReaders readers(QFile::encodeName(path), 0644);
        ASSERT_TRUE(readers.made());
        const MemberList list = readArchiveMembers(path, kind);
        EXPECT_EQ(readers.stop(), 0) << path.toStdString();
        EXPECT_FALSE(list.ok);
        EXPECT_EQ(list.error, QStringLiteral("not a regular file"));
    }
}

TEST(ExtractionModes, SetuidAndSetgidBitsAreDropped) {
    pwtest::resetMessages();
    const QString root = pwtest::freshDir("setid");
    pwtest::writeFile(root + "/p/a.tar",
                      tarOf({{"suid", '0', "x", {}, 04755}, {"sgid/", '5', {}, {}, 02755}, {"plain", '0', "y", {}, 0640}}));
    ToolRig rig("setidtools", {"tar"});
    rig.s.ws.visible = false;
    rig.s.ws.archive = root + "/p/a.tar";
    rig.s.ws.output = root + "/out";
    ASSERT_TRUE(rig.s.engine.quickExtract()) << pwtest::messages().shown().size();
    EXPECT_EQ(modeOf(root + "/out/suid"), "755");
    EXPECT_EQ(modeOf(root + "/out/sgid"), "755");
    EXPECT_EQ(modeOf(root + "/out/plain"), "640");
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(root + "/out/suid").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_TRUE(rig.s.ws.logContains(" Setuid and setgid bits dropped from: "));
    EXPECT_TRUE(rig.s.ws.logContains("suid"));
    EXPECT_TRUE(rig.s.ws.logContains("sgid"));
}

// A link planted in the output folder where a package member lands is
// replaced, never written through.
TEST(ExtractionModes, IpkMemberReplacesAPlantedLink) {
    pwtest::resetMessages();
    const QString root = pwtest::freshDir("planted");
    pwtest::writeFile(root + "/p/app.ipk", ipkBytes());
    QDir().mkpath(root + "/out");
    QDir().mkpath(root + "/elsewhere");
    QFile::link(root + "/elsewhere/planted", root + "/out/data.tar.gz");
    ToolRig rig("plantedtools", {"ar"});
    rig.s.ws.visible = false;
    rig.s.ws.archive = root + "/p/app.ipk";
    rig.s.ws.output = root + "/out";

    // Without an answer (Cancel) nothing changes.
    EXPECT_FALSE(rig.s.engine.quickExtract());
    ASSERT_EQ(rig.s.dlg.questions.size(), 1);
    EXPECT_TRUE(rig.s.dlg.questions[0].startsWith(root + "/out/data.tar.gz\r"));
    EXPECT_TRUE(QFileInfo(root + "/out/data.tar.gz").isSymLink());

    rig.s.dlg.overwriteAnswers = {0};
    EXPECT_TRUE(rig.s.engine.quickExtract());
    EXPECT_FALSE(QFileInfo(root + "/out/data.tar.gz").isSymLink());
    EXPECT_EQ(pwtest::readFile(root + "/out/data.tar.gz"), ipkData());
    EXPECT_EQ(pwtest::readFile(root + "/out/debian-binary"), QByteArray("2.0\n"));
    EXPECT_FALSE(QFileInfo::exists(root + "/elsewhere/planted"));
    EXPECT_EQ(QDir(root + "/out").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"control.tar.gz", "data.tar.gz", "debian-binary"}));
}

// Names with backslashes, blanks, a leading dash and "*" reach tar exactly
// when packing and when extracting.
TEST(ExactNames, PackAndExtractAsTheyAre) {
    pwtest::resetMessages();
    ToolRig rig("exactnames", {"tar"});
    const QStringList names = {"back\\slash", "two  blanks ", "-dash", "star*", "starX", "X\\057y", "tab\\t"};
    for (const QString& n : names) pwtest::writeFile(rig.dir + n, n.toUtf8());
    rig.s.ws.entries = names;
    rig.s.ws.selection.clear();
    for (const QString& n : names) rig.s.ws.selection << rig.dir + n;
    TarOptions o = rig.s.engine.frmTarLoad();
    o.outputFile = rig.dir + "names.tgz";
    ASSERT_TRUE(rig.s.engine.packTar(o));
    EXPECT_EQ(rig.tools.namesOf("tar").value(0), names);
    const MemberList packed = readArchiveMembers(rig.dir + "names.tgz", ArchiveKind::Gzip);
    ASSERT_TRUE(packed.ok);
    QStringList stored;
    for (const ArchiveMember& m : packed.members) stored << m.name;
    EXPECT_EQ(stored, names);

    // Extract Selected with "star*" and "-dash" checked: exactly those two.
    const QString out = pwtest::freshDir("exactout");
    rig.s.ws.archive = rig.dir + "names.tgz";
    rig.s.ws.output = out;
    rig.s.engine.cmdRefresh_Click();
    auto& t = rig.s.engine.tarTree();
    t.setAllChecked(false);
    for (const char* n : {"star*", "-dash"}) {
        ASSERT_NE(t.findPath(n), nullptr) << n;
        t.nodeCheck(t.findPath(n), true);
    }
    ASSERT_TRUE(rig.s.engine.extractArchive(false));
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"-dash", "star*"}));
    EXPECT_EQ(pwtest::readFile(out + "/star*"), QByteArray("star*"));

    // The whole archive: every name as it is.
    const QString all = pwtest::freshDir("exactall");
    rig.s.ws.output = all;
    ASSERT_TRUE(rig.s.engine.extractArchive(true));
    for (const QString& n : names) EXPECT_EQ(pwtest::readFile(all + "/" + n), n.toUtf8()) << n.toStdString();
}

// A file named "x\057..\057..\057secretdir\057secret.txt" beside a folder x
// is packed as that name, never as the file two levels up.
TEST(ExactNames, PackNeverUnquotesAName) {
    pwtest::resetMessages();
    const QString root = pwtest::freshDir("unquote");
    pwtest::writeFile(root + "/secretdir/secret.txt", "secret");
    const QString dir = root + "/a/b/";
    const QString odd = "x\\057..\\057..\\057secretdir\\057secret.txt";
    QDir().mkpath(dir + "x");
    pwtest::writeFile(dir + odd, "odd");
    ToolsFolder tools("unquotetools");
    tools.passThrough("tar");
    EngineSetup e;
    e.engine.setToolsFolder(tools.path());
    e.ws.folder = dir;
    e.ws.entries = {odd, "x"};
    e.ws.selection = {dir + odd};
    TarOptions o = e.engine.frmTarLoad();
    o.outputFile = dir + "p.tar";
    ASSERT_TRUE(e.engine.packTar(o));
    const MemberList list = readArchiveMembers(dir + "p.tar", ArchiveKind::Plain);
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.members.size(), 1u);
    EXPECT_EQ(list.members[0].name, odd);
    EXPECT_EQ(runReal("/usr/bin/tar", {"-xOf", dir + "p.tar", "--no-unquote", "--", odd}), QStringLiteral("odd"));
}
