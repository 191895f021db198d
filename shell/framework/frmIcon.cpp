#include "shell/framework/frmIcon.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace shell {

namespace {
// Makes the mask colour transparent, as the image list does.
QImage masked(QImage img) {
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == frmIcon::kMaskColour) line[x] = 0;
    }
    return img;
}

QImage blank() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    return img;
}
} // namespace

frmIcon::frmIcon(std::vector<QImage> pictures) {
    for (QImage& p : pictures) IL1.push_back(masked(p.scaled(16, 16)));
}

QImage frmIcon::picture(int index) const {
    if (index < 1 || index > int(IL1.size())) return QImage();
    return IL1[std::size_t(index - 1)];
}

double frmIcon::TwipsPerPixelY() const {
    if (twipsPerPixelOverride > 0) return twipsPerPixelOverride;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            if (s->logicalDotsPerInchY() > 0) return 1440.0 / s->logicalDotsPerInchY();
    }
    return 15.0;
}

int frmIcon::TextWidth(const QString& caption) const {
    if (textWidthOverride) return textWidthOverride(caption);
    // Fonts need a GUI application; a host without one gets an estimate.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFontMetrics fm(QGuiApplication::font());
        return int(fm.horizontalAdvance(caption) * TwipsPerPixelY());
    }
    return int(caption.size() * 7 * TwipsPerPixelY());
}

QImage packagerIcon() {
    // A crate: brown box with a lid line and bands.
    QImage img = blank();
    QPainter p(&img);
    p.setPen(QColor(0x5A, 0x36, 0x10));
    p.setBrush(QColor(0xC8, 0x8A, 0x3C));
    p.drawRect(1, 4, 13, 10);
    p.drawLine(1, 7, 14, 7);
    p.drawLine(5, 7, 5, 14);
    p.drawLine(10, 7, 10, 14);
    p.setBrush(QColor(0xE0, 0xA8, 0x58));
    p.drawRect(0, 2, 15, 2);
    return img;
}

QImage fieldcastIcon() {
    // A terminal: grey body with a blue screen.
    QImage img = blank();
    QPainter p(&img);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0x70, 0x70, 0x78));
    p.drawRect(2, 1, 11, 14);
    p.setBrush(QColor(0x30, 0x70, 0xD0));
    p.drawRect(4, 3, 7, 5);
    return img;
}

QImage downloadIcon() {
    // A terminal with a green arrow pointing into it.
    QImage img = fieldcastIcon();
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0xA0, 0x30));
    p.drawRect(6, 0, 3, 6);
    const QPoint head[3] = {QPoint(3, 5), QPoint(12, 5), QPoint(7, 10)};
    p.drawPolygon(head, 3);
    return img;
}

} // namespace shell
