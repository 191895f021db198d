#pragma once
// Drawing of the design canvas: the form background, every control's canvas
// element, the grid dots, and captions at the nine alignment codes. Each
// function takes what it draws and a QPainter whose unit is one terminal
// pixel, so the canvas widget, grabs and benchmarks share one drawing.
#include "designer/core/FormDocument.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <functional>

namespace pw::canvas {

// A colour value as stored (0x00BBGGRR).
QColor FromWinColor(int32_t bgr);

// What the background step leaves on the canvas: the back colour and, for
// an image background, the picture at its own size from the top-left corner.
struct CanvasBackground {
    QColor backColor = Qt::white;
    QImage picture;
};
void PaintBackground(QPainter& p, const QSize& canvas, const CanvasBackground& bg);

// The grid: one dot at every multiple of step from 0 to maxWidth and from 0
// to maxHeight, edges included. A step below 1 draws nothing.
void PaintGrid(QPainter& p, int maxWidth, int maxHeight, int step, const QColor& color = Qt::black);

// The element's font at the designer's 96 dots per inch.
QFont ElementFont(const CanvasElement& el);

// Breaks a caption into lines of at most width W: at blanks, and a word
// wider than the box between characters. Every line holds at least one
// character, so a character wider than the box still makes progress; at
// most 101 lines are kept.
QStringList BreakCaption(const QString& caption, double W, const std::function<double(const QString&)>& tw);
// Prints a caption in the box at an alignment code ("UL" ... "DR", also
// "U", "M", "D", "L", "C", "R", ""; any case); another code prints nothing.
void DrawAlignedText(QPainter& p, const QRectF& box, const QFont& font, const QColor& color, const QString& caption,
                     const QString& code);

// One element (and, for a radio button, its option circle).
void PaintElement(QPainter& p, const CanvasElement& el, const FormDocument& model);
// The area an element paints (a line's end points, a border's edge included).
QRect ElementBounds(const CanvasElement& el);
// Every placed element of the model in the document's paint order; with a
// dirty rectangle, only the elements that reach into it.
void PaintElements(QPainter& p, const FormDocument& model, const QRect& dirty = QRect());

// The whole canvas: background, (when gridStep > 0) the grid, then the
// controls over it. A dirty rectangle limits the controls drawn; the caller
// clips the painter to it.
void PaintCanvas(QPainter& p, const QSize& canvas, const CanvasBackground& bg, const FormDocument& model,
                 int maxWidth, int maxHeight, int gridStep, const QRect& dirty = QRect());

} // namespace pw::canvas
