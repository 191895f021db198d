#pragma once
// Animated cursor files (.ANI): a RIFF file of form type "ACON" whose
// "LIST"/"fram" chunk holds one "icon" chunk per frame, each an icon or
// cursor image in the ICO/CUR file layout. The reader walks the chunk tree
// with every length checked against the file, so "icon" is found only as a
// chunk, a short or truncated file is refused and every search ends.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace flipbook {

// Results of a refused read (and their texts, AniErrorText).
enum AniError : int16_t {
    aniFileEmpty = 0,
    aniNoRiff = 1,
    aniNoAcon = 2,
    aniNoList = 3,
    aniNoFrames = 4,
};
QString AniErrorText(int16_t number);

// The header record filled by a successful read.
struct AniHeader {
    int32_t frameCount = 0;
    QString title;       // "INAM", trimmed, padded with blanks to 256
    QString artist;      // "IART", likewise
    int32_t riffLength = 0;
    int16_t height = 0;  // byte 7 of the first frame
    int16_t width = 0;   // byte 6 of the first frame
    int16_t bitCount = 0;  // byte 36 of the first frame
    QString colourText;  // 20 characters
};

// One frame's place in the file.
struct AniFrame {
    qint64 dataStart = 0;  // byte offset of the frame's first data byte
    qint64 length = 0;
};

class ModAni {
public:
    // Largest cursor file read.
    static constexpr qint64 kMaxAniBytes = 64 * 1024 * 1024;
    static constexpr int16_t kTrue = -1;

    // kTrue when the frames were found, else an AniError number.
    int16_t ReadAniFile(const QString& strFileName);
    // Reads the same from bytes already in memory.
    int16_t ReadAniBytes(const QByteArray& bytes);
    // Writes frame i (from 0) as an icon file of the given type word; the
    // icon directory's type, colour count, reserved byte and planes word are
    // patched. False for a frame outside the table or a file that no longer
    // holds the frame, or when the output cannot be written.
    bool ExtractAniFrames(const QString& strFileName, int16_t i, const QString& strOutPath, int16_t iconType);
    // The frame's bytes as ExtractAniFrames writes them (empty on failure).
    QByteArray FrameBytes(const QByteArray& file, int16_t i, int16_t iconType) const;
    // Clears the header record (the frame table stays until the next read).
    void ResetAniState();

    const AniHeader& header() const { return header_; }
    const std::vector<AniFrame>& frames() const { return frames_; }

private:
    AniHeader header_;
    std::vector<AniFrame> frames_;
};

} // namespace flipbook
