#pragma once
// Files named like pictures that are no readable picture, for the picture
// checks of the dialogs: a link to a text file, an empty file, a truncated
// PNG, a text file, and a complete PNG of 20000 x 20000 pixels (too large to
// be drawn); and the good pictures next to them.
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace pwtest {

// A picture's bytes in a format ("PNG", "JPG"), w by h, of many colours (so
// that its compressed data is long enough to be cut in the middle).
inline QByteArray PictureBytes(const char* format, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// Writes the hostile files into folder: (file name, path) pairs.
inline std::vector<std::pair<QString, QString>> WriteHostilePictures(const QString& folder) {
    std::vector<std::pair<QString, QString>> out;
    auto add = [&](const QString& name) {
        const QString path = folder + QLatin1Char('/') + name;
        out.emplace_back(name, path);
        return path;
    };
    const QString text = folder + QStringLiteral("/passwd");
    writeFile(text, "root:x:0:0:root:/root:/bin/sh\n");
    QFile::link(text, add(QStringLiteral("Link.png")));
    writeFile(add(QStringLiteral("Empty.jpg")), QByteArray());
    const QByteArray png = PictureBytes("PNG", 64, 64);
    writeFile(add(QStringLiteral("Cut.png")), png.left(png.size() / 2));
    writeFile(add(QStringLiteral("Text.png")), "not a picture\n");
    // 20000 x 20000 one-bit pixels: a small, complete PNG.
    static const QByteArray huge = [] {
        QImage img(20000, 20000, QImage::Format_Mono);
        img.fill(0);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }();
    writeFile(add(QStringLiteral("Huge.png")), huge);
    return out;
}

} // namespace pwtest
