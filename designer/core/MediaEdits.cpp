/*
 * Plain conversions between stored values and what the media dialogs show: scaling words to
 * options and back, file names to extensions, milliseconds to clock text. The functions keep no
 * changing state, so they can be called in any order.
 */
#include "designer/core/MediaEdits.h"

#include "designer/shared/modPaths.h"


namespace pw {

// Bit 15 and above are tested first, so a word with both bits set, such as 0xC000, gives Normal;
// 0x4000 alone gives AspectRatio, and lower bits such as 0x0001 give None.
ImageScaling ImageScalingFromWord(int32_t lScaleFlags) {
    if (uint32_t(lScaleFlags) & 0xFFFF8000u) return ImageScaling::Normal;
    if (lScaleFlags & 0x4000) return ImageScaling::AspectRatio;
    return ImageScaling::None;
}

int32_t ImageScalingWord(ImageScaling scaling) {
    switch (scaling) {
    case ImageScaling::Normal: return -32768;
    case ImageScaling::AspectRatio: return 16384;
    case ImageScaling::None: break;
    }
    return 0;
}

QString MediaFileExtension(const QString& strFileName) {
    const QString name = GetFileName(strFileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

FieldCheck ValidateVideoExtension(const QString& strFileName) {
    const QString ext = MediaFileExtension(strFileName).toUpper();
    if (ext == QLatin1String("MPG") || ext == QLatin1String("AVI") || ext == QLatin1String("MPEG"))
        return std::nullopt;
    return FieldError{QStringLiteral("txtVideoFileName"), QStringLiteral("Video filename must be a MPG/AVI file!")};
}

// Negative times count as zero. For example 3725999 ms is 3725 whole seconds, which gives 1 hour,
// 2 minutes and 5 seconds: "01:02:05".
QString MediaTimeText(int64_t ms) {
    if (ms < 0) ms = 0;
    const int64_t seconds = ms / 1000;
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds % 3600) / 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString VideoTimeLabel(int64_t positionMs, int64_t durationMs) {
    return MediaTimeText(positionMs) + QLatin1Char('/') + MediaTimeText(durationMs);
}

// Since the index is what gets stored, reordering or inserting entries changes the meaning of
// saved animations.
const QStringList& PresentationEffects() {
    static const QStringList effects = {
        QStringLiteral("NORMAL"),          QStringLiteral("FADE"),           QStringLiteral("SLIDE_LEFT_RIGHT"),
        QStringLiteral("SLIDE_RIGHT_LEFT"), QStringLiteral("SLIDE_TOP_DOWN"), QStringLiteral("SLIDE_BOTTOM_UP"),
        QStringLiteral("FOLD"),            QStringLiteral("EXPLODE")};
    return effects;
}

} // namespace pw
