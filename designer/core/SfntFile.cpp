/*
 * Parses a font's table directory and a few of its tables into an SfntInfo, reading through an
 * SfntSource that is backed by memory or a file. ReadSfnt comes first, since the pitch and name
 * functions work from the directory, name records and string storage it fills. Name records stay
 * raw until SfntNameString decodes one, and SfntLookupName chooses which one to decode.
 */
#include "designer/core/SfntFile.h"

#include "platform/WinCodec.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace pw {

bool SfntBytesSource::readAt(uint64_t offset, char* dst, uint32_t len) {
    const uint64_t n = uint64_t(bytes_.size());
    // Subtracting from n after the first test avoids the wrap that offset + len could have. With n
    // = 10 and offset = 8, a len of 3 is refused because only 2 bytes remain.
    if (offset > n || uint64_t(len) > n - offset) return false;
    if (len) std::memcpy(dst, bytes_.constData() + offset, len);
    return true;
}

SfntFileSource::SfntFileSource(const QString& path) : file_(std::make_unique<QFile>(path)) {
    // A failed open leaves size_ at 0 and is not reported here; callers learn of it from isOpen or
    // a failing readAt.
    if (file_->open(QIODevice::ReadOnly)) {
        const qint64 s = file_->size();
        size_ = s > 0 ? uint64_t(s) : 0;
    }
}

SfntFileSource::~SfntFileSource() = default;

bool SfntFileSource::isOpen() const { return file_->isOpen(); }

bool SfntFileSource::readAt(uint64_t offset, char* dst, uint32_t len) {
    if (!file_->isOpen()) return false;
    if (offset > size_ || uint64_t(len) > size_ - offset) return false;
    if (len == 0) return true;
    if (!file_->seek(qint64(offset))) return false;
    // A short read counts as failure, though dst may already be partly written.
    return file_->read(dst, qint64(len)) == qint64(len);
}

namespace {

uint16_t be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
// Each byte is widened before the shift, because a promoted signed int would overflow for a top
// byte of 0x80 or more.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The 'OS/2' table of version 0 is 78 bytes long; fsSelection lies at 62.
constexpr uint32_t kOs2MinBytes = 64;
constexpr uint32_t kHeadBytes = 54;

// info is written only after both reads succeed, so a failure leaves its names and storage as they
// were.
bool readName(SfntSource& src, uint64_t tableOffset, SfntInfo& info) {
    unsigned char hdr[6];
    if (!src.readAt(tableOffset, reinterpret_cast<char*>(hdr), 6)) return false;
    const uint16_t count = be16(hdr + 2);
    const uint16_t stringOffset = be16(hdr + 4);
    const uint32_t recBytes = uint32_t(count) * 12u;  // at most 786,420
    QByteArray raw(qsizetype(recBytes), Qt::Uninitialized);
    if (!src.readAt(tableOffset + 6, raw.data(), recBytes)) return false;

    std::vector<SfntNameRecord> recs(count);
    uint32_t storageEnd = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
    for (uint32_t i = 0; i < count; ++i, p += 12) {
        SfntNameRecord& r = recs[i];
        r.platformID = be16(p);
        r.encodingID = be16(p + 2);
        r.languageID = be16(p + 4);
        r.nameID = be16(p + 6);
        r.length = be16(p + 8);
        r.offset = be16(p + 10);
        // Finds the end of the furthest string: offset 20 with length 10 and offset 0 with length
        // 12 give 30. Empty records do not count, so their offsets may be anything.
        if (r.length > 0) storageEnd = std::max(storageEnd, uint32_t(r.offset) + r.length);
    }
    // Every string must lie inside the file; they are read as one block.
    QByteArray storage(qsizetype(storageEnd), Qt::Uninitialized);
    if (storageEnd && !src.readAt(tableOffset + stringOffset, storage.data(), storageEnd)) return false;
    info.names = std::move(recs);
    info.nameStorage = std::move(storage);
    info.nameFound = true;
    return true;
}

} // namespace

// Expects a freshly constructed info, because the found flags and valid are not cleared on entry.
bool ReadSfnt(SfntSource& src, SfntInfo& info) {
    // Clears valid as well, since 'head' may have set it before a later table fails to read.
    auto fail = [&info] {
        info.valid = false;
        return false;
    };
    unsigned char offsetTable[12];
    if (!src.readAt(0, reinterpret_cast<char*>(offsetTable), 12)) return fail();
    info.sfntVersion = be32(offsetTable);
    info.numTables = be16(offsetTable + 4);
    // The 16-bit table count bounds the directory at 65,535 * 16 = 1,048,560 bytes.
    const uint32_t dirBytes = uint32_t(info.numTables) * 16u;
    QByteArray dir(qsizetype(dirBytes), Qt::Uninitialized);
    if (!src.readAt(12, dir.data(), dirBytes)) return fail();
    const auto* d = reinterpret_cast<const unsigned char*>(dir.constData());
    info.tables.resize(info.numTables);
    for (uint32_t i = 0; i < info.numTables; ++i) {
        std::memcpy(info.tables[i].tag, d + i * 16, 4);
        info.tables[i].offset = be32(d + i * 16 + 8);
        info.tables[i].length = be32(d + i * 16 + 12);
    }

    // The first 'head' record decides whether this is a TrueType file.
    for (uint32_t i = 0; i < info.numTables; ++i) {
        const unsigned char* rec = d + i * 16;
        if (std::memcmp(rec, "head", 4) != 0) continue;
        unsigned char head[kHeadBytes];
        if (!src.readAt(be32(rec + 8), reinterpret_cast<char*>(head), kHeadBytes)) return fail();
        info.headFound = true;
        info.valid = be32(head + 12) == kSfntHeadMagic;
        break;
    }
    if (!info.valid) return false;

    // A second walk is needed because 'name' or 'OS/2' may stand before 'head' in the directory.
    // If a tag occurs twice, the later table overwrites the earlier one's values.
    for (uint32_t i = 0; i < info.numTables; ++i) {
        const unsigned char* rec = d + i * 16;
        const uint64_t off = be32(rec + 8);
        if (std::memcmp(rec, "name", 4) == 0) {
            if (!readName(src, off, info)) return fail();
        } else if (std::memcmp(rec, "OS/2", 4) == 0) {
            unsigned char os2[kOs2MinBytes];
            if (!src.readAt(off, reinterpret_cast<char*>(os2), kOs2MinBytes)) return fail();
            info.fsSelection = be16(os2 + 62);
            info.os2Found = true;
        } else if (std::memcmp(rec, "DSIG", 4) == 0) {
            // The directory entry alone is enough; the table's contents are not read.
            info.dsig = true;
        }
    }
    return true;
}

bool SfntIsFixedPitch(SfntSource& src, const SfntInfo& info) {
    for (const auto& t : info.tables) {
        if (std::memcmp(t.tag, "post", 4) != 0) continue;
        // Only the first 'post' entry is tried, and its flag is the 32-bit value at byte 12, where
        // nonzero means fixed pitch.
        unsigned char post[16];
        if (!src.readAt(t.offset, reinterpret_cast<char*>(post), 16)) return false;
        return be32(post + 12) != 0;
    }
    return false;
}

QString SfntNameString(const SfntInfo& info, size_t i) {
    if (i >= info.names.size()) return QString();
    const SfntNameRecord& r = info.names[i];
    if (r.length == 0) return QString();
    const uint32_t end = uint32_t(r.offset) + r.length;
    if (end > uint32_t(info.nameStorage.size())) return QString();
    const char* s = info.nameStorage.constData() + r.offset;
    if (s[0] == 0) {
        QString out;
        out.reserve(r.length / 2);
        // Bytes 00 41 00 72 give "Ar"; an odd last byte is dropped, so a length of 5 gives two
        // characters.
        for (uint32_t k = 0; k + 1 < r.length; k += 2) {
            const auto hi = static_cast<unsigned char>(s[k]);
            const auto lo = static_cast<unsigned char>(s[k + 1]);
            out.append(QChar(char16_t((hi << 8) | lo)));
        }
        return out;
    }
    return platform::fromWindows1252(QByteArray(s, r.length));
}

QString SfntLookupName(const SfntInfo& info, int k, uint16_t lang) {
    // Pick the winning record first and decode only that one.
    long chosen = -1;
    // Tells whether the chosen record would decode to "". It starts true so that the first match
    // of any platform is taken.
    bool chosenEmpty = true;
    for (size_t i = 0; i < info.names.size(); ++i) {
        const SfntNameRecord& r = info.names[i];
        if (r.nameID != k) continue;
        bool empty = r.length == 0 || uint32_t(r.offset) + r.length > uint32_t(info.nameStorage.size());
        // A lone zero byte selects the UTF-16 path but makes no character, so it counts as empty.
        if (!empty && info.nameStorage.at(r.offset) == 0) empty = r.length < 2;
        // A Windows record wins even when empty, and a later one replaces an earlier one. For
        // platforms 1, 3, 3 with only the last in lang, the choice moves through 0, 1 and 2 and
        // stops; with no language match the last Windows record remains, unless it is empty and
        // another platform's record follows.
        if (r.platformID == 3) {
            chosen = long(i);
            chosenEmpty = empty;
            if (r.languageID == lang) break;
        } else if (chosenEmpty) {
            chosen = long(i);
            chosenEmpty = empty;
        }
    }
    return chosen < 0 ? QString() : SfntNameString(info, size_t(chosen));
}

} // namespace pw
