#include "animation_editor/FrameImport.h"

#include "animation_editor/ModAni.h"
#include "animation_editor/modGeneral.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/modPaths.h"

#include <QFile>

namespace flipbook {

bool IsValidImageFile(const QString& strFileName) {
    if (strFileName.isEmpty()) return false;
    static const QStringList accepted = {QStringLiteral("GIF"), QStringLiteral("TIF"),  QStringLiteral("TIFF"),
                                         QStringLiteral("BMP"), QStringLiteral("ANI"),  QStringLiteral("JPEG"),
                                         QStringLiteral("PNG"), QStringLiteral("JPG")};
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

QString framePath(const QString& folder, const QString& base, int number, const char* ext) {
    return folder + base + QStringLiteral("_Frame") + QString::number(number) + QLatin1String(ext);
}

ImportResult importGif(const QString& file) {
    ImportResult r;
    const QString folder = NewTempSubfolder(QStringLiteral("import"));
    if (folder.isEmpty()) {
        r.error = QStringLiteral("The temporary folder cannot be created.");
        return r;
    }
    const QString base = SplitBaseName(file);
    pw::cGdiPlus gdip;
    pw::cBitmap bmp;
    bmp.gdip = &gdip;
    bmp.setSelectFramesOnLoad(true);
    if (bmp.LoadFromFile(file) != 0) {
        r.error = QStringLiteral("The GIF file [") + file + QStringLiteral("] cannot be read.");
        return r;
    }
    const int n = std::max(1, int(bmp.FrameCount()));
    QStringList written;
    for (int i = 0; i < n; ++i) {
        const QString out = framePath(folder, base, i + 1, ".png");
        if ((n > 1 && bmp.SelectActiveFrame(i, true) != 0) || bmp.SaveToFile(out) != 0) {
            for (const QString& w : written) QFile::remove(w);
            r.error = QStringLiteral("Frame ") + QString::number(i + 1) + QStringLiteral(" of [") + file +
                      QStringLiteral("] cannot be converted.");
            return r;
        }
        written << out;
    }
    bmp.Dispose();
    r.framePaths = written;
    return r;
}

ImportResult importAni(const QString& file) {
    ImportResult r;
    ModAni ani;
    if (ani.ReadAniFile(file) != ModAni::kTrue) {
        ani.ResetAniState();
        return r;
    }
    const QString folder = NewTempSubfolder(QStringLiteral("import"));
    if (folder.isEmpty()) {
        r.error = QStringLiteral("The temporary folder cannot be created.");
        return r;
    }
    const QString base = SplitBaseName(file);
    QStringList written;
    for (int i = 0; i < ani.header().frameCount; ++i) {
        const QString out = framePath(folder, base, i + 1, ".ico");
        if (!ani.ExtractAniFrames(file, int16_t(i), out, 1)) {
            for (const QString& w : written) QFile::remove(w);
            r.error = QStringLiteral("Frame ") + QString::number(i + 1) + QStringLiteral(" of [") + file +
                      QStringLiteral("] cannot be written.");
            return r;
        }
        written << out;
    }
    ani.ResetAniState();
    r.framePaths = written;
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
