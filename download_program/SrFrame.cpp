/*
 * Builds Screen Runner messages, wraps them for a serial line or for TCP, and takes received bytes
 * apart again. A message from one of the builders goes through serialFrame or tcpFrame, and
 * tcpFrame puts its length bytes before the serial form. On the way back takeSerialFrame cuts a
 * frame out of a serial buffer, while TcpUnitReader cuts units by their length and hands the
 * longer ones to classifyFrame. Both directions use calcLRC for the check byte. Only the reader
 * keeps state between calls.
 */
#include "download_program/SrFrame.h"

#include "platform/WinCodec.h"

namespace fieldcast::sr {

// Expects the frame with its STX but without the check byte. STX, "A", ETX gives 0x41 ^ 0x03 =
// 0x42.
char calcLRC(const QByteArray& text) {
    unsigned char x = 0;
    for (qsizetype i = 1; i < text.size(); ++i) x ^= static_cast<unsigned char>(text[i]);
    return static_cast<char>(x);
}

QByteArray serialFrame(const QByteArray& message) {
    QByteArray f;
    f.reserve(message.size() + 3);
    f.append(STX).append(message).append(ETX);
    f.append(calcLRC(f));
    return f;
}

QByteArray tcpFrame(const QByteArray& message) {
    // The length counts the framed body and not the message: "72" makes 5 bytes and the prefix 0,
    // 5, while a lone ACK gets 0, 1.
    const QByteArray body = message.size() > 1 ? serialFrame(message) : message;
    QByteArray out;
    out.reserve(body.size() + 2);
    out.append(static_cast<char>((body.size() >> 8) & 0xFF));
    out.append(static_cast<char>(body.size() & 0xFF));
    out.append(body);
    return out;
}

QByteArray xsetvarSfl(bool xdat, bool stream) {
    QByteArray m("XSETVAR");
    m.append(FS).append("SFLXDAT=").append(xdat ? '1' : '0');
    m.append(FS).append("SFLSTREAM=").append(stream ? '1' : '0');
    return m;
}

QByteArray xsetvarItems(const QStringList& items) {
    QByteArray m("XSETVAR");
    m.append(FS);
    for (const QString& i : items) m.append(platform::toWindows1252(i)).append(FS);
    return m;
}

QByteArray xgetvar(const QStringList& names) {
    QByteArray m("XGETVAR");
    m.append(FS);
    for (const QString& n : names) m.append(platform::toWindows1252(n)).append(FS);
    return m;
}

QByteArray sflMessage(const QString& fileName, qint64 length, const QString& blockSizeText) {
    QByteArray m("SFL");
    m.append(FS).append(platform::toWindows1252(fileName));
    m.append(FS).append(QByteArray::number(length));
    m.append(FS).append(platform::toWindows1252(blockSizeText));
    m.append(FS).append('1');
    return m;
}

// Pads but does not cut: 7 becomes "0007" and 12345 keeps its five digits.
static QByteArray digits4(qint64 v) {
    QByteArray d = QByteArray::number(v);
    while (d.size() < 4) d.prepend('0');
    return d;
}

QByteArray xdatMessage(bool more, const QByteArray& data, int blockNumber) {
    QByteArray m;
    m.reserve(data.size() + 14);
    m.append("XDAT").append(FS).append(more ? 'Y' : 'N');
    // 512 bytes as block 7 with more to come give "XDAT", FS, "Y05120007" and then the data.
    m.append(digits4(data.size())).append(digits4(blockNumber)).append(data);
    return m;
}

int nextBlockNumber(int blockNumber) { return blockNumber >= 9999 ? 1 : blockNumber + 1; }

QByteArray xclockMessage(const QDateTime& when) {
    QByteArray m("XCLOCK");
    m.append(FS).append(when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
    return m;
}

Unit classifyFrame(const QByteArray& frame) {
    Unit u;
    u.raw = frame;
    // The size test comes first because the others index the first byte and the last but one.
    if (frame.size() < 3 || frame[0] != STX || frame[frame.size() - 2] != ETX) {
        u.kind = Unit::Other;
        return u;
    }
    u.message = frame.mid(1, frame.size() - 3);
    u.kind = calcLRC(frame.left(frame.size() - 1)) == frame.back() ? Unit::Frame : Unit::BadFrame;
    return u;
}

std::optional<QByteArray> takeSerialFrame(QByteArray& buffer) {
    const qsizetype etx = buffer.indexOf(ETX, 1);
    // The check byte follows ETX and may still be on its way; the buffer then stays untouched for
    // a later call.
    if (etx < 0 || etx + 1 >= buffer.size()) return std::nullopt;
    QByteArray frame = buffer.left(etx + 2);
    buffer.remove(0, etx + 2);
    return frame;
}

std::optional<Unit> TcpUnitReader::next() {
    while (buffer_.size() >= 2) {
        // Without the unsigned casts a length byte of 0x80 or more would be taken as negative.
        const int len = (static_cast<unsigned char>(buffer_[0]) << 8) | static_cast<unsigned char>(buffer_[1]);
        if (len == 0) {  // an empty unit carries nothing
            buffer_.remove(0, 2);
            continue;
        }
        // The length bytes stay in the buffer with the partial unit, so the next call reads them
        // again.
        if (buffer_.size() < 2 + len) return std::nullopt;
        QByteArray body = buffer_.mid(2, len);
        buffer_.remove(0, 2 + len);
        if (len == 1) {
            Unit u;
            u.raw = body;
            u.kind = body[0] == ACK ? Unit::Ack : body[0] == NAK ? Unit::Nak : Unit::Other;
            return u;
        }
        return classifyFrame(body);
    }
    return std::nullopt;
}

} // namespace fieldcast::sr
