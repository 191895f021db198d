// The animated cursor reader on cursor files built here chunk by chunk.
#include "FlipbookTestSupport.h"
#include "animation_editor/ModAni.h"

#include <gtest/gtest.h>

using namespace flipbook;
using namespace fbtest;

namespace {

// Builds animated cursor files in memory and checks what ReadAniBytes makes of them: a result
// code, the fields in header() and the chunk positions in frames(). Successful reads come first,
// then refused files with the code each one earns. Filler frames repeat one tag letter, so a frame
// taken from the wrong chunk shows up in a byte comparison. Byte 2 is overwritten with the type
// word, so a filler needs at least three bytes.
QByteArray frameData(char tag, int size = 40) {
    QByteArray d(size, tag);
    d[2] = 2;  // a cursor's type word
    return d;
}

} // namespace

TEST(ModAni, ReadsTitleArtistFramesAndHeaderFields) {
    QByteArray first = tinyCursor(32, 32, 4, 0);
    // The explicit length 5 keeps the closing NUL inside the title chunk; the expected title below
    // has no NUL, just "Walk" filled up with blanks to 256 characters.
    const QByteArray file = aniFile({first, frameData('B'), frameData('C')}, QByteArray("Walk\0", 5));
    ModAni ani;
    ASSERT_EQ(ani.ReadAniBytes(file), ModAni::kTrue);
    const AniHeader& h = ani.header();
    EXPECT_EQ(h.frameCount, 3);
    EXPECT_EQ(h.title, QStringLiteral("Walk").leftJustified(256, ' '));
    EXPECT_EQ(h.artist, QStringLiteral("Me").leftJustified(256, ' '));
    EXPECT_EQ(h.width, 32);
    EXPECT_EQ(h.height, 32);
    EXPECT_EQ(h.bitCount, 4);
    EXPECT_EQ(h.colourText, QStringLiteral("4 bit, 16 colors").leftJustified(20, ' '));
    // The RIFF length field leaves out its own four bytes and the four of the identifier before
    // it, hence file size minus 8.
    EXPECT_EQ(h.riffLength, int32_t(file.size() - 8));
    ASSERT_EQ(ani.frames().size(), 3u);
    EXPECT_LT(ani.frames()[0].dataStart, ani.frames()[1].dataStart);
}

TEST(ModAni, FrameOneIsTheSecondChunkWithItsDirectoryPatched) {
    // At 24 bytes against 40 for its neighbours, this frame also differs in length, so a wrong
    // chunk size would show.
    QByteArray second = frameData('B', 24);
    const QByteArray file = aniFile({frameData('A'), second, frameData('C')});
    ModAni ani;
    ASSERT_EQ(ani.ReadAniBytes(file), ModAni::kTrue);
    QByteArray want = second;
    want[2] = 1;   // type word: icon
    want[8] = 16;  // colour count
    want[9] = 0;
    want[10] = 0;  // planes word (a cursor's hot spot X)
    want[11] = 0;
    EXPECT_EQ(ani.FrameBytes(file, 1, 1).toHex(' '), want.toHex(' '));

    const QString dir = pwtest::freshDir(QStringLiteral("ani"));
    pwtest::writeFile(dir + "/c.ani", file);
    ASSERT_TRUE(ani.ExtractAniFrames(dir + "/c.ani", 1, dir + "/f.ico", 1));
    EXPECT_EQ(pwtest::readFile(dir + "/f.ico"), want);
    // With three frames the valid numbers are 0 to 2; both refusals must also leave no output file
    // behind.
    EXPECT_FALSE(ani.ExtractAniFrames(dir + "/c.ani", 3, dir + "/g.ico", 1));  // frame number = count
    EXPECT_FALSE(ani.ExtractAniFrames(dir + "/c.ani", -1, dir + "/g.ico", 1));
    EXPECT_FALSE(QFileInfo::exists(dir + "/g.ico"));
}

TEST(ModAni, IconInsideImageDataIsNotAFrame) {
    QByteArray tricky = frameData('A', 40);
    // Plants a complete false chunk in the image data: identifier, little-endian length 4, four
    // data bytes. Twelve bytes replace twelve, so the enclosing length stays right, and a search
    // for the letters would count three frames instead of two.
    tricky.replace(12, 12, QByteArray("icon\x04\x00\x00\x00zzzz", 12));
    ModAni ani;
    ASSERT_EQ(ani.ReadAniBytes(aniFile({tricky, frameData('B')})), ModAni::kTrue);
    EXPECT_EQ(ani.header().frameCount, 2);
}

TEST(ModAni, InfoIdentifiersIgnoreCaseFrameIdentifiersDoNot) {
    QByteArray info = riffChunk("inam", QByteArray("Run\0", 4));
    QByteArray body = listChunk("INFO", info) + listChunk("fram", riffChunk("ICON", frameData('A')) +
                                                                     riffChunk("icon", frameData('B')));
    ModAni ani;
    ASSERT_EQ(ani.ReadAniBytes(riffFile("ACON", body)), ModAni::kTrue);
    EXPECT_EQ(ani.header().title.trimmed(), "Run");
    // The upper-case "ICON" chunk is skipped and "icon" counted, while the lower-case "inam" above
    // still gave the title.
    EXPECT_EQ(ani.header().frameCount, 1);
    EXPECT_EQ(ani.header().artist, QString(256, ' '));
}

TEST(ModAni, ThirtyTwoBitFrameHasBlankColourText) {
    ModAni ani;
    ASSERT_EQ(ani.ReadAniBytes(aniFile({tinyCursor(16, 16, 32, 0xFF00FF00)})), ModAni::kTrue);
    EXPECT_EQ(ani.header().bitCount, 32);
    EXPECT_EQ(ani.header().colourText, QString(20, ' '));
}

TEST(ModAni, RefusedFiles) {
    QByteArray truncated = aniFile({frameData('A'), frameData('B')});
    truncated.chop(10);
    QByteArray noFram = riffFile("ACON", listChunk("INFO", riffChunk("INAM", "x")));
    QByteArray emptyFram = riffFile("ACON", listChunk("fram", QByteArray()));
    // The length bytes read as 0x7FFFFFFF, the largest signed 32-bit value, so adding a position
    // to it in 32 bits would overflow. The literal is split because the "f" of "fram" would
    // otherwise be read as another hex digit of the escape.
    QByteArray lyingLength = riffFile("ACON", QByteArray("LIST\xFF\xFF\xFF\x7F" "fram", 12));
    struct Case {
        const char* what;
        QByteArray bytes;
        int16_t want;
    } cases[] = {
        {"empty", QByteArray(), aniNoRiff},
        {"short", QByteArray("RIFF"), aniNoRiff},
        {"not RIFF", QByteArray("RIFX\0\0\0\0ACON", 12), aniNoRiff},
        {"RIFF WAVE", riffFile("WAVE", riffChunk("data", "abcd")), aniNoAcon},
        {"truncated", truncated, aniNoFrames},
        {"no fram list", noFram, aniNoFrames},
        {"fram without icons", emptyFram, aniNoFrames},
        {"length past the end", lyingLength, aniNoFrames},
    };
    for (const Case& c : cases) {
        ModAni ani;
        EXPECT_EQ(ani.ReadAniBytes(c.bytes), c.want) << c.what;
    }
    EXPECT_EQ(AniErrorText(aniNoFrames), "No frames were found in this file.");
}
