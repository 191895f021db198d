#include "animation_editor/EetTool.h"

#include "designer/shared/EetReader.h"
#include "designer/shared/HuntERR31.h"
#include "platform/FileWrite.h"
#include "platform/WinCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <zlib.h>

namespace flipbook {
namespace {

void put32(QByteArray& b, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(bytes, 4);
}

// zlib stream of the data; empty when deflating fails.
QByteArray deflateData(const QByteArray& in) {
    uLongf len = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.constData()),
                  uLong(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(len));
    return out;
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Moves a file, replacing the target; across file systems by a whole copy.
bool moveReplacing(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    in.close();
    if (!platform::writeFileWhole(to, bytes)) return false;
    QFile::remove(from);
    return true;
}

} // namespace

QByteArray BuildEetFile(const std::vector<EetPackEntry>& entries) {
    std::vector<QByteArray> stored;
    std::vector<bool> packed;
    stored.reserve(entries.size());
    qsizetype dirSize = 0;
    for (const EetPackEntry& e : entries) {
        QByteArray z = deflateData(e.data);
        const bool useZ = !z.isEmpty() && z.size() < e.data.size();
        stored.push_back(useZ ? std::move(z) : e.data);
        packed.push_back(useZ);
        dirSize += 20 + e.name.size();
    }
    QByteArray file;
    qsizetype total = 12 + dirSize;
    for (const QByteArray& s : stored) total += s.size();
    file.reserve(total);
    file.append("\x1E\xE7\xFF\x00", 4);
    put32(file, uint32_t(entries.size()));
    put32(file, uint32_t(dirSize));
    qsizetype offset = 12 + dirSize;
    for (size_t k = 0; k < entries.size(); ++k) {
        put32(file, uint32_t(offset));
        put32(file, packed[k] ? 1u : 0u);
        put32(file, uint32_t(stored[k].size()));
        put32(file, uint32_t(entries[k].data.size()));
        put32(file, uint32_t(entries[k].name.size()));
        file.append(entries[k].name);
        offset += stored[k].size();
    }
    for (const QByteArray& s : stored) file.append(s);
    return file;
}

QByteArray EetNameOfFile(const QString& path) {
    return platform::toWindows1252(QFileInfo(path).fileName());
}

bool EetPackFiles(const QString& outPath, const QStringList& files, QString* error) {
    if (files.isEmpty()) return fail(error, QStringLiteral("no files to pack"));
    std::vector<EetPackEntry> entries;
    entries.reserve(size_t(files.size()));
    QSet<QByteArray> seen;
    qint64 total = 12;
    for (const QString& path : files) {
        const QFileInfo fi(path);
        if (!fi.isFile()) return fail(error, QStringLiteral("cannot read ") + path);
        if (fi.size() > pw::kEetMaxDataSize) return fail(error, path + QStringLiteral(" is too large"));
        EetPackEntry e;
        e.name = EetNameOfFile(path);
        const QString readerName = pw::EetEntryName(e.name);
        if (!pw::bIsSafeEetName(readerName) || e.name.size() > pw::kEetMaxNameLength)
            return fail(error, QStringLiteral("unusable entry name: ") + fi.fileName());
        if (seen.contains(readerName.toUtf8()))
            return fail(error, QStringLiteral("two files named ") + fi.fileName());
        seen.insert(readerName.toUtf8());
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return fail(error, QStringLiteral("cannot read ") + path);
        e.data = f.readAll();
        if (f.error() != QFileDevice::NoError) return fail(error, QStringLiteral("cannot read ") + path);
        total += 20 + e.name.size() + e.data.size();
        if (total > 0x7FFFFFFF) return fail(error, QStringLiteral("the frames are too large for one file"));
        entries.push_back(std::move(e));
    }
    QString why;
    if (!platform::writeFileWhole(outPath, BuildEetFile(entries), &why))
        return fail(error, QStringLiteral("cannot write ") + outPath + QStringLiteral(": ") + why);
    return true;
}

bool EetUnpackFile(const QString& eetPath, const QString& dir, const QString& listPath, QStringList* names,
                   QString* error) {
    if (!QFileInfo(dir).isDir()) return fail(error, QStringLiteral("no folder ") + dir);
    if (!QFileInfo(eetPath).isFile()) return fail(error, QStringLiteral("no file ") + eetPath);
    QStringList written;
    auto undo = [&](const QString& why) {
        for (const QString& w : written) QFile::remove(w);
        pw::CleanupTempFiles();
        return fail(error, why);
    };
    try {
        // The designer's reader takes the file apart: its first call checks
        // the layout and fills the directory table.
        QString path = eetPath, image;
        int16_t frame = 1;
        if (!pw::GetImageFromEETFile(path, frame, image))
            return undo(eetPath + QStringLiteral(" is not an animation file or is damaged"));
        const std::vector<pw::TEetDirEntry> table = pw::EetDirectory();
        if (table.size() > 32767) return undo(eetPath + QStringLiteral(" has too many entries"));
        QSet<QString> seen;
        QStringList order;
        for (const pw::TEetDirEntry& e : table) {
            if (!pw::bIsSafeEetName(e.strName))
                return undo(QStringLiteral("unsafe entry name in ") + eetPath);
            if (seen.contains(e.strName)) return undo(QStringLiteral("two entries named ") + e.strName);
            seen.insert(e.strName);
            order << e.strName;
        }
        const QString target = QDir(dir).absolutePath();
        for (int16_t k = 1; k <= int16_t(table.size()); ++k) {
            if (k > 1) {
                frame = k;
                if (!pw::GetImageFromEETFile(path, frame, image))
                    return undo(QStringLiteral("entry ") + QString::number(k) + QStringLiteral(" of ") + eetPath +
                                QStringLiteral(" is damaged"));
            }
            const QString out = target + QLatin1Char('/') + QFileInfo(image).fileName();
            if (!moveReplacing(image, out)) return undo(QStringLiteral("cannot write ") + out);
            written << out;
        }
        QByteArray list;
        for (const QString& n : order) list += platform::toWindows1252(QStringLiteral("exported: ") + n) + "\r\n";
        QString why;
        if (!platform::writeFileWhole(listPath, list, &why))
            return undo(QStringLiteral("cannot write ") + listPath + QStringLiteral(": ") + why);
        if (names) *names = order;
        pw::CleanupTempFiles();
        return true;
    } catch (const pw::VbError& e) {
        return undo(eetPath + QStringLiteral(": ") + e.err().description);
    }
}

int EetToolMain(const QStringList& args) {
    auto usage = [] {
        std::fputs("usage: flipbook-eet -c OUT FILE...\n"
                   "       flipbook-eet -x FILE DIR LIST\n",
                   stderr);
        return kEetToolUsage;
    };
    auto failed = [](const QString& why) {
        std::fprintf(stderr, "flipbook-eet: %s\n", why.toLocal8Bit().constData());
        return kEetToolFailed;
    };
    if (args.size() >= 3 && args[0] == QLatin1String("-c")) {
        QString error;
        if (!EetPackFiles(args[1], args.mid(2), &error)) return failed(error);
        return kEetToolOk;
    }
    if (args.size() == 4 && args[0] == QLatin1String("-x")) {
        QString error;
        if (!EetUnpackFile(args[1], args[2], args[3], nullptr, &error)) return failed(error);
        return kEetToolOk;
    }
    return usage();
}

} // namespace flipbook
