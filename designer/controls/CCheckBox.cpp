/*
 * Carries a check box between its property record, its canvas element, the saved text form (SCR)
 * and the compiled binary form (FRM). DoInitProps sets up record, element and slot with defaults,
 * and DoUpdateControl brings the element in line with the record. DoDisplayProps finds the record
 * through the number in the element's tag. The SCR writer and reader share one field order, while
 * the FRM writer has its own and packs visibility into the word from GetCheckBoxOptions.
 */
#include "designer/controls/CCheckBox.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

#include <QImage>

namespace pw {
namespace {
// Defined before kCheckBoxTemplate, whose initialiser reads it; within one file, initialisation
// follows the order of definition.
const ControlTypeInfo& kCheckBoxType = ControlType(CTL_CHECKBOX);
const QString kCheckBoxTemplate = kCheckBoxType.TemplateName();
} // namespace

void CCheckBox::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                            bool bAutoGenIDs) {
    DesignerState& s = g();
    // The number k names both the property record and the element of the template array, and it is
    // repeated in the tag. Record 4 gets the tag "__CHK|4" and the caption "CheckBox4".
    const int16_t k = s.CheckBoxProps.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kCheckBoxTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tabStop = false;
    el->tag = QStringLiteral("__CHK|") + QString::number(k);
    InitControlSlot(iControlIndex, el, kCheckBoxType.Prefix(), k, bAutoGenIDs);
    // A reused record starts empty: no images or colour of a deleted control.
    TCheckBoxProps& r = s.CheckBoxProps[k];
    // The link back to the slot and the in-use mark make the record belong to this control. Image
    // names and text colour are not set below; they rely on the record starting empty.
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnSelect"));
    r.iCallbackIndex = 0;
    // A hotspot ID is drawn only when IDs are generated automatically; otherwise it is 0 until a
    // value is loaded or assigned.
    r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    InitDefaultFont(r, el);
    r.strCaption = QStringLiteral("CheckBox") + QString::number(k);
    r.bBorderVisible = kFalse;
    r.bSelected = kTrue;
    r.bVisible = kTrue;
    r.bBeepOnPress = kTrue;
    // Needs no doubling of ampersands as in DoUpdateControl, since the default text contains none.
    el->caption = r.strCaption;
    el->appearance = 0;
}

void CCheckBox::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TCheckBoxProps& r = g().CheckBoxProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // In a control caption a single "&" marks the shortcut letter. Doubling it shows the character
    // itself, so "A & B" is handed over as "A && B"; the record keeps the plain text.
    el->caption = DoubleAmpersands(r.strCaption);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    // Any nonzero flag becomes 1, the checked state of the element.
    el->value = r.bSelected ? 1 : 0;
    el->appearance = r.bBorderVisible ? 1 : 0;
    PlaceElementFromSlot(el, c);
    // The checked image is shown; the unchecked one only on the terminal.
    el->pictureFile.clear();
    // Cleared before the test, so that an image removed from the record also disappears from the
    // canvas.
    el->picture = QImage();
    if (!r.strCheckedImageFile.isEmpty()) {
        // The record holds the name as entered; the path is resolved against the application
        // folder at each redraw and kept in the element alone.
        el->pictureFile = ResolveMediaPath(r.strCheckedImageFile, ApplicationFolder());
        el->picture = LoadPictureFile(el->pictureFile);
    }
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_CHECKBOX, int16_t(iPropertyIndex));
    el->foreColor = r.lForeColor;
}

void CCheckBox::DoDisplayProps(int16_t Index) {
    // Reads field 1 of the tag, the record number: 4 for "__CHK|4".
    ShowPropsDialog(CTL_CHECKBOX, TagField(TemplateElement(kCheckBoxTemplate, Index)->tag, 1));
}

void CCheckBox::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TCheckBoxProps& r = g().CheckBoxProps[iPropertyIndex];
    // Sixteen values in the order DoLoadSCRRecord expects as fields 7 to 22. Unlike the button,
    // the callback values come before the font.
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), r.strFontName, QString::number(r.iFontSize),
                              ScrBool(r.bBold), ScrBool(r.bItalic), ScrBool(r.bUnderline), r.strCaption,
                              r.strUncheckedImageFile, r.strCheckedImageFile, ScrBool(r.bBorderVisible),
                              ScrBool(r.bSelected), ScrBool(r.bVisible), ScrBool(r.bBeepOnPress),
                              QString::number(r.lForeColor)});
}

void CCheckBox::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TCheckBoxProps& r) {
        r.strCallbackFunction = ScrField(arrRetVal, 7);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 8));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 9));
        // The font takes five fields, 10 to 14, so the caption is read from 15. A change in the
        // number of font fields would move everything after it.
        ReadScrFontFields(r, arrRetVal, 10);
        r.strCaption = ScrField(arrRetVal, 15);
        r.strUncheckedImageFile = ScrField(arrRetVal, 16);
        r.strCheckedImageFile = ScrField(arrRetVal, 17);
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 18));
        r.bSelected = ScrToBool(ScrField(arrRetVal, 19));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 20));
        r.bBeepOnPress = ScrToBool(ScrField(arrRetVal, 21));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 22));
        // Registers the ID just read from the file, so it has to follow the assignment to
        // iHotSpotID.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID);
    });
}

int16_t CCheckBox::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                    TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                    const QString& strApplFolderName) {
    const TCheckBoxProps& r = g().CheckBoxProps[iPropertyIndex];
    // Each call continues at the position the previous one returned; leaving out or swapping a
    // call would move the fields behind it.
    int16_t pos = AppendRecordHead(byRecord, kCheckBoxType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendRecordFontFields(byRecord, pos, r);
    // The only place where visibility enters the compiled record. The border is in this word too
    // and is written again as a boolean below.
    pos = AppendInteger(byRecord, GetCheckBoxOptions(r), pos);
    pos = AppendCaptionField(byRecord, pos, r.strCaption, 65);
    // The unchecked image comes before the checked one, as in the SCR form; both are written even
    // though the canvas shows just the checked one.
    pos = AppendMediaFileField(byRecord, pos, r.strUncheckedImageFile, strApplFolderName, QStringLiteral("BMP"),
                               "Unchecked Image");
    pos = AppendMediaFileField(byRecord, pos, r.strCheckedImageFile, strApplFolderName, QStringLiteral("BMP"),
                               "Checked Image");
    pos = AppendBoolean(byRecord, r.bBorderVisible, pos);
    pos = AppendBoolean(byRecord, r.bSelected, pos);
    pos = AppendBoolean(byRecord, r.bBeepOnPress, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    return pos;
}

void CCheckBox::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TCheckBoxProps& d, const TCheckBoxProps& keep) {
        // Unlike a copied button, which gets a new hotspot ID, the destination keeps the one it
        // already has, along with its callback index and caption.
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
        d.strCaption = keep.strCaption;
    });
}

int16_t CCheckBox::GetCheckBoxOptions(const TCheckBoxProps& ctl) {
    try {
        // Visible adds 1 and the border adds 2: a visible box with a border gives 3, a hidden one
        // with a border 2, a hidden one without a border 0.
        return int16_t((ctl.bVisible ? 1 : 0) + (ctl.bBorderVisible ? 2 : 0));
    } catch (...) {
        ErrorIn(QStringLiteral("CCheckBox.GetCheckBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
