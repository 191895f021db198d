/*
 * Collects one delay per image and the loop count of a GIF held in memory, without decoding
 * pixels. ScanGif moves a Cursor from block to block; a delay found in a control extension waits
 * in pendingDelay until the next image descriptor takes it. Damaged or cut-off data ends the walk,
 * and what was gathered up to there is returned.
 */
#include "designer/shared/GifInfo.h"

#include <cstring>

namespace pw {

namespace {

class Cursor {
public:
    explicit Cursor(const QByteArray& d)
        : p_(reinterpret_cast<const unsigned char*>(d.constData())), n_(size_t(d.size())) {}
    // pos_ moves only after this check, so it stays within n_ and the subtraction cannot wrap;
    // pos_ + k could overflow for a huge k.
    bool has(size_t k) const { return k <= n_ - pos_; }
    int byte() { return has(1) ? p_[pos_++] : -1; }
    bool skip(size_t k) {
        if (!has(k)) return false;
        pos_ += k;
        return true;
    }
    const unsigned char* here() const { return p_ + pos_; }
    // Skips data sub-blocks up to and including the terminator.
    bool skipSubBlocks() {
        for (;;) {
            const int len = byte();
            if (len < 0) return false;
            if (len == 0) return true;
            if (!skip(size_t(len))) return false;
        }
    }
private:
    const unsigned char* p_;
    size_t n_;
    size_t pos_ = 0;
};

} // namespace

GifInfo ScanGif(const QByteArray& data) {
    GifInfo info;
    if (data.size() < 13) return info;
    if (std::memcmp(data.constData(), "GIF87a", 6) != 0 && std::memcmp(data.constData(), "GIF89a", 6) != 0)
        return info;
    info.isGif = true;
    Cursor c(data);
    // The 13-byte minimum above covers these three reads, so their results need no check.
    c.skip(10);
    const int packed = c.byte();
    c.skip(2);
    // The low three bits n give a colour table of 2 << n entries, 3 bytes each: n = 7 means 256
    // entries, 768 bytes.
    if (packed & 0x80 && !c.skip(3u * (2u << (packed & 7)))) return info;
    int32_t pendingDelay = 0;
    for (;;) {
        const int b = c.byte();
        if (b == 0x21) {
            const int label = c.byte();
            if (label < 0) return info;
            if (label == 0xF9) {
                if (!c.has(2)) return info;
                const int size = c.here()[0];
                if (size >= 4 && c.has(size_t(size) + 1)) {
                    const unsigned char* q = c.here() + 1;
                    // Low byte first: 0A 00 is 10, a tenth of a second. The bytes are only peeked
                    // at, because skipSubBlocks below must start at the size byte.
                    pendingDelay = int32_t(q[1] | (q[2] << 8));
                }
            } else if (label == 0xFF) {
                if (c.has(12) && c.here()[0] == 11 && std::memcmp(c.here() + 1, "NETSCAPE2.0", 11) == 0) {
                    c.skip(12);
                    if (c.has(4) && c.here()[0] >= 3 && c.here()[1] == 1) {
                        info.hasLoopCount = true;
                        info.loopCount = int32_t(c.here()[2] | (c.here()[3] << 8));
                    }
                }
            }
            if (!c.skipSubBlocks()) return info;
        } else if (b == 0x2C) {
            if (!c.has(9)) return info;
            const int ipacked = c.here()[8];
            c.skip(9);
            if (ipacked & 0x80 && !c.skip(3u * (2u << (ipacked & 7)))) return info;
            if (!c.skip(1)) return info;  // LZW minimum code size
            // Stored before the pixel data is walked, so an image cut off inside its data still
            // counts.
            info.delays.push_back(pendingDelay);
            pendingDelay = 0;
            if (!c.skipSubBlocks()) return info;
        } else {
            return info;  // trailer (0x3B), end of data or an unknown block
        }
    }
}

} // namespace pw
