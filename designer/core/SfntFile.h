#pragma once
// Reading of TrueType / OpenType (sfnt) font files: the table directory, the
// 'head' magic number, the 'name' table, the style bits of 'OS/2' and the
// presence of a 'DSIG' table. Nothing else of the file is read.
//
// All integers in the file are big-endian. Every read is checked against the
// size of the file and offsets are taken as unsigned, so a truncated or
// hostile file ends the reading with "not a font" and never reads outside the
// file or allocates more than the file can justify.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QFile;

namespace pw {

// Where the bytes come from: a file on disk or bytes in memory.
class SfntSource {
public:
    virtual ~SfntSource() = default;
    virtual uint64_t size() const = 0;
    // Reads exactly len bytes at offset; false when that is not possible.
    virtual bool readAt(uint64_t offset, char* dst, uint32_t len) = 0;
};

class SfntBytesSource : public SfntSource {
public:
    explicit SfntBytesSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return uint64_t(bytes_.size()); }
    bool readAt(uint64_t offset, char* dst, uint32_t len) override;
private:
    QByteArray bytes_;
};

class SfntFileSource : public SfntSource {
public:
    explicit SfntFileSource(const QString& path);
    ~SfntFileSource() override;
    bool isOpen() const;
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, char* dst, uint32_t len) override;
private:
    std::unique_ptr<QFile> file_;
    uint64_t size_ = 0;
};

// One record of the 'name' table.
struct SfntNameRecord {
    uint16_t platformID = 0;
    uint16_t encodingID = 0;
    uint16_t languageID = 0;
    uint16_t nameID = 0;
    uint16_t length = 0;
    uint16_t offset = 0;
};

// What was read of one font file.
struct SfntInfo {
    bool headFound = false;
    bool valid = false;        // 'head' magic number is 0x5F0F3CF5
    bool nameFound = false;
    std::vector<SfntNameRecord> names;
    // The bytes of the name strings: the storage area of the 'name' table,
    // from its string offset to the end of the last string (at most 128 KiB).
    QByteArray nameStorage;
    bool os2Found = false;
    uint16_t fsSelection = 0;
    bool dsig = false;         // a 'DSIG' table is present
    uint32_t sfntVersion = 0;  // 0x00010000 or 'true' for TrueType outlines
    uint16_t numTables = 0;
    struct Table { char tag[4]; uint32_t offset; uint32_t length; };
    std::vector<Table> tables;  // the table directory
};

constexpr uint32_t kSfntHeadMagic = 0x5F0F3CF5u;

// Walks the table directory. True when the whole directory was walked; false
// for anything that is not a readable sfnt file (the fields read so far are
// kept, and valid is False then).
bool ReadSfnt(SfntSource& src, SfntInfo& info);

// The isFixedPitch flag of the 'post' table (the platform's pitch of a font);
// false when the file has no readable 'post' table.
bool SfntIsFixedPitch(SfntSource& src, const SfntInfo& info);

// The decoded string of name record i: big-endian UTF-16 when its first byte
// is 0, else single-byte text of the Windows-1252 code page. "" for a record
// of length 0 or one outside the storage.
QString SfntNameString(const SfntInfo& info, size_t i);

// The name lookup: among the records of name id k, a Windows-platform record
// (3) replaces the result and ends the walk when its language is lang; any
// other platform's record counts only while the result is still "".
QString SfntLookupName(const SfntInfo& info, int k, uint16_t lang);

} // namespace pw
