#include "designer/controls/MediaControlSupport.h"

#include "designer/core/modMediaFiles.h"

#include <QFileInfo>
#include <cmath>

namespace pw {

int16_t ElementRecordIndex(const QString& arrayName, int16_t Index) {
    const CanvasElement* el = g().frmMain.Element(arrayName, Index);
    if (!el) RaiseError(errObjectRequired);
    return ScrToInt16(el->tag);
}

CanvasElement* SlotElement(int iControlIndex) {
    CanvasElement* el = Slot(iControlIndex).ctlCanvas;
    if (!el) RaiseError(errObjectRequired);
    return el;
}

void PaintPicture(CanvasElement* el, const QImage& picture, const QString& path) {
    el->extra.insert(QStringLiteral("paintedPicture"), picture);
    el->extra.insert(QStringLiteral("paintedFile"), path);
}

void ClearPaintedPicture(CanvasElement* el) {
    el->extra.remove(QStringLiteral("paintedPicture"));
    el->extra.remove(QStringLiteral("paintedFile"));
}

QImage PaintedPicture(const CanvasElement* el) {
    return el->extra.value(QStringLiteral("paintedPicture")).value<QImage>();
}

QString ExistingMediaFile(const QString& storedName) {
    if (storedName.isEmpty()) return QString();
    const QString p = ResolveMediaPath(storedName, ApplicationFolder());
    return QFileInfo(p).isFile() ? p : QString();
}

void ReportDrawingProblem(const QString& text) { pw::ReportMissingFile(text); }

QString InstalledPicture(const QString& fileName) {
    return pw::ProgramDataFolder() + QLatin1Char('/') + fileName;
}

int16_t RoundToInt16(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode: half to even
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0) RaiseError(errOverflow);
    return int16_t(r);
}

} // namespace pw
