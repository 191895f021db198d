// Full redraw of the design canvas: the largest form (a JQ620 screen with
// 100 controls of every type, pictures on images, buttons and check boxes,
// a background picture) is built through the designer's API, read back as
// the window opens it, and painted whole (background, every control, grid)
// many times into an image of the canvas's size.
#include "FormBuilder.h"

#include "designer/canvas/CanvasPainter.h"
#include "designer/controls/ControlCommon.h"
#include "designer/files/modFormFile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>


// Fills the form through AppBuilder, writes it, reads it back with ReadFormFile and paints the
// loaded document again and again into one QImage. The shared DesignerState links these stages:
// Add fills its control arrays, the read loads its doc, and PaintCanvas takes that doc. Building,
// reading and loading the picture end before the first clock reading, so only painting is timed.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // earlier.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    pwbench::IsolateSettings(work.path() + QStringLiteral("/sandbox"));
    QApplication qapp(argc, argv);
    int runs = 500;
    // atoi gives 0 for text that is not a number; the floor of 1 keeps ms from being empty when it
    // is indexed below.
    if (argc > 1) runs = std::max(1, atoi(argv[1]));
    const QString folder = work.path() + QStringLiteral("/BIG");
    pwbench::MakePictureFolder(folder);
    QDir::setCurrent(folder);
    pwbench::StartDesigner();
    pw::DesignerState& s = pw::g();
    pwbench::AppBuilder app(folder, QStringLiteral("BIG"), 9);
    app.BeginForm({QStringLiteral("LARGEST"), 9, 2, QStringLiteral("back.png")});
    int placed = 0, tag = 0;
    // A refused type leaves placed alone while tag moves on, so the next type is tried in the same
    // cell. The limit of 400 attempts ends the loop even if Add keeps returning 0.
    for (int attempts = 0; placed < 100 && attempts < 400; ++attempts, ++tag) {
        const char* t = pwbench::kAllTags[tag % int(std::size(pwbench::kAllTags))];
        // Ten cells a row, each 80 by 48: with placed at 37 the column is 7 and the row 3, giving
        // left 560 and top 144.
        const int16_t l = int16_t((placed % 10) * 80), top = int16_t((placed / 10) * 48);
        const bool isLine = QByteArray(t) == "line";
        const int16_t k = app.Add(t, l, top, isLine ? int16_t(l + 70) : int16_t(76), isLine ? top : int16_t(44));
        if (k == 0) continue;
        ++placed;
        const int16_t p = pwbench::AppBuilder::Prop(k);
        // placed has already been raised, so the first control gets pic1.png and the fourth
        // pic0.png.
        const QString pic = QStringLiteral("pic%1.png").arg(placed % 4);
        switch (s.ControlArray[size_t(k)].ctlType) {
        case pw::CTL_IMAGE: s.ImageProps[p].strImageFile = pic; break;
        case pw::CTL_BUTTON: s.ButtonProps[p].strImageFile = pic; break;
        case pw::CTL_CHECKBOX: s.CheckBoxProps[p].strCheckedImageFile = QStringLiteral("pic_down.png"); break;
        default: break;
        }
    }
    QString formPath = s.gApp.Forms[1].FormName;
    if (!app.EndForm() || !app.Finish()) {
        std::fprintf(stderr, "building the form failed\n");
        return 1;
    }
    // Opened as the window opens a form.
    s.giCurrFormIndex = 1;
    pw::ResetFormInfo();
    if (!pw::ReadFormFile(formPath, folder)) {
        std::fprintf(stderr, "reading the form failed\n");
        return 1;
    }
    pw::canvas::CanvasBackground bg;
    bg.picture = pw::LoadPictureFile(folder + QStringLiteral("/back.png"));
    QImage canvas(801, 481, QImage::Format_RGB32);
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        QPainter p(&canvas);
        pw::canvas::PaintCanvas(p, canvas.size(), bg, s.doc, 800, 480, 4);
        // Ending the painter inside the timed span counts the work of finishing the painting too.
        p.end();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf("full redraw of %d controls (%d elements), 800x480 with background picture and grid, %d runs:\n",
                pw::GetNumControls(), s.doc.LoadedCount(), runs);
    // With 500 sorted times the median is the one at index 250 and the 95th percentile the one at
    // index 475.
    std::printf("  mean %.3f ms, median %.3f ms, 95th percentile %.3f ms, min %.3f ms, max %.3f ms\n", sum / runs,
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.front(), ms.back());
    return 0;
}
