/*
 * Handles keypad controls, each made of a keypad picture and a text label that shows the entry.
 * The properties live in the shared KeyPadProps array, while the slot holds the position of the
 * picture. Creation sets up a standard numeric keypad, and loading replaces those values from text
 * fields. DoUpdateControl redraws both elements, reading the keypad definition again first for the
 * custom type. Compiling writes a binary record whose tail depends on the keypad type and adds the
 * pictures it uses to the shared media dictionary.
 */
#include "designer/controls/CKeyPad.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/FileStatusMemo.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/MhsFile.h"
#include "designer/core/AppFiles.h"
#include "designer/core/RecordBuilders.h"
#include "platform/WinPath.h"

#include <QFileInfo>


namespace pw {
namespace {
const ControlTypeInfo& kKeyPadType = ControlType(CTL_KEYPAD);
const QString kKeyPadTemplate = kKeyPadType.TemplateName();
const QString kTextTemplate = QStringLiteral("kbdTextTemplate");
const QString kTextTag = QStringLiteral("CTL_KEYPAD_TEXTBOX");
const QString kNumericNormal = StandardKeyPadPictureName(KP_NUMERIC, false);
const QString kNumericPressed = StandardKeyPadPictureName(KP_NUMERIC, true);
const QString kAlphaNormal = StandardKeyPadPictureName(KP_ALPHANUMERIC, false);
const QString kAlphaPressed = StandardKeyPadPictureName(KP_ALPHANUMERIC, true);
// Height of the keypad text label as the main window designs it.
constexpr int kTextLabelHeight = 20;
// Largest record: a custom keypad with 127 extended hotspots.
constexpr int kMaxKeyPadRecord = 236 + 46 * kMaxKeyPadHotSpots;

// Entries are keyed by the file name without its folder, so the same name reached through two
// paths is listed once, with the kind given first. An empty name adds nothing, which lets callers
// pass optional pictures without testing them.
void AddMedia(const QString& name, const QString& kind) {
    const QString bare = platform::baseName(name);
    if (bare.isEmpty()) return;
    Dictionary& media = g().gdicMediaFiles;
    if (!media.Exists(bare)) media.Add(bare, kind);
}
} // namespace

int16_t CKeyPad::GetKeyPadOptions(const TKeyPadProps& ctl) {
    try {
        // Starts from the stored flags, and the two booleans can only add bits: a bit already set
        // in lFlags stays set even when its boolean is false.
        int32_t o = ctl.lFlags;
        if (ctl.bVisible) o |= 0x01;
        if (ctl.bBorderVisible) o |= 0x02;
        // Any flag from bit 15 upwards is folded into 0x8000 so that it survives the cut to 16
        // bits. A visible keypad with lFlags 0x10000 becomes 0x18001 here and 0x8001 after the
        // mask.
        if (ctl.lFlags & ~int32_t(0x7FFF)) o |= 0x8000;
        return int16_t(uint16_t(o & 0xFFFF));
    } catch (...) {
        ErrorIn(QStringLiteral("CKeyPad.GetKeyPadOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CKeyPad::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TKeyPadProps& r = g().KeyPadProps[iPropertyIndex];
    // These 21 values are read back by position as fields 7 to 27, so a change in order must be
    // made in DoLoadSCRRecord too. The picture name is not among them; it is derived again from
    // the keypad type or, for a custom keypad, after the definition file is read.
    strSpecificRec = ScrJoin({r.strMHSFile, r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold),
                              ScrBool(r.bItalic), ScrBool(r.bUnderline), QString::number(r.lFlags),
                              QString::number(r.iMinEntries), QString::number(r.iKeyPadType),
                              r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), r.strDisplayString, r.strFormatString,
                              ScrBool(r.bBorderVisible), ScrBool(r.bVisible), QString::number(r.iTBLeft),
                              QString::number(r.iTBTop), QString::number(r.iTBWidth),
                              QString::number(r.iTBHeight), QString::number(r.lTextColor)});
}

int16_t CKeyPad::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                  TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                  const QString& strApplFolderName) {
    const TKeyPadProps& r = g().KeyPadProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    // A custom keypad's hotspot table can outgrow the generation's buffer.
    if (byRecord.size() < kMaxKeyPadRecord) byRecord.append(QByteArray(kMaxKeyPadRecord - byRecord.size(), '\0'));

    // Each append call returns the offset after the field it wrote, so the order of these
    // statements is the binary layout. Moving or dropping one shifts every field behind it.
    int16_t pos = AppendByte(byRecord, kKeyPadType.frmType, 0);
    tsCTRLIDS_H.WriteLine(CtrlIdsLine(c.strName, c.iControlID));
    pos = AppendInteger(byRecord, c.iControlID, pos);
    // The first rectangle is that of the text box. The keypad itself contributes only its left and
    // top, further down, and its width and height are not written.
    pos = AppendInteger(byRecord, r.iTBLeft, pos);
    pos = AppendInteger(byRecord, r.iTBTop, pos);
    pos = AppendInteger(byRecord, r.iTBWidth, pos);
    pos = AppendInteger(byRecord, r.iTBHeight, pos);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendInteger(byRecord, GetKeyPadOptions(r), pos);
    pos = AppendInteger(byRecord, r.iMinEntries, pos);
    pos = AppendInteger(byRecord, r.iKeyPadType, pos);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, c.iLeft, pos);
    pos = AppendInteger(byRecord, c.iTop, pos);
    pos = AppendString(byRecord, r.strDisplayString, pos, 65, "Display String");
    pos = AppendString(byRecord, r.strFormatString, pos, 65, "Format String");
    // Each branch writes exactly one 33-byte name field, so the text colour that follows has the
    // same offset for every type. Standard keypads leave the name empty and list their normal and
    // pressed pictures as media instead.
    switch (r.iKeyPadType) {
    case KP_CUSTOM:
        pos = AppendString(byRecord, platform::baseName(r.strImageFile), pos, 33, "KeyPad image");
        AddMedia(r.strImageFile, QStringLiteral("BMP"));
        break;
    case KP_NUMERIC:
        pos = AppendString(byRecord, QString(), pos, 33);
        AddMedia(kNumericNormal, QStringLiteral("BMP"));
        AddMedia(kNumericPressed, QStringLiteral("BMP"));
        break;
    case KP_ALPHANUMERIC:
        pos = AppendString(byRecord, QString(), pos, 33);
        AddMedia(kAlphaNormal, QStringLiteral("BMP"));
        AddMedia(kAlphaPressed, QStringLiteral("BMP"));
        break;
    default:
        pos = AppendString(byRecord, QString(), pos, 33);
        break;
    }
    pos = AppendLong(byRecord, r.lTextColor, pos);
    pos = AppendLong(byRecord, 0, pos);
    // Records of standard keypads end here. The pressed picture name and the hotspot table follow
    // only for the custom type.
    if (r.iKeyPadType != KP_CUSTOM) return pos;

    pos = AppendString(byRecord, platform::baseName(r.strPressedImageFile), pos, 33, "KeyPad pressed image");
    AddMedia(r.strPressedImageFile, QStringLiteral("BMP"));
    // The two pictures used after one press are listed as media but get no field in the record.
    // AddMedia skips a name that is empty.
    AddMedia(gstrImageFileAfterOnePress(), QStringLiteral("BMP"));
    AddMedia(gstrPressedImageFileAfterOnePress(), QStringLiteral("BMP"));
    // Both hotspot layouts start with the rectangle, the return value and the kind.
    auto appendHotSpotHead = [&](const auto& e) {
        pos = AppendInteger(byRecord, e.X1, pos);
        pos = AppendInteger(byRecord, e.Y1, pos);
        pos = AppendInteger(byRecord, e.X2, pos);
        pos = AppendInteger(byRecord, e.Y2, pos);
        pos = AppendByte(byRecord, e.RetVal, pos);
        pos = AppendByte(byRecord, e.Kind, pos);
    };
    // A non-empty extended table takes precedence, and the plain table is then not written at all.
    // If both are empty, the plain branch still writes a count of 0, so the count field is present
    // either way.
    if (r.ExtHotSpots.iCount > 0) {
        const TExtHotSpotTable& t = r.ExtHotSpots;
        pos = AppendInteger(byRecord, t.iCount, pos);
        // Entries are numbered from 1, so element 0 of the table is never written. An extended
        // entry takes 8 bytes for the rectangle, 2 for value and kind, 1 for the shifted value, 17
        // for each text and 1 for the modifier: 46 in total, the factor used in kMaxKeyPadRecord.
        // A change to this layout must be carried over to that constant.
        for (int i = 1; i <= t.iCount; ++i) {
            const TExtHotSpot& e = t.Entries.at(size_t(i));
            appendHotSpotHead(e);
            pos = AppendByte(byRecord, e.ShiftedRetVal, pos);
            pos = AppendString(byRecord, e.UTF8String, pos, 17, "Hotspot text");
            pos = AppendString(byRecord, e.ShiftUTF8String, pos, 17, "Hotspot shifted text");
            pos = AppendByte(byRecord, e.Modifier, pos);
        }
    } else {
        const THotSpotTable& t = r.HotSpots;
        pos = AppendInteger(byRecord, t.iCount, pos);
        for (int i = 1; i <= t.iCount; ++i) {
            appendHotSpotHead(t.Entries.at(size_t(i)));
        }
    }
    return pos;
}

void CKeyPad::DoDisplayProps(int16_t Index) {
    // Index numbers the canvas element; the dialog needs the number of the property record, which
    // is looked up from the element.
    ShowPropsDialog(CTL_KEYPAD, ElementRecordIndex(kKeyPadTemplate, Index));
}

void CKeyPad::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TKeyPadProps& r) {
        r.strMHSFile = ScrField(arrRetVal, 7);
        ReadScrFontFields(r, arrRetVal, 8);
        r.lFlags = ScrToLong(ScrField(arrRetVal, 13));
        r.iMinEntries = ScrToInt16(ScrField(arrRetVal, 14));
        r.iKeyPadType = ScrToInt16(ScrField(arrRetVal, 15));
        r.strCallbackFunction = ScrField(arrRetVal, 16);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 17));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 18));
        r.strDisplayString = ScrField(arrRetVal, 19);
        r.strFormatString = ScrField(arrRetVal, 20);
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 21));
        // The border state exists both as a boolean and as a bit in lFlags. A true boolean sets
        // the bit, while a false one leaves the loaded flags as they are.
        if (r.bBorderVisible) r.lFlags |= KPF_BORDER;
        r.bVisible = ScrToBool(ScrField(arrRetVal, 22));
        r.iTBLeft = ScrToInt16(ScrField(arrRetVal, 23));
        r.iTBTop = ScrToInt16(ScrField(arrRetVal, 24));
        r.iTBWidth = ScrToInt16(ScrField(arrRetVal, 25));
        r.iTBHeight = ScrToInt16(ScrField(arrRetVal, 26));
        r.lTextColor = ScrToLong(ScrField(arrRetVal, 27));
        // Standard types get their picture from the installed set, since the text record has no
        // picture field. A custom keypad is left alone here because DoUpdateControl calls
        // LoadMHSInfo before it uses the name.
        if (r.iKeyPadType == KP_NUMERIC) r.strImageFile = InstalledPicture(kNumericNormal);
        else if (r.iKeyPadType == KP_ALPHANUMERIC) r.strImageFile = InstalledPicture(kAlphaNormal);
        // Registration has to follow the reading of the hotspot ID; earlier it would register the
        // value left by creation.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID);
    });
}

void CKeyPad::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                          bool bAutoGenIDs) {
    DesignerState& s = g();
    auto& arr = s.KeyPadProps;
    const int16_t k = arr.TakeFreeRecord();
    const QString numeric = InstalledPicture(kNumericNormal);
    // The standard numeric pictures (normal and pressed, both named by
    // the download list) go into the application folder (only when an
    // application is open).
    const QString appFolder = ApplicationFolder();
    QString picture = numeric;
    if (!appFolder.isEmpty()) {
        QString source = numeric;
        CopyFile(appFolder, source);
        QString pressed = InstalledPicture(kNumericPressed);
        CopyFile(appFolder, pressed);
        // The copy in the application folder is used only if it is really there as a regular file.
        // Otherwise the canvas shows the installed picture, so a copy that did not arrive does not
        // prevent the keypad from being drawn.
        if (StatusOfFile(appFolder + QLatin1Char('/') + kNumericNormal).isFile())
            picture = appFolder + QLatin1Char('/') + kNumericNormal;
    }
    // The element is loaded with size 0 x 0 because a keypad takes its size from its picture. The
    // result is also handed back through iWidth and iHeight, overriding what the caller passed in.
    CanvasElement* el = LoadTemplateElement(kKeyPadTemplate, k, iLeft, iTop, 0, 0);
    const QImage image = LoadPictureFile(picture);
    el->picture = QImage();
    el->width = image.width();
    el->height = image.height();
    el->tag = QString::number(k);
    iHeight = int16_t(el->height);
    iWidth = int16_t(el->width);
    InitControlSlot(iControlIndex, el, kKeyPadType.Prefix(), k, bAutoGenIDs);

    TKeyPadProps& r = arr[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    // The record keeps the installed path even when the picture shown came from the application
    // folder.
    r.strImageFile = numeric;
    r.strFontName = DefFontName();
    r.iFontSize = DefFontSize();
    r.bUnderline = kFalse;
    r.lFlags = KPF_BEEP | KPF_LEADING_ZERO;
    r.iMinEntries = 0;
    r.iKeyPadType = KP_NUMERIC;
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnKeyEntry"));
    r.iCallbackIndex = 0;
    // Without automatic IDs the hotspot ID is 0 instead of a newly allocated number.
    r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    // The sample display and format strings are set only in processing mode 0; in other modes both
    // fields keep what the record already holds.
    if (s.glProcessingMode == 0) {
        r.strDisplayString = QStringLiteral("__________");
        r.strFormatString = QStringLiteral("NNNNNNNNNN");
    }
    r.bBorderVisible = kTrue;
    r.bVisible = kTrue;

    // The keypad text label, directly above the keypad image.
    r.iTextBoxIndex = 1;
    // The label is as wide as the keypad and ends 2 units above it. With the keypad at top 100,
    // the label starts at 100 - 20 - 2 = 78 and its lower edge is at 98.
    CanvasElement* lbl = LoadTemplateElement(kTextTemplate, r.iTextBoxIndex, int16_t(el->left),
                                             int16_t(el->top - kTextLabelHeight - 2), int16_t(el->width),
                                             int16_t(kTextLabelHeight));
    lbl->tag = kTextTag;
    lbl->caption.clear();
    // Bit 2 of the default font attributes means bold and bit 1 italic, so a value of 3 sets both.
    const int32_t attribs = DefFontAttribs();
    if (attribs & 2) r.bBold = kTrue;
    if (attribs & 1) r.bItalic = kTrue;
    ApplyElementFont(lbl, DefFontName(), DefFontSize(), (attribs & 2) != 0, (attribs & 1) != 0, false);
    // The geometry is read back from the loaded label, so the record describes the element as it
    // really stands and DoUpdateControl can restore it later.
    r.iTBLeft = int16_t(lbl->left);
    r.iTBTop = int16_t(lbl->top);
    r.iTBWidth = int16_t(lbl->width);
    r.iTBHeight = int16_t(lbl->height);

    // UpdateControl positions the keypad from the slot and the label from the record, so both must
    // be complete before this call. That is why it stands at the end.
    if (s.glProcessingMode == 0) {
        ControlSlot& c = Slot(iControlIndex);
        c.iLeft = iLeft;
        c.iTop = iTop;
        c.iWidth = iWidth;
        c.iHeight = iHeight;
        UpdateControl(iControlIndex, k);
    }
}

void CKeyPad::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    DesignerState& s = g();
    TKeyPadProps& r = s.KeyPadProps[iPropertyIndex];
    ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // A custom keypad reloads its definition before strImageFile is read below. Since r is a
    // reference into the shared array, changes made to the record during that call are seen here.
    if (r.iKeyPadType == KP_CUSTOM) {
        QString mhs = r.strMHSFile;
        int16_t k = int16_t(iPropertyIndex);
        LoadMHSInfo(mhs, k);
    }
    const QString path = ExistingMediaFile(r.strImageFile);
    const QImage image = LoadPictureFile(path);
    el->picture = QImage();
    el->left = c.iLeft;
    el->top = c.iTop;
    // The size follows the picture, not the slot; a keypad is not stretched.
    el->width = image.width();
    el->height = image.height();
    // A hidden keypad leaves the canvas, as a hidden image does.
    if (r.bVisible != 0) PaintPicture(el, image, path);
    else ClearPaintedPicture(el);
    // Only a custom keypad writes the picture's size back, because its definition may name a
    // picture of other dimensions. For the standard types the slot keeps its current width and
    // height.
    if (r.iKeyPadType == KP_CUSTOM) {
        c.iWidth = int16_t(el->width);
        c.iHeight = int16_t(el->height);
    }
    CanvasElement* lbl = s.doc.Load(kTextTemplate, r.iTextBoxIndex);
    lbl->left = r.iTBLeft;
    lbl->top = r.iTBTop;
    lbl->width = r.iTBWidth;
    lbl->height = r.iTBHeight;
    lbl->tag = kTextTag;
    lbl->caption = r.strDisplayString;
    // A stored font size of 0 is shown as 10, while the record itself keeps the 0.
    ApplyElementFont(lbl, r.strFontName, r.iFontSize == 0 ? int16_t(10) : r.iFontSize, r.bBold != 0,
                     r.bItalic != 0, r.bUnderline != 0);
    lbl->borderStyle = r.bBorderVisible ? 1 : 0;
    // Right-to-left entry fills the text box from its right edge.
    lbl->alignment = (r.lFlags & KPF_RIGHT_TO_LEFT) ? 1 : 0;
    // The label has its own visibility flag, so it must be switched along with the keypad or it
    // would stay on the canvas alone.
    lbl->visible = r.bVisible != 0;
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_KEYPAD, int16_t(iPropertyIndex));
    lbl->foreColor = r.lTextColor;
}

} // namespace pw
