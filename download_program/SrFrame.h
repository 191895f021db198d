#pragma once
// Screen Runner messages and their frames.
//
// Serial frame: STX, message, ETX, check byte (XOR of every byte after STX up
// to and including ETX). TCP frame: two length bytes (high, low) before the
// serial frame; a message of one byte or none (the lone ACK) goes without
// STX, ETX and check byte. Messages are single-byte text; file data passes
// unchanged.
#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace fieldcast::sr {

inline constexpr char STX = 2;
inline constexpr char ETX = 3;
inline constexpr char ACK = 6;
inline constexpr char NAK = 21;
inline constexpr char FS = 28;

// XOR of the bytes from the second to the last.
char calcLRC(const QByteArray& text);
QByteArray serialFrame(const QByteArray& message);
QByteArray tcpFrame(const QByteArray& message);

QByteArray xsetvarSfl(bool xdat, bool stream);
// "XSETVAR" FS then each "name=value" followed by FS.
QByteArray xsetvarItems(const QStringList& items);
// "XGETVAR" FS then each name followed by FS.
QByteArray xgetvar(const QStringList& names);
QByteArray sflMessage(const QString& fileName, qint64 length, const QString& blockSizeText);
// "XDAT" FS, "Y"/"N", the data length and the block number (4 digits at
// least), the data.
QByteArray xdatMessage(bool more, const QByteArray& data, int blockNumber);
// Block numbers run 1..9999 and start again at 1.
int nextBlockNumber(int blockNumber);
QByteArray xclockMessage(const QDateTime& when);

// One unit read from a terminal.
struct Unit {
    enum Kind { Ack, Nak, Frame, BadFrame, Other } kind = Other;
    QByteArray message;  // Frame/BadFrame: the bytes between STX and ETX
    QByteArray raw;      // the unit as received (without TCP length bytes)
};

// Reads length-prefixed units from a TCP stream; bytes may arrive split or
// joined in any way.
class TcpUnitReader {
public:
    void append(const QByteArray& bytes) { buffer_.append(bytes); }
    std::optional<Unit> next();
    void clear() { buffer_.clear(); }
private:
    QByteArray buffer_;
};

// Classifies a complete serial frame (STX .. ETX check): Frame when the check
// byte is right, BadFrame otherwise.
Unit classifyFrame(const QByteArray& frame);
// Takes the first complete frame (STX .. ETX + check byte) from the start of
// buffer, which must begin with STX; nullopt while it is incomplete.
std::optional<QByteArray> takeSerialFrame(QByteArray& buffer);

} // namespace fieldcast::sr
