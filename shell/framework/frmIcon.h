#pragma once
// The handlers' hidden picture holder: the image list of the item pictures
// (16 x 16, mask colour &HC0C0C0) and the text measure of captions.
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace shell {

class frmIcon {
public:
    static constexpr unsigned kMaskColour = 0xC0C0C0;  // pixels of this colour are transparent

    explicit frmIcon(std::vector<QImage> pictures);
    QString caption() const { return QStringLiteral("Icons"); }
    // Picture by 1-based index (IL1.ListImages(index)); null when out of range.
    QImage picture(int index) const;
    int pictureCount() const { return int(IL1.size()); }
    // Width of a caption in twips, in the default window font.
    int TextWidth(const QString& caption) const;
    // Screen twips per pixel, vertically.
    double TwipsPerPixelY() const;

    // Replaceable measures (tests; hosts without a screen).
    std::function<int(const QString&)> textWidthOverride;
    double twipsPerPixelOverride = 0;

    std::vector<QImage> IL1;
};

// The pictures of the two handlers, drawn once.
QImage packagerIcon();
QImage downloadIcon();
QImage fieldcastIcon();

} // namespace shell
