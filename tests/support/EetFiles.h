#pragma once
// Eet files made by hand for tests: the header 1E E7 FF 00, the entry count
// and the directory's size (big-endian 32-bit), then per entry its offset in
// the file, compression flag, stored size, data size, name length and name,
// and the entries' bytes behind the directory.
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace pwtest {

inline void PutBigEndian32(QByteArray& b, uint32_t v) {
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A directory entry as it stands, pointing anywhere into the data: offset
// counts from the start of the data behind the directory.
struct EetDirEntry {
    QByteArray name;
    uint32_t offset, compression, stored, size;
};

inline QByteArray EetWithDirectory(const std::vector<EetDirEntry>& entries, const QByteArray& data) {
    QByteArray dir;
    qsizetype dirSize = 0;
    for (const EetDirEntry& e : entries) dirSize += 20 + e.name.size();
    for (const EetDirEntry& e : entries) {
        PutBigEndian32(dir, uint32_t(12 + dirSize) + e.offset);
        PutBigEndian32(dir, e.compression);
        PutBigEndian32(dir, e.stored);
        PutBigEndian32(dir, e.size);
        PutBigEndian32(dir, uint32_t(e.name.size()));
        dir += e.name;
    }
    QByteArray f = hex("1E E7 FF 00");
    PutBigEndian32(f, uint32_t(entries.size()));
    PutBigEndian32(f, uint32_t(dirSize));
    return f + dir + data;
}

// An entry of a well-formed file: its bytes as stored (zlib data when
// compression is 1) and the size of its data once read (-1: the stored size).
struct EetEntry {
    QByteArray name;
    QByteArray stored;
    uint32_t compression = 0;
    qsizetype size = -1;
};

// A well-formed file: the entries' bytes follow the directory in its order.
inline QByteArray EetFile(const std::vector<EetEntry>& entries) {
    std::vector<EetDirEntry> dir;
    QByteArray data;
    for (const EetEntry& e : entries) {
        dir.push_back({e.name, uint32_t(data.size()), e.compression, uint32_t(e.stored.size()),
                       uint32_t(e.size < 0 ? e.stored.size() : e.size)});
        data += e.stored;
    }
    return EetWithDirectory(dir, data);
}

// An animation of one frame, "f.png", holding the picture's bytes.
inline QByteArray OneFrameEet(const QByteArray& png) { return EetFile({{"f.png", png}}); }

} // namespace pwtest
