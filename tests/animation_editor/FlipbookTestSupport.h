#pragma once
// Small files built byte by byte for the animation editor's tests.
#include "animation_editor/modGeneral.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <vector>

namespace fbtest {

inline void putLe32(QByteArray& b, uint32_t v) {
    b.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
}

inline QByteArray riffChunk(const char* id, const QByteArray& data) {
    QByteArray c(id, 4);
    putLe32(c, uint32_t(data.size()));
    c += data;
    if (data.size() & 1) c += '\0';
    return c;
}

inline QByteArray listChunk(const char* type, const QByteArray& body) {
    return riffChunk("LIST", QByteArray(type, 4) + body);
}

inline QByteArray riffFile(const char* form, const QByteArray& body) {
    QByteArray f("RIFF");
    putLe32(f, uint32_t(4 + body.size()));
    return f + QByteArray(form, 4) + body;
}

// An animated cursor: INFO list (title, artist), "anih", then the frames.
inline QByteArray aniFile(const std::vector<QByteArray>& icons, const QByteArray& title = "Walk\0",
                          const QByteArray& artist = "Me\0") {
    QByteArray info = riffChunk("INAM", title) + riffChunk("IART", artist);
    QByteArray fram;
    for (const QByteArray& i : icons) fram += riffChunk("icon", i);
    return riffFile("ACON", listChunk("INFO", info) + riffChunk("anih", QByteArray(36, '\0')) +
                                listChunk("fram", fram));
}

// A 1 x 1 cursor file (CUR layout, 32 bits): directory, BITMAPINFOHEADER, pixel, mask.
inline QByteArray tinyCursor(uint8_t width, uint8_t height, uint16_t bitCount, uint32_t argb) {
    QByteArray img;
    putLe32(img, 40);
    putLe32(img, 1);
    putLe32(img, 2);  // height doubled for the mask
    img.append(char(1)).append(char(0));  // planes
    img.append(char(bitCount & 0xFF)).append(char(bitCount >> 8));
    for (int k = 0; k < 6; ++k) putLe32(img, 0);
    putLe32(img, argb);   // the one pixel (a row is 4 bytes)
    putLe32(img, 0);      // AND mask row
    QByteArray f;
    f.append(char(0)).append(char(0)).append(char(2)).append(char(0)).append(char(1)).append(char(0));
    f.append(char(width)).append(char(height)).append(char(0)).append(char(0));
    f.append(char(3)).append(char(0)).append(char(5)).append(char(0));  // hot spot 3, 5
    putLe32(f, uint32_t(img.size()));
    putLe32(f, 22);
    return f + img;
}

// A GIF of n 1 x 1 frames (two-colour palette, frame k uses colour k % 2).
inline QByteArray gifFrames(int n) {
    QByteArray g("GIF89a");
    g += QByteArray("\x01\x00\x01\x00\x80\x00\x00", 7);        // 1 x 1, global table of 2
    g += QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);            // red, blue
    for (int k = 0; k < n; ++k) {
        g += QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // delay 10, no transparency
        g += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        g += (k % 2 == 0) ? QByteArray("\x02\x02\x44\x01\x00", 5) : QByteArray("\x02\x02\x4C\x01\x00", 5);
    }
    g += ';';
    return g;
}

// Writes a picture file of one colour (format from the extension).
inline QString writePicture(const QString& path, int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path);
    return path;
}

inline void useBuiltTool() { flipbook::SetEetToolPath(QStringLiteral(PW_BINARY_DIR "/bin/flipbook-eet")); }

} // namespace fbtest
