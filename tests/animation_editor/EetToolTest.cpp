// The Eet tool: the bytes it writes (worked out from the layout), the
// designer's reader on what it packs, unpacking with its list file, and its
// refusals of bad command lines and hostile files.
#include "FlipbookTestSupport.h"
#include "support/EetFiles.h"
#include "animation_editor/EetTool.h"
#include "designer/shared/EetReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace flipbook;
using pwtest::hex;

namespace {

// A hand-made file: entries stored as they are (flag 0).
QByteArray storedEet(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    std::vector<pwtest::EetEntry> file;
    // Only name and data are given; the entry's other fields keep their defaults.
    for (const auto& [name, data] : entries) file.push_back({name, data});
    return pwtest::EetFile(file);
}

// A hand-made directory whose entries point anywhere into the data that
// follows it: offsets are counted from the start of that data.
using RawEntry = pwtest::EetDirEntry;
QByteArray rawEet(const std::vector<RawEntry>& entries, const QByteArray& data) {
    return pwtest::EetWithDirectory(entries, data);
}

// compressBound gives the largest size the result could need. compress2 then puts the real length
// into len, and the final resize cuts the unused tail away.
QByteArray zlibOf(const QByteArray& in) {
    uLongf len = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(len), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.constData()),
              uLong(in.size()), 9);
    out.resize(qsizetype(len));
    return out;
}

// Everything in a folder, hidden entries included.
QStringList allEntries(const QString& dir) {
    // Hidden and system entries are asked for so that a leftover scratch file shows up, and the
    // order by name lets tests compare whole lists.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Returns the tool's exit code. A run that does not finish within 30 seconds gives -100 and a
// crash -101, values that cannot be confused with the 0, 1 and 2 the tests expect.
int runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PW_BINARY_DIR "/bin/flipbook-eet"), args);
    if (!p.waitForFinished(30000)) return -100;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -101;
}

} // namespace

TEST(EetToolBytes, StoredEntriesFollowTheLayoutByteForByte) {
    // "abcd" and "xy" do not shrink under zlib, so both are stored.
    const QByteArray got = BuildEetFile({{"a.png", "abcd"}, {"b.png", "xy"}});
    // The first data offset is 12 + 50 = 62 (0x3E). The second adds the four bytes of "abcd" and
    // gives 66 (0x42). The flag is 0 in both entries, so stored size and data size are equal.
    const QByteArray want = hex(
        "1E E7 FF 00  00 00 00 02  00 00 00 32"             // magic, 2 entries, directory 2 x 25 bytes
        " 00 00 00 3E  00 00 00 00  00 00 00 04  00 00 00 04  00 00 00 05  61 2E 70 6E 67"  // at 62
        " 00 00 00 42  00 00 00 00  00 00 00 02  00 00 00 02  00 00 00 05  62 2E 70 6E 67"  // at 66
        " 61 62 63 64  78 79");
    EXPECT_EQ(got.toHex(' '), want.toHex(' '));
}

TEST(EetToolBytes, CompressibleEntryIsDeflatedWithFlagOne) {
    // A thousand equal bytes are sure to shrink, which makes the packer choose compression.
    const QByteArray data(1000, 'a');
    const QByteArray got = BuildEetFile({{"f.png", data}});
    // 37 is the 12-byte header plus one 25-byte entry; the reads below rely on that many bytes
    // being there.
    ASSERT_GE(got.size(), 37);
    EXPECT_EQ(got.left(12).toHex(' '), hex("1E E7 FF 00 00 00 00 01 00 00 00 19").toHex(' '));
    // Reads four bytes, highest first. The step through uchar matters where char is signed: 0xE7
    // would otherwise widen to 0xFFFFFFE7 and spoil the upper bytes.
    auto be = [&](int at) {
        return (uint32_t(uchar(got[at])) << 24) | (uint32_t(uchar(got[at + 1])) << 16) |
               (uint32_t(uchar(got[at + 2])) << 8) | uint32_t(uchar(got[at + 3]));
    };
    EXPECT_EQ(be(12), 37u);     // data right after the directory
    EXPECT_EQ(be(16), 1u);      // compressed
    const uint32_t stored = be(20);
    EXPECT_EQ(be(24), 1000u);   // data size
    EXPECT_EQ(be(28), 5u);
    EXPECT_EQ(got.mid(32, 5), QByteArray("f.png"));
    // Proves that nothing follows the stream, and that uncompress below does not read past the end
    // of the file.
    ASSERT_EQ(qsizetype(37 + stored), got.size());
    QByteArray out(1000, '\0');
    uLongf len = 1000;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                         reinterpret_cast<const Bytef*>(got.constData() + 37), stored), Z_OK);
    EXPECT_EQ(out, data);
}

TEST(EetToolPack, DesignerReaderTakesEveryPackedFrameBack) {
    const QString dir = pwtest::freshDir(QStringLiteral("pack"));
    // The long run of one letter is deflated and the four bytes of "tiny" are stored, so the
    // reader meets both kinds of entry.
    const QByteArray big(5000, 'z');
    pwtest::writeFile(dir + "/001_b.png", big);
    pwtest::writeFile(dir + "/002_A.png", "tiny");
    const QString out = dir + "/anim.eet";
    ASSERT_EQ(runTool({"-c", out, dir + "/001_b.png", dir + "/002_A.png"}), 0);
    // Frame 1 of the designer is the name that sorts first without regard to case.
    QString path = out, image;
    int16_t n = 1;
    ASSERT_TRUE(pw::GetImageFromEETFile(path, n, image));
    EXPECT_EQ(QFileInfo(image).fileName(), "001_b.png");
    EXPECT_EQ(pwtest::readFile(image), big);
    n = 2;
    ASSERT_TRUE(pw::GetImageFromEETFile(path, n, image));
    EXPECT_EQ(pwtest::readFile(image), QByteArray("tiny"));
}

TEST(EetToolPack, RefusesMissingFilesAndSameNamesAndLeavesNoOutput) {
    const QString dir = pwtest::freshDir(QStringLiteral("packbad"));
    // Entries carry only the file name, so two x.png from different folders would get the same
    // name in the Eet file.
    pwtest::writeFile(dir + "/a/x.png", "1");
    pwtest::writeFile(dir + "/b/x.png", "2");
    EXPECT_EQ(runTool({"-c", dir + "/o.eet", dir + "/a/x.png", dir + "/b/x.png"}), 1);
    EXPECT_EQ(runTool({"-c", dir + "/o.eet", dir + "/missing.png"}), 1);
    EXPECT_FALSE(QFileInfo::exists(dir + "/o.eet"));
    // A failed pack must also spare an output file that was there before.
    pwtest::writeFile(dir + "/old.eet", "old");
    EXPECT_EQ(runTool({"-c", dir + "/old.eet", dir + "/nothere.png"}), 1);
    EXPECT_EQ(pwtest::readFile(dir + "/old.eet"), QByteArray("old"));
}

// The entry names and the unpack's list are Windows-1252: a name that code
// page can write packs under its bytes and comes back whole; one it cannot
// is refused by name and nothing is written.
TEST(EetToolPack, NamesAreWindows1252OrRefusedByTheirCharacter) {
    struct Case {
        const char* name;    // UTF-8 file name
        QByteArray stored;   // the entry name's bytes, worked out by hand
        const char* refusal; // the message's character and code point; null: packs
    };
    // The escapes in the stored names need care. A hex escape takes in every hex digit after it,
    // so \xE9 works only because a dot follows. The euro row uses octal, which ends after three
    // digits: "\2001" is the byte 0x80 and then the character '1'.
    const Case cases[] = {
        {"z\u00e9.png", "z\xE9.png", nullptr},      // e acute: one byte, E9
        {"\u20ac1.png", "\2001.png", nullptr},      // euro sign: 80 (octal 200)
        {"z\u03a9.png", {}, "\"\u03a9\" (U+03A9)"}, // Greek capital omega
        {"a\u4e00.png", {}, "\"\u4e00\" (U+4E00)"},
        {"f\U0001F600.png", {}, "\"\U0001F600\" (U+1F600)"}, // outside the BMP: one character
    };
    for (const Case& c : cases) {
        const QString dir = pwtest::freshDir(QStringLiteral("names"));
        const QString name = QString::fromUtf8(c.name);
        pwtest::writeFile(dir + "/" + name, "PIC");
        QProcess p;
        // Started directly and not through runTool, because the text on standard error is checked
        // too.
        p.start(QStringLiteral(PW_BINARY_DIR "/bin/flipbook-eet"), {"-c", dir + "/out.eet", dir + "/" + name});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.name;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (c.refusal) {
            EXPECT_EQ(p.exitCode(), 1) << c.name;
            EXPECT_EQ(err, "flipbook-eet: \"" + name + "\" holds " + QString::fromUtf8(c.refusal) +
                               ", which the names in an Eet file cannot hold: they are written in Windows-1252.\n");
            EXPECT_EQ(allEntries(dir), QStringList{name}) << c.name; // no output, no scratch
            continue;
        }
        ASSERT_EQ(p.exitCode(), 0) << c.name << err.toStdString();
        // The numbers follow from the name's length. For the six bytes of "z\xE9.png" the
        // directory takes 20 + 6 = 26 bytes and the data starts at 32 + 6 = 38; then come flag 0
        // and twice the size 3 of "PIC". The zero bytes are built as QByteArray(3, '\0') because a
        // plain string literal would end at its first zero when appended.
        EXPECT_EQ(pwtest::readFile(dir + "/out.eet").toHex(' '),
                  (hex("1E E7 FF 00 00 00 00 01") + QByteArray(3, '\0') + char(20 + c.stored.size()) +
                   QByteArray(3, '\0') + char(32 + c.stored.size()) + QByteArray(4, '\0') + QByteArray(3, '\0') + '\3' +
                   QByteArray(3, '\0') + '\3' + QByteArray(3, '\0') + char(c.stored.size()) + c.stored + "PIC")
                      .toHex(' '))
            << c.name;
        QDir().mkpath(dir + "/back");
        ASSERT_EQ(runTool({"-x", dir + "/out.eet", dir + "/back", dir + "/list.txt"}), 0) << c.name;
        EXPECT_EQ(pwtest::readFile(dir + "/back/" + name), QByteArray("PIC")) << c.name;
        // The list holds the name in its stored bytes, so it is compared with c.stored and not
        // with the UTF-8 name.
        EXPECT_EQ(pwtest::readFile(dir + "/list.txt"), "exported: " + c.stored + "\r\n") << c.name;
    }
}

// Covers no arguments, a pack without pictures, an unpack with too few or too many arguments, and
// an unknown option. Code 2 keeps a wrong command line apart from code 1, which the other tests
// expect for work that failed.
TEST(EetToolCommandLine, BadFormsExitWithTwo) {
    for (const QStringList& args : std::vector<QStringList>{{}, {"-c", "out.eet"}, {"-x", "a", "b"}, {"-q", "a", "b", "c"},
                                                            {"-x", "a", "b", "c", "d"}})
        EXPECT_EQ(runTool(args), 2) << args.join(' ').toStdString();
}

TEST(EetToolUnpack, WritesEveryEntryAndTheListFile) {
    const QString dir = pwtest::freshDir(QStringLiteral("unpack"));
    // One entry carries a folder part, which is dropped: its file lands directly in the target
    // folder. The names are out of order to show that the list follows the file and is not sorted.
    pwtest::writeFile(dir + "/in.eet", storedEet({{"002_b.png", "BB"}, {"anim/001_a.png", "A"}}));
    QDir().mkpath(dir + "/out");
    ASSERT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 0);
    EXPECT_EQ(pwtest::readFile(dir + "/out/002_b.png"), QByteArray("BB"));
    EXPECT_EQ(pwtest::readFile(dir + "/out/001_a.png"), QByteArray("A"));
    EXPECT_EQ(pwtest::readFile(dir + "/list.txt"), QByteArray("exported: 002_b.png\r\nexported: 001_a.png\r\n"));
}

TEST(EetToolUnpack, HostileOrDamagedFilesAreRefusedWithoutLeftovers) {
    struct Case {
        const char* what;
        QByteArray file;
    };
    QByteArray truncated = storedEet({{"a.png", "0123456789"}});
    // The directory still promises ten bytes while only six remain.
    truncated.chop(4);
    // The first two cases begin with a good entry, so an empty folder afterwards shows that all
    // names are checked before the first file is written. In "x\\.." the backslash counts as a
    // separator and leaves "..", and "dir/a.png" comes down to a second "a.png".
    const std::vector<Case> cases = {
        {"dot-dot name", storedEet({{"ok.png", "1"}, {"x\\..", "2"}})},
        {"same name twice", storedEet({{"a.png", "1"}, {"dir/a.png", "2"}})},
        {"later layout magic", hex("1E E7 FF 01 00 00 00 01 00 00 00 19")},
        {"truncated data", truncated},
        {"empty", QByteArray()},
        {"no entries", hex("1E E7 FF 00 00 00 00 00 00 00 00 00")},
    };
    for (const Case& c : cases) {
        const QString dir = pwtest::freshDir(QStringLiteral("hostile"));
        pwtest::writeFile(dir + "/in.eet", c.file);
        QDir().mkpath(dir + "/out");
        EXPECT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 1) << c.what;
        EXPECT_TRUE(QDir(dir + "/out").isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir + "/list.txt")) << c.what;
    }
}

TEST(EetToolUnpack, EntriesSharingOrOverlappingTheirDataAreRefused) {
    const QByteArray stream = zlibOf(QByteArray(4096, '\0'));
    const uint32_t z = uint32_t(stream.size());
    std::vector<RawEntry> shared;
    // All sixteen entries point at offset 0, so one small stream would unpack to 16 x 4096 bytes.
    for (int k = 0; k < 16; ++k)
        shared.push_back({QByteArray("f") + QByteArray::number(k) + ".png", 0, 1, z, 4096});
    struct Case {
        const char* what;
        QByteArray file;
    };
    // In the second case the entries cover bytes 0 to 9 and 5 to 14, and in the third 0 to 9 and 2
    // to 4. Each range lies within the data, so the overlap alone is the cause of the refusal.
    const std::vector<Case> cases = {
        {"sixteen entries on one stream", rawEet(shared, stream)},
        {"second entry starts inside the first", rawEet({{"a.png", 0, 0, 10, 10}, {"b.png", 5, 0, 10, 10}}, QByteArray(15, 'x'))},
        {"second entry lies within the first", rawEet({{"a.png", 0, 0, 10, 10}, {"b.png", 2, 0, 3, 3}}, QByteArray(10, 'x'))},
    };
    for (const Case& c : cases) {
        const QString dir = pwtest::freshDir(QStringLiteral("shared"));
        pwtest::writeFile(dir + "/in.eet", c.file);
        QDir().mkpath(dir + "/out");
        EXPECT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 1) << c.what;
        EXPECT_EQ(allEntries(dir + "/out"), QStringList()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir + "/list.txt")) << c.what;
    }
    // Adjacent ranges and empty entries are ordinary.
    const QString dir = pwtest::freshDir(QStringLiteral("adjacent"));
    // b.png starts at 5, exactly where a.png ends. c.png also starts at 5 but has no bytes, so it
    // shares nothing with b.png although their offsets are equal.
    pwtest::writeFile(dir + "/in.eet", rawEet({{"a.png", 0, 0, 5, 5}, {"b.png", 5, 0, 5, 5}, {"c.png", 5, 0, 0, 0}},
                                              QByteArray("aaaaabbbbb")));
    QDir().mkpath(dir + "/out");
    ASSERT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 0);
    EXPECT_EQ(pwtest::readFile(dir + "/out/b.png"), QByteArray("bbbbb"));
    EXPECT_EQ(pwtest::readFile(dir + "/out/c.png"), QByteArray());
}

TEST(EetToolUnpack, MessageNamesTheEntriesThatShareData) {
    const QString dir = pwtest::freshDir(QStringLiteral("sharedmsg"));
    pwtest::writeFile(dir + "/in.eet", rawEet({{"a.png", 0, 0, 4, 4}, {"b.png", 0, 0, 4, 4}}, "abcd"));
    QDir().mkpath(dir + "/out");
    QString error;
    // Called in the test's own process because the exact error text is wanted, not just an exit
    // code.
    EXPECT_FALSE(EetUnpackFile(dir + "/in.eet", dir + "/out", dir + "/list.txt", nullptr, &error));
    EXPECT_EQ(error, dir + "/in.eet: the entries a.png and b.png share their data");
}

TEST(EetToolUnpack, FileUnpackingPastTheCeilingIsRefusedBeforeAnythingIsWritten) {
    // Nine separate streams of 64 MiB each: 576 MiB in a file of about 600 KB.
    const QByteArray stream = zlibOf(QByteArray(pw::kEetMaxDataSize, '\0'));
    const uint32_t z = uint32_t(stream.size());
    std::vector<RawEntry> entries;
    QByteArray data;
    for (uint32_t k = 0; k < 9; ++k) {
        // The offset k * z gives every entry its own copy of the stream; with a common one the
        // file would be refused for shared data before the total mattered. Eight entries would
        // come to exactly 512 MiB, so the ninth is the one that goes over.
        entries.push_back({QByteArray("f") + QByteArray::number(k) + ".png", k * z, 1, z, uint32_t(pw::kEetMaxDataSize)});
        data += stream;
    }
    const QString dir = pwtest::freshDir(QStringLiteral("ceiling"));
    pwtest::writeFile(dir + "/in.eet", rawEet(entries, data));
    QDir().mkpath(dir + "/out");
    QString error;
    EXPECT_FALSE(EetUnpackFile(dir + "/in.eet", dir + "/out", dir + "/list.txt", nullptr, &error));
    EXPECT_EQ(error, dir + "/in.eet: the frames would take 576 MiB unpacked, more than the 512 MiB an animation may take");
    EXPECT_EQ(allEntries(dir + "/out"), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dir + "/list.txt"));
}

TEST(EetToolUnpack, FailedUnpackLeavesTheUsersFilesAsTheyWere) {
    // frame1.png unpacks, then frame2.png fails to inflate.
    const QString dir = pwtest::freshDir(QStringLiteral("keepmine"));
    QDir().mkpath(dir + "/out");
    pwtest::writeFile(dir + "/out/frame1.png", "mine");
    pwtest::writeFile(dir + "/out/notes.txt", "notes");
    // "new" is stored at offset 0. "JUNK" at offset 3 is marked as compressed and said to unpack
    // to 100 bytes, but it is no zlib stream.
    pwtest::writeFile(dir + "/in.eet", rawEet({{"frame1.png", 0, 0, 3, 3}, {"frame2.png", 3, 1, 4, 100}}, "newJUNK"));
    EXPECT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 1);
    // The first entry was good, yet the old file keeps its content: one bad entry stops the others
    // from being put in place.
    EXPECT_EQ(pwtest::readFile(dir + "/out/frame1.png"), QByteArray("mine"));
    EXPECT_EQ(allEntries(dir + "/out"), QStringList({"frame1.png", "notes.txt"}));
    EXPECT_FALSE(QFileInfo::exists(dir + "/list.txt"));
}

TEST(EetToolUnpack, EntryThatCannotBeMovedIntoPlacePutsReplacedFilesBack) {
    // Both entries unpack, but a folder stands where frame2.png would go.
    const QString dir = pwtest::freshDir(QStringLiteral("blocked"));
    // Makes a folder with the name of the second entry, so the failure comes only after both
    // entries have been unpacked.
    QDir().mkpath(dir + "/out/frame2.png");
    pwtest::writeFile(dir + "/out/frame1.png", "mine");
    pwtest::writeFile(dir + "/in.eet", storedEet({{"frame1.png", "new"}, {"frame2.png", "two"}}));
    EXPECT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 1);
    EXPECT_EQ(pwtest::readFile(dir + "/out/frame1.png"), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(dir + "/out/frame2.png").isDir());
    // The exact list also shows that no backup or scratch entry stays behind, hidden ones
    // included.
    EXPECT_EQ(allEntries(dir + "/out"), QStringList({"frame1.png", "frame2.png"}));
    EXPECT_FALSE(QFileInfo::exists(dir + "/list.txt"));
}

TEST(EetToolUnpack, SuccessfulUnpackReplacesFilesOfTheSameNameAndLeavesNoScratch) {
    const QString dir = pwtest::freshDir(QStringLiteral("replace"));
    QDir().mkpath(dir + "/out");
    pwtest::writeFile(dir + "/out/frame1.png", "mine");
    pwtest::writeFile(dir + "/in.eet", storedEet({{"frame1.png", "new"}, {"frame2.png", "two"}}));
    ASSERT_EQ(runTool({"-x", dir + "/in.eet", dir + "/out", dir + "/list.txt"}), 0);
    EXPECT_EQ(pwtest::readFile(dir + "/out/frame1.png"), QByteArray("new"));
    // frame1.png is replaced, frame2.png is new, and nothing else remains in the folder.
    EXPECT_EQ(allEntries(dir + "/out"), QStringList({"frame1.png", "frame2.png"}));
    EXPECT_EQ(pwtest::readFile(dir + "/list.txt"), QByteArray("exported: frame1.png\r\nexported: frame2.png\r\n"));
}
