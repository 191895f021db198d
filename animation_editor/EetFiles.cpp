/*
 * Moves frames between the document's list and Eet files by running the Eet tool as a separate
 * process. Saving checks the names, stages every frame, packs into the temporary folder and then
 * replaces the target; opening unpacks into a new folder, parses and sorts the list file, and
 * draws the frames on several threads. Each direction trusts a run only when the exit code is 0
 * and the expected output file is there. Errors travel as a false result with a text, and the
 * caller's output is filled only at the very end of an open.
 */
#include "animation_editor/EetFiles.h"

#include "animation_editor/FrameNames.h"
#include "animation_editor/modGeneral.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "platform/FileWrite.h"
#include "platform/WinCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace flipbook {
namespace {

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

QString toolFailure(const QString& what, int32_t code, const QString& stderrText) {
    QString s = what;
    // A negative code stands for a tool that did not start, so the text names its path; other
    // codes are the tool's own exit code.
    if (code < 0) s += QStringLiteral(" The Eet tool [") + EetToolPath() + QStringLiteral("] could not be run.");
    else s += QStringLiteral(" The Eet tool ended with code ") + QString::number(code) + QLatin1Char('.');
    if (!stderrText.isEmpty()) s += QLatin1Char('\n') + stderrText;
    return s;
}

// The tool only reads staged frames, so a frame on the same file system is
// staged as a second name of the same file; otherwise its bytes are copied.
bool stageCopy(const QString& from, const QString& to) {
    // The link fails across file systems, or where the file system has no hard links, and the byte
    // copy below then takes over.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
    QFile out(to);
    // NewOnly makes the open fail if the staged name already exists, so one frame cannot overwrite
    // another.
    return out.open(QIODevice::WriteOnly | QIODevice::NewOnly) && out.write(bytes) == bytes.size() && out.flush();
}

} // namespace

bool ReplaceFileByRename(const QString& from, const QString& target, QString* error) {
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(target);
    if (std::rename(src.constData(), dst.constData()) == 0) return true;
    // errno is read straight after the rename, before another call can change it. Only EXDEV, two
    // different file systems, leads to the copy; other failures end here with the target
    // untouched.
    if (errno != EXDEV) return fail(error, QStringLiteral("Cannot write [") + target + QStringLiteral("]."));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return fail(error, QStringLiteral("Cannot read [") + from + QStringLiteral("]."));
    QString why;
    if (!platform::writeFileWhole(target, in.readAll(), &why))
        return fail(error, QStringLiteral("Cannot write [") + target + QStringLiteral("]: ") + why);
    in.close();
    QFile::remove(from);
    return true;
}

QString FramesEetProblem(const QStringList& framePaths) {
    for (const QString& path : framePaths) {
        const QString problem = EetNameProblem(FrameNameOf(path));
        if (!problem.isEmpty()) return problem;
    }
    return QString();
}

bool SaveFramesToEet(const QStringList& framePaths, const QString& target, QString* error,
                     const Progress& progress) {
    if (framePaths.isEmpty()) return fail(error, QStringLiteral("There are no frames to save."));
    const QString refused = FramesEetProblem(framePaths);
    if (!refused.isEmpty()) return fail(error, refused);
    const QString root = TempFolder();
    if (root.isEmpty()) return fail(error, QStringLiteral("The temporary folder cannot be created."));
    // A staged file of an earlier save never stands in for a frame.
    QString stage = root + QStringLiteral("stage/");
    // Files left over from a previous run would make stageCopy fail on an existing name, so both
    // folders are emptied before use.
    EmptyFolder(stage, false);
    QString pack = root + QStringLiteral("pack/");
    EmptyFolder(pack, false);
    if (!QDir().mkpath(stage) || !QDir().mkpath(pack))
        return fail(error, QStringLiteral("The temporary folder cannot be created."));

    const int count = int(framePaths.size());
    QStringList staged;
    staged.reserve(count);
    // Declared before the loop so that it outlives each bitmap that points to it.
    pw::cGdiPlus gdip;
    for (int i = 0; i < count; ++i) {
        const QString& s = framePaths[i];
        // The number passed is 1-based: of 12 frames the first gets 1 and the last 12.
        const QString dest = stage + StagedFrameName(s, i + 1, count);
        if (bConvertsToPng(pw::FileExtensionOf(s).toUpper())) {
            pw::cBitmap bmp;
            bmp.gdip = &gdip;
            if (bmp.LoadFromFile(s) != 0 || bmp.SaveToFile(dest) != 0)
                return fail(error, QStringLiteral("The frame [") + s + QStringLiteral("] cannot be converted to PNG."));
            bmp.Dispose();
        } else if (!stageCopy(s, dest)) {
            return fail(error, QStringLiteral("The frame [") + s + QStringLiteral("] cannot be copied."));
        }
        staged << dest;
        // Progress counts staged frames, so it reaches the total before the tool has started
        // packing.
        if (progress) progress(i + 1, count);
    }

    const QString output = pack + QFileInfo(target).fileName();
    QString stderrText;
    // The staged paths follow the output name in list order, and the tool writes its entries in
    // that same order.
    const int32_t code = ExecuteAndWait(EetToolPath(), QStringList{QStringLiteral("-c"), output} + staged, &stderrText);
    if (code != 0 || !QFileInfo(output).isFile())
        return fail(error, toolFailure(QStringLiteral("Failed to create the EET file!"), code, stderrText));
    return ReplaceFileByRename(output, target, error);
}

bool OpenEetFrames(const QString& eetFile, OpenedAnimation* out, QString* error, const Progress& progress) {
    QString folder = NewTempSubfolder(QStringLiteral("open"));
    if (folder.isEmpty()) return fail(error, QStringLiteral("The temporary folder cannot be created."));
    // Dropping the closing slash puts the list beside the folder, not in it: "/t/open1/" gives
    // "/t/open1-eet_out.txt". An unpacked entry therefore cannot collide with it.
    const QString listFile = folder.chopped(1) + QStringLiteral("-eet_out.txt");
    // Every failure after this point leaves through undo, which removes the folder and the list
    // file and returns false.
    auto undo = [&](const QString& why) {
        EmptyFolder(folder, true);
        QFile::remove(listFile);
        return fail(error, why);
    };
    QString stderrText;
    const int32_t code = ExecuteAndWait(EetToolPath(), {QStringLiteral("-x"), eetFile, folder, listFile}, &stderrText);
    QFile list(listFile);
    if (code != 0 || !list.open(QIODevice::ReadOnly))
        return undo(toolFailure(QStringLiteral("Failed to unpack EET file!"), code, stderrText));
    const QString text = platform::fromWindows1252(list.readAll());
    list.close();
    QFile::remove(listFile);
    QStringList names;
    QString bad;
    if (!ParseEetList(text, &names, &bad) || names.isEmpty())
        return undo(QStringLiteral("Failed to unpack EET file!"));
    SortFrameNames(names);

    OpenedAnimation result;
    result.folder = folder;
    const int count = int(names.size());
    result.frames.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Frame f;
        f.path = folder + names[i];
        // The list is not enough on its own: a name without an unpacked file fails the whole open.
        if (!QFileInfo(f.path).isFile()) return undo(QStringLiteral("Failed to unpack EET file!"));
        f.text = OpenedEntryText(names[i], i, count);
        result.frames.push_back(std::move(f));
    }
    // Frames are decoded side by side; each worker takes the next frame.
    std::vector<char> drawn(size_t(count), 0);
    // The atomic increment hands each index to exactly one worker. The frames vector is not
    // resized while they run, so the references stay valid, and drawn holds char because
    // neighbouring bits of a vector<bool> could not be written from several threads at once.
    std::atomic<int> next{0}, done{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            Frame& f = result.frames[size_t(i)];
            drawn[size_t(i)] = DrawFrameHolder(f.path, &f.holder, &f.tag) ? 1 : 0;
            ++done;
        }
    };
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 8);
    std::vector<std::thread> pool;
    // The calling thread is a worker too, so k starts at 1: 3 frames with 8 workers start two
    // threads, and a single frame starts none.
    for (int k = 1; k < workers && k < count; ++k) pool.emplace_back(work);
    work();
    // After the joins no worker touches the frames any more, so progress, reported once from the
    // calling thread, and the undrawable list can read the results without locking.
    for (std::thread& t : pool) t.join();
    if (progress) progress(done, count);
    for (int i = 0; i < count; ++i)
        if (!drawn[size_t(i)]) result.undrawable << result.frames[size_t(i)].path;
    *out = std::move(result);
    return true;
}

} // namespace flipbook
