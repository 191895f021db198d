/*
 * Draws the design surface in layers through a caller's QPainter: the background, the grid dots if
 * wanted, then the placed elements in the document's order. PaintCanvas runs these steps, and
 * PaintElements passes the elements it keeps to PaintElement, which picks a routine by the
 * element's array name. The routines read geometry, colours, font and picture from the element and
 * leave the model unchanged. Pen, brush and font set outside a save and restore pair stay on the
 * painter, so a new routine must set its own. The one thing kept between calls is the grid layer
 * in PaintGrid.
 */
#include "designer/canvas/CanvasPainter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pw::canvas {

namespace {
QImage PaintedPictureOf(const CanvasElement& el) { return el.paintedPicture; }

// A caption as a label shows it: "&&" is one "&", a single "&" marks the
// access key and is not shown.
QString ShownCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    // "Save && E&xit" comes out as "Save & Exit". A lone "&" at the very end is dropped, because
    // the look-ahead tests the length before it reads the next character.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // The second "&" of a pair is skipped so that it cannot start another pair: "&&&&"
                // gives "&&".
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Width and height are taken as sizes, so the result has no meaning for a line element, which
// keeps its second end point there.
QRectF ElementRect(const CanvasElement& el) { return QRectF(el.left, el.top, el.width, el.height); }

// QRect's right() and bottom() are the last column and row inside the rectangle, so the edge stays
// within r. The bottom and right lines are drawn second and take the two corners they share with
// the top and left lines.
void Draw3DEdge(QPainter& p, const QRect& r, bool raised) {
    const QColor light(255, 255, 255), shadow(128, 128, 128), dark(64, 64, 64);
    const QColor tl = raised ? light : dark, br = raised ? dark : light;
    p.setPen(tl);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    // The inner line sits one pixel in on the bottom and right sides; a rectangle of four pixels
    // or less either way has no room for it.
    if (r.width() > 4 && r.height() > 4) {
        p.setPen(raised ? shadow : light);
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
}

// The hard keypad's face: three columns of four keys.
void DrawKeypadGlyph(QPainter& p, const QRect& r) {
    // The largest square cell that fits with a margin of two pixels on each side. For 44 by 60
    // that is min(40 / 3, 56 / 4) = 13, so the 39 by 52 block starts 2 pixels in and 4 down. Each
    // key is filled one pixel smaller than its cell, which leaves the gaps.
    const int cell = std::min((r.width() - 4) / 3, (r.height() - 4) / 4);
    // Also catches rectangles so small that the division gives zero or a negative cell.
    if (cell < 3) return;
    const int x0 = r.left() + (r.width() - 3 * cell) / 2, y0 = r.top() + (r.height() - 4 * cell) / 2;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(x0 + col * cell, y0 + row * cell, cell - 1, cell - 1, QColor(0x40, 0x40, 0x40));
}

void DrawBorder(QPainter& p, const QRect& r) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one column and one row more than the size given, so the
    // size is cut by one to keep the frame inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A label-like element: fill, border, wrapped caption.
void PaintLabel(QPainter& p, const CanvasElement& el, bool wrap) {
    const QRect r = ElementRect(el).toRect();
    if (!el.transparent) p.fillRect(r, FromWinColor(el.backColor));
    if (el.borderStyle == 1) DrawBorder(p, r);
    if (el.caption.isEmpty()) return;
    p.setFont(ElementFont(el));
    p.setPen(FromWinColor(el.foreColor));
    int flags = Qt::AlignTop | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    // Alignment 1 is right and 2 is centred; other values fall back to left.
    flags |= el.alignment == 1 ? Qt::AlignRight : (el.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    const QRect inner = el.borderStyle == 1 ? r.adjusted(1, 1, -1, -1) : r;
    // setClipRect replaces the clip in force, so the restore below is what gives the caller's own
    // clip back.
    p.save();
    p.setClipRect(r);
    p.drawText(inner, flags, ShownCaption(el.caption));
    p.restore();
}

// The layers go on in the order fill, picture, caption, edge. The edge comes last because the
// picture is stretched over the whole rectangle and would cover it.
void PaintButton(QPainter& p, const CanvasElement& el) {
    const QRect r = ElementRect(el).toRect();
    p.fillRect(r, FromWinColor(el.backColor));
    if (!el.picture.isNull()) p.drawImage(r, el.picture);
    p.save();
    p.setClipRect(r);
    DrawAlignedText(p, QRectF(r), ElementFont(el), FromWinColor(el.foreColor), el.caption, el.captionAlign);
    p.restore();
    // Every button face has its raised edge, a new one before its first
    // redraw too.
    Draw3DEdge(p, r, true);
}

// The rectangle comes separately from the element because a radio button's option is placed
// relative to the box that holds it. Caption, font, colours, picture and value are still read from
// el.
void PaintCheckOrOption(QPainter& p, const CanvasElement& el, const QRect& r, bool radio, bool transparent) {
    if (!transparent) p.fillRect(r, FromWinColor(el.backColor));
    QStyle* style = QApplication::style();
    const int ind = 13;
    // The indicator is one pixel in from the left and centred in height: in a rectangle 21 high it
    // has 4 pixels above it.
    QRect box(r.left() + 1, r.top() + (r.height() - ind) / 2, ind, ind);
    if (!el.picture.isNull()) {
        // The checked picture stands in for the indicator, at its own size
        // (shrunk to the element's height).
        QSize size = el.picture.size();
        // Shrinks in proportion and never enlarges: a 40 by 40 picture in an element 20 high
        // becomes 20 by 20.
        if (size.height() > r.height()) size.scale(size.width(), r.height(), Qt::KeepAspectRatio);
        box = QRect(r.left() + 1, r.top() + (r.height() - size.height()) / 2, size.width(), size.height());
        p.drawImage(box, el.picture);
    } else if (style) {
        QStyleOptionButton o;
        o.rect = box;
        // Without State_Enabled the style would draw the indicator as disabled.
        o.state = QStyle::State_Enabled | (el.value ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &o, &p);
    }
    p.setFont(ElementFont(el));
    p.setPen(FromWinColor(el.foreColor));
    // Placed from the final box, so the caption moves along when a picture replaces the indicator.
    // With the plain indicator at columns 1 to 13 the text starts at 18, four blank columns later.
    // The width stops at zero when the picture fills the element.
    const QRect text(box.right() + 5, r.top(), std::max(0, r.right() - box.right() - 5), r.height());
    p.save();
    p.setClipRect(r);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, ShownCaption(el.caption));
    p.restore();
}

void PaintList(QPainter& p, const CanvasElement& el) {
    const QRect r = ElementRect(el).toRect();
    p.fillRect(r, FromWinColor(el.backColor));
    const bool scroll = el.verticalScrollBar;
    // The scroll strip is 16 pixels wide but takes at most half of a narrow list: at 20 wide it
    // gets 10.
    const int sb = scroll ? std::min(16, r.width() / 2) : 0;
    QRect text = r.adjusted(2, 2, -2 - sb, -2);
    p.save();
    p.setClipRect(r);
    const QFont f = ElementFont(el);
    p.setFont(f);
    p.setPen(FromWinColor(el.foreColor));
    // The line height stays fractional and is summed as such, so rounding errors do not build up
    // over many rows.
    const double lh = QFontMetricsF(f).height();
    double y = text.top();
    for (const QString& row : el.rows) {
        // Only a row that starts below the text area ends the loop; a row that starts inside it is
        // drawn and cut by the clip.
        if (y > text.bottom()) break;
        p.drawText(QRectF(text.left(), y, text.width(), lh), Qt::AlignLeft | Qt::AlignTop, row);
        y += lh;
    }
    if (sb > 0) {
        // The strip ends one column before r.right(), which leaves that column to the edge drawn
        // afterwards.
        const QRect bar(r.right() - sb, r.top(), sb, r.height());
        p.fillRect(bar, QColor(0xF0, 0xF0, 0xF0));
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(bar.topLeft(), bar.bottomLeft());
    }
    p.restore();
    if (el.look3D) Draw3DEdge(p, r, false);
    else DrawBorder(p, r);
}

void PaintGroupBox(QPainter& p, const CanvasElement& el) {
    const QRect r = ElementRect(el).toRect();
    const QFont f = ElementFont(el);
    const QFontMetrics fm(f);
    // The frame's top line runs through the middle of the caption's height: with a font 14 high it
    // lies 7 pixels below the element's top.
    const int top = r.top() + fm.height() / 2;
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(r.left(), top, r.width() - 1, r.bottom() - top));
    const QString cap = ShownCaption(el.caption);
    if (cap.isEmpty()) return;
    const int tw = fm.horizontalAdvance(cap);
    // The caption patch starts 6 pixels in and is the text plus 4 wide, but never wider than the
    // element less 8. It is filled after the frame so that it interrupts the top line behind the
    // text.
    const QRect tr(r.left() + 6, r.top(), std::min(tw + 4, std::max(0, r.width() - 8)), fm.height());
    p.fillRect(tr, FromWinColor(el.backColor));
    p.setFont(f);
    p.setPen(FromWinColor(el.foreColor));
    p.drawText(tr.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cap);
}

} // namespace

QColor FromWinColor(int32_t bgr) {
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    const auto v = uint32_t(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void PaintBackground(QPainter& p, const QSize& canvas, const CanvasBackground& bg) {
    // The colour is filled even when there is a picture, since the picture keeps its own size and
    // may not cover the canvas.
    p.fillRect(QRect(QPoint(0, 0), canvas), bg.backColor);
    // One picture pixel to a terminal pixel, from the top-left corner.
    if (!bg.picture.isNull()) p.drawImage(QPoint(0, 0), bg.picture);
}

void PaintGrid(QPainter& p, int maxWidth, int maxHeight, int step, const QColor& color) {
    // A step below 1 would keep the loops below from ever advancing.
    if (step < 1 || maxWidth < 0 || maxHeight < 0) return;
    // The dots of one size and step are drawn once into a transparent layer.
    struct Key {
        int w, h, s;
        QRgb c;
        bool operator==(const Key& o) const { return w == o.w && h == o.h && s == o.s && c == o.c; }
    };
    // The negative sizes can't match a real request, because those are turned away above, so the
    // first call builds the layer. One layer is kept for all callers without a lock: calls must
    // not overlap between threads, and alternating between two sizes redraws it each time.
    static Key cachedKey{-1, -1, -1, 0};
    static QImage layer;
    const Key key{maxWidth, maxHeight, step, color.rgba()};
    if (!(cachedKey == key)) {
        // One more than the maximum each way, because a dot may fall on the maximum itself: width
        // 320 at step 16 ends with a dot in column 320, the 321st.
        layer = QImage(maxWidth + 1, maxHeight + 1, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        const QRgb dot = color.rgba();
        for (int y = 0; y <= maxHeight; y += step) {
            auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x <= maxWidth; x += step) line[x] = dot;
        }
        cachedKey = key;
    }
    p.drawImage(0, 0, layer);
}

QFont ElementFont(const CanvasElement& el) {
    QFont f(el.fontName.isEmpty() ? QStringLiteral("Bitstream Vera Sans Mono") : el.fontName);
    const double pt = el.fontSize > 0 ? el.fontSize : 8.25;
    // Set in pixels so that the painter's device resolution has no influence on it. The default
    // 8.25 points give 11 pixels; 10 points give 13.33, rounded to 13.
    f.setPixelSize(std::max(1, int(std::lround(pt * 96.0 / 72.0))));
    f.setBold(el.fontBold);
    f.setItalic(el.fontItalic);
    f.setUnderline(el.fontUnderline);
    return f;
}

// Fills lines greedily, measuring with the caller's tw. With characters 10 wide and W = 50, "ab
// cdefgh" first stores "ab", then breaks the long word into "cdefg" and "h".
QStringList BreakCaption(const QString& caption, double W, const std::function<double(const QString&)>& tw) {
    constexpr int kMaxLines = 101;
    QStringList lines;
    // The width is rounded before the test, so a caption 50.4 wide still counts as fitting into
    // 50. An empty caption comes back as one empty line as long as W is not negative.
    if (std::llround(tw(caption)) <= W) {
        lines << caption;
        return lines;
    }
    // A line beyond the limit is dropped but still cleared, so the loops that call this keep
    // advancing.
    auto store = [&](QString& line) {
        if (lines.size() < kMaxLines) lines << line;
        line.clear();
    };
    QString line;
    // Consecutive blanks give empty words. Inside a line these put the extra blanks back; at the
    // start of a line they vanish.
    const QStringList words = caption.split(QLatin1Char(' '));
    for (const QString& word : words) {
        for (;;) {
            // The test is strict, so a word exactly W wide goes on to the character loop, which
            // keeps it whole but closes the line after it.
            if (tw(line) + tw(word) < W) {
                line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                break;
            }
            if (!line.isEmpty()) {
                store(line);
                // The same word is tried again on the now empty line. There it either fits or is
                // broken by characters, so the inner loop ends after two passes at most.
                continue;
            }
            // Broken by characters; each line takes at least one.
            for (const QChar ch : word) {
                const QString c(ch);
                if (!line.isEmpty() && tw(line) + tw(c) > W) store(line);
                line += c;
            }
            // The tail of a broken word gets its own line; the next word does not join it.
            store(line);
            break;
        }
        if (lines.size() >= kMaxLines) break;
    }
    if (!line.isEmpty()) store(line);
    return lines;
}

void DrawAlignedText(QPainter& p, const QRectF& box, const QFont& font, const QColor& color, const QString& caption,
                     const QString& code) {
    // U, D, L and R alone name one edge and centre along the other axis, while an empty code means
    // the middle of the box both ways.
    const QString c = code.toUpper();
    enum { Top, Middle, Bottom } v;
    enum { Left, Centre, Right } h;
    if (c == QLatin1String("UL")) { v = Top; h = Left; }
    else if (c == QLatin1String("UC") || c == QLatin1String("U")) { v = Top; h = Centre; }
    else if (c == QLatin1String("UR")) { v = Top; h = Right; }
    else if (c == QLatin1String("ML") || c == QLatin1String("L")) { v = Middle; h = Left; }
    else if (c == QLatin1String("MC") || c == QLatin1String("C") || c.isEmpty()) { v = Middle; h = Centre; }
    else if (c == QLatin1String("MR") || c == QLatin1String("R")) { v = Middle; h = Right; }
    else if (c == QLatin1String("DL")) { v = Bottom; h = Left; }
    else if (c == QLatin1String("DC") || c == QLatin1String("D")) { v = Bottom; h = Centre; }
    else if (c == QLatin1String("DR")) { v = Bottom; h = Right; }
    else return;
    const QFontMetricsF fm(font);
    auto tw = [&](const QString& s) { return fm.horizontalAdvance(s); };
    const double W = box.width(), H = box.height();
    const QStringList lines = BreakCaption(caption, W, tw);
    if (lines.isEmpty()) return;
    const double lineH = fm.height();
    double y = 0;
    if (v == Top) y = 0;
    else if (v == Middle) y = H / 2 - (lineH / 2) * lines.size();
    else y = H - lineH * lines.size();
    p.setFont(font);
    p.setPen(color);
    for (const QString& line : lines) {
        double x = 0;
        if (h == Centre) x = W / 2 - tw(line) / 2;
        else if (h == Right) x = W - tw(line);
        // drawText with a point expects the baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(box.left() + x, box.top() + y + fm.ascent()), line);
        y += lineH;
    }
}

// The first matching array name decides, and a name with no branch is painted as a wrapped label.
// The model is needed only to find a radio button's option element.
void PaintElement(QPainter& p, const CanvasElement& el, const FormDocument& model) {
    const QString& a = el.arrayName;
    const QRect r = ElementRect(el).toRect();
    if (FormDocument::IsPictureArray(a)) {
        // The painted picture takes precedence over the element's own picture; with neither, only
        // the border can appear.
        const QImage pic = PaintedPictureOf(el);
        if (!pic.isNull()) p.drawImage(r, pic);
        else if (!el.picture.isNull()) p.drawImage(r, el.picture);
        if (el.borderStyle == 1) DrawBorder(p, r);
        return;
    }
    if (a == QLatin1String("LineTemplate")) {
        // A line element's four values are its end points.
        p.setPen(QPen(FromWinColor(el.foreColor), 1));
        p.drawLine(QPoint(el.left, el.top), QPoint(el.width, el.height));
        return;
    }
    if (a == QLatin1String("BoxTemplate")) {
        p.fillRect(r, FromWinColor(el.backColor));
        return;
    }
    if (a == QLatin1String("ButtonTemplate") || a == QLatin1String("FnKeyBtnTemplate")) {
        PaintButton(p, el);
        return;
    }
    if (a == QLatin1String("CheckBoxTemplate")) {
        PaintCheckOrOption(p, el, r, false, false);
        return;
    }
    if (a == QLatin1String("RadioButtonTemplate")) {
        // The picture box holds its option button; the option paints it.
        if (const CanvasElement* opt = model.Element(QStringLiteral("optRB"), el.index)) {
            // The option's position counts from the corner of its box, and its size is limited to
            // that of the box.
            const QRect orr(r.left() + opt->left, r.top() + opt->top, std::min(opt->width, r.width()),
                            std::min(opt->height, r.height()));
            // Appearance 1 leaves both the box and the option unfilled, so whatever was painted
            // before shows through.
            const bool transparent = opt->appearance == 1;
            if (!transparent) p.fillRect(r, FromWinColor(opt->backColor));
            if (opt->visible || el.visible) PaintCheckOrOption(p, *opt, orr, true, transparent);
        }
        return;
    }
    if (a == QLatin1String("GroupBoxTemplate")) {
        PaintGroupBox(p, el);
        return;
    }
    if (a == QLatin1String("ListBoxTemplate") || a == QLatin1String("TextBoxTemplate")) {
        PaintList(p, el);
        return;
    }
    if (a == QLatin1String("VideoTemplate")) {
        p.fillRect(r, Qt::black);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    if (a == QLatin1String("HardKeyPadTemplate")) {
        p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
        if (!el.picture.isNull()) p.drawImage(r, el.picture);
        else DrawKeypadGlyph(p, r);
        Draw3DEdge(p, r, true);
        return;
    }
    if (a == QLatin1String("MarqueeTemplate") || a == QLatin1String("EditFieldTemplate")) {
        PaintLabel(p, el, false);
        return;
    }
    // Labels, the keypads' text boxes and anything label-like.
    PaintLabel(p, el, true);
}

// PaintElements uses this to skip elements, so it must cover every pixel PaintElement can touch;
// too small an area would leave stale pixels after a partial repaint. A line's end points may come
// in either order, so they are normalized before the margin is added.
QRect ElementBounds(const CanvasElement& el) {
    if (el.arrayName == QLatin1String("LineTemplate"))
        return QRect(QPoint(el.left, el.top), QPoint(el.width, el.height)).normalized().adjusted(-1, -1, 1, 1);
    return QRect(el.left, el.top, el.width, el.height).adjusted(-2, -2, 2, 2);
}

void PaintElements(QPainter& p, const FormDocument& model, const QRect& dirty) {
    // A default QRect is null and so means everything. Skipping elements does not change the order
    // of the others, so overlaps look the same in a partial repaint.
    for (const CanvasElement* el : model.PaintOrder())
        if (dirty.isNull() || ElementBounds(*el).intersects(dirty)) PaintElement(p, *el, model);
}

void PaintCanvas(QPainter& p, const QSize& canvas, const CanvasBackground& bg, const FormDocument& model,
                 int maxWidth, int maxHeight, int gridStep, const QRect& dirty) {
    // The dirty rectangle does not reach this step or the grid: both are drawn for the whole
    // canvas and only the painter's clip limits them.
    PaintBackground(p, canvas, bg);
    // The grid is on the canvas surface, under the controls.
    if (gridStep > 0) PaintGrid(p, maxWidth, maxHeight, gridStep);
    PaintElements(p, model, dirty);
}

} // namespace pw::canvas
