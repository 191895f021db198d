// Screen Runner frames from a terminal: the TCP stream of length-prefixed
// units and the serial stream of STX .. ETX check frames, both fed in pieces
// whose sizes come from the input.
#include "download_program/SrFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace fieldcast;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    sr::TcpUnitReader tcp;
    qsizetype taken = 0;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        tcp.append(bytes.mid(at, piece));
        while (auto unit = tcp.next()) {
            taken += 2 + unit->raw.size();
            if (unit->kind == sr::Unit::Frame && sr::classifyFrame(unit->raw).kind != sr::Unit::Frame) std::abort();
        }
    }
    if (taken > bytes.size()) std::abort();

    QByteArray serial;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        serial.append(bytes.mid(at, piece));
        for (;;) {
            const qsizetype stx = serial.indexOf(sr::STX);
            if (stx < 0) {
                serial.clear();
                break;
            }
            serial.remove(0, stx);
            const qsizetype before = serial.size();
            const auto frame = sr::takeSerialFrame(serial);
            if (!frame) break;
            if (frame->isEmpty() || serial.size() + frame->size() != before) std::abort();
            (void)sr::classifyFrame(*frame);
        }
    }
    return 0;
}
