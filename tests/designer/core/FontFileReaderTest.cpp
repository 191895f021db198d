// The font file reader: installed Vera and DejaVu files, hand-built sfnt
// files for the lookup rules, and truncated or hostile files.
#include "designer/core/CFontPreview.h"
#include "designer/core/FontRegistry.h"
#include "designer/core/SfntFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pw;

namespace {

const QString kVeraDir = QStringLiteral("/usr/share/fonts/truetype/ttf-bitstream-vera/");
const QString kDejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

void put16(QByteArray& b, int at, uint16_t v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}
void put32(QByteArray& b, int at, uint32_t v) {
    put16(b, at, uint16_t(v >> 16));
    put16(b, at + 2, uint16_t(v & 0xFFFF));
}
QByteArray be16(uint16_t v) {
    QByteArray b(2, 0);
    put16(b, 0, v);
    return b;
}

// Builds an sfnt file: offset table, directory in the order given, tables
// each at a 4-byte boundary.
struct SfntBuilder {
    struct T { QByteArray tag, data; };
    std::vector<T> tables;
    uint32_t version = 0x00010000;

    SfntBuilder& add(const char* tag, const QByteArray& data) {
        tables.push_back({QByteArray(tag, 4), data});
        return *this;
    }
    static QByteArray head(uint32_t magic = kSfntHeadMagic) {
        QByteArray h(54, 0);
        put32(h, 0, 0x00010000);
        put32(h, 12, magic);
        return h;
    }
    static QByteArray os2(uint16_t fsSelection) {
        QByteArray t(86, 0);
        put16(t, 62, fsSelection);
        return t;
    }
    struct Name { uint16_t platform, encoding, language, id; QByteArray bytes; };
    static QByteArray name(const std::vector<Name>& names) {
        QByteArray recs, storage;
        for (const Name& n : names) {
            recs += be16(n.platform) + be16(n.encoding) + be16(n.language) + be16(n.id)
                    + be16(uint16_t(n.bytes.size())) + be16(uint16_t(storage.size()));
            storage += n.bytes;
        }
        return be16(0) + be16(uint16_t(names.size())) + be16(uint16_t(6 + recs.size())) + recs + storage;
    }
    QByteArray build() const {
        QByteArray out(12, 0);
        put32(out, 0, version);
        put16(out, 4, uint16_t(tables.size()));
        int offset = 12 + 16 * int(tables.size());
        QByteArray dir, body;
        for (const T& t : tables) {
            QByteArray rec(16, 0);
            rec.replace(0, 4, t.tag);
            put32(rec, 8, uint32_t(offset + body.size()));
            put32(rec, 12, uint32_t(t.data.size()));
            dir += rec;
            QByteArray d = t.data;
            while (d.size() % 4) d += '\0';
            body += d;
        }
        return out + dir + body;
    }
};

QByteArray utf16be(const QString& s) {
    QByteArray b;
    for (QChar c : s) b += be16(c.unicode());
    return b;
}

QString writeTemp(const QString& name, const QByteArray& bytes) {
    const QString path = pwtest::freshDir(QStringLiteral("fontreader")) + QLatin1Char('/') + name;
    pwtest::writeFile(path, bytes);
    return path;
}

struct ReaderTest : ::testing::Test {
    void SetUp() override { FontRegistry::setCurrent(nullptr); }
};

} // namespace

// The installed Vera and DejaVu files: names, style bits, TrueType, no signature.
TEST_F(ReaderTest, InstalledFilesGiveTheirNamesAndStyles) {
    struct Case {
        const char* file; const char* family; const char* sub; const char* full; bool bold, italic;
    };
    const Case cases[] = {
        {"VeraMono.ttf", "Bitstream Vera Sans Mono", "Roman", "Bitstream Vera Sans Mono", false, false},
        {"VeraMoBd.ttf", "Bitstream Vera Sans Mono", "Bold", "Bitstream Vera Sans Mono Bold", true, false},
        {"VeraMoIt.ttf", "Bitstream Vera Sans Mono", "Oblique", "Bitstream Vera Sans Mono Oblique", false, true},
        {"VeraMoBI.ttf", "Bitstream Vera Sans Mono", "Bold Oblique", "Bitstream Vera Sans Mono Bold Oblique", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CFontPreview r;
        r.setFontFile(kVeraDir + QLatin1String(c.file));
        EXPECT_TRUE(r.ValidTrueTypeFile());
        EXPECT_FALSE(r.IsOpenTypeFont());
        EXPECT_EQ(r.FamilyName(), QLatin1String(c.family));
        EXPECT_EQ(r.SubFamilyName(), QLatin1String(c.sub));
        EXPECT_EQ(r.FullName(), QLatin1String(c.full));
        EXPECT_EQ(r.Bold(), c.bold);
        EXPECT_EQ(r.Italic(), c.italic);
        EXPECT_FALSE(r.Underlined());
        EXPECT_FALSE(r.StrikeOut());
        // The face is installed, so it is known by its family name.
        EXPECT_TRUE(r.Installed());
        EXPECT_EQ(r.FaceName(), QLatin1String(c.family));
    }
    CFontPreview d;
    d.setFontFile(kDejaVuDir + QStringLiteral("DejaVuSansMono-BoldOblique.ttf"));
    EXPECT_TRUE(d.ValidTrueTypeFile());
    EXPECT_EQ(d.FullName(), QStringLiteral("DejaVu Sans Mono Bold Oblique"));
    EXPECT_EQ(d.PostscriptName(), QStringLiteral("DejaVuSansMono-BoldOblique"));
    EXPECT_TRUE(d.Bold());
    EXPECT_TRUE(d.Italic());
    EXPECT_FALSE(d.IsOpenTypeFont());
}

// A 'DSIG' table makes the file count as OpenType; it stays valid TrueType.
TEST_F(ReaderTest, SignatureTableMeansOpenType) {
    QByteArray vera = pwtest::readFile(kVeraDir + QStringLiteral("VeraMono.ttf"));
    ASSERT_FALSE(vera.isEmpty());
    // Rename the 'PCLT' table (record 1 of the directory) to 'DSIG'.
    ASSERT_EQ(vera.mid(12 + 16, 4), QByteArray("PCLT"));
    vera.replace(12 + 16, 4, "DSIG");
    CFontPreview r;
    r.setFontFile(writeTemp(QStringLiteral("signed.ttf"), vera));
    EXPECT_TRUE(r.IsOpenTypeFont());
    EXPECT_TRUE(r.ValidTrueTypeFile());
    EXPECT_EQ(r.FullName(), QStringLiteral("Bitstream Vera Sans Mono"));
}

// Truncated and corrupted copies are refused cleanly: not a valid font.
TEST_F(ReaderTest, TruncatedAndCorruptedFilesAreNotFonts) {
    const QByteArray vera = pwtest::readFile(kVeraDir + QStringLiteral("VeraMono.ttf"));
    ASSERT_GT(vera.size(), 1000);
    // VeraMono has 16 tables.
    auto tableOffset = [&](const char* tag) {
        for (int i = 0; i < 16; ++i)
            if (vera.mid(12 + 16 * i, 4) == tag) {
                const auto* p = reinterpret_cast<const unsigned char*>(vera.constData() + 12 + 16 * i + 8);
                return int((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
            }
        return -1;
    };
    const int headOff = tableOffset("head");
    const int nameOff = tableOffset("name");
    ASSERT_GT(headOff, 0);
    ASSERT_GT(nameOff, 0);

    struct Case { const char* what; QByteArray bytes; };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray()});
    cases.push_back({"offset table only", vera.left(12)});
    cases.push_back({"half a directory", vera.left(12 + 16 * 8)});
    cases.push_back({"cut inside head", vera.left(headOff + 20)});
    cases.push_back({"cut inside name", vera.left(nameOff + 40)});
    QByteArray badMagic = vera;
    put32(badMagic, headOff + 12, 0x12345678);
    cases.push_back({"wrong magic", badMagic});
    QByteArray manyTables = vera;
    put16(manyTables, 4, 0xFFFF);  // directory far beyond the file
    cases.push_back({"numTables 65535", manyTables});
    QByteArray headFar = vera;
    for (int i = 0; i < 16; ++i)
        if (headFar.mid(12 + 16 * i, 4) == "head") put32(headFar, 12 + 16 * i + 8, 0xFFFFFFF0u);
    cases.push_back({"head offset near 4 GiB", headFar});
    QByteArray nameHuge = vera;
    put16(nameHuge, nameOff + 2, 0xFFFF);  // 65535 records
    cases.push_back({"name count 65535", nameHuge});
    QByteArray ttc = vera;
    ttc.replace(0, 4, "ttcf");
    put16(ttc, 4, 0);
    cases.push_back({"collection header", ttc});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFontPreview r;
        r.setFontFile(writeTemp(QStringLiteral("bad.ttf"), c.bytes));
        EXPECT_FALSE(r.ValidTrueTypeFile());
        EXPECT_FALSE(r.IsOpenTypeFont());
        SfntBytesSource src(c.bytes);
        SfntInfo info;
        EXPECT_FALSE(ReadSfnt(src, info));
    }
}

// Name lookup: the Windows record in the reader's language wins; without one
// the last Windows record; other platforms only while nothing was found.
TEST_F(ReaderTest, NameLookupRules) {
    using N = SfntBuilder::Name;
    const QByteArray name = SfntBuilder::name({
        N{1, 0, 0, 1, QByteArray("Mac Family")},          // Macintosh, single-byte
        N{1, 0, 0, 4, QByteArray("Mac Full")},
        N{3, 1, 0x0407, 4, utf16be(QStringLiteral("Voll Deutsch"))},
        N{3, 1, 0x0409, 4, utf16be(QStringLiteral("Full English"))},
        N{3, 1, 0x040C, 4, utf16be(QStringLiteral("Nom complet"))},
        N{3, 1, 0x0407, 2, utf16be(QStringLiteral("Fett"))},
        N{3, 1, 0x040C, 2, utf16be(QStringLiteral("Gras"))},
        N{1, 0, 0, 2, QByteArray("Mac Sub")},
        N{1, 0, 0, 0, QByteArray("\xA9 1999 caf\xE9")},  // Windows-1252: (c), e acute
    });
    SfntBuilder b;
    b.add("head", SfntBuilder::head()).add("name", name).add("OS/2", SfntBuilder::os2(0x0013));
    CFontPreview r;
    r.setFontFile(writeTemp(QStringLiteral("names.ttf"), b.build()));
    ASSERT_TRUE(r.ValidTrueTypeFile());
    EXPECT_EQ(r.FamilyName(), QStringLiteral("Mac Family"));       // only a Mac record
    EXPECT_EQ(r.FullName(), QStringLiteral("Full English"));       // en-US record ends the walk
    EXPECT_EQ(r.SubFamilyName(), QStringLiteral("Gras"));          // last Windows record; Mac ignored
    EXPECT_EQ(r.Copyright(), QString::fromUtf8("\u00A9 1999 caf\u00E9"));
    EXPECT_EQ(r.Trademark(), QString());                           // no record
    // fsSelection 0x0013: bits 0 (italic), 1 (underscore), 4 (strikeout).
    EXPECT_TRUE(r.Italic());
    EXPECT_TRUE(r.Underlined());
    EXPECT_TRUE(r.StrikeOut());
    EXPECT_FALSE(r.Bold());
    EXPECT_FALSE(r.IsOpenTypeFont());
    // A face nobody installed and that cannot be added stays unknown.
    EXPECT_FALSE(r.Installed());
    EXPECT_EQ(r.FaceName(), QString());

    r.setLanguage(0x0407);
    EXPECT_EQ(r.FullName(), QStringLiteral("Voll Deutsch"));
    EXPECT_EQ(r.SubFamilyName(), QStringLiteral("Fett"));
}

// A version 0 'OS/2' table (78 bytes) at the end of the file still gives
// its style bits; a table whose fsSelection lies past the end does not.
TEST_F(ReaderTest, ShortOs2Table) {
    QByteArray os2(78, 0);
    put16(os2, 62, 0x0020);
    SfntBuilder b;
    b.add("head", SfntBuilder::head()).add("name", SfntBuilder::name({})).add("OS/2", os2);
    CFontPreview r;
    r.setFontFile(writeTemp(QStringLiteral("os2v0.ttf"), b.build()));
    EXPECT_TRUE(r.ValidTrueTypeFile());
    EXPECT_TRUE(r.Bold());

    SfntBuilder c;
    c.add("head", SfntBuilder::head()).add("OS/2", QByteArray(40, 0));
    CFontPreview r2;
    r2.setFontFile(writeTemp(QStringLiteral("os2cut.ttf"), c.build()));
    EXPECT_FALSE(r2.ValidTrueTypeFile());
}

// A name string that points past the end of the file ends the reading.
TEST_F(ReaderTest, NameStringOutsideTheFileIsRefused) {
    using N = SfntBuilder::Name;
    QByteArray name = SfntBuilder::name({N{3, 1, 0x0409, 4, utf16be(QStringLiteral("Ok"))}});
    put16(name, 6 + 10, 0xFFF0);  // the record's string offset
    SfntBuilder b;
    b.add("head", SfntBuilder::head()).add("name", name);
    CFontPreview r;
    r.setFontFile(writeTemp(QStringLiteral("farname.ttf"), b.build()));
    EXPECT_FALSE(r.ValidTrueTypeFile());
    EXPECT_EQ(r.FullName(), QString());
}

// A folder or a missing path changes nothing; a new file replaces all that
// was known of the previous one.
TEST_F(ReaderTest, FolderMissingFileAndReuse) {
    CFontPreview r;
    const QString vera = kVeraDir + QStringLiteral("VeraMoBd.ttf");
    r.setFontFile(vera);
    ASSERT_TRUE(r.Bold());
    r.setFontFile(kVeraDir);
    EXPECT_EQ(r.FontFile(), vera);
    EXPECT_TRUE(r.Bold());
    r.setFontFile(kVeraDir + QStringLiteral("no-such-font.ttf"));
    EXPECT_EQ(r.FontFile(), vera);
    // A named pipe is no font file: nothing is read (and nothing waited on).
    const QString fifo = pwtest::freshDir(QStringLiteral("pipe")) + QStringLiteral("/f.ttf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    r.setFontFile(fifo);
    EXPECT_EQ(r.FontFile(), vera);
    EXPECT_EQ(r.FullName(), QStringLiteral("Bitstream Vera Sans Mono Bold"));

    // A file without 'name' and 'OS/2' tables leaves no names or style bits
    // of the previous file behind.
    SfntBuilder b;
    b.add("head", SfntBuilder::head());
    r.setFontFile(writeTemp(QStringLiteral("bare.ttf"), b.build()));
    EXPECT_TRUE(r.ValidTrueTypeFile());
    EXPECT_EQ(r.FullName(), QString());
    EXPECT_FALSE(r.Bold());
}

// Directory tags are compared exactly: 'HEAD' is no 'head'.
TEST_F(ReaderTest, TagsAreCaseSensitive) {
    SfntBuilder b;
    b.add("HEAD", SfntBuilder::head()).add("dsig", QByteArray(8, 0));
    SfntBytesSource src(b.build());
    SfntInfo info;
    EXPECT_FALSE(ReadSfnt(src, info));
    EXPECT_FALSE(info.valid);
    EXPECT_FALSE(info.dsig);
}
