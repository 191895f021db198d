#include "designer/files/modFrmReaders.h"

#include "designer/files/FileLayerUtil.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/modFonts.h"
#include "designer/files/DecompileState.h"

namespace pw {

namespace {

// The four head fields (left, top, width, height, or a line's end points).
struct Head {
    // For a line, width and height hold the second end point X2, Y2 instead of a size.
    int16_t left, top, width, height;
};
Head ReadHead(const FrmRecord& r) { return {r.Int16(3), r.Int16(5), r.Int16(7), r.Int16(9)}; }

// The seven common fields of a source line.
QStringList CommonFields(const QString& name, int32_t code, const Head& h) {
    // The order is the one ReadFormFile expects in fields 0 to 6: number, name, type, left, top,
    // width, height.
    return {files::Num(decompileState().controlNumber),
            name,
            files::Num(code),
            files::Num(h.left),
            files::Num(h.top),
            files::Num(h.width),
            files::Num(h.height)};
}

struct FontFields {
    QString face;
    int16_t size;
    bool bold, italic, underline;
};
// Font block: index, size and style byte (1 italic, 2 bold, 4 underline).
FontFields ReadFont(const FrmRecord& r, int indexOff, int sizeOff, int styleOff) {
    // The offsets are parameters because the font does not stand at one place: most records have
    // it at 11, check box and radio button at 15, the group box at 76. A style byte of 6 gives
    // bold and underline without italic.
    const uint8_t style = r.Byte(styleOff);
    return {GetFontFromIndex(r.Int16(indexOff)), r.Int16(sizeOff), (style & 2) != 0, (style & 1) != 0, (style & 4) != 0};
}
void AppendFont(QStringList& f, const FontFields& font) {
    // The source order is bold, italic, underline, which differs from the order of the bits in the
    // style byte.
    f << font.face << files::Num(font.size) << TF(font.bold) << TF(font.italic) << TF(font.underline);
}

// The readers call this after the last field has been read, so a record that raises an error on
// the way adds no line.
void Emit(const QStringList& fields) { decompileState().sourceLines << JoinFields(fields); }

// The sum is computed as int and has to be narrowed to the 16-bit counter again.
void Bump(int16_t& counter, int by) { counter = int16_t(counter + by); }

QString Rect(const Head& h) {
    return QStringLiteral("left=") + files::Num(h.left) + QStringLiteral(", top=") + files::Num(h.top) +
           QStringLiteral(", W=") + files::Num(h.width) + QStringLiteral(", H=") + files::Num(h.height);
}

// List box and text box share one 41-byte layout.

void ListBoxLine(const FrmRecord& r) {
    // A list box uses up three names and three callback numbers. With nListBox 1 and
    // callbackCounter 4 it is named LST_1 and gets LST_1OnSelect with 4, LST_2OnUp with 5 and
    // LST_3OnDown with 6; the next list box is LST_4 and starts at 7.
    DecompileState& s = decompileState();
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    // The option word is signed, but the masks still work: 0x8001 is read as -32767, and both &
    // 0x8000 and & 1 are non-zero.
    const int16_t opt = r.Int16(28);
    DecompileLog(QStringLiteral("ListBox - ") + Rect(h));
    const int n = s.nListBox, cb = s.callbackCounter;
    QStringList f = CommonFields(QStringLiteral("LST_") + files::Num(n), CTL_LISTBOX, h);
    AppendFont(f, font);
    f << QStringLiteral("LST_") + files::Num(n) + QStringLiteral("OnSelect_cbfunc") << files::Num(cb)
      << files::Num(r.Int16(18)) << QStringLiteral("LST_") + files::Num(n + 1) + QStringLiteral("OnUp_cbfunc")
      << files::Num(cb + 1) << files::Num(r.Int16(22))
      << QStringLiteral("LST_") + files::Num(n + 2) + QStringLiteral("OnDown_cbfunc") << files::Num(cb + 2)
      << files::Num(r.Int16(26)) << files::Num(r.Byte(30)) << TF(opt & 1) << files::Num(r.Byte(31)) << TF(opt & 0x8000)
      << TF(opt & 0x2000) << files::Num(r.Byte(32)) << files::Num(r.Int32(33)) << files::Num(r.Int32(37));
    Emit(f);
    // Both counters move only after the line is out, since the names and numbers in it are built
    // from the old values.
    Bump(s.nListBox, 3);
    Bump(s.callbackCounter, 3);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// A text box line in the text box's own field order: OnUp and OnDown only,
// the scroll jump value before hide scroll bar and transparent.
void TextBoxLine(const FrmRecord& r) {
    // Only two callbacks are written, so both counters move by 2. With nTextBox 1 and
    // callbackCounter 7 the line has TXT_1OnUp with 7 and TXT_2OnDown with 8, and the next text
    // box is TXT_3.
    DecompileState& s = decompileState();
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    const int16_t opt = r.Int16(28);
    DecompileLog(QStringLiteral("TextBox - ") + Rect(h));
    const int n = s.nTextBox, cb = s.callbackCounter;
    QStringList f = CommonFields(QStringLiteral("TXT_") + files::Num(n), CTL_TEXTBOX, h);
    AppendFont(f, font);
    // The word at 18, which a list box writes with OnSelect, is left out here; those at 22 and 26
    // belong to OnUp and OnDown as they do there.
    f << QStringLiteral("TXT_") + files::Num(n) + QStringLiteral("OnUp_cbfunc") << files::Num(cb)
      << files::Num(r.Int16(22)) << QStringLiteral("TXT_") + files::Num(n + 1) + QStringLiteral("OnDown_cbfunc")
      << files::Num(cb + 1) << files::Num(r.Int16(26)) << files::Num(r.Byte(30)) << TF(opt & 1)
      << files::Num(r.Byte(31)) << files::Num(r.Byte(32)) << TF(opt & 0x8000) << TF(opt & 0x2000)
      << files::Num(r.Int32(33)) << files::Num(r.Int32(37));
    Emit(f);
    Bump(s.nTextBox, 2);
    Bump(s.callbackCounter, 2);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

} // namespace

// The source spells flags as these two words. Callers also pass bytes and masked words, where any
// value but 0 counts as true.
QString TF(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Character 28 is the separator between the fields of a source line.
QString JoinFields(const QStringList& fields) { return fields.join(QChar(28)); }

// The length includes the type byte, which has been read before, so one byte less is taken: 93 for
// a label of 94. Each reader must take its full record, because the next one starts right behind
// it.
FrmRecord ReadRecordBody(FrmInput& in, uint8_t typeByte, int length, const QString& typeName) {
    // The text names the record by its running number and type, and goes along into the record for
    // its later errors.
    const QString what = QStringLiteral("control record %1 (%2)").arg(decompileState().recordNumber).arg(typeName);
    QByteArray body = in.Take(length - 1, what);
    return FrmRecord(typeByte, std::move(body), what);
}

// Goes from the index to a font file name in the table, and from there to the installed face
// registered for that file. An index at or beyond fontCount falls back to entry 0, while a
// negative one makes the form corrupt.
QString GetFontFromIndex(int16_t iFontIndex) {
    DecompileState& s = decompileState();
    if (iFontIndex < 0) RaiseCorruptForm(QStringLiteral("A font index of %1 is negative.").arg(iFontIndex));
    const QString file = iFontIndex < s.fontCount ? s.fontTable[size_t(iFontIndex)] : s.fontTable[0];
    // The map is built once, on first use, and serves later calls. The flag is set only at the
    // end, so a build broken off by an error starts again from an empty map.
    if (!s.faceCacheBuilt) {
        // The first installed face (in the dictionary's order) whose registered
        // TrueType file, without folder, is the entry.
        s.faceByFontFile.clear();
        for (const auto& e : g().gdicInstalledFonts.entries()) {
            const QString& face = e.first;
            QString fullName = e.second.toString();
            // An entry without a full name is looked up in the registry under its face name.
            if (fullName.isEmpty()) fullName = face;
            QString ff;
            GetFontFileFromRegistry(fullName, ff);
            // The later of the two separators counts. With neither present the result is -1, and
            // the name is kept whole.
            const int cut = int(std::max(ff.lastIndexOf(QLatin1Char('\\')), ff.lastIndexOf(QLatin1Char('/'))));
            ff = ff.mid(cut + 1);
            // The first face found for a file stays; later faces with the same file do not replace
            // it.
            if (!ff.isEmpty() && !s.faceByFontFile.contains(ff)) s.faceByFontFile.insert(ff, face);
        }
        s.faceCacheBuilt = true;
    }
    // The lookup needs the same letter case as the registered file name. A file that no installed
    // face uses gives the default font of the settings.
    const auto it = s.faceByFontFile.constFind(file);
    return it != s.faceByFontFile.constEnd() ? it.value() : g().settings.gstrDefFontName();
}

QString GetAssocFuncKeyString(int16_t iKeyCode) {
    // Codes 241 to 248 give F1 to F8: 243 - 240 is 3, hence "F3".
    if (iKeyCode >= 241 && iKeyCode <= 248) return QStringLiteral("F") + files::Num(iKeyCode - 240);
    // Codes 48 to 57 are the characters "0" to "9" themselves, so 53 gives "5".
    if (iKeyCode >= 48 && iKeyCode <= 57) return QString(QChar(char16_t(iKeyCode)));
    switch (iKeyCode) {
    case 27: return QStringLiteral("CANCEL");
    case 8: return QStringLiteral("BACKSPACE");
    case 13: return QStringLiteral("ENTER");
    // Other codes give an empty string, so the field stays in the line and those after it keep
    // their places.
    default: return QString();
    }
}

// Label, 94 bytes.
void ProcessLabelRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 1, ControlType(CTL_LABEL).recordSize, QStringLiteral("label"));
    // The caption field spans 65 bytes from 18 to 82, so the single-byte values start at 83.
    const QString caption = r.Caption(18, 65, QStringLiteral("caption"));
    DecompileLog(QStringLiteral("Label - Caption = [") + caption + QStringLiteral("]"));
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    const int16_t opt = r.Int16(16);
    QStringList f = CommonFields(QStringLiteral("LBL_") + files::Num(s.nLabel), CTL_LABEL, h);
    f << caption;
    AppendFont(f, font);
    // The bytes at 83 and 85 are written as flags, the one at 84 as a number. From the option
    // word, bit 0x8000 is written before bit 1.
    f << TF(r.Byte(83)) << files::Num(r.Byte(84)) << TF(r.Byte(85)) << TF(opt & 0x8000) << TF(opt & 1)
      << files::Num(r.Int32(86)) << files::Num(r.Int32(90));
    Emit(f);
    Bump(s.nLabel, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Button, 166 bytes.
void ProcessButtonRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 2, ControlType(CTL_BUTTON).recordSize, QStringLiteral("button"));
    const QString caption = r.Caption(24, 65, QStringLiteral("caption"));
    const QString image = r.Text(89, 33, QStringLiteral("image file"));
    const QString pressed = r.Text(122, 33, QStringLiteral("pressed image file"));
    const int16_t opt = r.Int16(22);
    DecompileLog(QStringLiteral("Button - Caption = [") + caption + QStringLiteral("]"));
    DecompileLog(QStringLiteral("Button - options = ") + files::Num(opt));
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    QStringList f = CommonFields(QStringLiteral("BTN_") + files::Num(s.nButton), CTL_BUTTON, h);
    AppendFont(f, font);
    // The callback name carries the same number as the button's own name, while the number after
    // it comes from the counter shared by all control types.
    f << QStringLiteral("BTN_") + files::Num(s.nButton) + QStringLiteral("_cbfunc")
      << files::Num(s.callbackCounter)
      // The alignment flags are the record's alignment word (the option word
      // holds only their position bits).
      << files::Num(r.Int16(18)) << files::Num(r.Int16(20)) << caption << image << pressed << TF(r.Byte(155))
      << TF(r.Byte(156)) << TF(opt & 1) << TF(r.Byte(157)) << TF(!(opt & 0x8000)) << files::Num(r.Int32(158))
      << files::Num(r.Int32(162));
    Emit(f);
    Bump(s.nButton, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Image, 51 bytes.
void ProcessImageRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 3, ControlType(CTL_IMAGE).recordSize, QStringLiteral("image"));
    const QString file = r.Text(18, 33, QStringLiteral("image file"));
    DecompileLog(QStringLiteral("imageFileName = ") + file);
    const Head h = ReadHead(r);
    const int16_t opt = r.Int16(15);
    QStringList f = CommonFields(QStringLiteral("IMG_") + files::Num(s.nImage), CTL_IMAGE, h);
    // The option word is used twice: its lowest bit as a flag, and the whole word as a number in
    // the last field.
    f << QStringLiteral("IMG_") + files::Num(s.nImage) + QStringLiteral("_cbfunc") << files::Num(s.callbackCounter)
      << files::Num(r.Int16(13)) << files::Num(r.Byte(17)) << file << TF(opt & 1) << files::Num(opt);
    Emit(f);
    Bump(s.nImage, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Line, 19 bytes: the head holds the end points X1, Y1, X2, Y2.
void ProcessLineRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 4, ControlType(CTL_LINE).recordSize, QStringLiteral("line"));
    const Head h = ReadHead(r);
    DecompileLog(QStringLiteral("Line = X1=") + files::Num(h.left) + QStringLiteral(", Y1=") + files::Num(h.top) +
                 QStringLiteral(", X2=") + files::Num(h.width) + QStringLiteral(", Y2=") + files::Num(h.height));
    QStringList f = CommonFields(QStringLiteral("LIN_") + files::Num(s.nLine), CTL_LINE, h);
    // The width word, the visible bit and the long at 15 are laid out as in a box record, so the
    // two readers take the same offsets.
    f << files::Num(r.Int16(11)) << TF(r.Int16(13) & 1) << files::Num(r.Int32(15));
    Emit(f);
    Bump(s.nLine, 1);
    // SetMaxXY takes a size, so the end points are turned into differences: X1 10 and X2 200 give
    // a width of 190. A line drawn from right to left gives a negative one.
    SetMaxXY(h.left, h.top, int32_t(h.width) - h.left, int32_t(h.height) - h.top);
}

// Box, 19 bytes.
void ProcessBoxRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 5, ControlType(CTL_BOX).recordSize, QStringLiteral("box"));
    const Head h = ReadHead(r);
    DecompileLog(QStringLiteral("Box = ") + Rect(h));
    QStringList f = CommonFields(QStringLiteral("BOX_") + files::Num(s.nBox), CTL_BOX, h);
    f << files::Num(r.Int16(11)) << TF(r.Int16(13) & 1) << files::Num(r.Int32(15));
    Emit(f);
    Bump(s.nBox, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Check box, 160 bytes.
void ProcessCheckBoxRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 6, ControlType(CTL_CHECKBOX).recordSize, QStringLiteral("check box"));
    const QString caption = r.Caption(22, 65, QStringLiteral("caption"));
    const QString checked = r.Text(87, 33, QStringLiteral("checked image file"));
    const QString unchecked = r.Text(120, 33, QStringLiteral("unchecked image file"));
    DecompileLog(QStringLiteral("CheckBox - Caption = [") + caption + QStringLiteral("]"));
    const Head h = ReadHead(r);
    // The word at 13 is written with the callback, so the font stands four bytes further on than
    // in a label or button.
    const FontFields font = ReadFont(r, 15, 17, 19);
    const int16_t opt = r.Int16(20);
    QStringList f = CommonFields(QStringLiteral("CHK_") + files::Num(s.nCheckBox), CTL_CHECKBOX, h);
    f << QStringLiteral("CHK_") + files::Num(s.controlNumber) + QStringLiteral("_cbfunc")
      << files::Num(s.callbackCounter) << files::Num(r.Int16(13));
    AppendFont(f, font);
    f << caption << checked << unchecked << files::Num(r.Byte(153)) << files::Num(r.Byte(154)) << TF(opt & 1)
      << files::Num(r.Byte(155)) << files::Num(r.Int32(156));
    Emit(f);
    Bump(s.nCheckBox, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// List box or text box, 41 bytes; the text box's option word has 0x4000.
void ProcessListBoxRecord(FrmInput& in) {
    const FrmRecord r = ReadRecordBody(in, 7, ControlType(CTL_LISTBOX).recordSize, QStringLiteral("list box"));
    // Type byte 7 serves both kinds. Bit 0x4000 of the option word sends the record to the text
    // box line, which has other fields and its own counters.
    if (r.Int16(28) & 0x4000) TextBoxLine(r);
    else ListBoxLine(r);
}

void ProcessTextBoxRecord(FrmInput& in) {
    // A record with type byte 10 is a text box without looking at the option word; it shares the
    // layout and line with the case above.
    TextBoxLine(ReadRecordBody(in, 10, ControlType(CTL_TEXTBOX).recordSize, QStringLiteral("text box")));
}

// Animation, 57 bytes.
void ProcessAnimateRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 8, ControlType(CTL_ANIMATION).recordSize, QStringLiteral("animation"));
    const QString file = r.Text(24, 33, QStringLiteral("Eet file"));
    DecompileLog(QStringLiteral("Animate - eetFileName = ") + file);
    const Head h = ReadHead(r);
    QStringList f = CommonFields(QStringLiteral("ANI_") + files::Num(s.nAnimate), CTL_ANIMATION, h);
    // The values are written in source order, not record order: the word at 21 and the byte at 23
    // come before the file name, and the flag from the word at 19 comes last.
    f << QStringLiteral("ANI_") + files::Num(s.nAnimate) + QStringLiteral("_cbfunc") << files::Num(s.callbackCounter)
      << files::Num(r.Int16(13)) << files::Num(r.Int16(15)) << files::Num(r.Int16(17)) << files::Num(r.Int16(21))
      << files::Num(r.Byte(23)) << file << TF(r.Int16(19) & 1);
    Emit(f);
    Bump(s.nAnimate, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Marquee, 286 bytes.
void ProcessMarqueeRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 9, ControlType(CTL_MARQUEE).recordSize, QStringLiteral("marquee"));
    // The text field is 257 bytes long, from 18 to 274, so the values after it start at 275.
    const QString text = r.Caption(18, 257, QStringLiteral("text"));
    DecompileLog(QStringLiteral("Marquee - Caption = [") + text + QStringLiteral("]"));
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    const int16_t opt = r.Int16(16);
    QStringList f = CommonFields(QStringLiteral("MRQ_") + files::Num(s.nMarquee), CTL_MARQUEE, h);
    f << text;
    AppendFont(f, font);
    f << files::Num(r.Byte(275)) << TF(opt & 0x8000) << TF(opt & 1) << files::Num(r.Int32(276))
      << files::Num(r.Int32(280)) << files::Num(r.Int16(284));
    Emit(f);
    Bump(s.nMarquee, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Group box, 83 bytes: the caption comes before the font fields.
void ProcessGroupBoxRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 13, ControlType(CTL_GROUPBOX).recordSize, QStringLiteral("group box"));
    // The caption takes 11 to 75, where other records keep their font, which is why the font
    // offsets here start at 76.
    const QString caption = r.Caption(11, 65, QStringLiteral("caption"));
    DecompileLog(QStringLiteral("GroupBox - Caption = [") + caption + QStringLiteral("]"));
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 76, 78, 80);
    QStringList f = CommonFields(QStringLiteral("GRP_") + files::Num(s.nGroupBox), CTL_GROUPBOX, h);
    f << caption;
    AppendFont(f, font);
    f << TF(r.Int16(81) & 1);
    Emit(f);
    Bump(s.nGroupBox, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Radio button, 99 bytes.
void ProcessRadioButtonRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 14, ControlType(CTL_RADIOBUTTON).recordSize, QStringLiteral("radio button"));
    const QString caption = r.Caption(22, 65, QStringLiteral("caption"));
    DecompileLog(QStringLiteral("RadioButton - Caption = [") + caption + QStringLiteral("]"));
    const Head h = ReadHead(r);
    // The font lies at 15, 17 and 19 as in a check box, with the option word behind it at 20.
    const FontFields font = ReadFont(r, 15, 17, 19);
    const int16_t opt = r.Int16(20);
    QStringList f = CommonFields(QStringLiteral("OPT_") + files::Num(s.nRadioButton), CTL_RADIOBUTTON, h);
    f << QStringLiteral("OPT_") + files::Num(s.controlNumber) + QStringLiteral("_cbfunc")
      << files::Num(s.callbackCounter);
    AppendFont(f, font);
    // The transparent flag is the byte at 87 (the option word carries only
    // the visible bit).
    f << caption << TF(r.Byte(87)) << files::Num(r.Byte(88)) << TF(opt & 1) << files::Num(r.Byte(89))
      << files::Num(r.Int32(90)) << files::Num(r.Int32(94)) << files::Num(r.Byte(98));
    Emit(f);
    Bump(s.nRadioButton, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Video, 52 bytes.
void ProcessVideoRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 17, ControlType(CTL_VIDEO).recordSize, QStringLiteral("video"));
    const QString file = r.Text(19, 33, QStringLiteral("video file"));
    DecompileLog(QStringLiteral("Video - FileName = ") + file);
    const Head h = ReadHead(r);
    QStringList f = CommonFields(QStringLiteral("VID_") + files::Num(s.nVideo), CTL_VIDEO, h);
    // The video keeps its callback like every other control with one.
    f << QStringLiteral("VID_") + files::Num(s.nVideo) + QStringLiteral("_cbfunc") << files::Num(s.callbackCounter)
      << files::Num(r.Int16(13)) << files::Num(r.Byte(17)) << files::Num(r.Byte(18)) << file << TF(r.Int16(15) & 1);
    Emit(f);
    Bump(s.nVideo, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Edit field, 160 bytes.
void ProcessEditFieldRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 18, ControlType(CTL_EDITFIELD).recordSize, QStringLiteral("edit field"));
    // Display and format text follow each other without a gap, 26 to 90 and 91 to 155, with the
    // long at 156 closing the record.
    const QString display = r.Text(26, 65, QStringLiteral("display string"));
    const QString format = r.Text(91, 65, QStringLiteral("format string"));
    DecompileLog(QStringLiteral("EditField - display_string = ") + display);
    DecompileLog(QStringLiteral("EditField - format_string = ") + format);
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    QStringList f = CommonFields(QStringLiteral("EDT_") + files::Num(s.nEditField), CTL_EDITFIELD, h);
    AppendFont(f, font);
    // Three words from 16 to 20 come before the callback, so its fields stand later in the line
    // than a button's.
    f << files::Num(r.Int16(16)) << files::Num(r.Int16(18)) << files::Num(r.Int16(20))
      << QStringLiteral("EDT_") + files::Num(s.nEditField) + QStringLiteral("_cbfunc") << files::Num(s.callbackCounter)
      << files::Num(r.Int16(24)) << display << format << files::Num(r.Int32(156));
    Emit(f);
    Bump(s.nEditField, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Function-key button, 169 bytes.
void ProcessFnKeyBtnRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 19, ControlType(CTL_FNKEYBTN).recordSize, QStringLiteral("function-key button"));
    const QString caption = r.Caption(24, 65, QStringLiteral("caption"));
    const QString image = r.Text(89, 33, QStringLiteral("image file"));
    const QString pressed = r.Text(122, 33, QStringLiteral("pressed image file"));
    DecompileLog(QStringLiteral("FnKeyBtn - Caption = [") + caption + QStringLiteral("]"));
    const Head h = ReadHead(r);
    const FontFields font = ReadFont(r, 11, 13, 15);
    // Up to byte 165 the offsets are those of a button. The bytes at 155 to 157 are written here
    // as numbers, not as True or False.
    const int16_t opt = r.Int16(22);
    QStringList f = CommonFields(QStringLiteral("FK_") + files::Num(s.nFnKeyBtn), CTL_FNKEYBTN, h);
    AppendFont(f, font);
    // Bit 0x8000 is written inverted, as for a button: set gives False. The key code at 167
    // becomes a key name, or an empty field for an unlisted code, and the whole option word ends
    // the line.
    f << QStringLiteral("FK_") + files::Num(s.nFnKeyBtn) + QStringLiteral("_cbfunc") << files::Num(s.callbackCounter)
      << files::Num(r.Int16(18)) << files::Num(r.Int16(20)) << caption << image << pressed << files::Num(r.Byte(155))
      << files::Num(r.Byte(156)) << TF(opt & 1) << files::Num(r.Byte(157)) << TF(!(opt & 0x8000))
      << files::Num(r.Int32(158)) << files::Num(r.Int32(162)) << files::Num(r.Byte(166))
      << GetAssocFuncKeyString(r.Int16(167)) << files::Num(opt);
    Emit(f);
    Bump(s.nFnKeyBtn, 1);
    Bump(s.callbackCounter, 1);
    SetMaxXY(h.left, h.top, h.width, h.height);
}

// Hardware keypad, 28 bytes: no rectangle.
void ProcessHardKeyPadRecord(FrmInput& in) {
    DecompileState& s = decompileState();
    const FrmRecord r = ReadRecordBody(in, 20, ControlType(CTL_HARDKEYPAD).recordSize, QStringLiteral("hardware keypad"));
    // Seventeen keys may fill the field without a NUL.
    const QString keys = r.FullText(11, 17, QStringLiteral("active keys"));
    DecompileLog(QStringLiteral("HardKeyPad - ActiveKeys = ") + keys);
    // The rectangle is given as zeros because the words at 5 and 7, which ReadHead would take for
    // top and width, hold other values here and are written after the callback.
    QStringList f = CommonFields(QStringLiteral("HKP_1"), CTL_HARDKEYPAD, Head{0, 0, 0, 0});
    f << QStringLiteral("HKP_1_cbfunc") << files::Num(s.callbackCounter) << files::Num(r.Int16(5))
      << files::Num(r.Int16(7)) << keys;
    Emit(f);
    // Only the callback counter moves; the name is always HKP_1, and with no rectangle there is no
    // extent to report.
    Bump(s.callbackCounter, 1);
}

} // namespace pw
