// Generate and Decompile from the designer's window against the same runs
// without a window: an application of 512 forms of 100 controls is built
// through the designer's API, generated and decompiled headless, then the
// same from the main window (its progress box showing every log line, the
// message window showing each form), then headless once more; each way runs
// several times. Prints each wall time and the window's ratios to headless,
// of the best runs and of the medians.
//
//   build/bench/bench_canvas_window_log_bench [--keep]
//   QT_QPA_PLATFORM=xcb DISPLAY=:N build/bench/bench_canvas_window_log_bench
#include "FormBuilder.h"

#include "designer/canvas/frmMain.h"
#include "designer/dialogs/frmMessage.h"
#include "designer/files/MessageWindow.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modDecompile.h"
#include "designer/files/modGenerate.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

constexpr int kForms = 512;
constexpr int kControlsPerForm = 100;

bool BuildApplication(const QString& folder) {
    pwbench::StartDesigner();
    pwbench::AppBuilder app(folder, QStringLiteral("BIG"), 9);
    bool ok = true;
    for (int f = 1; f <= kForms; ++f) {
        app.BeginForm({QStringLiteral("F%1").arg(f, 3, 10, QLatin1Char('0')), 9});
        int placed = 0, tag = f;
        for (int attempts = 0; placed < kControlsPerForm && attempts < 4 * kControlsPerForm; ++attempts, ++tag) {
            const char* t = pwbench::kAllTags[tag % int(std::size(pwbench::kAllTags))];
            const int16_t l = int16_t((placed % 10) * 80), top = int16_t((placed / 10) * 48);
            const bool isLine = QByteArray(t) == "line";
            const int16_t k = app.Add(t, l, top, isLine ? int16_t(l + 70) : int16_t(76), isLine ? top : int16_t(44));
            if (k == 0) continue;
            ++placed;
            pwbench::ThinCallbacks(k, placed);
        }
        ok = app.EndForm() && ok;
    }
    pw::g().gbFormSaved = pw::kTrue;  // the last form was written whole
    return app.Finish() && ok;
}

// Answers every box (Yes to replacing the rebuilt sources) without a person;
// BENCH_SHOW_BOXES=1 prints them.
class Answers : public platform::MessageService {
public:
    int show(const QString& text, int flags, const QString&) override {
        if (std::getenv("BENCH_SHOW_BOXES")) std::fprintf(stderr, "box: %s\n", qPrintable(text.left(300)));
        return (flags & 0xF) == platform::vbYesNo ? platform::vbYes : platform::unattendedAnswer(flags);
    }
};

// Chooses the application's 512 compiled forms in the decompile dialog.
class ChooseForms : public platform::FileDialogService {
public:
    explicit ChooseForms(QString folder) : folder_(std::move(folder)) {}
    QString showOpen(const platform::FileDialogRequest&) override {
        QStringList names;
        for (int f = 1; f <= kForms; ++f) names << QStringLiteral("F%1.FRM").arg(f, 3, 10, QLatin1Char('0'));
        return platform::multiSelectAnswer(folder_, names);
    }
    QString showSave(const platform::FileDialogRequest&) override { return QString(); }
private:
    QString folder_;
};

// Lets events run until the window is on the screen and its first paints
// are done (at most a few seconds).
void WaitUntilShown(QWidget& w) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && !(w.windowHandle() && w.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class F> double Seconds(F&& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Pair {
    double generate = 0, decompile = 0;
};

// The designer counts callback indices (those of new controls and those of
// compiled records) over the whole run and never starts them again; this one
// process does the work of several sessions, so each generation starts them
// anew.
void NewSession() {
    pw::g().giNextCallbackIndex = 0;
    pw::g().giCallbackCounter = 0;
    // The Jq6xx package needs its name and version (else the window asks for
    // them and the generation refuses to make it).
    pw::g().settings.SetJq6xxFormDeckPackageName(QStringLiteral("big-formdeck"));
    pw::g().settings.SetJq6xxFormDeckPackageVersion(QStringLiteral("1.0"));
}

// Decompile rebuilds the sources beside the compiled forms: each generation
// starts from the sources as built.
void KeepSources(const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/built"));
    for (const QString& f : QDir(folder).entryList({QStringLiteral("*.SCR")}, QDir::Files))
        QFile::copy(folder + QLatin1Char('/') + f, folder + QStringLiteral("/built/") + f);
}
void RestoreSources(const QString& folder) {
    for (const QString& f : QDir(folder + QStringLiteral("/built")).entryList(QDir::Files)) {
        QFile::remove(folder + QLatin1Char('/') + f);
        QFile::copy(folder + QStringLiteral("/built/") + f, folder + QLatin1Char('/') + f);
    }
}

// Runs of each way.
constexpr int kRuns = 3;

double Best(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(const char* what, const std::vector<Pair>& headless, const std::vector<Pair>& window,
            double Pair::*field) {
    std::vector<double> h, w;
    QString line = QString::fromLatin1(what) + QStringLiteral(" headless");
    for (const Pair& p : headless) {
        h.push_back(p.*field);
        line += QStringLiteral(" %1").arg(p.*field, 0, 'f', 3);
    }
    line += QStringLiteral(" s, window");
    for (const Pair& p : window) {
        w.push_back(p.*field);
        line += QStringLiteral(" %1").arg(p.*field, 0, 'f', 3);
    }
    std::printf("%s s; ratio of the best %.2f, of the medians %.2f\n", qPrintable(line), Best(w) / Best(h),
                Median(w) / Median(h));
}

Pair Headless(const QString& appFile) {
    NewSession();
    RestoreSources(QFileInfo(appFile).absolutePath());
    pw::OpenApplicationFile(appFile);
    Pair p;
    p.generate = Seconds([] { pw::modGenerate::mnuGenerate_Click(); });
    p.decompile = Seconds([] { pw::mnuAppDecompile_Click(); });
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb with DISPLAY
    // set runs the window on that display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    pwbench::IsolateSettings(work.path() + QStringLiteral("/sandbox"));
    QApplication qapp(argc, argv);
    const bool keep = argc > 1 && QByteArray(argv[1]) == "--keep";
    work.setAutoRemove(!keep);
    const QString folder = work.path() + QStringLiteral("/BIG");
    QDir().mkpath(folder);
    platform::setMessageService(std::make_unique<Answers>());
    platform::setFileDialogService(std::make_unique<ChooseForms>(folder));

    const double build = Seconds([&] {
        if (!BuildApplication(folder)) std::fprintf(stderr, "building the application failed\n");
    });
    std::printf("built %d forms of %d controls in %.1f s\n", kForms, kControlsPerForm, build);
    const QString appFile = folder + QStringLiteral("/BIG.APP");
    KeepSources(folder);

    // Each way runs several times (the headless runs before and after the
    // window's): one run on a shared machine can be off by a fifth either
    // way. The ratios are of the best runs and of the medians.
    std::vector<Pair> headless, window;
    for (int r = 0; r < kRuns / 2 + 1; ++r) headless.push_back(Headless(appFile));
    int logLines = 0;
    {
        pw::setMessageWindow(std::make_unique<pw::frmMessage>());
        pw::frmMain w;
        w.show();
        // A person generates from a window that is on the screen: the first
        // showing (the window manager maps it, the whole window is painted)
        // is done before the clock starts.
        WaitUntilShown(w);
        for (int r = 0; r < kRuns; ++r) {
            NewSession();
            RestoreSources(folder);
            pw::OpenApplicationFile(appFile);
            w.RefreshFromModel();
            Pair p;
            p.generate = Seconds([&] {
                w.item("mnuGenerate")->trigger();
                QCoreApplication::processEvents();
            });
            p.decompile = Seconds([&] {
                w.item("mnuAppDecompile")->trigger();
                QCoreApplication::processEvents();
            });
            window.push_back(p);
            if (r == 0) logLines = w.rtxtProgress->lineCount();
        }
        pw::g().gbFormSaved = pw::kTrue;
        w.close();
        pw::setMessageWindow(nullptr);
    }
    for (int r = 0; r < kRuns / 2 + 1; ++r) headless.push_back(Headless(appFile));

    std::printf("log lines in the window's progress box after one run: %d\n", logLines);
    Report("generate: ", headless, window, &Pair::generate);
    Report("decompile:", headless, window, &Pair::decompile);
    if (keep) std::printf("kept: %s\n", qPrintable(work.path()));
    return 0;
}
