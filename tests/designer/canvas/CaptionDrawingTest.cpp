// Captions broken into lines and placed at the nine alignment codes; the
// About box's credits panel.
#include "designer/canvas/CanvasPainter.h"
#include "designer/dialogs/frmHelpAbout.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace pw;

namespace {
// Every character 10 units wide.
double Tw(const QString& s) { return 10.0 * s.size(); }
} // namespace

TEST(CaptionBreak, WordsCharactersAndEdges) {
    struct Case { const char* caption; double W; QStringList want; };
    const Case cases[] = {
        {"ab cd", 50, {"ab cd"}},                  // rounded width equal to W: one line
        {"ab cd", 40, {"ab", "cd"}},
        {"abc de", 50, {"abc", "de"}},             // "abc"+"de" is exactly W: next line
        {"abcdefg hi", 30, {"abc", "def", "g", "hi"}},  // broken by characters, next word on a new line
        {"abc", 25, {"ab", "c"}},                  // a character ending exactly at W stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas::BreakCaption(QString::fromLatin1(c.caption), c.W, Tw), c.want) << c.caption;
    // A character wider than the box still takes a line of its own.
    EXPECT_EQ(canvas::BreakCaption(QStringLiteral("xyz"), 5, Tw), QStringList({"x", "y", "z"}));
    // At most 101 lines.
    EXPECT_EQ(canvas::BreakCaption(QString(300, QLatin1Char('q')), 5, Tw).size(), 101);
}

TEST(CaptionAlign, CodesPlaceTheText) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    auto inkBox = [&](const QString& code) {
        QImage img(100, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        canvas::DrawAlignedText(p, QRectF(0, 0, 100, 40), f, Qt::black, QStringLiteral("ab"), code);
        p.end();
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
        return r;
    };
    const QRect ul = inkBox(QStringLiteral("UL")), dr = inkBox(QStringLiteral("dr")), mc = inkBox(QString());
    ASSERT_FALSE(ul.isEmpty());
    EXPECT_LT(ul.left(), 3);
    EXPECT_LT(ul.top(), 6);
    EXPECT_GT(dr.right(), 95);
    EXPECT_GT(dr.bottom(), 30);
    EXPECT_NEAR(mc.center().x(), 50, 3);
    EXPECT_NEAR(mc.center().y(), 20, 4);
    EXPECT_EQ(inkBox(QStringLiteral("C")), mc);
    EXPECT_TRUE(inkBox(QStringLiteral("XX")).isEmpty());
}

TEST(AboutBox, CreditsStartBelowAndScrollUp) {
    frmHelpAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About JQ Panelwright - (DESIGNER)"));
    const int H = about.frame().height();
    EXPECT_EQ(about.lScrollY, H);
    about.tmrAni_Timer();  // the first line sits at the bottom edge
    EXPECT_EQ(about.lScrollY, H - 1);
    for (int i = 0; i < 2 * H + 3; ++i) about.tmrAni_Timer();
    // After the text has left at the top it starts again from below.
    EXPECT_GT(about.lScrollY, 0);
}
