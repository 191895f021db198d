// Fuzz target: picture loading through cBitmap (format check, first frame,
// frame selection, GIF delays and loop count, picture, pixels, rotation).
#include "designer/shared/GifInfo.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/cGraphics.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // Keep single pictures within what the fuzzer's memory limit allows.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)pw::ScanGif(bytes);
    static pw::cGdiPlus gdip;
    pw::cBitmap bmp;
    bmp.gdip = &gdip;
    if (bmp.CreateFromStream(bytes) != pw::Ok) return 0;
    (void)bmp.Width();
    (void)bmp.Height();
    const bool gif = bmp.Handle()->format == "gif";
    bmp.SelectActiveFrame(0, gif);
    const int n = bmp.FrameCount();
    for (int i = 0; i < n && i < 4; ++i) {
        bmp.SelectActiveFrame(i, gif);
        (void)bmp.GetDelay(i);
    }
    if (n > 1) bmp.SelectActiveFrame(0, gif);
    (void)bmp.GetLoopCount();
    (void)bmp.GetPixelLong(0, 0);
    if (bmp.Width() * bmp.Height() <= 256 * 256) {
        // Drawn scaled into a small surface, as the canvas draws pictures.
        pw::cBitmap surface;
        if (surface.CreateFromScan0(16, 16, 0, pw::PixelFormat32bppARGB) == pw::Ok) {
            pw::cGraphics gr;
            if (gr.GetGraphicsContext(surface.Handle()) == pw::Ok) {
                gr.Clear();
                gr.DrawImageRectI(bmp.Handle(), 0, 0, 16, 16);
                gr.DrawImageRectRectI(bmp.Handle(), 1, 1, 8, 8, 0, 0, bmp.Width(), bmp.Height());
            }
        }
        (void)bmp.Picture();
        bmp.RotateFlip(5);
        bmp.MakeTransparent(0xFFFFFF);
    }
    bmp.Dispose();
    return 0;
}
