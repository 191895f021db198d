/*
 * Turns one chosen file into the list of picture files that become frames. GIF and ANI files are
 * split into single pictures in a new import folder, and other kinds are passed on under their own
 * path without being opened. Both splitters share writeSplitFrames and differ only in the callback
 * that writes one frame. An error text in the result means that no frame paths are given.
 */
#include "animation_editor/FrameImport.h"

#include "animation_editor/ModAni.h"
#include "animation_editor/modGeneral.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/modPaths.h"

#include <functional>

namespace flipbook {

bool IsValidImageFile(const QString& strFileName) {
    if (strFileName.isEmpty()) return false;
    static const QStringList accepted = {QStringLiteral("GIF"), QStringLiteral("TIF"),  QStringLiteral("TIFF"),
                                         QStringLiteral("BMP"), QStringLiteral("ANI"),  QStringLiteral("JPEG"),
                                         QStringLiteral("PNG"), QStringLiteral("JPG")};
    // Only the extension is compared, in upper case, so the content is not examined here.
    return accepted.contains(pw::FileExtensionOf(strFileName).toUpper());
}

QString InvalidImageFileMessage(const QString& strFileName) {
    return QStringLiteral("Filename [") + strFileName + QStringLiteral("] is invalid!");
}

QString SplitBaseName(const QString& strFileName) {
    QString name = pw::GetFileName(strFileName);
    pw::StripFileExtn(name);
    return name;
}

namespace {

// Writes frames 1..n of a split file into a new import folder as
// <base>_Frame<k><ext>; one failing frame removes the folder and adds nothing.
ImportResult writeSplitFrames(const QString& file, int n, const char* ext,
                              const std::function<bool(int, const QString&)>& writeFrame) {
    ImportResult r;
    QString folder = NewTempSubfolder(QStringLiteral("import"));
    if (folder.isEmpty()) {
        r.error = QStringLiteral("The temporary folder cannot be created.");
        return r;
    }
    const QString base = SplitBaseName(file);
    QStringList written;
    for (int i = 0; i < n; ++i) {
        // The callback gets the 0-based index while names count from 1: "walk.gif" with 3 frames
        // gives walk_Frame1.png to walk_Frame3.png.
        const QString out = folder + base + QStringLiteral("_Frame") + QString::number(i + 1) + QLatin1String(ext);
        if (!writeFrame(i, out)) {
            // Frames written so far go with the folder, and framePaths is still empty at this
            // point, so the caller never sees half an animation.
            EmptyFolder(folder, true);
            r.error = QStringLiteral("Frame ") + QString::number(i + 1) + QStringLiteral(" of [") + file +
                      QStringLiteral("] cannot be written.");
            return r;
        }
        written << out;
    }
    r.framePaths = written;
    return r;
}

ImportResult importGif(const QString& file) {
    pw::cGdiPlus gdip;
    pw::cBitmap bmp;
    bmp.gdip = &gdip;
    // Set before the load, because it governs how the load treats the frames.
    bmp.setSelectFramesOnLoad(true);
    if (bmp.LoadFromFile(file) != 0) {
        ImportResult r;
        r.error = QStringLiteral("The GIF file [") + file + QStringLiteral("] cannot be read.");
        return r;
    }
    // A reported count below 1 still counts as one picture.
    const int n = std::max(1, int(bmp.FrameCount()));
    ImportResult r = writeSplitFrames(file, n, ".png", [&](int i, const QString& out) {
        // A single picture is saved just as it was loaded; with more, each frame must be made
        // active before the save, which writes the active one.
        return (n == 1 || bmp.SelectActiveFrame(i, true) == 0) && bmp.SaveToFile(out) == 0;
    });
    // The callback works on bmp, so it is disposed of only after every frame has been written, and
    // while gdip still exists.
    bmp.Dispose();
    return r;
}

ImportResult importAni(const QString& file) {
    ModAni ani;
    ImportResult r;
    if (ani.ReadAniFile(file) == ModAni::kTrue) {
        r = writeSplitFrames(file, ani.header().frameCount, ".ico", [&](int i, const QString& out) {
            return ani.ExtractAniFrames(file, int16_t(i), out, 1);
        });
    }
    // Extraction uses the same ani object that read the header, so its state is reset only once
    // the frames are written.
    ani.ResetAniState();
    return r;
}

} // namespace

ImportResult ImportFrames(const QString& strFileName) {
    const QString ext = pw::FileExtensionOf(strFileName).toUpper();
    if (ext == QLatin1String("GIF")) return importGif(strFileName);
    if (ext == QLatin1String("ANI")) return importAni(strFileName);
    ImportResult r;
    r.framePaths << strFileName;
    return r;
}

} // namespace flipbook
