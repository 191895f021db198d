// The Eet tool's unpacking (through the designer's reader) on arbitrary
// files: nothing may be written outside the output folder, and a refused
// file leaves nothing in it.
#include "animation_editor/EetTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    const QString in = root.path() + QStringLiteral("/in.eet");
    const QString out = root.path() + QStringLiteral("/out");
    const QString list = root.path() + QStringLiteral("/list.txt");
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QFile::remove(list);
    QString error;
    const bool ok = flipbook::EetUnpackFile(in, out, list, nullptr, &error);
    const QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!ok && (!left.isEmpty() || QFile::exists(list))) std::abort();
    // Only the input, the output folder and the list may exist in the root.
    const QStringList top = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& t : top)
        if (t != QLatin1String("in.eet") && t != QLatin1String("out") && t != QLatin1String("list.txt")) {
            std::fprintf(stderr, "stray entry %s\n", qPrintable(t));
            std::abort();
        }
    return 0;
}
