// Pictures through cGdiPlus and cBitmap (sizes, frames, delays, loop count,
// encoders, saving) and drawing through cGraphics and cFont.
#include "designer/shared/cBitmap.h"
#include "designer/shared/cFont.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/cGraphics.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pw;

namespace {

QString fixture(const char* name) { return QStringLiteral(PW_FIXTURES_DIR "/images/") + QLatin1String(name); }

struct Events {
    std::vector<std::pair<int32_t, QString>> raised;
    void attach(cGdiPlus& g) {
        g.ErrorRaised = [this](int32_t s, const QString& d) { raised.emplace_back(s, d); };
    }
};

} // namespace

// Size, pixel format and frame count of each fixture.
TEST(Images, FixturesLoadWithTheirSizeAndFrames) {
    struct Case { const char* file; int w, h; bool gif; int frames; int32_t format; };
    const Case cases[] = {
        {"red4x3.png", 4, 3, false, 1, PixelFormat24bppRGB},
        {"rgb5x2.bmp", 5, 2, false, 1, PixelFormat24bppRGB},
        {"anim3.gif", 2, 2, true, 3, PixelFormat8bppIndexed},
        {"still.gif", 2, 2, true, 1, PixelFormat8bppIndexed},
        {"pages2.tif", 2, 2, false, 2, PixelFormat8bppIndexed},
        {"two.ico", 16, 16, false, 2, PixelFormat32bppARGB},
    };
    cGdiPlus gdip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cBitmap bmp;
        bmp.gdip = &gdip;
        ASSERT_EQ(bmp.LoadFromFile(fixture(c.file)), Ok);
        EXPECT_EQ(bmp.Width(), c.w);
        EXPECT_EQ(bmp.Height(), c.h);
        EXPECT_EQ(bmp.PixelFormat(), c.format);
        EXPECT_EQ(bmp.FrameCount(), 0);  // until a frame is selected
        EXPECT_EQ(bmp.SelectActiveFrame(0, c.gif), Ok);
        EXPECT_EQ(bmp.FrameCount(), c.frames);
        EXPECT_EQ(bmp.CurErr(), Ok);
        bmp.Dispose();
        EXPECT_TRUE(bmp.Picture().isNull());
    }
}

// The pixels of the PNG and BMP come through.
TEST(Images, PixelsAndPicture) {
    cBitmap bmp;
    ASSERT_EQ(bmp.LoadFromFile(fixture("rgb5x2.bmp")), Ok);
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(0, 0)), 0xFF0000FFu);  // top row blue
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(4, 1)), 0xFF00FF00u);  // bottom row green
    EXPECT_EQ(bmp.GetPixelLong(5, 0), 0);
    EXPECT_EQ(bmp.CurErr(), InvalidParameter);
    const QImage pic = bmp.Picture();
    EXPECT_EQ(pic.size(), QSize(5, 2));
    EXPECT_EQ(pic.pixel(2, 0), 0xFF0000FFu);
    cBitmap png;
    ASSERT_EQ(png.LoadFromFile(fixture("red4x3.png")), Ok);
    EXPECT_EQ(uint32_t(png.GetPixelLong(3, 2)), 0xFFFF0000u);
}

// GIF frames: delays in 1/100 s, the loop count, and each frame's colour.
TEST(Images, GifDelaysLoopCountAndFrames) {
    cBitmap bmp;
    ASSERT_EQ(bmp.LoadFromFile(fixture("anim3.gif")), Ok);
    EXPECT_EQ(bmp.GetDelay(0), 10);
    EXPECT_EQ(bmp.GetDelay(1), 20);
    EXPECT_EQ(bmp.GetDelay(2), 30);
    EXPECT_EQ(bmp.GetDelay(3), 0);  // past the last frame
    EXPECT_EQ(bmp.GetLoopCount(), 3);
    // Palette entries 1, 2, 3: red, green, blue.
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int f : {0, 1, 2, 1, 0, 2}) {
        SCOPED_TRACE(f);
        ASSERT_EQ(bmp.SelectActiveFrame(f), Ok);
        EXPECT_EQ(uint32_t(bmp.GetPixelLong(1, 1)), colours[f]);
    }
    EXPECT_EQ(bmp.SelectActiveFrame(3), InvalidParameter);
    EXPECT_EQ(bmp.SelectActiveFrame(0, false), InvalidParameter);  // a GIF has no pages
    EXPECT_EQ(bmp.FrameCount(), 3);

    cBitmap still;
    ASSERT_EQ(still.LoadFromFile(fixture("still.gif")), Ok);
    EXPECT_EQ(still.GetLoopCount(), 0);
    EXPECT_EQ(still.GetDelay(0), 0);
    QVariant v = 77;
    EXPECT_EQ(still.GetPropertyItem(PropertyTagLoopCount, v, 0), PropertyNotFound);
    EXPECT_EQ(v.toInt(), 77);  // left as it was

    cBitmap png;
    ASSERT_EQ(png.LoadFromFile(fixture("red4x3.png")), Ok);
    EXPECT_EQ(png.GetDelay(0), 0);
    EXPECT_EQ(png.GetLoopCount(), 0);
}

// TIFF pages: each page with its own size; a second selection keeps the count.
TEST(Images, TiffPages) {
    cBitmap bmp;
    ASSERT_EQ(bmp.LoadFromFile(fixture("pages2.tif")), Ok);
    ASSERT_EQ(bmp.SelectActiveFrame(1, false), Ok);
    EXPECT_EQ(bmp.FrameCount(), 2);
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 1);
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(2, 0)), 0xFF1E1E1Eu);  // grey 30
    ASSERT_EQ(bmp.SelectActiveFrame(0, false), Ok);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(1, 1)), 0xFFFFFFFFu);  // grey 255
    EXPECT_EQ(bmp.SelectActiveFrame(0, true), InvalidParameter);

    // The icon's second image.
    cBitmap ico;
    ASSERT_EQ(ico.LoadFromFile(fixture("two.ico")), Ok);
    ASSERT_EQ(ico.SelectActiveFrame(1, false), Ok);
    EXPECT_EQ(ico.Width(), 32);
    EXPECT_EQ(uint32_t(ico.GetPixelLong(31, 31)), 0xFFFF0000u);
    ASSERT_EQ(ico.SelectActiveFrame(0, false), Ok);
    EXPECT_EQ(ico.Width(), 16);

    // A new picture in the same object counts its own frames.
    ASSERT_EQ(bmp.LoadFromFile(fixture("anim3.gif")), Ok);
    ASSERT_EQ(bmp.SelectActiveFrame(0), Ok);
    EXPECT_EQ(bmp.FrameCount(), 3);
}

// The animation editor's load selects the frames by the file extension.
TEST(Images, FlipbookLoadCountsFrames) {
    cBitmap bmp;
    bmp.setSelectFramesOnLoad(true);
    ASSERT_EQ(bmp.LoadFromFile(fixture("anim3.gif")), Ok);
    EXPECT_EQ(bmp.FrameCount(), 3);
    ASSERT_EQ(bmp.LoadFromFile(fixture("pages2.tif")), Ok);
    EXPECT_EQ(bmp.FrameCount(), 2);
    ASSERT_EQ(bmp.LoadFromFile(fixture("red4x3.png")), Ok);
    EXPECT_EQ(bmp.FrameCount(), 0);
}

// Missing, empty and non-picture files: a non-zero status, size 0, no
// picture, and the event with "-cBitmap".
TEST(Images, FailedLoads) {
    const QString dir = pwtest::freshDir(QStringLiteral("images"));
    pwtest::writeFile(dir + QStringLiteral("/empty.png"), QByteArray());
    pwtest::writeFile(dir + QStringLiteral("/text.png"), QByteArray("not a picture at all"));
    pwtest::writeFile(dir + QStringLiteral("/cut.png"), pwtest::readFile(fixture("red4x3.png")).left(30));
    // An XPM picture: readable by the toolkit but not a picture format here.
    pwtest::writeFile(dir + QStringLiteral("/pic.xpm"),
                      QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"));
    struct Case { QString path; int32_t status; };
    const Case cases[] = {
        {dir + QStringLiteral("/missing.png"), FileNotFound},
        {dir, FileNotFound},
        {dir + QStringLiteral("/empty.png"), UnknownImageFormat},
        {dir + QStringLiteral("/text.png"), UnknownImageFormat},
        {dir + QStringLiteral("/cut.png"), GenericError},
        {dir + QStringLiteral("/pic.xpm"), UnknownImageFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        cGdiPlus gdip;
        Events ev;
        ev.attach(gdip);
        cBitmap bmp;
        bmp.gdip = &gdip;
        ASSERT_EQ(bmp.LoadFromFile(fixture("red4x3.png")), Ok);
        EXPECT_EQ(bmp.LoadFromFile(c.path), c.status);
        EXPECT_EQ(bmp.Width(), 0);
        EXPECT_EQ(bmp.Height(), 0);
        EXPECT_TRUE(bmp.Picture().isNull());
        ASSERT_FALSE(ev.raised.empty());
        EXPECT_EQ(ev.raised[0].first, c.status);
        EXPECT_EQ(ev.raised[0].second, cGdiPlus::GdiErrorString(c.status) + QStringLiteral("-cBitmap"));
        EXPECT_TRUE(gdip.FilenameToIPicture(c.path).isNull());
    }
}

// A named pipe is no picture file: refused at once, never waited on.
TEST(Images, PipeIsNotAFile) {
    const QString fifo = pwtest::freshDir(QStringLiteral("pipe")) + QStringLiteral("/p.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cBitmap bmp;
    EXPECT_EQ(bmp.LoadFromFile(fifo), FileNotFound);
}

TEST(Images, LoadFromBytes) {
    cBitmap bmp;
    EXPECT_EQ(bmp.CreateFromStream(pwtest::readFile(fixture("anim3.gif"))), Ok);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.GetDelay(2), 30);
    EXPECT_EQ(bmp.CreateFromStream(QByteArray("GIF89a")), GenericError);  // a header and nothing more
    EXPECT_EQ(bmp.CreateFromStream(QByteArray("\x89PNx")), UnknownImageFormat);
    cGdiPlus gdip;
    EXPECT_EQ(gdip.FilenameToIPicture(fixture("red4x3.png")).size(), QSize(4, 3));
}

TEST(Images, StatusTexts) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Unknown GDI+ Error"},  {1, "Generic Error"},     {2, "Invalid Parameter"},
        {3, "Out Of Memory"},       {4, "Object Busy"},       {5, "Insufficient Buffer"},
        {6, "Not Implemented"},     {7, "Win32 Error"},       {8, "Wrong State"},
        {9, "Aborted"},             {10, "File Not Found"},   {11, "Value Overflow"},
        {12, "Access Denied"},      {13, "Unknown Image Format"}, {14, "FontFamily Not Found"},
        {15, "FontStyle Not Found"}, {16, "Not TrueType Font"}, {17, "Unsupported Gdiplus Version"},
        {18, "Gdiplus Not Initialized"}, {19, "Property Not Found"}, {20, "Property Not Supported"},
        {21, "Unknown GDI+ Error"}, {-1, "Unknown GDI+ Error"},
    };
    for (const auto& [status, text] : cases) EXPECT_EQ(cGdiPlus::GdiErrorString(status), QLatin1String(text));
}

// Encoder keys: "*." and the extension, without regard to case.
TEST(Images, EncoderKeys) {
    cBitmap bmp;
    EXPECT_GE(bmp.ExtensionExists(QStringLiteral("*.png")), 0);
    EXPECT_EQ(bmp.ExtensionExists(QStringLiteral("*.png")), bmp.ExtensionExists(QStringLiteral("*.PNG")));
    EXPECT_EQ(bmp.ExtensionExists(QStringLiteral("png")), -1);
    EXPECT_EQ(bmp.ExtensionExists(QStringLiteral("*.jpeg")), bmp.ExtensionExists(QStringLiteral("*.JFIF")));
    EXPECT_GE(bmp.ExtensionExists(QStringLiteral("*.bmp")), 0);
    EXPECT_GE(bmp.ExtensionExists(QStringLiteral("*.tif")), 0);
    EXPECT_EQ(bmp.ExtensionExists(QStringLiteral("*.xpm")), -1);
    EXPECT_EQ(bmp.EncoderClsid(bmp.ExtensionExists(QStringLiteral("*.png"))),
              QUuid::fromString(QLatin1String("{557CF406-1A04-11D3-9A73-0000F81EF32E}")));
    EXPECT_EQ(FileExtensionOf(QStringLiteral("C:\\my.dir\\file")), QString());
    EXPECT_EQ(FileExtensionOf(QStringLiteral("/tmp/my.dir/file")), QString());
    EXPECT_EQ(FileExtensionOf(QStringLiteral("/tmp/a.b.Png")), QStringLiteral("Png"));
}

// Saving a picture: JPEG at quality 85 unless told otherwise; files without
// an encoder are not written.
TEST(Images, PictureBoxToFile) {
    const QString dir = pwtest::freshDir(QStringLiteral("save"));
    QImage pic(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) pic.setPixel(x, y, qRgb(x * 16, y * 32, 128));
    auto jpegAt = [&pic](int q) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, "jpeg");
        w.setQuality(q);
        w.write(pic);
        return b;
    };
    ASSERT_NE(jpegAt(85), jpegAt(30));
    cGdiPlus gdip;
    Events ev;
    ev.attach(gdip);
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/a.jpeg")), -1);
    EXPECT_EQ(pwtest::readFile(dir + QStringLiteral("/a.jpeg")), jpegAt(85));
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/b.JPG"), 30), -1);
    EXPECT_EQ(pwtest::readFile(dir + QStringLiteral("/b.JPG")), jpegAt(30));
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/c.png")), -1);
    cBitmap back;
    ASSERT_EQ(back.LoadFromFile(dir + QStringLiteral("/c.png")), Ok);
    EXPECT_EQ(uint32_t(back.GetPixelLong(15, 7)), pic.pixel(15, 7));
    // No extension (the only point is in a folder name) and unknown ones.
    QDir().mkpath(dir + QStringLiteral("/my.dir"));
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/my.dir/file")), 0);
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/d.xyz")), 0);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/my.dir/file")));
    EXPECT_TRUE(ev.raised.empty());
    // A folder that does not exist: not saved, reported.
    EXPECT_EQ(gdip.PictureBoxToFile(pic, dir + QStringLiteral("/none/e.png")), 0);
    ASSERT_EQ(ev.raised.size(), 1u);
}

// Colour key, rotation, thumbnails, clones and palettes.
TEST(Images, MakeTransparentRotateAndCopies) {
    cBitmap bmp;
    ASSERT_EQ(bmp.LoadFromFile(fixture("rgb5x2.bmp")), Ok);
    EXPECT_EQ(bmp.MakeTransparent(int32_t(0xFF0000FFu)), 0);  // blue
    EXPECT_EQ(bmp.PixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(0, 0)) >> 24, 0u);
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(0, 1)), 0xFF00FF00u);

    ASSERT_EQ(bmp.RotateFlip(1), Ok);  // 90 degrees clockwise
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.Height(), 5);
    // After a clockwise turn the old bottom row (green) is the left column.
    EXPECT_EQ(uint32_t(bmp.GetPixelLong(0, 0)), 0xFF00FF00u);
    EXPECT_EQ(bmp.RotateFlip(8), InvalidParameter);

    cBitmap thumb;
    ASSERT_EQ(thumb.CreateThumbFromImage(10, 4, bmp.Handle()), Ok);
    EXPECT_EQ(thumb.Width(), 10);
    EXPECT_EQ(thumb.Height(), 4);

    cBitmap clone;
    ASSERT_EQ(clone.CreateFromClone(2, 2, bmp.Handle(), PixelFormat32bppARGB), Ok);
    EXPECT_EQ(clone.CreateFromClone(3, 2, bmp.Handle(), PixelFormat32bppARGB), InvalidParameter);

    cBitmap indexed;
    const uchar pixels[4] = {0, 1, 0, 0};  // one row: entries 0 and 1
    ASSERT_EQ(indexed.CreateFromScan0(2, 1, 4, PixelFormat8bppIndexed, pixels), Ok);
    ASSERT_EQ(indexed.SetPalette({0xFFFF0000u, 0xFF00FF00u}), Ok);
    indexed.SetTransColor(257);  // entry 257 And 255 = 1
    EXPECT_EQ(uint32_t(indexed.GetPixelLong(1, 0)), 0x0000FF00u);
    EXPECT_EQ(uint32_t(indexed.GetPixelLong(0, 0)), 0xFFFF0000u);

    cBitmap scan;
    EXPECT_EQ(scan.CreateFromScan0(0, 4, 0, PixelFormat32bppARGB), InvalidParameter);
    EXPECT_EQ(scan.CreateFromScan0(4, 4, 0, 0x12345), InvalidParameter);
    ASSERT_EQ(scan.CreateFromScan0(3, 2, 0, PixelFormat32bppARGB), Ok);
    EXPECT_EQ(scan.Width(), 3);
    EXPECT_EQ(scan.GetPixelLong(2, 1), 0);
}

// Drawing: clear, scaled images, text, the device context and its release.
TEST(Graphics, ClearDrawAndDeviceContext) {
    cGdiPlus gdip;
    Events ev;
    ev.attach(gdip);
    cBitmap surface;
    ASSERT_EQ(surface.CreateFromScan0(8, 6, 0, PixelFormat32bppARGB), Ok);
    {
        cGraphics gr;
        gr.gdip = &gdip;
        ASSERT_EQ(gr.GetGraphicsContext(surface.Handle()), Ok);
        ASSERT_EQ(gr.Clear(), Ok);
        cBitmap red;
        ASSERT_EQ(red.LoadFromFile(fixture("red4x3.png")), Ok);
        ASSERT_EQ(gr.DrawImageRectI(red.Handle(), 2, 2, 4, 2), Ok);
        QPaintDevice* dc = gr.GetDC();
        EXPECT_NE(dc, nullptr);
        EXPECT_EQ(gr.DrawImageI(red.Handle(), 0, 0), ObjectBusy);  // while the device is out
        // Released with the device still out.
    }
    const QImage out = surface.Picture();
    EXPECT_EQ(out.pixel(0, 0), 0x00FFFFFFu);  // white, alpha 0
    EXPECT_EQ(out.pixel(7, 5), 0x00FFFFFFu);
    EXPECT_EQ(out.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(out.pixel(5, 3), 0xFFFF0000u);
    EXPECT_EQ(out.pixel(6, 3), 0x00FFFFFFu);
    ASSERT_EQ(ev.raised.size(), 1u);
    EXPECT_EQ(ev.raised[0].second, QStringLiteral("Object Busy-cGraphics"));

    // While a drawing surface is open on an image, its pixels are not replaced.
    cBitmap anim;
    ASSERT_EQ(anim.LoadFromFile(fixture("anim3.gif")), Ok);
    {
        cGraphics gr;
        ASSERT_EQ(gr.GetGraphicsContext(anim.Handle()), OutOfMemory);  // indexed: no surface
        cBitmap argb;
        ASSERT_EQ(argb.CreateFromScan0(4, 4, 0, PixelFormat32bppARGB), Ok);
        ASSERT_EQ(gr.GetGraphicsContext(argb.Handle()), Ok);
        EXPECT_EQ(argb.RotateFlip(1), ObjectBusy);
        gr.Dispose();
        EXPECT_EQ(argb.RotateFlip(1), Ok);
    }

    cGraphics none;
    none.gdip = &gdip;
    EXPECT_EQ(none.GetDC(), nullptr);
    EXPECT_EQ(none.CurErr(), InvalidParameter);
    EXPECT_EQ(none.Clear(), InvalidParameter);
}

TEST(Graphics, CutOutKeyedAndTransformedDrawing) {
    cBitmap src;
    ASSERT_EQ(src.LoadFromFile(fixture("rgb5x2.bmp")), Ok);
    QImage target(5, 2, QImage::Format_ARGB32);
    target.fill(0xFF000000u);
    {
        cGraphics gr;
        ASSERT_EQ(gr.CreateFromHdc(&target), Ok);
        ASSERT_EQ(gr.SetInterpolationMode(InterpolationModeNearestNeighbor), Ok);
        EXPECT_EQ(gr.SetInterpolationMode(InterpolationModeInvalid), InvalidParameter);
        GpImageAttributes keyBlue;
        keyBlue.colorKey = true;
        keyBlue.low = keyBlue.high = 0xFF0000FFu;
        // Whole picture, blue keyed out: only the green row lands.
        ASSERT_EQ(gr.DrawImageRectRectIAttr(src.Handle(), 0, 0, 5, 2, 0, 0, 5, 2, &keyBlue), Ok);
        // The top row's first pixel (blue) copied one to the right by a translation.
        ASSERT_EQ(gr.TranslateTransform(4, 0), Ok);
        ASSERT_EQ(gr.DrawImageRectRectI(src.Handle(), 0, 1, 1, 1, 0, 0, 1, 1), Ok);
        ASSERT_EQ(gr.ResetTransform(), Ok);
    }
    EXPECT_EQ(target.pixel(0, 0), 0xFF000000u);  // keyed: black stays
    EXPECT_EQ(target.pixel(0, 1), 0xFF00FF00u);
    EXPECT_EQ(target.pixel(4, 1), 0xFF0000FFu);  // translated
}

TEST(Graphics, TextAndFonts) {
    QImage target(80, 30, QImage::Format_ARGB32);
    target.fill(0xFFFFFFFFu);
    cFont font;
    QFont stdFont(QStringLiteral("Some Face"));
    stdFont.setPointSizeF(14);
    stdFont.setBold(true);
    stdFont.setUnderline(true);
    ASSERT_EQ(font.CreateFont(stdFont, FontStyleBold), Ok);
    EXPECT_EQ(font.Name(), QStringLiteral("Some Face"));
    EXPECT_TRUE(font.Bold());
    EXPECT_TRUE(font.Underline());
    EXPECT_FALSE(font.Italic());
    EXPECT_FLOAT_EQ(font.Size(), 14.0f);
    EXPECT_EQ(font.Height(), 0);
    EXPECT_EQ(font.style(), FontStyleBold);
    EXPECT_EQ(font.Unit(), UnitPoint);
    EXPECT_NE(font.Handle()->font.family(), QStringLiteral("Some Face"));  // generic sans-serif
    cFont bad;
    EXPECT_EQ(bad.CreateFont(stdFont, 0, UnitDisplay), InvalidParameter);
    {
        cGraphics gr;
        ASSERT_EQ(gr.CreateFromHdc(&target), Ok);
        ASSERT_EQ(gr.DrawString(QStringLiteral("Hi"), int32_t(0xFF000000u), font), Ok);
        EXPECT_EQ(gr.DrawString(QStringLiteral("Hi"), 0, bad), InvalidParameter);
    }
    // The text starts at the top left corner: dark pixels there, none at the
    // far right.
    auto darkIn = [&target](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = x0; x < x1; ++x) n += qGray(target.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(darkIn(0, 20), 0);
    EXPECT_EQ(darkIn(60, 80), 0);
    font.Dispose();
    EXPECT_EQ(font.Handle(), nullptr);
}
