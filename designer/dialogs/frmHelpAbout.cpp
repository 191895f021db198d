/*
 * Builds the about box in code and scrolls its credits away from the viewer, shrinking them toward
 * the top. The text is drawn once into picSrc_; at every timer tick tmrAni_Timer has
 * RenderCreditsFrame project it into the panel's frame for the current lScrollY and asks for a
 * repaint. The two render functions depend only on their arguments.
 */
#include "designer/dialogs/frmHelpAbout.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace pw {

namespace {
const QString kMaker = QStringLiteral("Talvoren Inc.");
const QString kToolType = QStringLiteral("DESIGNER");
const QString kVersion = QStringLiteral("3.03B");
constexpr int kTwipsPerPixel = 15;
// Converts layout units to pixels, rounding to the nearest: 8565 / 15 gives the dialog's width of
// 571.
int px(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }
} // namespace

class CreditsPanel : public QWidget {
public:
    // Qt does not clear an opaque widget before painting, which avoids flicker but requires frame
    // to cover the whole panel.
    explicit CreditsPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QImage frame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, frame);
    }
};

// Measures both texts on a throwaway image, then draws them into a picture of just the needed
// height. The second pass must use the same fonts, widths and wrap flags as the first, or the text
// may be cut off.
QImage RenderCreditsSource(int width, const QString& heading, const QString& body) {
    width = std::max(width, 8);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(40);  // 30 pt at 96 dpi
    QFont small = f;
    small.setPixelSize(16);  // 12 pt
    const QRect headRect(0, 0, width, 10000);
    // Heights first, so the picture is just large enough.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter pp(&probe);
    pp.setFont(f);
    const QRect hb = pp.boundingRect(headRect, Qt::AlignHCenter | Qt::TextWordWrap, heading);
    // The body is wrapped in a narrower column: at width 571 the margins are 71 each, leaving 429.
    const int left = width / 8;
    pp.setFont(small);
    const QRect bb = pp.boundingRect(QRect(left, hb.height(), width - 2 * left, 10000),
                                     Qt::AlignHCenter | Qt::TextWordWrap, body);
    pp.end();
    QImage src(width, hb.height() + bb.height() + 4, QImage::Format_RGB32);
    src.fill(Qt::black);
    QPainter p(&src);
    p.setPen(QColor(255, 200, 0));
    p.setFont(f);
    p.drawText(headRect, Qt::AlignHCenter | Qt::TextWordWrap, heading);
    p.setFont(small);
    p.drawText(QRect(left, hb.height(), width - 2 * left, bb.height() + 4), Qt::AlignHCenter | Qt::TextWordWrap,
               body);
    return src;
}

// Redraws the whole panel for one scroll position, taking source lines in order and giving each a
// row and a width. Both images must use a 32-bit format, because their pixels are accessed
// directly as QRgb.
void RenderCreditsFrame(QImage& panel, const QImage& src, int32_t lScrollY) {
    const int H = panel.height(), W = panel.width();
    panel.fill(Qt::black);
    if (H <= 0 || W <= 0 || src.isNull()) return;
    int s = lScrollY < 0 ? -lScrollY : 0;
    int y = lScrollY >= 0 ? lScrollY : 0;
    const double half = H / 2.0;
    for (; y <= H; ++y) {
        // The width grows with y and reaches the full panel at half height. With H 193 and W 571,
        // y 48 gives w 284.
        const int w = int(std::nearbyint(y / half * W));
        int yd = y;
        // In the upper half the rows are squeezed along a cosine between a quarter and half of the
        // height: y 48 lands on row 62, y 0 on row 48. Lower down, yd stays y and the lines grow
        // wider than the panel.
        if (w <= W) yd = int(std::nearbyint(std::trunc(H / 2.0) - std::trunc(H / 4.0) * std::cos(double(w) / W * 1.570795)));
        if (s < src.height() && yd >= 0 && yd < H && w > 0) {
            const int x0 = int(std::trunc((src.width() - w) / 2.0));
            // Stretch source line s to w pixels, centred.
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(s));
            auto* out = reinterpret_cast<QRgb*>(panel.scanLine(yd));
            const int sw = src.width();
            for (int i = 0; i < w; ++i) {
                const int x = x0 + i;
                // Lines wider than the panel start at a negative x; the parts outside are cut off
                // here.
                if (x < 0 || x >= W) continue;
                // Shrunk lines combine their source pixels with AND (black on
                // white), so the text darkens as it narrows.
                const int a = int(int64_t(i) * sw / w);
                // Source pixels a up to b feed one output pixel. With sw 571 and w 284 the first
                // takes two, 0 and 1; when enlarging, the max keeps at least one. The 64-bit
                // products cannot overflow.
                const int b = std::max(a + 1, int(int64_t(i + 1) * sw / w));
                QRgb c = 0xFFFFFFFF;
                for (int k = a; k < b && k < sw; ++k) c &= in[k];
                out[x] = c | 0xFF000000;
            }
        }
        ++s;
        if (s > src.height()) break;
    }
}

frmHelpAbout::frmHelpAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHelpAbout"));
    setModal(true);
    setFixedSize(px(8565), px(6015));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    auto label = [this](const char* name, int left, int top, double pt, bool bold) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont f(QStringLiteral("Verdana"));
        // Points to pixels at 96 dpi: 12 pt gives 16, 9.75 pt gives 13.
        f.setPixelSize(int(std::lround(pt * 96 / 72)));
        f.setBold(bold);
        l->setFont(f);
        l->move(px(left), px(top));
        return l;
    };
    lblToolName = label("lblToolName", 270, 855, 12, true);
    lblToolName->setText(QStringLiteral("Panelwright"));
    lblToolType = label("lblToolType", 1230, 1260, 9.75, true);
    lblVersion = label("lblVersion", 270, 1665, 9.75, false);
    lblCopyRight = label("lblCopyRight", 270, 2055, 9.75, false);
    lblCopyRight->setText(kMaker);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // Uses the dialog's width, so the fixed size must already be set.
    btnOK->move(width() - 110, px(855));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Form_Load.
    lblToolType->setText(kToolType + QStringLiteral(" VERSION"));
    lblVersion->setText(QStringLiteral("Version ") + kVersion);
    // Labels do not resize themselves to their text here, so this follows the last setText.
    for (QLabel* l : {lblToolName, lblToolType, lblVersion, lblCopyRight}) l->adjustSize();
    setWindowTitle(QStringLiteral("About JQ Panelwright - (") + kToolType + QStringLiteral(")"));
    const QString crlf = QStringLiteral("\r\n");
    const QString body = lblToolType->text() + crlf + crlf + lblVersion->text() + crlf + crlf +
                         QStringLiteral("Visual design tool for creating") + crlf + QStringLiteral("forms on JQ devices") +
                         crlf + crlf + kMaker;
    picSrc_ = RenderCreditsSource(width(), QStringLiteral("Panelwright"), body);
    picDraw = new CreditsPanel(this);
    picDraw->setObjectName(QStringLiteral("picDraw"));
    picDraw->setGeometry(0, px(3105), width(), px(2895));
    // The frame has exactly the panel's size, so it covers every pixel the panel must paint.
    picDraw->frame = QImage(picDraw->size(), QImage::Format_RGB32);
    picDraw->frame.fill(Qt::black);
    // Starts with the text just below the panel, so it enters from the bottom edge.
    lScrollY = picDraw->height();
    tmrAni = new QTimer(this);
    tmrAni->setInterval(70);
    connect(tmrAni, &QTimer::timeout, this, &frmHelpAbout::tmrAni_Timer);
    tmrAni->start();
}

const QImage& frmHelpAbout::frame() const { return picDraw->frame; }

// Draws the current position, then moves up one pixel. The scroll runs from H down to -H and
// restarts; at height 193 that is 387 ticks of 70 ms, about 27 seconds a round.
void frmHelpAbout::tmrAni_Timer() {
    const int H = picDraw->height();
    if (lScrollY < -H) lScrollY = H;
    RenderCreditsFrame(picDraw->frame, picSrc_, lScrollY);
    picDraw->update();
    --lScrollY;
}

} // namespace pw
