/*
 * Reads a container's header and directory, checks them, and writes either one chosen frame or all
 * entries out as files. Both ways share the directory reader, the entry writer and a process-wide
 * directory table, which the next read replaces. The directory has to be read in full before any
 * data, because writing an entry moves the file position. Single frames go to a temporary folder
 * made on first use, while full extraction writes to the caller's folder after stricter checks of
 * names, overlaps and total size.
 */
#include "designer/shared/EetReader.h"

#include "designer/shared/HuntERR31.h"
#include "platform/ExactNames.h"
#include "platform/FileWrite.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <memory>
#include <zlib.h>

namespace pw {
namespace {

// One table for the whole process: a reference obtained through EetDirectory shows the new content
// after the next read.
std::vector<TEetDirEntry>& directoryTable() {
    static std::vector<TEetDirEntry> table;
    return table;
}

std::unique_ptr<platform::TemporaryFolder>& tempDirHolder() {
    static std::unique_ptr<platform::TemporaryFolder> dir;
    return dir;
}

// Each byte is widened to uint32_t before the shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. 00 00 01 2C gives 300.
uint32_t be32(const uchar* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

bool bIsSafeEetName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\') return false;
    }
    // The limit counts UTF-8 bytes and not characters: 128 letters of two bytes each make 256 and
    // are refused.
    return name.toUtf8().size() <= 255;
}

namespace {

// The frame goes to a new file that is renamed over an older one; the private
// folder is scratch space, so the bytes are not synced to disk.
bool writeWholeFile(const QString& path, const char* data, qint64 size) {
    // fromRawData does not copy, so the caller's buffer must stay alive until the write returns.
    return platform::writeFileWhole(path, QByteArray::fromRawData(data, qsizetype(size)));
}

} // namespace

QString EetTempFolder() {
    auto& dir = tempDirHolder();
    // A folder that could not be made stays in the holder as invalid, so the next call tries
    // again.
    if (!dir || !dir->isValid()) {
        dir = std::make_unique<platform::TemporaryFolder>(platform::temporaryFolderBase() +
                                                          QStringLiteral("/panelwright-eet-XXXXXX"));
        if (!dir->isValid()) RaiseError(errPathNotFound, QStringLiteral("Path not found"));
        // The folder goes with the process also when it ends at once (the
        // error report answered No); a normal end removes it with the holder.
        platform::addTerminateCleanup([] { tempDirHolder().reset(); });
    }
    return dir->path();
}

const std::vector<TEetDirEntry>& EetDirectory() { return directoryTable(); }

QString EetEntryName(const QByteArray& rawName) {
    QString name = platform::fromWindows1252(rawName);
    // Removes blanks only; other white space is part of the name.
    qsizetype b = 0, e = name.size();
    while (b < e && name[b] == QLatin1Char(' ')) ++b;
    while (e > b && name[e - 1] == QLatin1Char(' ')) --e;
    name = name.mid(b, e - b);
    // Blanks are trimmed before the cut: "  pics\a.bmp " gives "a.bmp", but a blank right after
    // the separator stays. A name ending in a separator becomes empty, which bIsSafeEetName
    // refuses.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) name = name.mid(cut + 1);
    return name;
}

bool UncompressToFile(const QByteArray& byStored, int32_t lStoredSize, int32_t lDataSize,
                      const QString& strOutputPath) {
    try {
        // The claimed size must not exceed the bytes at hand, or uncompress would read past the
        // buffer.
        if (lStoredSize < 0 || lStoredSize > byStored.size()) return false;
        if (lDataSize < 0 || lDataSize > kEetMaxDataSize) return false;
        // At least one byte is allocated so that an entry of size 0 still has a real buffer, while
        // destLen keeps the size 0.
        QByteArray buffer(qsizetype(std::max(lDataSize, 1)), '\0');
        uLongf destLen = uLongf(lDataSize);
        const int rc = uncompress(reinterpret_cast<Bytef*>(buffer.data()), &destLen,
                                  reinterpret_cast<const Bytef*>(byStored.constData()), uLong(lStoredSize));
        // destLen goes in as the room available and comes out as the bytes produced. A stream that
        // is too long fails in zlib; one that is too short returns Z_OK with a smaller destLen, so
        // both tests are needed.
        if (rc != Z_OK || destLen != uLongf(lDataSize)) return false;
        return writeWholeFile(strOutputPath, buffer.constData(), lDataSize);
    } catch (...) {
        ErrorIn(QStringLiteral("modEET.UncompressToFile(byStored,lStoredSize,lDataSize,strOutputPath)"),
                {byStored, lStoredSize, lDataSize, strOutputPath}, ERR_RERAISE);
    }
    return false;
}

namespace {

// Reads the N directory entries that follow the header; false for a
// directory that runs past the file or names data outside it.
bool readDirectory(QFile& f, qint64 fileSize, int32_t n, std::vector<TEetDirEntry>& table, QStringList& names) {
    // Callers must have limited n to kEetMaxEntries before this allocation.
    table.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        // A record is five 32-bit numbers (offset, compression, stored size, data size, name
        // length), followed by the name's bytes.
        const QByteArray fixed = f.read(20);
        if (fixed.size() != 20) return false;
        const auto* p = reinterpret_cast<const uchar*>(fixed.constData());
        // Held in 64 bits so that values from 2^31 up stay positive and offset + stored cannot
        // wrap round in the range check below.
        const int64_t offset = be32(p), compression = be32(p + 4);
        const int64_t stored = be32(p + 8), data = be32(p + 12), nameLen = be32(p + 16);
        if (nameLen > kEetMaxNameLength || nameLen > fileSize - f.pos()) return false;
        if (stored > kEetMaxDataSize || data > kEetMaxDataSize) return false;
        if (offset + stored > fileSize) return false;
        const QByteArray rawName = f.read(qint64(nameLen));
        if (rawName.size() != nameLen) return false;
        TEetDirEntry e;
        e.lOffset = int32_t(offset);
        e.iCompression = compression == 1 ? int16_t(1) : int16_t(0);
        e.lStoredSize = int32_t(stored);
        e.lDataSize = int32_t(data);
        e.iNameLength = int16_t(nameLen);
        e.strName = EetEntryName(rawName);
        // Names are added in step with the table, in file order; a caller may then sort the list
        // without disturbing the table.
        names.append(e.strName);
        table.push_back(e);
    }
    return true;
}

// Writes one entry's data (inflated when it is compressed) to outPath.
bool writeEntry(QFile& f, const TEetDirEntry& e, const QString& outPath) {
    if (!f.seek(e.lOffset)) return false;
    const QByteArray bytes = f.read(e.lStoredSize);
    if (bytes.size() != e.lStoredSize) return false;
    // For an entry that is not compressed the stored size alone counts; lDataSize is not
    // consulted.
    if (e.iCompression != 1) return writeWholeFile(outPath, bytes.constData(), bytes.size());
    return UncompressToFile(bytes, e.lStoredSize, e.lDataSize, outPath);
}

} // namespace

// Finds the frame by sorting a copy of the names, then goes back to the directory table for the
// entry of that name, and has writeEntry put it in the private folder.
bool GetImageFromEETFile(QString& strEETFileName, int16_t& iFrameNum, QString& strImageFileName) {
    try {
        const QString folder = EetTempFolder();

        QFile f(strEETFileName);
        if (!QFileInfo(strEETFileName).isFile()) RaiseError(errFileNotFound);
        if (!f.open(QIODevice::ReadOnly)) RaiseError(errPathFileAccess);
        const qint64 fileSize = f.size();

        const QByteArray magic = f.read(4);
        // The length 4 is given explicitly because the magic ends in a zero byte, which would end
        // an ordinary C string early.
        if (magic != QByteArray::fromRawData("\x1E\xE7\xFF\x00", 4)) return false;

        // Only the first four of these bytes, the entry count, are used; the other four must be
        // present all the same.
        const QByteArray head = f.read(8);
        if (head.size() != 8) return false;
        const int32_t n = int32_t(be32(reinterpret_cast<const uchar*>(head.constData())));
        auto& table = directoryTable();
        table.clear();
        if (n <= 0) RaiseError(errSubscript);
        // With 5 entries, frame 6 returns false here, while frame 0 passes on to the next test and
        // raises an error.
        if (iFrameNum > n) return false;
        if (iFrameNum < 1) RaiseError(errSubscript);
        // Each entry takes at least 20 bytes of the file.
        if (n > kEetMaxEntries || qint64(n) * 20 > fileSize - 12) return false;

        QStringList names;
        if (!readDirectory(f, fileSize, n, table, names)) return false;

        // Frame numbers follow this order: for "B", "a", "C" frame 1 is "a". The stable sort keeps
        // names that differ only in case in file order, so numbering is repeatable.
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        const QString wanted = names.at(iFrameNum - 1);
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const TEetDirEntry& e) { return e.strName == wanted; });
        // Only the wanted name is tested, so an unsafe name elsewhere does not block this frame;
        // ExtractEetEntries refuses the whole file instead.
        if (it == table.end() || !bIsSafeEetName(wanted)) return false;

        const QString outPath = folder + QLatin1Char('/') + wanted;
        const bool ok = writeEntry(f, *it, outPath);
        // The caller's path changes only on success.
        if (ok) strImageFileName = outPath;
        return ok;
    } catch (...) {
        ErrorIn(QStringLiteral("modEET.GetImageFromEETFile(strEETFileName,iFrameNum,strImageFileName)"),
                {strEETFileName, int(iFrameNum), strImageFileName}, ERR_RERAISE);
    }
    return false;
}

namespace {

// The bytes an entry becomes on disk.
qint64 unpackedSize(const TEetDirEntry& e) { return e.iCompression == 1 ? e.lDataSize : e.lStoredSize; }

// Rounds up to whole MiB: 1048576 bytes give 1 and 1048577 give 2.
QString mebibytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// Every entry must own its stored bytes: a file whose entries share or
// overlap their data (one stream inflated many times) is refused, and so is
// one that would unpack to more than the ceiling or the folder's free space.
bool checkUnpackBudget(const std::vector<TEetDirEntry>& table, const QString& strFolder, QString* why) {
    std::vector<const TEetDirEntry*> byOffset;
    qint64 total = 0;
    for (const TEetDirEntry& e : table) {
        total += unpackedSize(e);
        // Entries without stored bytes occupy no range and cannot overlap.
        if (e.lStoredSize > 0) byOffset.push_back(&e);
    }
    std::sort(byOffset.begin(), byOffset.end(),
              [](const TEetDirEntry* a, const TEetDirEntry* b) { return a->lOffset < b->lOffset; });
    // Once sorted by offset, comparing neighbours is enough. An entry at 100 with 50 bytes ends at
    // 150: the next may start at 150, but not at 149.
    for (size_t k = 1; k < byOffset.size(); ++k) {
        const TEetDirEntry& a = *byOffset[k - 1];
        const TEetDirEntry& b = *byOffset[k];
        if (qint64(a.lOffset) + a.lStoredSize > b.lOffset) {
            *why = QStringLiteral("the entries ") + a.strName + QStringLiteral(" and ") + b.strName +
                   QStringLiteral(" share their data");
            return false;
        }
    }
    if (total > kEetMaxUnpackedSize) {
        *why = QStringLiteral("the frames would take ") + mebibytes(total) +
               QStringLiteral(" MiB unpacked, more than the ") + mebibytes(kEetMaxUnpackedSize) +
               QStringLiteral(" MiB an animation may take");
        return false;
    }
    const QStorageInfo disk(strFolder);
    // When the volume or its free space cannot be determined, this test is skipped and the fixed
    // ceiling alone applies.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && total > disk.bytesAvailable()) {
        *why = QStringLiteral("the frames would take ") + mebibytes(total) + QStringLiteral(" MiB unpacked, more than the ") +
               mebibytes(disk.bytesAvailable()) + QStringLiteral(" MiB free in ") + strFolder;
        return false;
    }
    return true;
}

} // namespace

bool ExtractEetEntries(const QString& strEETFileName, const QString& strFolder, QString* strWhy) {
    QString why;
    // Returns false itself, so each failed check can report its reason and leave in one statement.
    auto refuse = [&](const QString& reason) {
        if (strWhy) *strWhy = strEETFileName + QStringLiteral(": ") + reason;
        return false;
    };
    const QString damaged = QStringLiteral("not an animation file, damaged or naming unsafe entries");
    auto& table = directoryTable();
    table.clear();
    QFile f(strEETFileName);
    if (!f.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("cannot be read"));
    const qint64 fileSize = f.size();
    if (f.read(4) != QByteArray::fromRawData("\x1E\xE7\xFF\x00", 4)) return refuse(damaged);
    const QByteArray head = f.read(8);
    if (head.size() != 8) return refuse(damaged);
    const int32_t n = int32_t(be32(reinterpret_cast<const uchar*>(head.constData())));
    // The header takes 12 bytes and each record at least 20, so a count of 10 needs a file of 212
    // bytes or more.
    if (n <= 0 || n > kEetMaxEntries || qint64(n) * 20 > fileSize - 12) return refuse(damaged);
    QStringList names;
    if (!readDirectory(f, fileSize, n, table, names)) return refuse(damaged);
    QSet<QString> seen;
    for (const QString& name : names) {
        if (!bIsSafeEetName(name)) return refuse(QStringLiteral("unsafe entry name ") + name);
        // A second entry of the same name would replace the file just written for the first.
        if (seen.contains(name)) return refuse(QStringLiteral("two entries named ") + name);
        seen.insert(name);
    }
    if (!checkUnpackBudget(table, strFolder, &why)) return refuse(why);
    // Remembers the finished files so that a later failure can remove them again.
    QStringList written;
    for (const TEetDirEntry& e : table) {
        const QString outPath = strFolder + QLatin1Char('/') + e.strName;
        if (!writeEntry(f, e, outPath)) {
            for (const QString& w : written) QFile::remove(w);
            return refuse(QStringLiteral("the entry ") + e.strName + QStringLiteral(" is damaged or cannot be written"));
        }
        written << outPath;
    }
    return true;
}

// Paths returned earlier by GetImageFromEETFile no longer lead to a file after this.
void CleanupTempFiles() {
    try {
        auto& dir = tempDirHolder();
        // Looks at the holder directly, because EetTempFolder would create a folder just to empty
        // it.
        if (!dir || !dir->isValid()) return;
        // By the entries' bytes: names that are not text go too.
        platform::removeFolderContentsExactly(dir->path());
    } catch (...) {
        ErrorIn(QStringLiteral("modEET.CleanupTempFiles()"), {}, ERR_RERAISE);
    }
}

} // namespace pw
