// Generation benchmark: builds the largest application (512 forms of 100
// controls, every control type mixed, pictures on the media controls) through
// the designer's API in a temporary folder, then runs the batch generation
// (packages included) with build/bin/panelwright as a child process and
// prints its wall time and peak memory.
//
//   build/bench/bench_generate_bench [path/to/panelwright] [--keep]
#include "FormBuilder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>
#include <vector>

// Handed to the child, which thereby inherits the offscreen platform set in main.
extern char** environ;

namespace {

constexpr int kForms = 512;
// Tied to the grid in buildForm: ten columns by ten rows, so a larger number would run past the
// tenth row.
constexpr int kControlsPerForm = 100;

using pwbench::kAllTags;
using pwbench::SavePicture;

// One form: 100 controls on a 10 x 10 grid of the JQ620 screen, the types in
// turn (a type the form refuses, such as a second keypad, is skipped).
bool buildForm(pwbench::AppBuilder& app, int index) {
    // Fills the form through the builder, then sets the pictures directly in the designer's shared
    // state, at the property index of the new control. Returns false if the form cannot be ended
    // or holds fewer than 100 controls.
    pw::DesignerState& s = pw::g();
    using P = pwbench::AppBuilder;
    // Every eighth form, 64 of the 512, gets the picture background and the others the number.
    // Names are padded to three digits, F001 to F512.
    app.BeginForm({QStringLiteral("F%1").arg(index, 3, 10, QLatin1Char('0')), 9,
                   index % 8 == 0 ? 2 : 1, index % 8 == 0 ? QStringLiteral("back.png") : QStringLiteral("16777215")});
    int placed = 0, tag = index;  // each form starts at another type
    // A refused type moves tag on but not placed, so the next type takes the same cell. The limit
    // of 400 attempts ends the loop if too many types are refused.
    for (int attempts = 0; placed < kControlsPerForm && attempts < 4 * kControlsPerForm; ++attempts, ++tag) {
        const char* t = kAllTags[tag % int(std::size(kAllTags))];
        // Cells are 80 by 48: with 57 controls placed, the next goes to column 7, row 5, at left
        // 560 and top 240. The usual size of 76 by 44 leaves a gap of 4.
        const int16_t l = int16_t((placed % 10) * 80), top = int16_t((placed / 10) * 48);
        // The QByteArray makes this a comparison of text; two plain char pointers would compare
        // addresses.
        const bool isLine = QByteArray(t) == "line";
        // A line takes its end point where other types take width and height, so one starting at
        // 560 ends at 630 on the same height.
        const int16_t k = app.Add(t, l, top, isLine ? int16_t(l + 70) : int16_t(76), isLine ? top : int16_t(44));
        if (k == 0) continue;
        ++placed;
        const int16_t p = P::Prop(k);
        // placed is already raised here, so the first control uses pic1.png and the fourth
        // pic0.png.
        const QString pic = QStringLiteral("pic%1.png").arg(placed % 4);
        switch (s.ControlArray[size_t(k)].ctlType) {
        case pw::CTL_IMAGE: s.ImageProps[p].strImageFile = pic; break;
        case pw::CTL_BUTTON:
            s.ButtonProps[p].strImageFile = pic;
            s.ButtonProps[p].strImageFilePressed = QStringLiteral("pic_down.png");
            break;
        case pw::CTL_CHECKBOX:
            s.CheckBoxProps[p].strUncheckedImageFile = pic;
            s.CheckBoxProps[p].strCheckedImageFile = QStringLiteral("pic_down.png");
            break;
        default: break;
        }
        pwbench::ThinCallbacks(k, placed);
    }
    // EndForm stands first so that it also runs for a form that came out short.
    return app.EndForm() && placed == kControlsPerForm;
}

// Entries of cb_Functions after the null entry.
int callbackCount(const QString& folder) {
    // Counts line breaks followed by four spaces, less one for the null entry; -1 means the file
    // could not be opened. It is not opened in text mode, which would drop the carriage returns
    // the pattern needs.
    QFile f(folder + QStringLiteral("/cb_fns.c"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(f.readAll().count("\r\n    ")) - 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    pwbench::IsolateSettings(work.path() + QStringLiteral("/sandbox"));
    QGuiApplication qapp(argc, argv);
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/panelwright");
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--keep") keep = true;
        else program = QString::fromLocal8Bit(argv[i]);
    }
    // Made absolute before the current folder changes below; a relative path would otherwise be
    // looked up inside BIG.
    program = QFileInfo(program).absoluteFilePath();
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "panelwright not found at %s\n", qPrintable(program));
        return 2;
    }
    work.setAutoRemove(!keep);
    const QString folder = work.path() + QStringLiteral("/BIG");
    pwbench::MakePictureFolder(folder);

    const auto b0 = std::chrono::steady_clock::now();
    QDir::setCurrent(folder);
    pwbench::StartDesigner();
    pwbench::AppBuilder app(folder, QStringLiteral("BIG"), 9);
    bool built = true;
    // buildForm stands left of &&, so the remaining forms are still built after one fails, and the
    // failure is kept.
    for (int i = 1; i <= kForms; ++i) built = buildForm(app, i) && built;
    built = app.Finish() && built;
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
    if (!built) {
        std::fprintf(stderr, "building the synthetic application failed\n");
        return 1;
    }
    std::printf("built %d forms of %d controls in %.1f s (%s)\n", kForms, kControlsPerForm, buildSeconds,
                qPrintable(folder));

    // The batch run as a child; its console output goes to a file.
    const QByteArray prog = program.toLocal8Bit();
    // args holds bare pointers into these byte arrays, so they must outlive the spawn call.
    const QByteArray appFile = (folder + QStringLiteral("/BIG.APP")).toLocal8Bit();
    const QByteArray console = (work.path() + QStringLiteral("/console.txt")).toLocal8Bit();
    std::vector<const char*> args = {prog.constData(), "-APP",  appFile.constData(), "-Jq4xx", "-Jq6xx",
                                     "-pkgname",       "big",   "-pkgver",           "1.0.0",  "-pkguser",
                                     "usr1",           nullptr};
    // The actions run in the child in this order. Output is sent to the file first and errors are
    // then duplicated onto it; the other way round, errors would still go to this program's own
    // output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so any value but 0 is a failure.
    if (posix_spawn(&pid, prog.constData(), &actions, nullptr, const_cast<char* const*>(args.data()), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", prog.constData());
        return 1;
    }
    int status = 0;
    // Must come before getrusage, which counts only children that have ended and been waited for.
    waitpid(pid, &status, 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // A child ended by a signal has no exit code and is reported as -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const bool packaged = QFileInfo::exists(folder + QStringLiteral("/BIG_files.tgz")) &&
                          QFileInfo::exists(folder + QStringLiteral("/dl-JQ6XX_BIG_files.tgz"));

    std::printf("callbacks in the run: %s\n", qPrintable(QString::number(callbackCount(folder))));
    std::printf("batch generation: exit code %d, packages %s\n", code, packaged ? "made" : "MISSING");
    std::printf("wall time: %.3f s\n", wall);
    // Linux gives ru_maxrss in kilobytes, so 204800 prints as 200.0 MB. It is the peak of the
    // largest single process, not a sum.
    std::printf("peak memory (largest child, ru_maxrss): %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("cpu: user %.3f s, system %.3f s; cores: %ld\n",
                double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6,
                double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6, sysconf(_SC_NPROCESSORS_ONLN));
    if (keep) std::printf("kept: %s\n", qPrintable(work.path()));
    // Success needs exit code 0 and both packages; the callback count is only printed.
    return code == 0 && packaged ? 0 : 1;
}
