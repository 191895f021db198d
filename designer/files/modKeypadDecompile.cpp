#include "designer/files/modKeypadDecompile.h"

#include "designer/files/FileLayerUtil.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/RecordBuilders.h"
#include "designer/files/DecompileState.h"
#include "designer/files/modFrmReaders.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QImageReader>

namespace pw {

namespace {

// The comment after a hotspot record: the character of a return value;
// control characters (ENTER 13, BACKSPACE 8 ...) would break the line and
// are left out.
QString KeyChar(uint8_t code) {
    // The empty result affects only the trailing comment; the numeric code is still written in its
    // own field, so 13 appears as 013 with nothing after the semicolon.
    if (code < 0x20 || code == 0x7F) return QString();
    return ByteArrayToString(QByteArray(1, char(code)));
}

// Entry sizes in bytes. Basic: four 16-bit coordinates (1 to 8), the return value (9) and the kind
// byte (10). Extended adds the shifted value (11), two 17-byte texts (12 and 29) and the modifier
// (46).
constexpr int kBasicEntry = 10;
constexpr int kExtendedEntry = 46;

} // namespace

QString KeypadMhsFileName(const QString& formBaseName, int n) {
    return formBaseName + QStringLiteral("_KBD_") + files::Num(n) + QStringLiteral(".MHS");
}

// Pads with zeros to a minimum width. The sign comes on top of that width and longer numbers are
// not cut: with 3 digits, 7 gives 007, -5 gives -005 and 1234 stays 1234.
QString FormatDigits(long long value, int digits) {
    const QString d = QString::number(value < 0 ? -value : value).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + d : d;
}

QSize KeypadImageSize(const QString& folder, const QString& imageName) {
    // Only a picture of that name in the folder of the compiled forms, and
    // only a regular file: the name comes from the file being read.
    const QString bare = platform::baseName(imageName);
    if (bare.isEmpty() || bare == QStringLiteral(".") || bare == QStringLiteral("..")) return QSize(0, 0);
    // The lookup ignores case, since the name stored in the form may differ in case from the file
    // on disk.
    const QString path = platform::findCaseInsensitive(folder, bare);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QSize(0, 0);
    QImageReader reader(path);
    const QSize size = reader.size();
    // An invalid QSize holds -1 by -1, which would otherwise end up in the Position line.
    return size.isValid() ? size : QSize(0, 0);
}

void ProcessKeyPadRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const int n = s.controlNumber;
    // Offsets 1 to 200 in one block.
    const FrmRecord r = ReadRecordBody(in, 0, ControlType(CTL_KEYPAD).recordSize, QStringLiteral("keypad"));
    const QString display = r.Text(30, 65, QStringLiteral("display string"));
    const QString format = r.Text(95, 65, QStringLiteral("format string"));
    // Only the log gets the decoded text; the source line further down takes the display string as
    // it was read.
    DecompileLog(QStringLiteral("KeyPad - display_string = ") + DecodeUtf8Text(display));
    DecompileLog(QStringLiteral("KeyPad - format_string = ") + format);
    const QString image = r.Text(160, 33, QStringLiteral("image file"));
    const QString face = GetFontFromIndex(r.Int16(11));
    // Bits of this byte become separate true/false fields, written in the order 2, 1, 4: a value
    // of 5 gives false, true, true. The next value is written whole and its bits 2 and 1 again as
    // flags.
    const uint8_t style = r.Byte(15);
    const int16_t opt = r.Int16(16);
    const int16_t keypadType = r.Int16(20);
    const int16_t keypadLeft = r.Int16(26), keypadTop = r.Int16(28);

    // Stays empty for other keypad types, which leaves the field blank but keeps the later fields
    // in position.
    QString mhsName;
    if (keypadType == 3) {
        const QString what = QStringLiteral("control record %1 (keypad)").arg(s.recordNumber);
        // The 200 filler bytes make the 33 bytes just taken begin at offset 201, continuing the
        // numbering of the fixed block.
        const FrmRecord pressedField(0, QByteArray(200, '\0') + in.Take(33, what), what);
        const QString pressed = pressedField.Text(201, 33, QStringLiteral("pressed image file"));
        const int16_t count = in.TakeInt16(what);
        // Must come before the table is read: the count sets how many bytes are taken and how
        // often the loop runs.
        if (count < 0 || count > kMaxKeypadHotSpots)
            RaiseCorruptForm(QStringLiteral("The keypad of control record %1 has %2 hotspots; it can have 0 to %3.")
                                 .arg(s.recordNumber)
                                 .arg(count)
                                 .arg(kMaxKeypadHotSpots));
        mhsName = KeypadMhsFileName(s.formBaseName, n);
        MhsFileOut mhs;
        mhs.fileName = mhsName;
        mhs.lines << QStringLiteral(";") << QStringLiteral("; Multi-HotSpot (MHS) file") << QStringLiteral(";")
                  << QStringLiteral("ImageFile=") + image;
        const QSize size = KeypadImageSize(s.outputFolder, image);
        DecompileLog(QStringLiteral("KeyPad - shNumHotSpots = ") + files::Num(count));
        mhs.lines << QStringLiteral("PressedImageFile=") + pressed << QStringLiteral(";Position=Left,Top,Width,Height")
                  << QStringLiteral("Position=") + files::Num(keypadLeft) + QLatin1Char(',') + files::Num(keypadTop) +
                         QLatin1Char(',') + files::Num(size.width()) + QLatin1Char(',') + files::Num(size.height())
                  << QStringLiteral("NumHotSpots=") + files::Num(count);

        // The first entry's kind byte decides the layout; a table without
        // entries is written with the short format comment.
        const bool extended = count > 0 && in.Peek(kBasicEntry, what)[9] != 0;
        // The first entry's layout holds for the whole table: 12 entries take 120 bytes when basic
        // and 552 when extended. The peek leaves the input in place, so the table is then taken
        // from its first entry.
        const int entrySize = extended ? kExtendedEntry : kBasicEntry;
        const QByteArray table = in.Take(count * entrySize, what);
        if (extended) {
            mhs.lines << QStringLiteral(
                ";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal,ShiftedDecimalRetVal,UTF8String,ShiftUTF8String,Modifier");
            DecompileLog(QStringLiteral(
                "Touch_Spot MHS table: HotSpot#,X1,Y1,X2,Y2,RetVal,ShiftRetval,UTF8String,ShiftUTF8String,Modifier"));
        } else {
            mhs.lines << QStringLiteral(";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal");
            DecompileLog(QStringLiteral("Touch_Spot MHS table: HotSpot#,X1,Y1,X2,Y2,RetVal"));
        }
        for (int i = 1; i <= count; ++i) {
            // An entry viewed as a record whose offset 1 is the entry's first byte.
            const QString entryWhat = QStringLiteral("hotspot %1 of %2").arg(i).arg(what);
            const FrmRecord e(0, table.mid((i - 1) * entrySize, entrySize), entryWhat);
            const uint8_t ret = e.Byte(9);
            // A basic first entry with corners 10,20 and 50,60 and return value 65 becomes
            // 01,010,020,050,060,065 followed by its character comment.
            QStringList f{FormatDigits(i, 2), FormatDigits(e.Int16(1), 3), FormatDigits(e.Int16(3), 3),
                          FormatDigits(e.Int16(5), 3), FormatDigits(e.Int16(7), 3), FormatDigits(ret, 3)};
            QString comment = QStringLiteral(" ; ") + KeyChar(ret);
            if (extended) {
                const uint8_t shifted = e.Byte(11);
                f << FormatDigits(shifted, 3) << e.Text(12, 17, QStringLiteral("UTF-8 text"))
                  << e.Text(29, 17, QStringLiteral("shifted UTF-8 text")) << files::Num(e.Byte(46));
                comment += QLatin1Char(',') + KeyChar(shifted);
            }
            const QString line = f.join(QLatin1Char(',')) + comment;
            DecompileLog(line);
            mhs.lines << line;
        }
        // Queued only once every entry has been converted, so an error raised in the loop leaves
        // no partial file in the list.
        s.mhsFiles.push_back(mhs);
    }

    // The source line: seven common fields and the 21 keypad fields.
    const QStringList f{files::Num(n),
                        QStringLiteral("KBD_") + files::Num(n),
                        files::Num(CTL_KEYPAD),
                        files::Num(keypadLeft),
                        files::Num(keypadTop),
                        QStringLiteral("0"),
                        QStringLiteral("0"),
                        mhsName,
                        face,
                        files::Num(r.Int16(13)),
                        TF(style & 2),
                        TF(style & 1),
                        TF(style & 4),
                        files::Num(opt),
                        files::Num(r.Int16(18)),
                        files::Num(keypadType),
                        QStringLiteral("KBD_") + files::Num(n) + QStringLiteral("_cbfunc"),
                        files::Num(s.callbackCounter),
                        files::Num(r.Int16(24)),
                        display,
                        format,
                        TF(opt & 2),
                        TF(opt & 1),
                        files::Num(r.Int16(3)),
                        files::Num(r.Int16(5)),
                        files::Num(r.Int16(7)),
                        files::Num(r.Int16(9)),
                        files::Num(r.Int32(193))};
    // Passes on the four values at offsets 3 to 9, which the source line also carries, not the
    // separate left and top from offsets 26 and 28.
    SetMaxXY(r.Int16(3), r.Int16(5), r.Int16(7), r.Int16(9));
    s.sourceLines << JoinFields(f);
}

} // namespace pw
