// Dragging a control across the largest form: a JQ620 screen with 100
// controls of every type and a background picture, shown in the real canvas
// widget (offscreen) with the grid. A label is pressed and dragged in a few
// hundred mouse-move events from the left edge to the right and back; each
// move is followed by the repaint it causes. Prints the time per move event.
#include "FormBuilder.h"

#include "designer/canvas/frmMain.h"
#include "designer/controls/ControlCommon.h"
#include "designer/files/modFormFile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {
// Counts the paint events of the canvas, to show that each move repainted.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    pwbench::IsolateSettings(work.path() + QStringLiteral("/sandbox"));
    QApplication qapp(argc, argv);
    int moves = 400;
    if (argc > 1) moves = std::max(10, atoi(argv[1]));
    const QString folder = work.path() + QStringLiteral("/BIG");
    pwbench::MakePictureFolder(folder);
    QDir::setCurrent(folder);
    pwbench::StartDesigner();
    pw::DesignerState& s = pw::g();
    pwbench::AppBuilder app(folder, QStringLiteral("BIG"), 9);
    app.BeginForm({QStringLiteral("LARGEST"), 9, 2, QStringLiteral("back.png")});
    // 99 controls in a 10 by 10 pattern; the row at y 432 is left for the drag.
    int placed = 0, tag = 0;
    for (int attempts = 0; placed < 99 && attempts < 400; ++attempts, ++tag) {
        const char* t = pwbench::kAllTags[tag % int(std::size(pwbench::kAllTags))];
        if (QByteArray(t) == "label") continue;
        const int16_t l = int16_t((placed % 10) * 80), top = int16_t((placed / 10) * 48);
        const bool isLine = QByteArray(t) == "line";
        if (app.Add(t, l, top, isLine ? int16_t(l + 70) : int16_t(76), isLine ? top : int16_t(40)) == 0) continue;
        ++placed;
    }
    if (app.Add("label", 0, 440, 60, 30) == 0) {
        std::fprintf(stderr, "placing the dragged label failed\n");
        return 1;
    }
    QString formPath = s.gApp.Forms[1].FormName;
    if (!app.EndForm() || !app.Finish()) {
        std::fprintf(stderr, "building the form failed\n");
        return 1;
    }
    s.giCurrFormIndex = 1;
    s.gApp.MaxWidth = 800;
    s.gApp.MaxHeight = 480;
    pw::ResetFormInfo();
    if (!pw::ReadFormFile(formPath, folder)) {
        std::fprintf(stderr, "reading the form failed\n");
        return 1;
    }
    int16_t label = 0;
    for (int i = 1; i <= pw::kMaxControlSlot; ++i)
        if (s.ControlArray[size_t(i)].bInUse && s.ControlArray[size_t(i)].ctlType == pw::CTL_LABEL) label = int16_t(i);

    pw::CanvasHost host;
    host.snapToGrid = [] { return true; };
    host.controlsLocked = [] { return false; };
    host.stickyTool = [] { return false; };
    pw::CanvasGestures gestures(host);
    gestures.scale = pw::CanvasScale{800, 480};
    pw::CanvasWidget canvas;
    canvas.SetScale(800, 480);
    canvas.SetGestures(&gestures);
    canvas.FollowDocument();
    canvas.SetFormBackground();
    canvas.SetGridVisible(true);
    canvas.show();
    QApplication::processEvents();

    PaintCounter counter;
    canvas.installEventFilter(&counter);
    const pw::ControlSlot& c = s.ControlArray[size_t(label)];
    const QPointF start(c.iLeft + 20, c.iTop + 15);
    Send(&canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    std::vector<double> ms;
    ms.reserve(size_t(moves));
    for (int i = 1; i <= moves; ++i) {
        // Across to the right edge and back, two pixels a move, over the rows above.
        const int half = moves / 2;
        const double x = start.x() + 2.0 * (i <= half ? i : moves - i);
        const double y = start.y() - 24 * std::sin(i * 0.05) - 24;
        const auto t0 = std::chrono::steady_clock::now();
        Send(&canvas, QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();  // the repaint the move caused
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const bool dragged = gestures.pointer().dragging();
    const int paints = counter.paints;
    Send(&canvas, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf("drag of a label across %d controls (%d elements), 800x480 with background picture and grid, "
                "%d move events, each with its repaint:\n",
                pw::GetNumControls(), s.doc.LoadedCount(), moves);
    std::printf("  dragging: %s, paint events during the moves: %d\n", dragged ? "yes" : "no", paints);
    std::printf("  per move event: mean %.3f ms, median %.3f ms, 95th percentile %.3f ms, min %.3f ms, max %.3f ms\n",
                sum / moves, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.front(), ms.back());
    return 0;
}
