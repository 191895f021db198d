/*
 * Keeps each edit field's record in g().EditFieldProps in step with its canvas element, its line
 * in the form source and its binary record in the compiled form. DoInitProps claims a record, ties
 * it to an element and a control slot and sets defaults; DoLoadSCRRecord overwrites those defaults
 * with source values, and DoUpdateControl repaints the element from the record. Both build methods
 * only read the record. Source fields are known by position alone, so DoBuildSCRRecord and
 * DoLoadSCRRecord must change together.
 */
#include "designer/controls/CEditField.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kEditFieldType = ControlType(CTL_EDITFIELD);
// Must stay below kEditFieldType: globals of one source file are initialised in order of
// declaration, and this one reads the other.
const QString kEditFieldTemplate = kEditFieldType.TemplateName();

// Flag bits.
constexpr int32_t EF_VISIBLE = 1, EF_BORDER = 16, EF_PASSWORD = 32, EF_LEADING_ZERO = 64, EF_RIGHT_TO_LEFT = 128,
                  EF_SKIP_LITERALS = 256, EF_SHOW_CURSOR = 1024, EF_BEEP = 16384, EF_APP_CONTROL = 32768;
constexpr int32_t kDefaultFlags = EF_VISIBLE | EF_BORDER | EF_LEADING_ZERO | EF_BEEP;  // 16465
} // namespace

// Packs the low 16 flag bits unchanged into a signed word. With EF_APP_CONTROL set the result is
// negative: 16465 + 32768 = 49233 is returned as -16303, with the same bit pattern.
int16_t CEditField::GetEditFieldOptions(const TEditFieldProps& ctl) {
    try {
        return int16_t(uint16_t(ctl.lFlags & 0xFFFF));
    } catch (...) {
        ErrorIn(QStringLiteral("CEditField.GetEditFieldOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

// The 14 values written here come back as fields 7 to 20 in DoLoadSCRRecord. A new value belongs
// at the end, or all later indexes there must move.
void CEditField::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TEditFieldProps& r = g().EditFieldProps[iPropertyIndex];
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), QString::number(r.lFlags), QString::number(r.iMinEntries),
                              QString::number(r.iKeyPadType), r.strCallbackFunction,
                              QString::number(r.iCallbackIndex), QString::number(r.iHotSpotID),
                              r.strDisplayString, r.strFormatString, QString::number(r.lColor)});
}

// Each Append call returns the position for the next one, so the order of the calls is the layout
// of the record. The callback index is kept in the source line only and is not passed on here.
int16_t CEditField::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                     TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                     const QString& strApplFolderName) {
    const TEditFieldProps& r = g().EditFieldProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kEditFieldType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendInteger(byRecord, GetEditFieldOptions(r), pos);
    pos = AppendInteger(byRecord, r.iMinEntries, pos);
    pos = AppendInteger(byRecord, r.iKeyPadType, pos);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    // A string as long as its field or longer is cut so that the field
    // keeps its terminating zero; the later fields never shift.
    pos = AppendString(byRecord, r.strDisplayString, pos, 65, "Display String");
    pos = AppendString(byRecord, r.strFormatString, pos, 65, "Format String");
    pos = AppendLong(byRecord, r.lColor, pos);
    return pos;
}

void CEditField::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_EDITFIELD, ElementRecordIndex(kEditFieldTemplate, Index));
}

void CEditField::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TEditFieldProps& r) {
        ReadScrFontFields(r, arrRetVal, 7);
        r.lFlags = ScrToLong(ScrField(arrRetVal, 12));
        r.iMinEntries = ScrToInt16(ScrField(arrRetVal, 13));
        r.iKeyPadType = ScrToInt16(ScrField(arrRetVal, 14));
        r.strCallbackFunction = ScrField(arrRetVal, 15);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 16));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 17));
        r.strDisplayString = ScrField(arrRetVal, 18);
        r.strFormatString = ScrField(arrRetVal, 19);
        r.lColor = ScrToLong(ScrField(arrRetVal, 20));
        // Comes after the ID has been read from field 17; earlier it would register the ID left by
        // DoInitProps.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID);
    });
}

void CEditField::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                             bool bAutoGenIDs) {
    auto& arr = g().EditFieldProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kEditFieldTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kEditFieldType.Prefix(), k, bAutoGenIDs);
    TEditFieldProps& r = arr[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    InitDefaultFont(r, el);
    r.lFlags = kDefaultFlags;
    r.iMinEntries = 0;
    r.iKeyPadType = 2;
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnKeyEntry"));
    r.iCallbackIndex = 0;
    // Without automatic IDs the field starts at 0 until a value is loaded or set.
    r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    // Both strings are ten characters long, one placeholder for each format character.
    r.strDisplayString = QStringLiteral("__________");
    r.strFormatString = QStringLiteral("NNNNNNNNNN");
    el->caption = r.strDisplayString;
    r.lColor = 0;
}

void CEditField::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TEditFieldProps& r = g().EditFieldProps[iPropertyIndex];
    CanvasElement* el = SlotElement(iControlIndex);
    // Only a starting state: ApplyVisibility below has the last word, using the EF_VISIBLE bit.
    el->visible = true;
    PlaceElementFromSlot(el, Slot(iControlIndex));
    el->caption = r.strDisplayString;
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    el->borderStyle = (r.lFlags & EF_BORDER) ? 1 : 0;
    el->alignment = (r.lFlags & EF_RIGHT_TO_LEFT) ? 1 : 0;
    ApplyVisibility(el, int16_t(iControlIndex), (r.lFlags & EF_VISIBLE) != 0, CTL_EDITFIELD,
                    int16_t(iPropertyIndex));
    el->foreColor = r.lColor;
}

// Answers from the stored flag, not from the element, whose visible member DoUpdateControl sets to
// true for a while.
bool CEditField::DobVisible(int iControlIndex, int iPropertyIndex) {
    return (g().EditFieldProps[iPropertyIndex].lFlags & EF_VISIBLE) != 0;
}

} // namespace pw
