// The Eet frame reader on small files built here: the header is 1E E7 FF 00,
// the entry count and the directory size (big-endian), then per entry the
// offset, compression flag, stored size, data size, name length and name.
#include "designer/shared/EetReader.h"
#include "designer/shared/HuntERR31.h"
#include "support/EetFiles.h"
#include "support/TestEnvironment.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace pw;

namespace {

// Builds small Eet files in memory, writes them to disk and has the reader extract frames from
// them. An Entry goes through makeEet to become file bytes, writeEet stores those, and read
// extracts one frame and hands back its path. Extracted frames land in EetTempFolder(), which
// outlives a single test, and EetDirectory() shows the entries of the last file read. The reader
// has two ways to fail: false for a file or frame it refuses, and a thrown VbError for a missing
// file, frame 0 or an entry count of 0.
struct Entry {
    QByteArray name;
    QByteArray data;
    bool compress = false;
};

QByteArray deflateBytes(const QByteArray& in) {
    // compressBound gives the largest size the result can have, so the buffer is big enough even
    // for data that doesn't shrink.
    uLongf len = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(len), '\0');
    // len goes in as the room available and comes back as the bytes used, which the resize below
    // relies on to cut off the unused tail.
    compress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.constData()),
             uLong(in.size()));
    out.resize(qsizetype(len));
    return out;
}

// A well-formed file: header, directory, then the entries' data in order.
QByteArray makeEet(const std::vector<Entry>& entries) {
    // The data size given for an entry is always that of the plain data, so for a compressed entry
    // it differs from the number of bytes stored.
    std::vector<pwtest::EetEntry> file;
    for (const Entry& e : entries)
        file.push_back({e.name, e.compress ? deflateBytes(e.data) : e.data, e.compress ? 1u : 0u, e.data.size()});
    return pwtest::EetFile(file);
}

class EetReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        // Some tests expect the private folder to be empty at their end, so frames left by an
        // earlier test have to go first.
        CleanupTempFiles();
        dir = pwtest::freshDir(QStringLiteral("eet"));
    }
    QString writeEet(const QByteArray& bytes, const QString& name = QStringLiteral("anim.eet")) {
        const QString p = dir + QLatin1Char('/') + name;
        pwtest::writeFile(p, bytes);
        return p;
    }
    bool read(QString path, int16_t frame, QString& out) { return GetImageFromEETFile(path, frame, out); }
    QString dir;
};

TEST_F(EetReaderTest, FrameOneIsTheNameThatSortsFirstWithoutRegardToCase) {
    // The entries are stored out of order on purpose. Without regard to case, "frame1.png" comes
    // before "frame10.png" because "." sorts before "0", and "frame10.png" before "frame2.png"
    // because "1" sorts before "2".
    const QString p = writeEet(makeEet({{"frame10.png", "ten"}, {"frame2.png", "two"}, {"Frame1.png", "one"}}));
    QString out;
    ASSERT_TRUE(read(p, 1, out));
    EXPECT_EQ(out, EetTempFolder() + "/Frame1.png");
    EXPECT_EQ(pwtest::readFile(out), QByteArray("one"));
    // Frame 2 is frame10.png ("frame1" < "frame2" case-insensitively).
    ASSERT_TRUE(read(p, 2, out));
    EXPECT_EQ(QFileInfo(out).fileName(), "frame10.png");
    ASSERT_TRUE(read(p, 3, out));
    EXPECT_EQ(pwtest::readFile(out), QByteArray("two"));
    ASSERT_EQ(EetDirectory().size(), 3u);
    // The directory keeps the order of the file, not the sorted one: frame 1 is the entry at index
    // 2. Its length of 10 counts just the characters of "Frame1.png".
    EXPECT_EQ(EetDirectory()[2].strName, "Frame1.png");
    EXPECT_EQ(EetDirectory()[2].iNameLength, 10);
}

TEST_F(EetReaderTest, EntryNamesWithFoldersBecomeBareNamesInThePrivateFolder) {
    // The name comes from the file, so it must not choose the folder written to. Both kinds of
    // slash count as separators, the last part alone is kept, and spaces around it are dropped.
    struct Case { QByteArray name; QString expected; } cases[] = {
        {"anim/f01.png", "f01.png"},
        {"anim\\sub\\f01.png", "f01.png"},
        {"  spaced.png  ", "spaced.png"},
        {"../../escape.png", "escape.png"},
        {"/etc/passwd", "passwd"},
    };
    for (const Case& c : cases) {
        const QString p = writeEet(makeEet({{c.name, "x"}}));
        QString out;
        ASSERT_TRUE(read(p, 1, out)) << c.name.constData();
        EXPECT_EQ(out, EetTempFolder() + "/" + c.expected) << c.name.constData();
        EXPECT_TRUE(QFileInfo(out).isFile());
    }
}

TEST_F(EetReaderTest, StoredEntryIsCopiedByteForByteAndCompressedOneInflatedToItsDataSize) {
    QByteArray png;
    // 7 and 256 share no factor, so the low byte of i * 7 runs through all 256 values before it
    // repeats. Zero, CR and LF are among them and would show up any text handling.
    for (int i = 0; i < 5000; ++i) png.append(char(i * 7));
    // The prefixes a_ and b_ fix the sort order, so frame 1 is the stored entry and frame 2 the
    // compressed one.
    const QString p = writeEet(makeEet({{"a_stored.png", png, false}, {"b_zlib.png", png, true}}));
    QString out;
    ASSERT_TRUE(read(p, 1, out));
    EXPECT_EQ(pwtest::readFile(out), png);
    ASSERT_TRUE(read(p, 2, out));
    EXPECT_EQ(EetDirectory()[1].iCompression, 1);
    EXPECT_EQ(pwtest::readFile(out), png);
}

TEST_F(EetReaderTest, OtherLayoutsAreRefusedWithoutWritingAnything) {
    // The first case below swaps just the first four bytes of this well-formed file, so nothing
    // but the magic can be the reason for its refusal.
    QByteArray good = makeEet({{"f.png", "data"}});
    struct Case { const char* why; QByteArray bytes; } cases[] = {
        {"later eet layout", pwtest::hex("1E E7 0F 42") + good.mid(4)},
        {"PNG file", pwtest::hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D")},
        {"empty file", QByteArray()},
        {"magic only", pwtest::hex("1E E7 FF 00")},
    };
    for (const Case& c : cases) {
        const QString p = writeEet(c.bytes);
        // A refused file must leave the caller's path as it was, hence a starting value that can
        // be recognised.
        QString out = "unchanged";
        EXPECT_FALSE(read(p, 1, out)) << c.why;
        EXPECT_EQ(out, "unchanged") << c.why;
    }
    EXPECT_TRUE(QDir(EetTempFolder()).isEmpty());
}

TEST_F(EetReaderTest, DamagedAndHostileDirectoriesAreRefused) {
    // The fields are four bytes each: offset at 12, compression flag at 16, stored size at 20,
    // data size at 24, name length at 28. With a 5-byte name and 4 bytes of data the file is 41
    // bytes long.
    const QByteArray good = makeEet({{"f.png", "data"}});  // directory entry at 12, name at 32, data at 37
    auto patched = [&](int at, const char* hex) {
        QByteArray b = good;
        const QByteArray h = pwtest::hex(hex);
        // As many bytes are replaced as are put in, so the file length and the other fields stay
        // valid and each patched case has a single fault.
        b.replace(at, h.size(), h);
        return b;
    };
    // Most cases point past the 41 bytes: a stored size of 40 hex is 64, and 37 + 64 = 101. An
    // offset of FF FF FF F0 is -16 as a signed number, so a check against the upper end alone
    // would let it pass.
    struct Case { const char* why; QByteArray bytes; } cases[] = {
        {"count far beyond the file", patched(4, "7F FF FF FF")},
        {"count beyond the directory", patched(4, "00 00 00 02")},
        {"offset past the end", patched(12, "00 00 10 00")},
        {"offset negative as signed", patched(12, "FF FF FF F0")},
        {"stored size past the end", patched(20, "00 00 00 40")},
        {"stored size huge", patched(20, "7F FF FF FF")},
        {"data size over the cap", patched(24, "7F FF FF FF")},
        {"name length past the end", patched(28, "00 00 01 00")},
        {"name length huge", patched(28, "FF FF FF FF")},
        {"truncated directory", good.left(20)},
        {"truncated data", good.left(good.size() - 2)},
        {"name dot-dot", makeEet({{"..", "x"}})},
        {"name with a control character", makeEet({{"a\x01.png", "x"}})},
        {"name that is only a folder", makeEet({{"frames/", "x"}})},
        {"compressed entry with a wrong data size", [] {
             QByteArray b = makeEet({{"z.png", QByteArray(100, 'q'), true}});
             // Index 27 is the low byte of the big-endian data size at 24 to 27. As 100 fits in
             // one byte, changing this one is enough.
             b[12 + 12 + 3] = char(99);  // data size 99 instead of 100
             return b;
         }()},
        {"compressed entry with a larger data size", [] {
             QByteArray b = makeEet({{"z.png", QByteArray(100, 'q'), true}});
             b[12 + 12 + 3] = char(101);
             return b;
         }()},
        {"compressed entry that is not zlib", [] {
             QByteArray b = makeEet({{"z.png", QByteArray(100, 'q'), true}});
             // The file ends with the zlib stream, whose last four bytes are its Adler-32
             // checksum. This alters the byte just before them, the last one of the compressed
             // data.
             b[b.size() - 5] = char(b[b.size() - 5] ^ 0x5A);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const QString p = writeEet(c.bytes);
        QString out;
        // Starting from true makes a call that throws fail the second check as well.
        bool result = true;
        EXPECT_NO_THROW(result = read(p, 1, out)) << c.why;
        EXPECT_FALSE(result) << c.why;
    }
    // Entries refused only once they are inflated must not leave a partial frame behind either.
    EXPECT_TRUE(QDir(EetTempFolder()).isEmpty());
}

TEST_F(EetReaderTest, FrameNumbersAndUnreadableFiles) {
    const QString p = writeEet(makeEet({{"a.png", "1"}, {"b.png", "2"}}));
    QString out;
    EXPECT_FALSE(read(p, 3, out));  // above the entry count
    // Frame numbers start at 1. One that is too high gives false, but 0 throws, so a caller has to
    // be ready for both.
    EXPECT_THROW(read(p, 0, out), VbError);
    try {
        read(dir + "/missing.eet", 1, out);
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, errFileNotFound);
    }
    // An entry count of 0 is passed on as an error.
    QByteArray none = pwtest::hex("1E E7 FF 00 00 00 00 00 00 00 00 00");
    EXPECT_THROW(read(writeEet(none), 1, out), VbError);
}

TEST_F(EetReaderTest, UncompressToFileNeedsExactlyTheDataSize) {
    const QByteArray plain(300, 'p');
    const QByteArray z = deflateBytes(plain);
    const QString outPath = dir + "/out.bin";
    // The stream inflates to 300 bytes, so a claim of 299 is refused and no output file may
    // appear.
    EXPECT_FALSE(UncompressToFile(z, int32_t(z.size()), 299, outPath));
    EXPECT_FALSE(QFileInfo::exists(outPath));
    EXPECT_FALSE(UncompressToFile(z, int32_t(z.size()) + 10, 300, outPath));  // more than given
    EXPECT_TRUE(UncompressToFile(z, int32_t(z.size()), 300, outPath));
    EXPECT_EQ(pwtest::readFile(outPath), plain);
}

TEST_F(EetReaderTest, LaterFramesOfTheSameNameReplaceEarlierOnes) {
    QString out;
    ASSERT_TRUE(read(writeEet(makeEet({{"f.png", "first"}}), "a.eet"), 1, out));
    // Both files hold an f.png, and both frames go to the same path in the private folder. A
    // caller must be done with a frame before it extracts another of the same name.
    ASSERT_TRUE(read(writeEet(makeEet({{"f.png", "second"}}), "b.eet"), 1, out));
    EXPECT_EQ(pwtest::readFile(out), QByteArray("second"));
}

TEST_F(EetReaderTest, CleanupEmptiesOnlyThePrivateFolder) {
    const QString outside = dir + "/keep.png";
    pwtest::writeFile(outside, "keep");
    QString out;
    ASSERT_TRUE(read(writeEet(makeEet({{"f.png", "x"}})), 1, out));
    // A nested folder with a file in it makes the cleanup go down more than one level.
    QDir(EetTempFolder()).mkpath("sub/deeper");
    pwtest::writeFile(EetTempFolder() + "/sub/deeper/y.png", "y");
    // A link inside the folder to a folder outside it: only the link goes.
    ASSERT_TRUE(QFile::link(dir, EetTempFolder() + "/link"));
    CleanupTempFiles();
    EXPECT_TRUE(QDir(EetTempFolder()).exists());
    EXPECT_TRUE(QDir(EetTempFolder()).isEmpty());
    // The link leads to dir, which holds keep.png and anim.eet. A cleanup that followed it would
    // delete both.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(dir + "/anim.eet"));
}

} // namespace

// The program ended at once (the error report answered No, as a batch run
// without a console does): the private frame folder goes with it, and a
// later use makes a new one.
TEST(EetTempFolderTest, IsRemovedWhenTheProgramEndsAtOnce) {
    const QString first = EetTempFolder();
    ASSERT_TRUE(QFileInfo(first).isDir());
    pwtest::writeFile(first + QStringLiteral("/frame1.png"), "frame");
    // In the tests terminateProgram throws instead of ending the process, so the state it leaves
    // behind can be looked at.
    EXPECT_THROW(platform::terminateProgram(1), pwtest::TerminateRequested);
    EXPECT_FALSE(QFileInfo::exists(first));
    const QString second = EetTempFolder();
    EXPECT_TRUE(QFileInfo(second).isDir());
    EXPECT_NE(second, first);
    // The second round shows that the replacement folder is removed too, not just the first one
    // made.
    EXPECT_THROW(platform::terminateProgram(1), pwtest::TerminateRequested);
    EXPECT_FALSE(QFileInfo::exists(second));
}
