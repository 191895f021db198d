#pragma once
// What the decompile command and the record readers share: the compiled form
// in memory (FrmInput, FrmRecord), the decompile state kept for the whole
// run, and the small procedures every reader uses.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace pw {

// Largest file taken for a compiled form: 101 records of at most 6078 bytes,
// two blocks of at most 2048 bytes and the frame stay far below it.
constexpr qint64 kMaxFrmFileSize = 4 * 1024 * 1024;
constexpr int kMaxFrmControls = 101;
constexpr int kDecompileFontSlots = 30;

// A compiled form in memory, read front to back. Every read is checked
// against the end of the file.
class FrmInput {
public:
    explicit FrmInput(QByteArray bytes) : data_(std::move(bytes)) {}
    int Position() const { return pos_; }
    int Size() const { return int(data_.size()); }
    int Remaining() const { return Size() - pos_; }
    // The next n bytes; raises errInputPastEnd naming `what` when the file ends first.
    QByteArray Take(int n, const QString& what);
    // The next n bytes without moving on.
    QByteArray Peek(int n, const QString& what) const;
    uint8_t TakeByte(const QString& what);
    int16_t TakeInt16(const QString& what);
private:
    QByteArray data_;
    int pos_ = 0;
};

// One control record, its fields addressed by their offset from the type byte.
class FrmRecord {
public:
    FrmRecord(uint8_t typeByte, QByteArray body, QString what)
        : type_(typeByte), body_(std::move(body)), what_(std::move(what)) {}
    uint8_t Type() const { return type_; }
    const QString& What() const { return what_; }
    uint8_t Byte(int off) const;
    int16_t Int16(int off) const;
    int32_t Int32(int off) const;
    QByteArray Bytes(int off, int width) const;
    // A fixed text field: its bytes up to the first NUL through the code page.
    // A field without NUL, or a text holding a line end or the source field
    // separator, makes the record corrupt.
    QString Text(int off, int width, const QString& field) const;
    // A caption: as Text, then decoded as UTF-8 when the bytes are UTF-8,
    // else kept as the code page gives it. A decoded caption holding a
    // character that Windows-1252, the source's code page, has no byte for
    // makes the record one that cannot be decompiled (the message names it).
    QString Caption(int off, int width, const QString& field) const;
    // A field that may fill its width (no NUL needed).
    QString FullText(int off, int width, const QString& field) const;
private:
    void Check(int off, int width) const;
    uint8_t type_;
    QByteArray body_;   // the record from offset 1
    QString what_;      // "control record 3 (label)"
};

// A keypad hotspot file rebuilt from a keypad record.
struct MhsFileOut {
    QString fileName;   // without folder
    QStringList lines;
};

// The decompile state: kept by the main window for the whole run.
struct DecompileState {
    QStringList chosenFiles;                                  // chosen-file list
    std::array<QString, kDecompileFontSlots> fontTable;       // decompile font table
    int16_t fontCount = 0;
    int16_t controlNumber = 0;
    // Name counters, one per type with a reader.
    int16_t nLabel = 0, nButton = 0, nImage = 0, nLine = 0, nBox = 0, nCheckBox = 0, nListBox = 0,
            nAnimate = 0, nMarquee = 0, nTextBox = 0, nRadioButton = 0, nVideo = 0, nEditField = 0,
            nFnKeyBtn = 0, nGroupBox = 0;
    int16_t callbackCounter = 0;                              // decompile callback counter
    // Largest right and bottom edge so far (32-bit: no sum of two 16-bit
    // values overflows them).
    int32_t giFRM_MaxX = 0, giFRM_MaxY = 0;

    // The form being rebuilt.
    QString formBaseName;      // the .FRM name without folder and extension
    QString outputFolder;      // folder of the compiled forms
    QStringList sourceLines;   // the source stream
    std::vector<MhsFileOut> mhsFiles;
    int recordNumber = 0;      // 1-based number of the record being read

    // Installed faces by font file, built once per run.
    QHash<QString, QString> faceByFontFile;
    bool faceCacheBuilt = false;
};
DecompileState& decompileState();
// Per-form reset (step 17): control number, name counters and callback
// counter 1, extent 0, empty source and keypad files.
void ResetDecompileFormState();

// Bytes up to the first NUL through the code page; a field without NUL gives
// all its characters but the last.
QString NullTermBytesToString(const QByteArray& bytes);
void SetMaxXY(int32_t iLeft, int32_t iTop, int32_t iWidth, int32_t iHeight);

// Text whose characters stand for bytes, decoded as UTF-8 when the bytes are
// UTF-8, else returned as it is.
QString DecodeUtf8Text(const QString& codePageText);

// Colours of log lines (Windows colour values).
constexpr int32_t kLogRed = 255;
constexpr int32_t kLogBlack = 0;
// A line of the designer's log (WriteLog), bold and coloured as asked.
void DecompileLog(const QString& strText, bool bBold = false, int32_t lColour = kLogBlack);

// Raises the error of a corrupt compiled form.
[[noreturn]] void RaiseCorruptForm(const QString& description);

} // namespace pw
