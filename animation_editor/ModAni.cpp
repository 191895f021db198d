/*
 * Finds the frames of an animated cursor and cuts them out as icon files. ReadAniFile passes the
 * bytes to ReadAniBytes, which walks the chunk tree, then fills the frame table and the header
 * record. The table holds offsets, not bytes, so FrameBytes and ExtractAniFrames need a successful
 * read first and then the same file again. Callers must compare the result with kTrue (-1), since
 * an error number can be non-zero too. A refused read leaves the earlier header record in place.
 */
#include "animation_editor/ModAni.h"

#include "platform/FileWrite.h"
#include "platform/WinCodec.h"

#include <QFile>
#include <QFileInfo>

namespace flipbook {
namespace {

// Builds the value from single bytes, lowest first, so neither alignment nor the machine's byte
// order matters. The caller ensures that four bytes exist at `at`.
uint32_t le32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

QString fixedText(const QString& s, int width) {
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

// Removes blanks only from both ends; tabs and line breaks stay.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// One closing NUL goes before the blanks do, so "Cat " followed by NUL becomes "Cat"; in the other
// order the blank would stay.
QString infoText(const QByteArray& data) {
    QByteArray t = data;
    if (!t.isEmpty() && t.back() == '\0') t.chop(1);
    return trimBlanks(platform::fromWindows1252(t));
}

// One chunk: identifier at `at`, its data [data, data + length).
struct Chunk {
    QByteArray id;
    qint64 data = 0;
    qint64 length = 0;
};

// Walks the chunks in [begin, end). False when a chunk runs past `end`.
template <typename F>
bool walkChunks(const QByteArray& b, qint64 begin, qint64 end, F&& visit) {
    qint64 pos = begin;
    // Fewer than eight bytes cannot hold an identifier and a length; such a rest is ignored, not
    // treated as damage.
    while (end - pos >= 8) {
        Chunk c{b.mid(pos, 4), pos + 8, qint64(le32(b, pos + 4))};
        if (c.length > end - c.data) return false;
        // A visitor's false ends the walk as well, which is how damage inside a nested list
        // reaches the outer call.
        if (!visit(c)) return false;
        // Data of odd length is followed by a pad byte: 5 bytes of data take 8 + 5 + 1 = 14. Even
        // an empty chunk moves pos on by 8, so the loop ends.
        pos = c.data + c.length + (c.length & 1);
    }
    return true;
}

} // namespace

QString AniErrorText(int16_t number) {
    switch (number) {
    case aniFileEmpty: return QStringLiteral("File is empty.");
    case aniNoRiff: return QStringLiteral("A valid RIFF ID was not found.");
    case aniNoAcon: return QStringLiteral("ACON ID was not found.");
    case aniNoList: return QStringLiteral("LIST ID was not found.");
    case aniNoFrames: return QStringLiteral("No frames were found in this file.");
    default: return QString();
    }
}

int16_t ModAni::ReadAniFile(const QString& strFileName) {
    QFile f(strFileName);
    if (!f.open(QIODevice::ReadOnly)) return aniNoRiff;
    // Checked before readAll, so an oversized file is refused without being loaded.
    if (f.size() > kMaxAniBytes) return aniNoFrames;
    return ReadAniBytes(f.readAll());
}

int16_t ModAni::ReadAniBytes(const QByteArray& b) {
    frames_.clear();
    if (b.size() < 12 || !b.startsWith("RIFF")) return aniNoRiff;
    if (b.mid(8, 4) != "ACON") return aniNoAcon;

    QByteArray title, artist;
    bool haveTitle = false, haveArtist = false, haveFram = false;
    std::vector<AniFrame> found;
    // The walk starts behind "RIFF", the length and the form type, 12 bytes in all. Its limit is
    // the real array size; the length stated in the file is only recorded in the header.
    const bool whole = walkChunks(b, 12, b.size(), [&](const Chunk& c) {
        if (c.id != "LIST" || c.length < 4) return true;
        const QByteArray type = b.mid(c.data, 4);
        const qint64 end = c.data + c.length;
        if (type == "fram") {
            haveFram = true;
            return walkChunks(b, c.data + 4, end, [&](const Chunk& s) {
                // Offsets count from the start of the file, not of the list, so FrameBytes can use
                // them directly. Frames from several "fram" lists join one table in file order.
                if (s.id == "icon") found.push_back({s.data, s.length});
                return true;
            });
        }
        if (type.toUpper() == "INFO") {
            return walkChunks(b, c.data + 4, end, [&](const Chunk& s) {
                const QByteArray id = s.id.toUpper();
                if (id == "INAM" && !haveTitle) {
                    title = b.mid(s.data, s.length);
                    haveTitle = true;
                } else if (id == "IART" && !haveArtist) {
                    artist = b.mid(s.data, s.length);
                    haveArtist = true;
                }
                return true;
            });
        }
        return true;
    });
    // Damage anywhere in the walked chunks refuses the file even when frames were found before it;
    // the table was cleared at the start and stays empty.
    if (!whole || !haveFram || found.empty()) return aniNoFrames;

    frames_ = std::move(found);
    header_ = AniHeader{};
    header_.frameCount = int32_t(frames_.size());
    header_.title = fixedText(haveTitle ? infoText(title) : QString(), 256);
    // Without a title the artist is not looked for.
    header_.artist = fixedText(haveTitle && haveArtist ? infoText(artist) : QString(), 256);
    header_.riffLength = int32_t(le32(b, 4));
    const AniFrame& first = frames_.front();
    // Bytes beyond a short frame read as 0. Offset 36 is a 6-byte directory head plus one 16-byte
    // entry plus 14, where a bitmap header that follows directly keeps its bit count.
    auto byteAt = [&](qint64 k) { return k < first.length ? int16_t(uchar(b[first.dataStart + k])) : int16_t(0); };
    header_.height = byteAt(7);
    header_.width = byteAt(6);
    header_.bitCount = byteAt(36);
    QString colours;
    // Any other depth, such as 32, leaves the text as 20 blanks.
    switch (header_.bitCount) {
    case 4: colours = QStringLiteral("4 bit, 16 colors"); break;
    case 8: colours = QStringLiteral("8 bit, 256 colors"); break;
    case 24: colours = QStringLiteral("24 bit, true color"); break;
    case 16: colours = QStringLiteral("16 bit, true color"); break;
    default: break;
    }
    header_.colourText = fixedText(colours, 20);
    return kTrue;
}

QByteArray ModAni::FrameBytes(const QByteArray& file, int16_t i, int16_t iconType) const {
    if (i < 0 || size_t(i) >= frames_.size()) return QByteArray();
    const AniFrame& fr = frames_[size_t(i)];
    // The table may stem from an earlier read, so the frame's end is checked against the bytes
    // handed in now.
    if (file.isEmpty() || fr.dataStart + fr.length > file.size()) return QByteArray();
    QByteArray buf = file.mid(fr.dataStart, fr.length);
    auto patch = [&](qsizetype k, char v) {
        if (k < buf.size()) buf[k] = v;
    };
    // Only the low byte of the type word is replaced; byte 3 keeps what the file held. Then follow
    // the colour count (8), the reserved byte (9) and the planes word (10 and 11).
    patch(2, char(iconType & 0xFF));
    patch(8, char(16));
    patch(9, 0);
    patch(10, 0);
    patch(11, 0);
    return buf;
}

bool ModAni::ExtractAniFrames(const QString& strFileName, int16_t i, const QString& strOutPath, int16_t iconType) {
    if (i < 0 || size_t(i) >= frames_.size()) return false;
    QFile f(strFileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() > kMaxAniBytes) return false;
    const QByteArray buf = FrameBytes(f.readAll(), i, iconType);
    if (buf.isEmpty()) return false;
    return platform::writeFileWhole(strOutPath, buf);
}

void ModAni::ResetAniState() { header_ = AniHeader{}; }

} // namespace flipbook
