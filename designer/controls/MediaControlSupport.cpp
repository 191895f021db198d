/*
 * Small helpers for media handlers: finding a record from an element's tag, keeping a painted
 * picture with its path on the element, checking files and rounding.
 */
#include "designer/controls/MediaControlSupport.h"

#include "designer/core/modMediaFiles.h"
#include "designer/core/FileStatusMemo.h"

#include <QFileInfo>
#include <cmath>

namespace pw {

int16_t ElementRecordIndex(const QString& arrayName, int16_t Index) {
    // Relies on the handler having written the record index as the tag when it created the
    // element.
    return ScrToInt16(TemplateElement(arrayName, Index)->tag);
}

void PaintPicture(CanvasElement* el, const QImage& picture, const QString& path) {
    el->paintedPicture = picture;
    el->paintedFile = path;
}

void ClearPaintedPicture(CanvasElement* el) {
    el->paintedPicture = QImage();
    el->paintedFile.clear();
}

QImage PaintedPicture(const CanvasElement* el) {
    return el->paintedPicture;
}

QString ExistingMediaFile(const QString& storedName) {
    // An empty name returns early, before it could be resolved against the application folder.
    if (storedName.isEmpty()) return QString();
    const QString p = ResolveMediaPath(storedName, ApplicationFolder());
    return StatusOfFile(p).isFile() ? p : QString();
}

void ReportDrawingProblem(const QString& text) { pw::ReportMissingFile(text); }

QString InstalledPicture(const QString& fileName) {
    return pw::ProgramDataFolder() + QLatin1Char('/') + fileName;
}

int16_t RoundToInt16(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode: half to even
    // Checked after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and raises.
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0) RaiseError(errOverflow);
    return int16_t(r);
}

} // namespace pw
