#pragma once
// The frame delays and loop count of a GIF picture, read from its blocks
// (graphic control extensions and the NETSCAPE2.0 application extension).
// The walk checks every block against the end of the data and stops at the
// first block that does not fit.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace pw {

struct GifInfo {
    bool isGif = false;
    std::vector<int32_t> delays;  // one per image, 1/100 s (0 without a control block)
    bool hasLoopCount = false;
    int32_t loopCount = 0;
};

GifInfo ScanGif(const QByteArray& data);

} // namespace pw
