/*
 * Builds and takes apart Eet files and offers both as a command line. Packing reads and checks
 * every input before BuildEetFile lays out the bytes in memory, and the result is written in one
 * step. Unpacking extracts into a private folder, moves the entries into place through
 * PlacedEntries, writes the list and only then confirms the moves. Each step reports failure with
 * a text, which EetToolMain prints before it returns the exit code.
 */
#include "animation_editor/EetTool.h"

#include "animation_editor/FrameNames.h"
#include "designer/shared/EetReader.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/WinCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <vector>
#include <zlib.h>

namespace flipbook {
namespace {

// Shifting writes the high byte first whatever the machine's own byte order: 62 becomes 00 00 00
// 3E.
void put32(QByteArray& b, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(bytes, 4);
}

// zlib stream of the data; empty when deflating fails.
QByteArray deflateData(const QByteArray& in) {
    // compressBound gives the worst-case size for the buffer; compress2 then overwrites len with
    // the real size, to which the buffer is cut.
    uLongf len = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.constData()),
                  uLong(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(len));
    return out;
}

bool failWith(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

} // namespace

QByteArray BuildEetFile(const std::vector<EetPackEntry>& entries) {
    std::vector<QByteArray> stored;
    std::vector<bool> packed;
    stored.reserve(entries.size());
    qsizetype dirSize = 0;
    for (const EetPackEntry& e : entries) {
        QByteArray z = deflateData(e.data);
        // Empty content deflates to a few bytes, which is not smaller than 0, so it is stored as
        // it is. An empty result from a failed deflate takes the same path.
        const bool useZ = !z.isEmpty() && z.size() < e.data.size();
        stored.push_back(useZ ? std::move(z) : e.data);
        packed.push_back(useZ);
        // Each directory record has five 32-bit fields, 20 bytes, and then the name without a
        // terminator.
        dirSize += 20 + e.name.size();
    }
    QByteArray file;
    qsizetype total = 12 + dirSize;
    for (const QByteArray& s : stored) total += s.size();
    file.reserve(total);
    // The explicit length keeps the closing zero byte, which a plain C string append would drop.
    file.append("\x1E\xE7\xFF\x00", 4);
    put32(file, uint32_t(entries.size()));
    put32(file, uint32_t(dirSize));
    // Offsets count from the start of the file, so the data begins after the 12-byte header and
    // the directory. Two entries with 5-byte names give a directory of 50 bytes and a first offset
    // of 62; if the first stores 100 bytes, the second starts at 162.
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
    if (files.isEmpty()) return failWith(error, QStringLiteral("no files to pack"));
    std::vector<EetPackEntry> entries;
    entries.reserve(size_t(files.size()));
    QSet<QByteArray> seen;
    qint64 total = 12;
    for (const QString& path : files) {
        const QFileInfo fi(path);
        if (!fi.isFile()) return failWith(error, QStringLiteral("cannot read ") + path);
        // The size is checked before reading, so an oversized file is refused without being
        // loaded.
        if (fi.size() > pw::kEetMaxDataSize) return failWith(error, path + QStringLiteral(" is too large"));
        const QString problem = EetNameProblem(fi.fileName());
        if (!problem.isEmpty()) return failWith(error, problem);
        EetPackEntry e;
        e.name = EetNameOfFile(path);
        // The name is tested as the designer's reader will see it, and duplicates are compared in
        // that form too, so that what is packed here can be unpacked again.
        const QString readerName = pw::EetEntryName(e.name);
        if (!pw::bIsSafeEetName(readerName) || e.name.size() > pw::kEetMaxNameLength)
            return failWith(error, QStringLiteral("unusable entry name: ") + fi.fileName());
        if (seen.contains(readerName.toUtf8()))
            return failWith(error, QStringLiteral("two files named ") + fi.fileName());
        seen.insert(readerName.toUtf8());
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return failWith(error, QStringLiteral("cannot read ") + path);
        e.data = f.readAll();
        if (f.error() != QFileDevice::NoError) return failWith(error, QStringLiteral("cannot read ") + path);
        // The sum uses the uncompressed sizes. Stored data is never larger than that, so the limit
        // of 2147483647 also keeps every offset and size within its 32-bit field.
        total += 20 + e.name.size() + e.data.size();
        if (total > 0x7FFFFFFF) return failWith(error, QStringLiteral("the frames are too large for one file"));
        entries.push_back(std::move(e));
    }
    QString why;
    if (!platform::writeFileWhole(outPath, BuildEetFile(entries), &why))
        return failWith(error, QStringLiteral("cannot write ") + outPath + QStringLiteral(": ") + why);
    return true;
}

namespace {

// Entries moved from the private folder into the target folder; a file of
// the same name that was there is parked until the whole unpack succeeded,
// and put back when it did not.
class PlacedEntries {
public:
    PlacedEntries(const QString& target, const QString& parking) : target_(target), parking_(parking) {}
    // Unless keep was called, leaving the scope by any return rolls back all the moves.
    ~PlacedEntries() {
        if (!kept_) undo();
    }

    bool place(const QString& from, const QString& name) {
        const QString dest = target_ + QLatin1Char('/') + name;
        Placed p{dest, QString()};
        const QFileInfo existing(dest);
        // exists() follows links and is false for a dangling one, hence the second test. A link to
        // a folder is parked as the link itself, while a real folder blocks the entry.
        if (existing.exists() || existing.isSymLink()) {
            if (existing.isDir() && !existing.isSymLink()) return false;
            p.parked = parking_ + QLatin1Char('/') + name;
            if (!rename(dest, p.parked)) return false;
        }
        if (!rename(from, dest)) {
            // This entry is not yet in placed_, so undo would not know about its parked file; it
            // has to go back here.
            if (!p.parked.isEmpty()) rename(p.parked, dest);
            return false;
        }
        placed_.push_back(p);
        return true;
    }
    void keep() { kept_ = true; }

private:
    struct Placed {
        QString dest, parked;
    };
    static bool rename(const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }
    void undo() {
        // The newest move is undone first, and each placed file is removed before the parked one
        // takes its name back.
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
            QFile::remove(it->dest);  // this run's own file
            if (!it->parked.isEmpty()) rename(it->parked, it->dest);
        }
        placed_.clear();
    }

    QString target_, parking_;
    std::vector<Placed> placed_;
    bool kept_ = false;
};

} // namespace

bool EetUnpackFile(const QString& eetPath, const QString& dir, const QString& listPath, QStringList* names,
                   QString* error) {
    if (!QFileInfo(dir).isDir()) return failWith(error, QStringLiteral("no folder ") + dir);
    if (!QFileInfo(eetPath).isFile()) return failWith(error, QStringLiteral("no file ") + eetPath);
    const QString target = QDir(dir).absolutePath();
    // Private folders inside the target, so that every move is a rename on
    // one file system: one for the unpacked entries, one for files they replace.
    platform::TemporaryFolder staging(target + QStringLiteral("/.flipbook-eet-XXXXXX"));
    platform::TemporaryFolder parking(target + QStringLiteral("/.flipbook-eet-XXXXXX"));
    if (!staging.isValid() || !parking.isValid()) return failWith(error, QStringLiteral("cannot write in ") + dir);
    // The designer's reader takes the file apart, every entry in one pass.
    QString why;
    if (!pw::ExtractEetEntries(eetPath, staging.path(), &why)) return failWith(error, why);
    QStringList order;
    QByteArray list;
    // The directory read here is the one filled by the extraction above, so this loop has to come
    // after it.
    for (const pw::TEetDirEntry& e : pw::EetDirectory()) {
        order << e.strName;
        // The list is Windows-1252 text with CR LF line ends, for example "exported: a.png";
        // OpenEetFrames decodes it with the same code page.
        list += platform::toWindows1252(QStringLiteral("exported: ") + e.strName) + "\r\n";
    }
    // Declared after the two temporary folders, so it is destroyed before them and can still take
    // parked files back out of parking.
    PlacedEntries placed(target, parking.path());
    for (const QString& n : order)
        if (!placed.place(staging.path() + QLatin1Char('/') + n, n))
            return failWith(error, QStringLiteral("cannot write ") + target + QLatin1Char('/') + n);
    // The list is written before keep, so that a failure here also rolls back the entries already
    // moved.
    if (!platform::writeFileWhole(listPath, list, &why))
        return failWith(error, QStringLiteral("cannot write ") + listPath + QStringLiteral(": ") + why);
    placed.keep();
    if (names) *names = order;
    return true;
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
    // A name that is not valid UTF-8 is refused: its text names another file
    // (or none), which would be read or replaced in its place.
    for (const QString& a : args.mid(1))
        if (platform::pathIsNotText(a)) {
            std::fprintf(stderr, "flipbook-eet: %s\n", platform::notTextMessage(a).toLocal8Bit().constData());
            return kEetToolUsage;
        }
    // args starts with the mode, not the program name: packing needs the mode, an output and at
    // least one file, while unpacking takes exactly four. The size is tested first, so an empty
    // list falls through to usage.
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
