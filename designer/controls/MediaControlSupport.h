#pragma once
// What the handlers of the input and media control types share beyond the
// common handler helpers: the element behind a canvas click, pictures
// painted onto the canvas at an element's rectangle, media file checks with
// their reports, and the installed pictures.
#include "designer/controls/ControlCommon.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace pw {

// The record index that element Index of a template array carries as tag.
int16_t ElementRecordIndex(const QString& arrayName, int16_t Index);

// A picture painted onto the canvas at the element's rectangle (stretched to
// it); the element itself carries no picture.
void PaintPicture(CanvasElement* el, const QImage& picture, const QString& path);
void ClearPaintedPicture(CanvasElement* el);
QImage PaintedPicture(const CanvasElement* el);

// The file a stored media name stands for, "" when there is none.
QString ExistingMediaFile(const QString& storedName);

// A problem met while drawing (missing or invalid media file): a bold red
// log line, one generation error while generating, and an exclamation box
// titled with the program's title in every processing mode.
void ReportDrawingProblem(const QString& text);

// An installed picture (default.png, keypad pictures, ...).
QString InstalledPicture(const QString& fileName);

// Rounds half to the even neighbour, within the 16-bit range.
int16_t RoundToInt16(double v);

} // namespace pw
