// Fuzz target: the font file reader. Feeds arbitrary bytes to the sfnt
// reading, the name lookups and the pitch check, and (through a file) to the
// reader class the font enumeration uses.
#include "designer/core/CFontPreview.h"
#include "designer/core/FontRegistry.h"
#include "designer/core/SfntFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

// Removed at exit with its files.
static std::unique_ptr<QTemporaryDir> gDir;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    gDir = std::make_unique<QTemporaryDir>();
    // The installed-font table is built once, outside the measured inputs.
    (void)pw::FontRegistry::current();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pw::SfntBytesSource src(bytes);
    pw::SfntInfo info;
    pw::ReadSfnt(src, info);
    for (int k = 0; k < 24; ++k) (void)pw::SfntLookupName(info, k, 0x0409);
    for (size_t i = 0; i < info.names.size() && i < 64; ++i) (void)pw::SfntNameString(info, i);
    (void)pw::SfntIsFixedPitch(src, info);

    const QString path = gDir->filePath(QStringLiteral("f.ttf"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
        f.close();
        pw::CFontPreview reader;
        reader.setFontFile(path);
        (void)reader.FullName();
        (void)reader.FaceName();
        (void)reader.IsOpenTypeFont();
        (void)reader.Bold();
    }
    return 0;
}
