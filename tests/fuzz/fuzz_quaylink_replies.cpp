// quaylinkd replies from a terminal: the reply stream split into replies (fed
// in pieces whose sizes come from the input), each reply read as a version.
#include "download_program/Quaylink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace fieldcast;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int piece = 1 + data[0] % 32;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QuaylinkReplyReader reader;
    qsizetype out = 0;
    auto take = [&](const QByteArray& reply) {
        out += reply.size();
        const QString version = hostVersionFromReply(reply);
        (void)versionBelow(version, QStringLiteral("01.02.01"));
    };
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.mid(at, piece));
        while (auto reply = reader.next()) take(*reply);
    }
    if (reader.hasPending()) take(reader.takePending());
    if (reader.hasPending() || out > bytes.size()) std::abort();
    (void)isValidIP(QString::fromLatin1(bytes));
    (void)GetFileName(QString::fromLatin1(bytes));
    return 0;
}
