/*
 * Resolves font faces and styles to files through the FontRegistry, lists the installed faces and
 * maintains the default font. GetFontFileName is the central lookup: the style check boxes use it
 * to learn which styles exist, and during generation it substitutes the default font's file.
 * GetInstalledFonts builds the kind of dictionary, face to full name, that the default-font choice
 * and the lookup of plain styles read from the designer state. The dialog's edit is made, changed,
 * validated and then applied, in that order.
 */
#include "designer/core/modFonts.h"

#include "designer/core/CFontPreview.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/FontRegistry.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modSettings.h"
#include "designer/core/modValidation.h"
#include "designer/core/ControlEdit.h"
#include "platform/MessageService.h"

#include <QHash>
#include <memory>

namespace pw {

namespace {

// Appended directly to a font name to form the registry's value name, so the leading space is part
// of it.
const QString kTrueType = QStringLiteral(" (TrueType)");
const QString kVera = QStringLiteral("Bitstream Vera Sans Mono");

// The current form's .SCR path (empty when the index is out of range).
QString currentFormPath() {
    const int i = g().giCurrFormIndex;
    // Index kMaxForms itself is accepted; only larger or negative ones give an empty path.
    if (i < 0 || i > kMaxForms) return QString();
    return g().gApp.Forms[size_t(i)].FormName;
}

QString withoutFolder(const QString& path) {
    // Either separator may come last. With neither, k is -1 and the whole string is returned.
    const int k = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(k + 1);
}

// The two value names of a face in a style.
void styleValueNames(const QString& face, uint8_t bStyle, QString& first, QString& second) {
    // Bit 2 is bold and bit 1 is italic; higher bits are ignored, so 7 behaves like 3. Both names
    // are set in every case, since slanted fonts may be registered as Italic or as Oblique.
    switch (bStyle & 3) {
    case 3:
        first = face + QStringLiteral(" Bold Italic") + kTrueType;
        second = face + QStringLiteral(" Bold Oblique") + kTrueType;
        break;
    case 2:
        first = second = face + QStringLiteral(" Bold") + kTrueType;
        break;
    case 1:
        first = face + QStringLiteral(" Italic") + kTrueType;
        second = face + QStringLiteral(" Oblique") + kTrueType;
        break;
    default:
        first = face + kTrueType;
        // The full name of the face's first font; a face that is not offered
        // is looked up, never added to the dictionary.
        second = g().gdicInstalledFonts.Value(face).toString() + kTrueType;
        break;
    }
}

// What each face in each style resolved to while a FontFileMemoScope is
// open on this thread: found, and the file.
struct ResolvedFont {
    bool found = false;
    QString file;
};
// Null while no scope is open. Being per thread, a scope speeds up only its own thread and needs
// no lock.
thread_local std::unique_ptr<QHash<QString, ResolvedFont>> tlResolved;

// The lookup without the generation's fallback.
bool queryFontFile(const QString& face, uint8_t bStyle, QString& strFile) {
    QString first, second;
    styleValueNames(face, bStyle, first, second);
    const FontRegistry& reg = FontRegistry::current();
    QString file;
    // The second name is tried only when the first is missing. The result goes through a local, so
    // strFile keeps its value on a miss.
    if (reg.QueryValue(first, file) || reg.QueryValue(second, file)) {
        strFile = file;
        return true;
    }
    return false;
}

// The lookup, answered from the open scope when the face was looked up in
// that style before (the style's bold and italic bits are all it reads).
bool lookupFontFile(const QString& face, uint8_t bStyle, QString& strFile) {
    if (!tlResolved) return queryFontFile(face, bStyle, strFile);
    // Bold "Foo" gives the key "2:Foo". The style is always one digit in front, so a colon inside
    // a face name cannot make two keys collide.
    const QString key = QString::number(bStyle & 3) + QLatin1Char(':') + face;
    auto it = tlResolved->constFind(key);
    if (it == tlResolved->constEnd()) {
        ResolvedFont r;
        // Misses are stored too, which spares repeated searches for an absent font. If the query
        // throws, nothing is stored and the next call tries again.
        r.found = queryFontFile(face, bStyle, r.file);
        it = tlResolved->insert(key, r);
    }
    if (it->found) strFile = it->file;
    return it->found;
}

} // namespace

// A nested scope finds the table present and shares it; only the scope that created it destroys
// it. While it is open, registry changes for faces already looked up are not seen.
FontFileMemoScope::FontFileMemoScope() : outermost_(!tlResolved) {
    if (outermost_) tlResolved = std::make_unique<QHash<QString, ResolvedFont>>();
}

FontFileMemoScope::~FontFileMemoScope() {
    if (outermost_) tlResolved.reset();
}

void ComboBoxModel::Clear() {
    items.clear();
    listIndex = -1;
    text.clear();
}

void ComboBoxModel::SetListIndex(int i) {
    // -1 is valid and means no selection, with empty text; a list of three accepts -1 to 2.
    if (i < -1 || i >= items.size()) RaiseError(380, QStringLiteral("Invalid property value"));
    listIndex = i;
    text = i >= 0 ? items[i] : QString();
}

// Text that is not in the list is kept with listIndex -1, so the two fields may legitimately
// disagree with any item.
void ComboBoxModel::SetText(const QString& s) {
    text = s;
    listIndex = int(items.indexOf(s));
}

// Takes the full font name including any style words, not a bare face; GetFontFileName is the one
// that works from face and style.
bool GetFontFileFromRegistry(const QString& strFontName, QString& strFileName, uint8_t) {
    return FontRegistry::current().QueryValue(strFontName + kTrueType, strFileName);
}

QString GetFontFilePath(const QString& strFileName) {
    return FontRegistry::current().FontPath(strFileName);
}

// Entries are only added and existing keys keep their values, so the caller passes empty
// dictionaries to get a fresh list. Both map a face to the full name of its first usable font.
void GetInstalledFonts(Dictionary& dicInstalled, Dictionary& dicFixedPitch) {
    try {
        const FontRegistry& reg = FontRegistry::current();
        // First pass: a family counts when its first font is TrueType,
        // registered under its full name and carries no digital signature.
        Dictionary families;  // full name of the first font -> face
        for (const QString& face : reg.EnumFamilies()) {
            const std::vector<InstalledFont> fonts = reg.EnumFamily(face);
            if (fonts.empty()) continue;
            const InstalledFont& first = fonts.front();
            // Declared inside the loop so that a font without a registry entry cannot inherit the
            // previous font's file; emptiness is the test for a miss.
            QString file;
            GetFontFileFromRegistry(first.fullName, file);
            if (file.isEmpty()) continue;
            CFontPreview reader;
            reader.setFontFile(reg.FontPath(file));
            if ((first.fontType & TRUETYPE_FONTTYPE) && !reader.IsOpenTypeFont()
                && !families.Exists(first.fullName))
                families.Add(first.fullName, face);
        }
        // Second pass: every font of each family.
        for (const QVariant& v : families.Items()) {
            const QString face = v.toString();
            // Keys come from each font's own face and not from the family enumerated, and the
            // first usable font of a face supplies the full name that styleValueNames later looks
            // up.
            for (const InstalledFont& f : reg.EnumFamily(face)) {
                QString file;
                GetFontFileFromRegistry(f.fullName, file);
                if (file.isEmpty()) continue;
                CFontPreview reader;
                reader.setFontFile(reg.FontPath(file));
                const bool usable = (f.fontType & TRUETYPE_FONTTYPE) && !reader.IsOpenTypeFont();
                if (usable && f.fixedPitch && !dicFixedPitch.Exists(f.face)) dicFixedPitch.Add(f.face, f.fullName);
                if (usable && !dicInstalled.Exists(f.face)) dicInstalled.Add(f.face, f.fullName);
            }
        }
    } catch (...) {
        ErrorIn(QStringLiteral("modFonts.GetInstalledFonts(dicInstalled,dicFixedPitch)"),
                {ErrValue::object(QStringLiteral("Dictionary")), ErrValue::object(QStringLiteral("Dictionary"))},
                ERR_RERAISE);
    }
}

// Returns true only when the face itself has a file in that style. In processing mode 3 a miss
// still returns false, but strFileName then holds the default font's file, or "" if that is
// missing too. In other modes a miss leaves strFileName unchanged.
bool GetFontFileName(const QString& strFaceName, QString& strFileName, uint8_t bStyle) {
    try {
        if (lookupFontFile(strFaceName, bStyle, strFileName)) return true;
    } catch (...) {
        // Errors inside the lookup are skipped.
    }
    if (g().glProcessingMode != 3) return false;

    // Generation: count, report once and use the default font's file. The
    // default font is looked up once, without this fallback, so a default
    // font without a file cannot lead to an endless lookup.
    g().giGenerateErrorCount = CInt16(g().giGenerateErrorCount + 1);
    const QString formFile = withoutFolder(currentFormPath());
    QString defFile;
    // Style 0 is used whatever bStyle asked for, so a missing bold face gets the plain default
    // file. This call stands outside the try, so an error here reaches the caller.
    lookupFontFile(g().settings.gstrDefFontName(), 0, defFile);
    strFileName = defFile;
    const QString msg = QStringLiteral("ERROR: The referenced font [") + strFaceName + QStringLiteral("]")
                        + QStringLiteral(" in form [") + formFile + QStringLiteral("] is missing from the system!")
                        + QStringLiteral("\r\n") + QStringLiteral("Using default font ") + g().settings.gstrDefFontName()
                        + QStringLiteral(" (") + defFile + QStringLiteral(") instead...");
    WriteLog(msg, kTrue, 4, 255);
    platform::MsgBox(msg, platform::vbExclamation, kProgramTitle);
    return false;
}

void SetFontStyleCheckBoxes(const ComboBoxModel& cboFontName, CheckBoxModel& chkBold, CheckBoxModel& chkItalic) {
    QString file;
    // Each style is probed alone; the bold italic combination is not tried. A missing style
    // unchecks and disables its box, while a present one only enables it and leaves the check mark
    // as it was.
    if (!GetFontFileName(cboFontName.text, file, 2)) {
        chkBold.value = 0;
        chkBold.enabled = false;
    } else {
        chkBold.enabled = true;
    }
    file.clear();
    if (GetFontFileName(cboFontName.text, file, 1)) {
        chkItalic.enabled = true;
    } else {
        chkItalic.value = 0;
        chkItalic.enabled = false;
    }
}

void FillFontNameCombo(ComboBoxModel* cbo, const Dictionary& dic) {
    if (!cbo) return;
    cbo->Clear();
    for (const QString& k : dic.Keys()) cbo->AddItem(k);
}

void ValidateFontName(const QString& strFontName, ComboBoxModel& cboFontName, const QString& strControlName) {
    try {
        const int16_t i = GetComboListIndex(strFontName, cboFontName.items);
        if (i != -1) {
            // Selecting by index also replaces the text with the list's own entry.
            cboFontName.SetListIndex(i);
            return;
        }
        // Set as text and not by index, since the default font may be absent from this list;
        // listIndex is then -1.
        cboFontName.SetText(g().settings.gstrDefFontName());
        QString form = withoutFolder(currentFormPath());
        // Drops a four-character extension, so "main.scr" is logged as "main". An empty name stays
        // empty.
        form.chop(4);
        QString line = QStringLiteral("*** ERROR: Form [") + form + QStringLiteral("], ");
        if (!strControlName.isEmpty()) line += QStringLiteral("control [") + strControlName + QStringLiteral("]");
        line += QStringLiteral(" - invalid fontname [") + strFontName + QStringLiteral("], ")
                + QStringLiteral("fontname set to default: ") + g().settings.gstrDefFontName();
        WriteLog(line, kTrue, 0, 255);
    } catch (...) {
        ErrorIn(QStringLiteral("modFonts.ValidateFontName(strFontName,cboFontName,strControlName)"),
                {strFontName, ErrValue::object(QStringLiteral("ComboBox")), strControlName}, ERR_RERAISE);
    }
}

// Logs the current settings and changes none, so ApplySetDefaultFont stores the values before
// calling it. Attributes 3 are logged as "FONT_BOLD, FONT_ITALICS" and 0 as "[NONE]".
void SetDefaultFont() {
    try {
        QString attribs;
        if (g().settings.glDefFontAttribs() & 2) attribs = QStringLiteral("FONT_BOLD");
        if (g().settings.glDefFontAttribs() & 1)
            attribs += attribs.isEmpty() ? QStringLiteral("FONT_ITALICS") : QStringLiteral(", FONT_ITALICS");
        if (attribs.isEmpty()) attribs = QStringLiteral("[NONE]");
        WriteLog(QStringLiteral("Default font set to: ") + g().settings.gstrDefFontName() + QStringLiteral(", point size: ")
                         + QString::number(g().settings.giDefFontSize()) + QStringLiteral(", attribs: ") + attribs,
                     kTrue, 3, 0);
    } catch (...) {
        ErrorIn(QStringLiteral("modFonts.SetDefaultFont()"), {}, ERR_RERAISE);
    }
}

void ChooseStartupDefaultFont() {
    // A default that is already set is kept, even if that font is not installed.
    if (!g().settings.gstrDefFontName().isEmpty()) return;
    const Dictionary& dic = g().gdicInstalledFonts;
    // The face goes into every new control's source line: the first
    // installed face whose name the sources' Windows-1252 holds.
    QString face = kVera;
    // If neither kVera nor any face that passes the text check is installed, the name stays kVera,
    // so the default is not guaranteed to have a file.
    if (!dic.Exists(kVera))
        for (const QString& k : dic.Keys())
            if (SourceTextProblem(k).isEmpty()) {
                face = k;
                break;
            }
    g().settings.SetDefFontName(face);
    g().settings.SetDefFontSize(10);
}

QStringList DefaultFontSizes() {
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
            QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

FaceStyles FontFaceStyles(const QString& strFace) {
    // Throwaway models run the check box logic for a bare face name, so the dialog and the boxes
    // share one rule; only the enabled flags are read back.
    ComboBoxModel cbo;
    cbo.text = strFace;
    CheckBoxModel bold{1, true}, italic{1, true};
    SetFontStyleCheckBoxes(cbo, bold, italic);
    return {bold.enabled, italic.enabled};
}

void ChooseDefaultFontFace(SetDefaultFontEdit& edit, const QString& strFace) {
    edit.strFontName = strFace;
    const FaceStyles styles = FontFaceStyles(strFace);
    // Flags can only be cleared here: passing through a face without bold and back to one with it
    // does not restore the mark.
    edit.bBold = edit.bBold && styles.bold;
    edit.bItalic = edit.bItalic && styles.italic;
}

SetDefaultFontEdit MakeSetDefaultFontEdit() {
    const DesignerState& s = g();
    SetDefaultFontEdit e;
    // The style flags are filled before the face is chosen, because ChooseDefaultFontFace narrows
    // them to the styles the face has.
    e.bBold = (s.settings.glDefFontAttribs() & 2) != 0;
    e.bItalic = (s.settings.glDefFontAttribs() & 1) != 0;
    e.strFontSize = QString::number(s.settings.giDefFontSize());
    const QStringList faces = s.gdicInstalledFonts.Keys();
    const int i = GetComboListIndex(s.settings.gstrDefFontName(), faces);
    // A default that is not installed falls back to the first face. With no faces at all the name
    // stays empty, which ValidateSetDefaultFont refuses.
    if (!faces.isEmpty()) ChooseDefaultFontFace(e, faces[i < 0 ? 0 : i]);
    return e;
}

DialogOutcome ValidateSetDefaultFont(const SetDefaultFontEdit& edit) {
    DialogOutcome o;
    // A bad name ends the validation at once, so a wrong size is reported only after the name is
    // accepted.
    if (edit.strFontName.isEmpty() || !g().gdicInstalledFonts.Exists(edit.strFontName)) {
        o.Refuse(FieldError{QStringLiteral("cboFontName"), QStringLiteral("The Font Name field must name an installed font!")});
        return o;
    }
    // New controls take the default face into the form's source.
    if (o.Refuse(ValidateSourceText(edit.strFontName, QStringLiteral("cboFontName")))) return o;
    // The upper limit is the largest signed 16-bit value.
    o.Refuse(ValidateWholeNumber(edit.strFontSize, QStringLiteral("cboFontSize"), QStringLiteral("Font Size"), 1, 32767));
    return o;
}

// Expects an edit that passed ValidateSetDefaultFont, as nothing is checked again before the size
// text is converted.
void ApplySetDefaultFont(const SetDefaultFontEdit& edit) {
    g().settings.SetDefFontName(edit.strFontName);
    g().settings.SetDefFontSize(EditInt(edit.strFontSize));
    // Packs the flags in the layout the style lookup uses: bold and italic together give 3.
    g().settings.SetDefFontAttribs((edit.bBold ? 2 : 0) + (edit.bItalic ? 1 : 0));
    SetDefaultFont();
}

} // namespace pw
