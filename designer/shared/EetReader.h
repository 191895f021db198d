#pragma once
// Frames of animation files in the Eet container layout (magic 1E E7 FF 00,
// big-endian directory). The designer takes one frame out of such a file and
// writes it as an ordinary picture file into a private temporary folder of
// this process, from where the canvas and the animation dialog load it.
//
// The reader trusts nothing in the file: the entry count, every offset and
// size are checked against the file's length, allocations are capped, an
// inflated entry must come out at exactly its data size, and an entry name
// becomes a file only as a bare, safe name inside the private folder.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace pw {

// One record of the Eet directory table, as read from the file.
struct TEetDirEntry {
    int32_t lOffset = 0;
    int16_t iCompression = 0;  // 1: zlib-compressed; anything else: stored
    int32_t lStoredSize = 0;
    int32_t lDataSize = 0;
    int16_t iNameLength = 0;
    QString strName;           // bare entry name (see EetEntryName)
};

// Limits against hostile files.
constexpr int32_t kEetMaxEntries = 65536;
constexpr int32_t kEetMaxNameLength = 4096;
constexpr int32_t kEetMaxDataSize = 64 * 1024 * 1024;
// What one file may unpack to in all: far above any real animation (a few
// megabytes), far below what a file of shared or repeated streams could claim.
constexpr qint64 kEetMaxUnpackedSize = qint64(512) * 1024 * 1024;

// Writes frame iFrameNum (from 1, in case-insensitive ascending order of the
// entry names) of an Eet file to the private folder; strImageFileName gets
// its path. False for a file in another layout, a damaged or hostile file, a
// frame number above the entry count, or an entry that fails to inflate.
// A file that cannot be opened, an entry count of 0 or less, or a frame
// number below 1 raise an error to the caller.
bool GetImageFromEETFile(QString& strEETFileName, int16_t& iFrameNum, QString& strImageFileName);

// Writes every entry of an Eet file into strFolder under its entry name, in
// one pass over the directory. False, with nothing of it left in the folder,
// for a file in another layout, a damaged or hostile file, an entry name that
// is not a bare safe name, two entries of the same name, entries whose data
// ranges overlap, entries that would unpack to more than kEetMaxUnpackedSize
// or than the folder's free space, an entry that fails to inflate or a file
// that cannot be written; *strWhy then says why. Nothing is written before
// the whole directory has passed. An entry replaces a file of its name in the
// folder, so callers unpack into a fresh folder of their own. The directory
// table is filled.
bool ExtractEetEntries(const QString& strEETFileName, const QString& strFolder, QString* strWhy = nullptr);

// Inflates zlib data with uncompress into a file. True only when zlib reports
// success and the result is exactly lDataSize bytes long and has been written.
bool UncompressToFile(const QByteArray& byStored, int32_t lStoredSize, int32_t lDataSize,
                      const QString& strOutputPath);

// Empties the private frame folder (the folder itself stays until the
// process ends). Nothing outside that folder is touched.
void CleanupTempFiles();

// The private frame folder of this process (created on first use).
QString EetTempFolder();

// The directory table of the file read last (rebuilt by every call).
const std::vector<TEetDirEntry>& EetDirectory();

// The entry name as the reader uses it: the bytes in the Windows code page,
// blanks trimmed, cut after the last "\" or "/".
QString EetEntryName(const QByteArray& rawName);
// True for a name that may become a file in the private folder: not "", "."
// or "..", no separators or control characters, at most 255 bytes.
bool bIsSafeEetName(const QString& name);

} // namespace pw
