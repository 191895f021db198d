/*
 * Checks the values typed into the designer's dialogs, and the texts and names that go into its
 * files. The field checks return an empty FieldCheck to accept a value, or a FieldError with the
 * field and the message; the two checks that take a DialogOutcome pass these to Refuse and stop at
 * the first refusal. The functions ending in Problem return a message instead, empty when the text
 * is acceptable, and ValidateSourceText turns such a message into a field refusal. Limits, control
 * slots and hot spots come from the shared state behind g(), so the form being edited must be the
 * current one.
 */
#include "designer/core/modValidation.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modPlacement.h"
#include "designer/shared/ErrorReport.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace pw {
namespace {
const QString kCrlf = QStringLiteral("\r\n");

const FormEntry& CurrentForm() {
    const DesignerState& s = g();
    // The test has to come before the cast below, which would turn an index of -1 into a huge one.
    // The upper bound is inclusive: kMaxForms itself is a usable index.
    if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
    return s.gApp.Forms[size_t(s.giCurrFormIndex)];
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

FieldError Refusal(const QString& field, const QString& message) { return FieldError{field, message}; }

// The whole number a text holds, if it holds one (blanks around it allowed).
std::optional<long long> WholeNumber(const QString& text) {
    bool ok = false;
    // The wide type lets a text such as "70000" come through as a number, so that the caller's
    // range test refuses it instead of a wrapped 16-bit value being accepted. "12.5", "12a" and an
    // empty text give no number.
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// The one chooser is held in a function-local static, so it exists from the first call on,
// whichever start-up code registers it.
ColorChooser& chooser() {
    static ColorChooser c;
    return c;
}
} // namespace

// Reads the number at the start of a text and ignores what follows: "12abc" gives 12, "-2.5 x"
// gives -2.5 and "abc" gives 0. Exponents are not read, so "1e3" gives 1. A caller that must
// refuse trailing characters needs ValidateWholeNumber as well.
double Val(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i])) ++i;
    }
    bool ok = false;
    const double d = text.mid(start, i - start).toDouble(&ok);
    // With no digits to convert, as in an empty text or a lone sign, the conversion fails and the
    // result is 0.
    return ok ? d : 0.0;
}

QString FitMessage() {
    const FormEntry& f = CurrentForm();
    return QStringLiteral("Control will not fit on screen.") + kCrlf + QStringLiteral("Screen dimensions are (0,0)-(") +
           QString::number(f.MaxWidth) + QLatin1Char(',') + QString::number(f.MaxHeight) + QStringLiteral(").");
}

FieldCheck ValidateWholeNumber(const QString& text, const QString& field, const QString& caption, int min, int max) {
    const std::optional<long long> v = WholeNumber(text);
    // Both limits are inclusive: for 1 to 32767, "32767" passes and "32768" is refused with the
    // same message as a text that is no number.
    if (v && *v >= min && *v <= max) return std::nullopt;
    return Refusal(field, QStringLiteral("The ") + caption + QStringLiteral(" field must hold a whole number from ") +
                              QString::number(min) + QStringLiteral(" to ") + QString::number(max) +
                              QStringLiteral("!"));
}

// Returns true when a field was refused and the dialog has to stay open, false when the values may
// be taken. The order matters: the numbers are checked one by one before they are added up, and
// the overlap test runs only on coordinates that fit the form.
bool ValidateFieldValues(const CommonEdit& e, DialogOutcome& o) {
    const QString id = QStringLiteral("txtControlID");
    if (e.controlID.isEmpty()) return o.Refuse(Refusal(id, QStringLiteral("ControlID value cannot be blank!")));
    // A text that is no number counts as 0.
    if (Val(e.controlID) == 0)
        return o.Refuse(
            Refusal(id, QStringLiteral("ControlID value cannot be 0, which is a reserved value for the Form!")));
    // Val let "12abc" through as 12 above; this stricter test refuses it, along with fractions,
    // negative numbers and IDs above 32767.
    if (o.Refuse(ValidateWholeNumber(e.controlID, id, QStringLiteral("Control ID"), 1, 32767))) return true;
    if (e.FullName().isEmpty())
        return o.Refuse(Refusal(QStringLiteral("mtxtName"), QStringLiteral("ControlName value cannot be blank!")));
    // The entries refer to the texts in e without copying them, which holds because e outlives the
    // loop. Their order decides which bad field is named first.
    const struct {
        const QString& text;
        const char* field;
        const char* caption;
    } position[] = {{e.left, "txtLeft", "Left"},
                    {e.top, "txtTop", "Top"},
                    {e.width, "txtWidth", "Width"},
                    {e.height, "txtHeight", "Height"}};
    for (const auto& p : position)
        if (o.Refuse(ValidateWholeNumber(p.text, QLatin1String(p.field), QLatin1String(p.caption)))) return true;
    if (e.ctlType == CTL_LINE) return false; // a line may leave the screen; it is never tested for overlap
    const long long l = EditInt(e.left), t = EditInt(e.top), w = EditInt(e.width), h = EditInt(e.height);
    const FormEntry& f = CurrentForm();
    // The sums are made in long long, so large entries such as 30000 + 30000 stay 60000 and do not
    // wrap below the limit. A control that ends exactly at MaxWidth or MaxHeight still fits.
    const bool wideFails = l + w > f.MaxWidth, highFails = t + h > f.MaxHeight;
    // The four tests run whichever field has the focus. A position field
    // that had the focus when OK was pressed keeps it when its own test
    // fails (Width with Left, Height with Top); otherwise the first failure
    // in the order Left, Top names its field.
    const auto fit = [&](const QString& field) { return o.Refuse(Refusal(field, FitMessage())); };
    const QString& active = e.activeField;
    // Example: left 300 and width 40 on a form 320 wide make 340, so the width fails. With the
    // focus on txtWidth that field is named; with the focus on txtTop and a height that fits,
    // neither of these two lines applies and txtLeft is named.
    if (wideFails && (active == QLatin1String("txtLeft") || active == QLatin1String("txtWidth"))) return fit(active);
    if (highFails && (active == QLatin1String("txtTop") || active == QLatin1String("txtHeight"))) return fit(active);
    if (wideFails) return fit(QStringLiteral("txtLeft"));
    if (highFails) return fit(QStringLiteral("txtTop"));
    // Only a hidden control being made visible is tested for overlap.
    if (!e.wasVisible && e.visible) {
        // An overlap does not refuse the edit: it only adds a warning, and the function still
        // returns false. A result of 0 stands for no overlap; otherwise it is the slot of the
        // other control.
        const int16_t other = FirstOverlappingControl(e.slot, int16_t(l), int16_t(t), int16_t(w), int16_t(h));
        if (other) {
            const ControlSlot& c = g().ControlArray[size_t(other)];
            o.warnings.push_back({QStringLiteral("Control's new coordinates overlap another control with ") +
                                      QStringLiteral("ControlID:") + QString::number(c.iControlID) +
                                      QStringLiteral(" (") + c.strName + QStringLiteral(")!"),
                                  true});
        }
    }
    return false;
}

// Looks for another control with the same ID or name. Slots are scanned upwards and the ID is
// compared before the name, so the message names the lowest clashing slot. Names are compared with
// their letter case: "Btn_OK" and "BTN_OK" count as different.
FieldCheck ValidateUniqueControlInfo(const CommonEdit& e) {
    const DesignerState& s = g();
    const int16_t newID = EditInt(e.controlID);
    const QString newName = e.FullName();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        // The edited control's own slot is skipped, or an unchanged ID or name would clash with
        // itself.
        if (!c.bInUse || i == e.slot) continue;
        if (c.iControlID == newID)
            return Refusal(QStringLiteral("txtControlID"),
                           QStringLiteral("The Control ID is not unique within the form.") + kCrlf +
                               QStringLiteral("It is currently assigned to ") + c.strName + QStringLiteral(".") +
                               kCrlf + QStringLiteral("Please assign a unique Control ID."));
        if (c.strName == newName)
            return Refusal(QStringLiteral("mtxtName"),
                           QStringLiteral("The Control Name is not unique within the form.") + kCrlf +
                               QStringLiteral("It is currently assigned to ControlID ") +
                               QString::number(c.iControlID) + QStringLiteral(".") + kCrlf +
                               QStringLiteral("Please assign a unique Control Name."));
    }
    return std::nullopt;
}

int Utf8Length(const QString& text) {
    int n = 0;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // The count adds up the UTF-8 size of each unit without encoding the text: "aé€" gives 1 +
        // 2 + 3 = 6.
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    return n;
}

FieldCheck ValidateUTF8Length(const QString& text, int limit, const QString& field) {
    if (Utf8Length(text) <= limit) return std::nullopt;
    return Refusal(field, QStringLiteral("Field can only be ") + QString::number(limit) +
                              QStringLiteral(" UTF-8 bytes long!") + kCrlf + QStringLiteral("Please try again."));
}

FieldCheck ValidateOneByteTextLength(const QString& text, int limit, const QString& field) {
    if (OneByteTextLength(text) <= limit) return std::nullopt;
    return Refusal(field, QStringLiteral("Field can only be ") + QString::number(limit) +
                              QStringLiteral(" characters long!") + kCrlf + QStringLiteral("Please try again."));
}

namespace {
// The names of the control characters (C0 and DEL) as a message shows them.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                           "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The first bound matches the 32 entries of kControlNames. ControlName applies the same bound
// before it indexes the table.
bool IsControl(QChar c) { return c.unicode() < 32 || c.unicode() == 0x7F; }

QString ControlName(QChar c) {
    const ushort u = c.unicode();
    if (u < 32) return QLatin1Char('<') + QLatin1String(kControlNames[u]) + QLatin1Char('>');
    if (u == 0x7F) return QStringLiteral("<DEL>");
    return QString(c);
}

// The refusal of character `at` of a text that a line of one of the
// designer's files would hold: `files` names the files, `reason` says what
// the character would do to the line.
QString LineCharacterProblem(const QString& text, qsizetype at, const QString& files, const QString& reason) {
    // The index must lie inside the text. The offending character appears by name or in quotes,
    // and the text around it goes through ShownSourceText, so a line break in it cannot split the
    // message.
    const QChar c = text.at(at);
    const QString shown = IsControl(c) ? ControlName(c) : QLatin1Char('"') + QString(c) + QLatin1Char('"');
    return QStringLiteral("The text \"") + ShownSourceText(text) + QStringLiteral("\" holds ") + shown +
           QStringLiteral(" (") + platform::codePointText(QString(c)) + QStringLiteral("), which ") + files +
           QStringLiteral(" cannot hold: ") + reason + QLatin1Char('.');
}

// The first character of text[0, end) that breaks a source line or ends a
// compiled text; -1 when none.
qsizetype FirstLineBreaker(const QString& text, qsizetype end) {
    // The end is exclusive, which lets SourceTextProblem search only the part before a character
    // that it has already found.
    for (qsizetype i = 0; i < end; ++i)
        if (BreaksSourceLine(text.at(i)) || EndsCompiledText(text.at(i))) return i;
    return -1;
}

QString LineBreakerProblem(const QString& text, qsizetype at) {
    if (EndsCompiledText(text.at(at))) return CompiledTextEndProblem(text, at);
    return LineCharacterProblem(text, at, QStringLiteral("the designer's files"),
                                text.at(at) == QChar(kFieldSeparator)
                                    ? QStringLiteral("it separates the fields of a line")
                                    : QStringLiteral("it would end the text's line"));
}
} // namespace

// Replaces each control character by its name in angle brackets and keeps the rest: a tab between
// "a" and "b" is shown as "a<HT>b". The result is for messages only, since a text that really
// contains "<HT>" looks the same.
QString ShownSourceText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) out += ControlName(c);
    return out;
}

bool EndsCompiledText(QChar c) { return c.unicode() == 0; }

QString CompiledTextEndProblem(const QString& text, qsizetype at) {
    return LineCharacterProblem(text, at, QStringLiteral("the designer's files"),
                                QStringLiteral("it would end the text in the compiled form"));
}

bool BreaksSourceLine(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(kFieldSeparator);
}

QString Windows1252Problem(const QString& text) {
    const QString bad = platform::firstOutsideWindows1252(text);
    if (bad.isEmpty()) return QString();
    return QStringLiteral("The text \"") + ShownSourceText(text) + QStringLiteral("\" holds \"") + bad +
           QStringLiteral("\" (") + platform::codePointText(bad) +
           QStringLiteral("), which the designer's files cannot hold: they are written in Windows-1252.");
}

// Cuts at the first dot, not the last: a base name of "main.v2.frm" becomes "main". A name that
// begins with a dot becomes empty, which FormNameGenerationProblem refuses.
QString GeneratedFormName(const QString& formPath) {
    const QString name = platform::baseName(formPath);
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot < 0 ? name : name.left(dot);
}

// Reports the first obstacle only, in the order empty, leading digit, unsuitable character:
// "2nd-form" is refused for its digit, not for its hyphen. An underscore may stand anywhere, the
// first place included.
QString FormNameGenerationProblem(const QString& formName) {
    const QString head = QStringLiteral("Form name [") + formName + QStringLiteral("] cannot be generated: ");
    const QString controls = QStringLiteral("the names of its controls and callbacks (") + formName +
                             QStringLiteral("_LBL_1) would not be C identifiers.");
    if (formName.isEmpty()) return head + QStringLiteral("it is empty.");
    if (IsDigit(formName[0])) return head + QStringLiteral("it begins with a digit, so ") + controls;
    for (qsizetype i = 0; i < formName.size(); ++i) {
        const char16_t c = formName.at(i).unicode();
        // The ranges are spelled out because Qt's own letter test also accepts letters such as
        // "é", which must be refused here.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') continue;
        // The whole character, a pair of surrogates included.
        const QString ch =
            QChar::isHighSurrogate(c) && i + 1 < formName.size() ? formName.mid(i, 2) : formName.mid(i, 1);
        QString why = head + QStringLiteral("\"") + ch +
                      QStringLiteral("\" is not an ASCII letter, digit or \"_\", so ") + controls;
        // Beyond ASCII the compiled form's name is not even listed as it is
        // on disk: the list's single-byte text would give other bytes (or
        // none) than the file's name (UTF-8).
        if (c >= 0x80)
            why += QStringLiteral(" Nor could the download list's single-byte text name its compiled form [") +
                   formName + QStringLiteral(".FRM] by the bytes of that file's name on disk.");
        return why;
    }
    return QString();
}

// Tests only for characters that break a line or end the compiled text. Unlike SourceTextProblem
// it accepts characters outside Windows-1252.
QString SourceLineProblem(const QString& text) {
    const qsizetype at = FirstLineBreaker(text, text.size());
    return at < 0 ? QString() : LineBreakerProblem(text, at);
}

QString SourceTextProblem(const QString& text) {
    // The first character the text cannot hold, of either kind.
    const QString bad = platform::firstOutsideWindows1252(text);
    // Searching only up to the first character outside Windows-1252 makes the earlier problem win.
    // In a line feed followed by "Ж" the line feed is reported; in "Ж" followed by a line feed the
    // search range is empty and "Ж" is reported. With no problem of either kind,
    // Windows1252Problem returns the empty text.
    const qsizetype at = FirstLineBreaker(text, bad.isEmpty() ? text.size() : text.indexOf(bad));
    return at < 0 ? Windows1252Problem(text) : LineBreakerProblem(text, at);
}

FieldCheck ValidateSourceText(const QString& text, const QString& field) {
    const QString problem = SourceTextProblem(text);
    if (problem.isEmpty()) return std::nullopt;
    return Refusal(field, problem + kCrlf + QStringLiteral("Please try again."));
}

QString AppFormNameProblem(const QString& name) {
    // The first character the name cannot hold, of any kind.
    const qsizetype semicolon = name.indexOf(QLatin1Char(';'));
    // A semicolon is reported only if the part before it is clean of other problems: "a;Ж" is
    // refused for the semicolon, "Ж;a" for the "Ж".
    if (semicolon < 0 || !SourceTextProblem(name.left(semicolon)).isEmpty()) return SourceTextProblem(name);
    return LineCharacterProblem(name, semicolon, QStringLiteral("the application file"),
                                QStringLiteral("it separates the fields of a form's line"));
}

FieldCheck ValidateFileName(const QString& text, const QString& extensions, const QString& message,
                            bool bAllowBlankName, const QString& field) {
    if (text.isEmpty() && bAllowBlankName) return std::nullopt;
    // The list is separated by "|" and letter case is ignored, so "logo.png" matches ".JPG|.PNG".
    // Empty entries must be skipped, because every text ends with an empty one and would pass.
    for (const QString& ext : extensions.split(QLatin1Char('|')))
        if (!ext.isEmpty() && text.endsWith(ext, Qt::CaseInsensitive)) return std::nullopt;
    return Refusal(field, QStringLiteral("Filename error:") + kCrlf + message);
}

// A blank name passes, meaning no picture. Only the two listed endings count, so "photo.jpeg" is
// refused.
FieldCheck ValidatePictureFileName(const QString& text, const QString& field) {
    return ValidateFileName(text, QStringLiteral(".JPG|.PNG"), QStringLiteral("Image filename must be a JPG/PNG file!"),
                            true, field);
}

FieldCheck ValidateImageExists(const QString& name, const QString& path, const QString& field) {
    // A name without a resolved path counts as missing. A folder of that name does not count as
    // the file.
    if (name.isEmpty() || (!path.isEmpty() && QFileInfo(path).isFile())) return std::nullopt;
    return Refusal(field, QStringLiteral("Image file ") + name + QStringLiteral(" does not exist!") + kCrlf +
                              QStringLiteral("Please check the filename as try again."));
}

// The tests run from cheap to costly: file attributes, then the size from the picture's header,
// then the full decoding. An oversized picture is thus turned away before memory for its pixels is
// taken.
bool IsReadablePicture(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() == 0) return false;
    QImageReader reader(info.absoluteFilePath());
    // The content decides the format, so a PNG file named ".jpg" can still be read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return false;
    // The canvas draws a picture as 32-bit pixels.
    constexpr qint64 kMaxDrawnBytes = 256LL * 1024 * 1024;
    // The product is made in 64 bits because large dimensions would overflow an int. 8192 x 8192
    // pixels take exactly 268435456 bytes and pass; one more column does not.
    if (qint64(size.width()) * size.height() * 4 > kMaxDrawnBytes) return false;
    QImage image;
    // A good header is not enough: the pixels must decode too, and to the size on which the memory
    // test was based.
    return reader.read(&image) && !image.isNull() && image.size() == size;
}

QString UnreadablePictureMessage(const QString& name) {
    return QStringLiteral("Image file ") + name + QStringLiteral(" cannot be read!") + kCrlf +
           QStringLiteral("The file is not a readable picture.");
}

FieldCheck ValidateReadablePicture(const QString& name, const QString& path, const QString& field) {
    // A blank name or a missing file passes here, since ValidateImageExists has the message for a
    // missing file. Only a file that exists but does not decode is refused.
    if (name.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile() || IsReadablePicture(path)) return std::nullopt;
    return Refusal(field, UnreadablePictureMessage(name));
}

FieldCheck ValidateCallbackFuncName(const QString& text, const QString& field) {
    if (text.isEmpty()) return Refusal(field, QStringLiteral("Callback Function Name value cannot be blank!"));
    if (IsDigit(text[0]))
        return Refusal(field, QStringLiteral("The Callback Function Name field cannot have leading digit(s)!"));
    // Blanks around the name are left out of this test, so only one between other characters
    // refuses it. The text itself is not changed.
    if (text.trimmed().contains(QLatin1Char(' ')))
        return Refusal(field, QStringLiteral("The Callback Function Name field cannot have embedded blanks!"));
    return std::nullopt;
}

FieldCheck ValidateCallbackNotControlName(const QString& text, const QString& storedName, const QString& field) {
    if (text != storedName) return std::nullopt;
    return Refusal(field, QStringLiteral("Control cannot have same name as callback function."));
}

FieldCheck ValidateChangedCallbackName(const QString& text, const QString& storedValue, const QString& field,
                                       bool bAllowBlank) {
    // A value left as stored is not checked again, so a name stored as "1st" does not block an
    // edit of other fields, while typing it anew is refused.
    if (text == storedValue || (text.isEmpty() && bAllowBlank)) return std::nullopt;
    return ValidateCallbackFuncName(text, field);
}

FieldCheck ValidateChangedCallbackNotName(const QString& text, const QString& storedValue, const QString& storedName,
                                          const QString& field) {
    if (text == storedValue) return std::nullopt;
    return ValidateCallbackNotControlName(text, storedName, field);
}

FieldCheck ValidateLockedCallback(const QString& text, const QString& storedValue, const QString& storedName,
                                  const QString& field, bool bAllowBlank) {
    // The form of the name is checked before the clash with the control's name, so only one
    // message results. Both checks let an unchanged value pass.
    if (FieldCheck c = ValidateChangedCallbackName(text, storedValue, field, bAllowBlank)) return c;
    return ValidateChangedCallbackNotName(text, storedValue, storedName, field);
}

// Refuses a blank hot spot, and one that another button already uses. Whether a shared ID is
// allowed depends on the types of both controls, so ctlType must be the type of the control being
// edited.
FieldCheck IsHotSpotIDOK(int16_t iControlIndex, const QString& hotSpot, int32_t ctlType, const QString& controlName,
                         const QString& field) {
    if (hotSpot.isEmpty()) {
        FieldError e{field, QStringLiteral("The HotSpot ID cannot be blank!")};
        e.stopIcon = true;
        e.title = kProgramTitle + QStringLiteral(" - ERROR");
        return e;
    }
    const DesignerState& s = g();
    const auto isButton = [](int32_t t) { return t == CTL_BUTTON || t == CTL_FNKEYBTN; };
    // The keys are registered under the controls' slots, and read back so.
    for (const auto& [key, value] : s.gdicHotSpotIDs.entries()) {
        // The slot is the part of the key before its first colon: a key that starts with "12:"
        // belongs to slot 12. A key without a leading number gives 0, which matches no control
        // below.
        const int slot = int(Val(key.section(QLatin1Char(':'), 0, 0)));
        // IDs are compared as numbers, so "07" and "7" are the same hot spot.
        if (slot == iControlIndex || Val(value.toString()) != Val(hotSpot)) continue;
        const ControlSlot* other = nullptr;
        if (slot >= 1 && slot <= kMaxControlSlot && s.ControlArray[size_t(slot)].bInUse)
            other = &s.ControlArray[size_t(slot)];
        const QString otherName = other ? other->strName : QString();
        if (otherName == controlName) continue;
        const int32_t otherType = other ? other->ctlType : 0;
        // A CTL_BUTTON in the other slot refuses any sharing; a CTL_FNKEYBTN there refuses it only
        // if the edited control is also one of the two button types. If no control was found,
        // otherType is 0 and other is null, so the dereference below relies on neither button type
        // being 0.
        if (otherType == CTL_BUTTON || (isButton(ctlType) && isButton(otherType)))
            return Refusal(field, QStringLiteral("The HotSpot ID ") + hotSpot +
                                      QStringLiteral(" is not unique within the form.") + kCrlf +
                                      QStringLiteral("It is currently used by ControlID ") +
                                      QString::number(other->iControlID) + QStringLiteral(" [") + otherName +
                                      QStringLiteral("]"));
        return std::nullopt;
    }
    return std::nullopt;
}

// Returns true at the first refusal. The three flags choose which numbers the dialog has; a number
// whose flag is off is not looked at.
bool ValidateCommonNumbers(const CommonEdit& e, DialogOutcome& o, bool bFont, bool bCallbackIndex, bool bHotSpot) {
    if (bFont && o.Refuse(ValidateWholeNumber(e.font.size, QStringLiteral("cboFontSize"), QStringLiteral("Font Size"),
                                              1, 32767)))
        return true;
    // Numbers the dialog does not show go back as stored, unchecked.
    if (e.numbersHidden) bCallbackIndex = bHotSpot = false;
    if (bCallbackIndex && o.Refuse(ValidateWholeNumber(e.callback.index, QStringLiteral("txtCallbackIndex"),
                                                       QStringLiteral("Callback Index"), -32768, 32767)))
        return true;
    if (bHotSpot &&
        o.Refuse(ValidateWholeNumber(e.callback.hotSpot, QStringLiteral("txtHotSpotID"), QStringLiteral("Hotspot ID"))))
        return true;
    return false;
}

std::optional<QString> ValidateControlName(QString& text) {
    if (text.isEmpty()) return QStringLiteral("The Control Name field cannot be empty!");
    if (IsDigit(text[0])) return QStringLiteral("The Control Name field cannot have leading digit(s)!");
    // The caller's text is changed: " my btn " comes back as "my btn" even though the next test
    // refuses it. The two refusals above leave it as typed.
    text = text.trimmed();
    if (text.contains(QLatin1Char(' '))) return QStringLiteral("The Control Name field cannot have embedded blanks!");
    return std::nullopt;
}

bool NumericKeyAccepted(const QString& text, int keyAscii, int maxLength) {
    // Backspace must pass before the length test, or a full field could not be shortened: with
    // maxLength 5, "12345" takes no further digit but still accepts this key.
    if (keyAscii == 8) return true;
    return keyAscii >= '0' && keyAscii <= '9' && text.size() < maxLength;
}

QString ColorTooltip(int32_t c) {
    // Red is in the lowest byte. 0x336699 gives 99,66,33 and 3368601 decimal. The masks drop
    // everything above 24 bits, so -1 is shown as FF,FF,FF and 16777215.
    const int r = c & 0xFF, gr = (c & 0xFF00) / 256, b = (c & 0xFF0000) / 65536;
    const auto hex2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("R,G,B = ") + hex2(r) + QLatin1Char(',') + hex2(gr) + QLatin1Char(',') + hex2(b) +
           QStringLiteral(" = (") + QString::number(qint64(b) * 65536 + gr * 256 + r) + QStringLiteral(" decimal)");
}

bool bExceedsScreenWidth(int16_t& left, int16_t& width) {
    if (g().glCurrCtlType == CTL_LINE) return false;
    // The result is true when the control ends within the form's width and false when it goes
    // past: with MaxWidth 320, 300 + 20 gives true and 300 + 21 gives false. A line gives false at
    // any position.
    return !(int(left) + int(width) > CurrentForm().MaxWidth);
}

bool bExceedsScreenHeight(int16_t& top, int16_t& height) {
    if (g().glCurrCtlType == CTL_LINE) return false;
    // Same sense as for the width: true means that the bottom edge stays within MaxHeight.
    return !(int(top) + int(height) > CurrentForm().MaxHeight);
}

bool bCharsInString(const QString& strSource, const QString& strPermittedChars) {
    try {
        // An empty source is not counted as permitted: if either text is empty the answer is
        // false. Letter case matters, so "a" is not found in "ABC".
        if (strSource.isEmpty() || strPermittedChars.isEmpty()) return false;
        for (QChar c : strSource)
            if (!strPermittedChars.contains(c)) return false;
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bCharsInString(strSource,strPermittedChars)"),
                {strSource, strPermittedChars}, ERR_RERAISE);
    }
    return false;
}

QString ReplaceControlPrefix(const QString& strFormFileName, const QString& strCtlName) {
    try {
        return strCtlName;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ReplaceControlPrefix(strFormFileName,strCtlName)"),
                {strFormFileName, strCtlName}, ERR_RERAISE);
    }
    return strCtlName;
}

// Returns 0 when the key is free, otherwise the ID of the control that holds it, so the result is
// more than a yes or no. "<UNASSIGNED>" may be shared by any number of controls.
int16_t bIsAssocFuncKeyUnique(int16_t iControlID, int16_t, const QString& strKey) {
    if (strKey == QLatin1String("<UNASSIGNED>")) return 0;
    DesignerState& s = g();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        // An iPropIndex of 0 is passed over before the property table is read; the edited control
        // is recognised by its ID, not by its slot.
        if (!c.bInUse || c.ctlType != CTL_FNKEYBTN || c.iControlID == iControlID || c.iPropIndex == 0) continue;
        if (s.FnKeyBtnProps[c.iPropIndex].strAssocFunctionKey == strKey) return c.iControlID;
    }
    return 0;
}

void SetColorChooser(ColorChooser c) { chooser() = std::move(c); }
bool HasColorChooser() { return bool(chooser()); }

int32_t ShowColorDialog(int32_t&, int32_t& lInitialColor) {
    if (!chooser()) return -1;  // no window layer: nothing chosen
    // The flag is false for an initial colour of 0, so the chooser gets the same arguments for
    // black as for a colour that was never set.
    return chooser()(lInitialColor, lInitialColor != 0, g().gApp.CustomColors);
}

} // namespace pw
