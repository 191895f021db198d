/*
 * Shows a picture with one colour cut out and reports mouse and key input as signals. The picture
 * passes through three images: picture_ as given, composed_ as the style lays it out, and shown_
 * with the key colour removed, which paintEvent draws. showPicture builds the first two and has
 * setTransparentColor derive the third. So a new style or size starts again from picture_, a new
 * colour from composed_. The property setters also note their names in changed_.
 */
#include "animation_editor/window/clsTransPicImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace flipbook {

// Red sits in the lowest byte, the reverse of QRgb: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023. colourOf undoes this.
int clsTransPicImage::rgbValue(QColor c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor clsTransPicImage::colourOf(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

clsTransPicImage::clsTransPicImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clsTransPicImage"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Without tracking, moves would arrive only while a button is held; with it, MouseMove also
    // comes with button 0.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void clsTransPicImage::markChanged(const QString& name) {
    if (!changed_.contains(name)) changed_ << name;
}

void clsTransPicImage::setPictureFile(const QImage& pic) {
    showPicture(pic, true);
    markChanged(QStringLiteral("PictureFile"));
}

void clsTransPicImage::setStyle(int style) {
    // A style outside 0 to 2 counts as 1, tiled.
    style_ = (style < 0 || style > 2) ? 1 : style;
    showPicture(picture_, true);
    markChanged(QStringLiteral("Style"));
}

void clsTransPicImage::setTransparentColor(int colour) {
    transparentColor_ = colour & 0xFFFFFF;
    // The mask: every pixel of the transparent colour becomes see-through.
    shown_ = composed_.isNull() ? QImage() : composed_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = colourOf(transparentColor_).rgb() & 0xFFFFFF;
    // Only fully opaque pixels are cut; a half-transparent one of the same RGB stays. scanLine
    // gives shown_ its own copy of the data, so composed_ keeps its colours for the next change of
    // key.
    for (int y = 0; y < shown_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        for (int x = 0; x < shown_.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key && qAlpha(line[x]) == 255) line[x] = 0;
    }
    markChanged(QStringLiteral("TransparentColor"));
    update();
}

void clsTransPicImage::setBackColor(int colour) {
    backColor_ = colour;
    markChanged(QStringLiteral("BackColor"));
}

void clsTransPicImage::setSyncTransparentColor(bool on) {
    sync_ = on;
    markChanged(QStringLiteral("SyncTransparentColor"));
}

void clsTransPicImage::setBorderStyle(int style) {
    borderStyle_ = style;
    markChanged(QStringLiteral("BorderStyle"));
    update();
}

void clsTransPicImage::showPicture(const QImage& pic, bool resizeToPicture) {
    if (pic.isNull() || pic.width() == 0 || pic.height() == 0) {
        picture_ = QImage();
        composed_ = QImage();
        // With composed_ now null, this call also empties shown_ and sets the key colour back to
        // 0. The widget keeps its size.
        setTransparentColor(0);
        update();
        return;
    }
    QImage dest;
    if (style_ == 0) {
        dest = pic.convertToFormat(QImage::Format_ARGB32);
    } else {
        // At least 1 x 1, so the image is never null and the corner pixel read below exists.
        dest = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32);
        dest.fill(Qt::transparent);
        QPainter p(&dest);
        if (style_ == 1) {
            // A tile starting right at the edge is clipped: width 100 with a 50-pixel picture
            // draws at 0, 50 and 100, the last one outside.
            for (int y = 0; y <= dest.height(); y += pic.height())
                for (int x = 0; x <= dest.width(); x += pic.width()) p.drawImage(x, y, pic);
        } else {
            p.drawImage(dest.rect(), pic);
        }
    }
    composed_ = dest;
    picture_ = pic;
    // Both branches call setTransparentColor because it rebuilds shown_ from the new composed_;
    // with sync_ on, the top-left pixel chooses the key colour.
    if (sync_) setTransparentColor(rgbValue(QColor::fromRgb(composed_.pixel(0, 0))));
    else setTransparentColor(transparentColor_);
    if (resizeToPicture) {
        // A resizeEvent that arrives during resize() finds the flag set and does not compose the
        // picture a second time.
        inResize_ = true;
        resize(composed_.size());
        inResize_ = false;
    }
    update();
}

void clsTransPicImage::resizeEvent(QResizeEvent*) {
    // Style 0 keeps the picture's own size, so a resize changes nothing in it; tiled and stretched
    // pictures must be laid out anew.
    if (!inResize_ && !picture_.isNull() && style_ != 0) showPicture(picture_, false);
}

void clsTransPicImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!shown_.isNull()) p.drawImage(0, 0, shown_);
    if (borderStyle_ == 1) {
        // A one-pixel outline reaches one pixel beyond its rectangle's width and height, so both
        // shrink by 1 to keep the right and bottom lines visible.
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void clsTransPicImage::InitProperties() {
    setPictureFile(QImage());
    setTransparentColor(0);
    setBackColor(0);
    setStyle(1);
    setSyncTransparentColor(true);
}

void clsTransPicImage::ReadProperties(const QVariantMap& bag) {
    setPictureFile(bag.value(QStringLiteral("PictureFile"), picture_).value<QImage>());
    setTransparentColor(bag.value(QStringLiteral("TransparentColor"), 0).toInt());
    setBackColor(bag.value(QStringLiteral("BackColor"), 0).toInt());
    setStyle(bag.value(QStringLiteral("Style"), 1).toInt());
    setSyncTransparentColor(bag.value(QStringLiteral("SyncTransColor"), true).toBool());
    setBorderStyle(bag.value(QStringLiteral("BorderStyle"), 1).toInt());
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    // Comes after the setters that resize the widget to the picture, so the stored size wins. One
    // of the two values alone is ignored.
    if (bag.contains(QStringLiteral("Width")) && bag.contains(QStringLiteral("Height")))
        resize(bag.value(QStringLiteral("Width")).toInt(), bag.value(QStringLiteral("Height")).toInt());
    // Lays the picture out again now that size and sync flag are settled, since
    // setSyncTransparentColor only stores its flag; false keeps the size just set.
    showPicture(picture_, false);
}

void clsTransPicImage::WriteProperties(QVariantMap& bag) const {
    bag.insert(QStringLiteral("PictureFile"), picture_);
    bag.insert(QStringLiteral("TransparentColor"), transparentColor_);
    bag.insert(QStringLiteral("BackColor"), backColor_);
    bag.insert(QStringLiteral("Style"), style_);
    // This key must match the one in ReadProperties; it differs from the name that markChanged
    // records.
    bag.insert(QStringLiteral("SyncTransColor"), sync_);
    // Left out when 1, which is what ReadProperties assumes for a missing entry.
    if (borderStyle_ != 1) bag.insert(QStringLiteral("BorderStyle"), borderStyle_);
    bag.insert(QStringLiteral("Enabled"), isEnabled());
    bag.insert(QStringLiteral("Width"), width());
    bag.insert(QStringLiteral("Height"), height());
}

namespace {
// Bits add up: left and right together give 3. shiftOf works the same way, so Shift with Alt gives
// 5.
int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

void clsTransPicImage::mouseEvent(QMouseEvent* e, void (clsTransPicImage::*sig)(int, int, int, int)) {
    // Positions are reported in the parent's coordinates: (5, 5) in a widget at (100, 40) is sent
    // as (105, 45).
    const QPoint p = mapToParent(e->position().toPoint());
    // A move reports all buttons held, a press or release the one that changed; on release that
    // button is no longer among buttons().
    const int button = e->type() == QEvent::MouseMove ? buttonsOf(e->buttons()) : buttonsOf(e->button());
    emit(this->*sig)(button, shiftOf(e->modifiers()), p.x(), p.y());
}

void clsTransPicImage::mousePressEvent(QMouseEvent* e) { mouseEvent(e, &clsTransPicImage::MouseDown); }
void clsTransPicImage::mouseReleaseEvent(QMouseEvent* e) {
    mouseEvent(e, &clsTransPicImage::MouseUp);
    // Click follows MouseUp, and only when the button is let go inside the widget.
    if (rect().contains(e->position().toPoint())) emit Click();
}
// The base handler is not called, so the second press of a double click sends no MouseDown; its
// release still sends MouseUp and Click.
void clsTransPicImage::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
void clsTransPicImage::mouseMoveEvent(QMouseEvent* e) { mouseEvent(e, &clsTransPicImage::MouseMove); }
void clsTransPicImage::keyPressEvent(QKeyEvent* e) {
    emit KeyDown(e->key(), shiftOf(e->modifiers()));
    // Keys without text, such as the arrows, send KeyDown alone; otherwise the first UTF-16 unit
    // is sent.
    if (!e->text().isEmpty()) emit KeyPress(e->text().at(0).unicode());
}
void clsTransPicImage::keyReleaseEvent(QKeyEvent* e) { emit KeyUp(e->key(), shiftOf(e->modifiers())); }

} // namespace flipbook
