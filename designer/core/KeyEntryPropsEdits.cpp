#include "designer/core/KeyEntryPropsEdits.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/MhsFile.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/modValidation.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/shared/modPaths.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QSize>
#include <utility>

namespace pw {
namespace {

const QString kCallback = QStringLiteral("txtCallbackFunction");

// The display and format strings of a numeric or alphanumeric entry:
// checked unless the application takes every key press itself.
bool RefuseStrings(DialogOutcome& o, bool appControl, int16_t type, const QString& display, const QString& format) {
    if (appControl || (type != KP_NUMERIC && type != KP_ALPHANUMERIC)) return false;
    return o.Refuse(ValidateFormatString(format, type)) || o.Refuse(ValidateDisplayFormatLengths(display, format));
}

// Each string fills a compiled field of 65 bytes, one a character: 64
// characters and the terminating NUL, measured as generation measures them
// (a character beyond ASCII is one byte there, not its UTF-8 length). While
// the application takes every key press the strings are greyed, and like
// the format checks this one leaves them as they are.
bool RefuseLongStrings(DialogOutcome& o, bool appControl, const QString& display, const QString& format) {
    if (appControl) return false;
    return o.Refuse(ValidateOneByteTextLength(display, 64, QStringLiteral("txtDisplayString"))) ||
           o.Refuse(ValidateOneByteTextLength(format, 64, QStringLiteral("txtFormatString")));
}

// The strings go into the form's source (ValidateSourceText): checked after
// their lengths (and whether or not they are greyed).
bool RefuseStringsSourcesCannotHold(DialogOutcome& o, const QString& display, const QString& format) {
    return o.Refuse(ValidateSourceText(display, QStringLiteral("txtDisplayString"))) ||
           o.Refuse(ValidateSourceText(format, QStringLiteral("txtFormatString")));
}

FieldCheck ValidateMinEntries(const QString& text) {
    return ValidateWholeNumber(text, QStringLiteral("txtMinEntries"), QStringLiteral("Minimum Entries"), 0, 99);
}

// The installed picture of a standard keypad, copied into the application
// folder with its pressed twin; the name the record keeps: the bare name
// when the copy is there, else the installed path.
QString StandardKeyPadPicture(int16_t type) {
    const QString normal = JoinPath(ProgramDataFolder(), StandardKeyPadPictureName(type, false));
    const QString pressed = JoinPath(ProgramDataFolder(), StandardKeyPadPictureName(type, true));
    const bool copied = CopyIntoApplicationFolder(normal);
    CopyIntoApplicationFolder(pressed);
    return copied ? GetFileName(normal) : normal;
}

// Where a .MHS file's picture is taken from: its bare name in the .MHS
// file's own folder, whatever folder the file names ("" for no name).
QString MHSPicturePath(const QString& mhsSource, const QString& named) {
    const QString bare = platform::baseName(named);
    if (bare.isEmpty()) return QString();
    return JoinPath(QFileInfo(DiskPath(mhsSource)).absolutePath(), bare);
}

// A custom keypad's .MHS file, before anything is copied: it must be there
// and name a picture and a pressed picture that are readable pictures in its
// own folder. A name holding a folder is refused: the copied .MHS file keeps
// its names, and the canvas and generation read them as written from the
// application folder, where only bare names are copied. The refusal names
// the file at fault; it is logged as well.
FieldCheck ValidateCustomKeyPadFile(const QString& mhsSource) {
    const QString field = QStringLiteral("txtImageFilename");
    auto refuse = [&](const QString& message) {
        FieldError e{field, message};
        e.logged = true;
        return FieldCheck(e);
    };
    if (!QFileInfo(DiskPath(mhsSource)).isFile())
        return refuse(QStringLiteral("ERROR: MHS file ") + mhsSource + QStringLiteral(" does not exist!"));
    const MHSPictureNames names = ReadMHSPictureNames(mhsSource);
    for (const QString& named : {names.image, names.pressed}) {
        const QString path = MHSPicturePath(mhsSource, named);
        if (path.isEmpty())
            return refuse(QStringLiteral("ERROR: MHS file ") + mhsSource + QStringLiteral(" names no KeyPad image file!"));
        if (platform::baseName(named) != named)
            return refuse(QStringLiteral("ERROR: KeyPad image file [") + named + QStringLiteral("] named by MHS file ") +
                          mhsSource + QStringLiteral(" is not in the MHS file's folder!"));
        if (!QFileInfo(path).isFile())
            return refuse(QStringLiteral("ERROR: KeyPad image file [") + path + QStringLiteral("] named by MHS file ") +
                          mhsSource + QStringLiteral(" does not exist!"));
        if (!IsReadablePicture(path))
            return refuse(QStringLiteral("ERROR: KeyPad image file [") + path + QStringLiteral("] named by MHS file ") +
                          mhsSource + QStringLiteral(" is not a readable picture!"));
    }
    return std::nullopt;
}

// A custom keypad: the .MHS file (already copied) is read from where it was
// chosen, its pictures taken by their bare names from its folder; the
// pictures are copied into the application folder and the record keeps bare
// names.
void ReadCustomKeyPad(TKeyPadProps& r, int16_t k, const QString& mhsSource) {
    LoadMHSInfoBesideFile(mhsSource, k);
    for (const QString& picture : {r.strImageFile, r.strPressedImageFile})
        if (!picture.isEmpty()) CopyIntoApplicationFolder(MHSPicturePath(mhsSource, picture));
    r.strMHSFile = GetFileName(mhsSource);
    r.strImageFile = platform::baseName(r.strImageFile);
    r.strPressedImageFile = platform::baseName(r.strPressedImageFile);
}

// The size a custom keypad is stored with: that of the picture its .MHS file
// names, taken by its bare name from the .MHS file's folder (the canvas
// sizes the keypad by its picture); invalid when the picture cannot be read.
QSize CustomKeyPadSize(const QString& mhsSource) {
    const QString picture = MHSPicturePath(mhsSource, ReadMHSPictureNames(mhsSource).image);
    if (picture.isEmpty()) return QSize();
    return PictureControlSize(picture);
}

} // namespace

// ---- Keypad ---------------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeKeyPadEdit(int16_t iControlIndex) {
    return MakeEdit<KeyPadEdit>(iControlIndex, &DesignerState::KeyPadProps, [](KeyPadEdit& e, const TKeyPadProps& r) {
        e.tbLeft = e.shownTB[0] = QString::number(r.iTBLeft);
        e.tbTop = e.shownTB[1] = QString::number(r.iTBTop);
        e.tbWidth = e.shownTB[2] = QString::number(r.iTBWidth);
        e.tbHeight = e.shownTB[3] = QString::number(r.iTBHeight);
        e.shownLeft = e.left;
        e.shownTop = e.top;
        // Any stored type but numeric and alphanumeric shows as custom.
        e.keyPadType =
            (r.iKeyPadType == KP_NUMERIC || r.iKeyPadType == KP_ALPHANUMERIC) ? r.iKeyPadType : int16_t(KP_CUSTOM);
        e.mhsFile = r.strMHSFile;
        e.displayString = r.strDisplayString;
        e.formatString = r.strFormatString;
        e.minEntries = QString::number(r.iMinEntries);
        e.options = KeyEntryOptionsFromFlags(r.lFlags);
        e.options.borderVisible = r.bBorderVisible != 0;
        e.foreColor = r.lTextColor;
        e.storedCallback = r.strCallbackFunction;
    });
}

DialogOutcome KeyPadEdit::Validate() const {
    DialogOutcome o;
    // A custom keypad's source keeps the .MHS file's bare name.
    if (RefuseTextsSourcesCannotHold(*this, o,
                                     {{keyPadType == KP_CUSTOM ? SourceFileName(mhsFile) : QString(),
                                       "txtImageFilename"}}))
        return o;
    // The fit test checks the size that will be stored: a custom keypad's
    // is its picture's, read through the chosen .MHS file.
    KeyPadEdit sized = *this;
    if (keyPadType == KP_CUSTOM && !mhsFile.isEmpty()) {
        if (const QSize size = CustomKeyPadSize(NamedSourcePath(mhsFile)); size.isValid()) {
            sized.width = QString::number(size.width());
            sized.height = QString::number(size.height());
        }
    }
    if (ValidateFieldValues(sized, o)) return o;
    if (o.Refuse(ValidateChangedCallbackName(callback.function, storedCallback, kCallback, false))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (keyPadType == KP_CUSTOM && mhsFile.isEmpty()) {
        o.refusal = FieldError{QStringLiteral("txtImageFilename"),
                               QStringLiteral("No custom keypad image filename specified!")};
        return o;
    }
    if (keyPadType == KP_CUSTOM && o.Refuse(ValidateCustomKeyPadFile(NamedSourcePath(mhsFile)))) return o;
    if (RefuseLongStrings(o, options.appControl, displayString, formatString)) return o;
    if (RefuseStringsSourcesCannotHold(o, displayString, formatString)) return o;
    if (RefuseStrings(o, options.appControl, keyPadType, displayString, formatString)) return o;
    if (o.Refuse(ValidateChangedCallbackNotName(callback.function, storedCallback, storedName, kCallback))) return o;
    // The text box may lie left of or above the form's edge (a keypad placed
    // at the top has its text box above it); its size may not be negative.
    const struct {
        const QString& text;
        const char* field;
        const char* caption;
        int min;
    } box[] = {{tbLeft, "txtTBLeft", "Textbox Left", -32768},
               {tbTop, "txtTBTop", "Textbox Top", -32768},
               {tbWidth, "txtTBWidth", "Textbox Width", 0},
               {tbHeight, "txtTBHeight", "Textbox Height", 0}};
    for (const auto& b : box)
        if (o.Refuse(ValidateWholeNumber(b.text, QLatin1String(b.field), QLatin1String(b.caption), b.min))) return o;
    if (o.Refuse(ValidateMinEntries(minEntries))) return o;
    ValidateCommonNumbers(*this, o, true, false, true);
    return o;
}

void KeyPadEdit::CopyFiles() const {
    if (keyPadType == KP_CUSTOM) CopyIntoApplicationFolder(NamedSourcePath(mhsFile));
}

std::vector<int16_t> KeyPadEdit::WriteRecord() const {
    TKeyPadProps& r = EditRecord(*this, &DesignerState::KeyPadProps);
    WriteCommonToRecord(*this, r);
    // The text box moves with the keypad when only the keypad was moved.
    int16_t dx = 0, dy = 0;
    if (tbLeft == shownTB[0] && tbTop == shownTB[1] && tbWidth == shownTB[2] && tbHeight == shownTB[3]) {
        dx = int16_t(EditInt(left) - EditInt(shownLeft));
        dy = int16_t(EditInt(top) - EditInt(shownTop));
    }
    r.iTBLeft = int16_t(EditInt(tbLeft) + dx);
    r.iTBTop = int16_t(EditInt(tbTop) + dy);
    r.iTBWidth = EditInt(tbWidth);
    r.iTBHeight = EditInt(tbHeight);
    r.iMinEntries = EditInt(minEntries);
    r.iKeyPadType = keyPadType;
    if (keyPadType == KP_CUSTOM) ReadCustomKeyPad(r, propIndex, NamedSourcePath(mhsFile));
    else r.strImageFile = StandardKeyPadPicture(keyPadType);
    r.bBorderVisible = StoredFlag(options.borderVisible);
    r.strDisplayString = displayString;
    r.strFormatString = formatString;
    r.lFlags = KeyPadOptionFlags(options);
    r.lTextColor = foreColor;
    return {};
}

// ---- Edit field -------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeEditFieldEdit(int16_t iControlIndex) {
    return MakeEdit<EditFieldEdit>(
        iControlIndex, &DesignerState::EditFieldProps, [](EditFieldEdit& e, const TEditFieldProps& r) {
            // Any other stored type shows the dialog's first choice, Numeric.
            e.keyPadType = r.iKeyPadType == KP_ALPHANUMERIC ? int16_t(KP_ALPHANUMERIC) : int16_t(KP_NUMERIC);
            e.displayString = r.strDisplayString;
            e.formatString = r.strFormatString;
            e.minEntries = QString::number(r.iMinEntries);
            e.options = KeyEntryOptionsFromFlags(r.lFlags);
            e.options.wink = false;
            e.visible = e.wasVisible = (r.lFlags & kEditFieldVisibleBit) != 0;
            e.foreColor = r.lColor;
            e.storedCallback = r.strCallbackFunction;
        });
}

DialogOutcome EditFieldEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o)) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateChangedCallbackName(callback.function, storedCallback, kCallback, false))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (RefuseLongStrings(o, options.appControl, displayString, formatString)) return o;
    if (RefuseStringsSourcesCannotHold(o, displayString, formatString)) return o;
    if (RefuseStrings(o, options.appControl, keyPadType, displayString, formatString)) return o;
    if (o.Refuse(ValidateChangedCallbackNotName(callback.function, storedCallback, storedName, kCallback))) return o;
    if (o.Refuse(ValidateMinEntries(minEntries))) return o;
    ValidateCommonNumbers(*this, o, true, false, true);
    return o;
}

std::vector<int16_t> EditFieldEdit::WriteRecord() const {
    TEditFieldProps& r = EditRecord(*this, &DesignerState::EditFieldProps);
    WriteCommonToRecord(*this, r);
    r.iMinEntries = EditInt(minEntries);
    r.iKeyPadType = keyPadType;
    r.strDisplayString = displayString;
    r.strFormatString = formatString;
    KeyEntryOptions flags = options;
    flags.wink = false;
    r.lFlags = EditFieldOptionFlags(flags, visible);
    r.lColor = foreColor;
    return {};
}

// ---- Hardware keypad ----------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeHardKeyPadEdit(int16_t iControlIndex) {
    return MakeEdit<HardKeyPadEdit>(iControlIndex, &DesignerState::HardKeyPadProps,
                                    [](HardKeyPadEdit& e, const THardKeyPadProps& r) {
                                        e.enabled = (r.lFlags & kHardKeyPadEnabled) != 0;
                                        e.beepOnPress = (r.lFlags & kHardKeyPadBeep) != 0;
                                        const auto& arr = g().HardKeyPadProps;
                                        e.activeKeys = ActiveKeysFromString(
                                            arr.UBound() >= 1 ? arr[1].strActiveKeys : r.strActiveKeys);
                                        e.storedCallback = r.strCallbackFunction;
                                    });
}

DialogOutcome HardKeyPadEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o)) return o;
    if (o.Refuse(ValidateLockedCallback(callback.function, storedCallback, storedName, kCallback, false))) return o;
    o.Refuse(ValidateUniqueControlInfo(*this));
    return o;
}

std::vector<int16_t> HardKeyPadEdit::WriteRecord() const {
    auto& arr = g().HardKeyPadProps;
    arr[1].strActiveKeys = ActiveKeyString(activeKeys);
    THardKeyPadProps& r = EditRecord(*this, &DesignerState::HardKeyPadProps);
    r.iControlIndex = slot;
    r.strCallbackFunction = callback.function;
    r.lFlags = HardKeyPadOptionFlags(enabled, beepOnPress);
    return {};
}

} // namespace pw
