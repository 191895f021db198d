#pragma once
// A picture control with one see-through colour: the picture is shown at its
// own size (style 0), tiled (1) or stretched (2), and every pixel of the
// transparent colour lets the window behind show. Its settings are saved
// with the hosting window as named properties; its mouse and key events are
// passed on with positions in the host's coordinates.
#include <QImage>
#include <QVariantMap>
#include <QWidget>

namespace flipbook {

class clsTransPicImage : public QWidget {
    Q_OBJECT
public:
    explicit clsTransPicImage(QWidget* parent = nullptr);

    QImage PictureFile() const { return picture_; }
    void setPictureFile(const QImage& pic);
    int Style() const { return style_; }
    void setStyle(int style);  // outside 0..2 becomes 1
    int TransparentColor() const { return transparentColor_; }  // RGB as 0x00BBGGRR
    void setTransparentColor(int colour);
    int BackColor() const { return backColor_; }
    void setBackColor(int colour);
    bool SyncTransparentColor() const { return sync_; }
    void setSyncTransparentColor(bool on);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    // The composed picture as shown (before the transparent colour is applied).
    const QImage& composed() const { return composed_; }
    // Names of the properties written since the last save.
    const QStringList& changedProperties() const { return changed_; }

    // The host's property store.
    void InitProperties();
    void ReadProperties(const QVariantMap& bag);
    void WriteProperties(QVariantMap& bag) const;

    // Colours as the stored properties hold them (0x00BBGGRR).
    static int rgbValue(QColor c);
    static QColor colourOf(int rgb);

signals:
    void Click();
    void DblClick();
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void KeyDown(int keyCode, int shift);
    void MouseMove(int button, int shift, int x, int y);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;

private:
    void showPicture(const QImage& pic, bool resize);
    void markChanged(const QString& name);
    void mouseEvent(QMouseEvent* e, void (clsTransPicImage::*sig)(int, int, int, int));

    QImage picture_;
    QImage composed_;
    QImage shown_;  // composed with the transparent colour made see-through
    int style_ = 1;
    int transparentColor_ = 0;
    int backColor_ = 0;
    bool sync_ = true;
    int borderStyle_ = 1;
    bool inResize_ = false;
    QStringList changed_;
};

} // namespace flipbook
