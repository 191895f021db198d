/*
 * Drives a radio button drawn from two canvas elements, an outer box and an inner option, that
 * share one record number. DoUpdateControl spreads the record's caption, colours and selected
 * state over them. The group table in the shared designer state names the selected control of a
 * group, so loading, copying and deleting have to keep it in agreement with bSelected in the
 * records. The source line is written and read in one field order, and the compiled record has a
 * fixed layout.
 */
#include "designer/controls/CRadioButton.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kRadioButtonType = ControlType(CTL_RADIOBUTTON);
const QString kRadioButtonTemplate = kRadioButtonType.TemplateName();
const QString kOption = QStringLiteral("optRB");

// The option button fills the box's inner area.
void FitOption(CanvasElement* opt, const CanvasElement* box) {
    // Position 1 and a size 2 smaller leave one unit of the box showing on each side: a box 100
    // wide gets an option 98 wide. A box under 2 units gives size 0, not a negative one.
    opt->left = 1;
    opt->top = 1;
    opt->width = std::max(0, box->width - 2);
    opt->height = std::max(0, box->height - 2);
}

} // namespace

void CRadioButton::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                               bool bAutoGenIDs) {
    DesignerState& s = g();
    const int16_t k = s.RadioButtonProps.TakeFreeRecord();
    CanvasElement* box = LoadTemplateElement(kRadioButtonTemplate, k, iLeft, iTop, iWidth, iHeight);
    CanvasElement* opt = LoadTemplateElement(kOption, k, 1, 1, iWidth, iHeight);
    opt->containerArray = kRadioButtonTemplate;
    FitOption(opt, box);
    box->tabStop = false;
    opt->tabStop = false;
    // Both elements carry the same tag, with the record number as field 1 after the marker;
    // DoDisplayProps reads it from there.
    box->tag = opt->tag = QStringLiteral("__OPT|") + QString::number(k);
    InitControlSlot(iControlIndex, box, kRadioButtonType.Prefix(), k, bAutoGenIDs);
    TRadioButtonProps& r = s.RadioButtonProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    // Built from the slot's name, so InitControlSlot must have run first.
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnSelect"));
    r.iCallbackIndex = 0;
    r.iHotSpotID = 0;  // a reused record keeps nothing of a deleted button
    InitDefaultFont(r, opt);
    r.strCaption = QStringLiteral("Option") + QString::number(k);
    r.bTransparent = kFalse;
    r.bSelected = kFalse;
    r.bVisible = kTrue;
    r.bBeepOnPress = kTrue;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
    r.iGroupNum = 0;
    opt->caption = r.strCaption;
    opt->appearance = 0;
    opt->backColor = 0xFFFFFF;
    opt->foreColor = 0;
}

void CRadioButton::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    DesignerState& s = g();
    const TRadioButtonProps& r = s.RadioButtonProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* box = c.ctlCanvas;
    // The slot holds just the box; the option is found under the same canvas index in its own
    // array.
    CanvasElement* opt = s.doc.Element(kOption, c.iCanvasIndex);
    if (!box || !opt) RaiseError(errObjectRequired);
    opt->caption = DoubleAmpersands(r.strCaption);
    ApplyElementFont(opt, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    opt->value = r.bSelected ? 1 : 0;
    // A transparent button is given no back colour here; the record keeps the colour for when it
    // is made opaque again.
    if (r.bTransparent) {
        opt->appearance = 1;
    } else {
        opt->appearance = 0;
        opt->backColor = r.lBackColor;
    }
    PlaceElementFromSlot(box, c);
    // Must follow the placing of the box, whose new size it reads.
    FitOption(opt, box);
    // ApplyVisibility sets just the element it is given, so the inner option is switched here.
    opt->visible = r.bVisible != 0;
    ApplyVisibility(box, int16_t(iControlIndex), r.bVisible != 0, CTL_RADIOBUTTON, int16_t(iPropertyIndex));
    opt->foreColor = r.lForeColor;
}

void CRadioButton::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_RADIOBUTTON, TagField(TemplateElement(kRadioButtonTemplate, Index)->tag, 1));
}

void CRadioButton::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TRadioButtonProps& r = g().RadioButtonProps[iPropertyIndex];
    // Fifteen fields, read back at indices 7 to 21 by DoLoadSCRRecord.
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex), r.strFontName,
                              QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCaption, ScrBool(r.bTransparent), ScrBool(r.bSelected),
                              ScrBool(r.bVisible), ScrBool(r.bBeepOnPress), QString::number(r.lBackColor),
                              QString::number(r.lForeColor), QString::number(r.iGroupNum)});
}

// Each statement is skipped when it fails; a short line keeps the defaults
// of InitProps and the control is drawn all the same.
void CRadioButton::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    DesignerState& s = g();
    const QStringList& a = arrRetVal;
    LoadRecordSkipping(iControlIndex, [&](TRadioButtonProps& r) {
        // Positions are fixed, so one unreadable value costs that property alone: a bad font size
        // at 10 leaves the default, and bBold is still read from 11.
        SkipOnError([&] { r.strCallbackFunction = ScrField(a, 7); });
        SkipOnError([&] { r.iCallbackIndex = ScrToInt16(ScrField(a, 8)); });
        SkipOnError([&] { r.strFontName = ScrField(a, 9); });
        SkipOnError([&] { r.iFontSize = ScrToInt16(ScrField(a, 10)); });
        SkipOnError([&] { r.bBold = ScrToBool(ScrField(a, 11)); });
        SkipOnError([&] { r.bItalic = ScrToBool(ScrField(a, 12)); });
        SkipOnError([&] { r.bUnderline = ScrToBool(ScrField(a, 13)); });
        SkipOnError([&] { r.strCaption = ScrField(a, 14); });
        SkipOnError([&] { r.bTransparent = ScrToBool(ScrField(a, 15)); });
        SkipOnError([&] { r.bSelected = ScrToBool(ScrField(a, 16)); });
        SkipOnError([&] { r.bVisible = ScrToBool(ScrField(a, 17)); });
        SkipOnError([&] { r.bBeepOnPress = ScrToBool(ScrField(a, 18)); });
        SkipOnError([&] { r.lBackColor = ScrToLong(ScrField(a, 19)); });
        SkipOnError([&] { r.lForeColor = ScrToLong(ScrField(a, 20)); });
        SkipOnError([&] { r.iGroupNum = ScrToInt16(ScrField(a, 21)); });
        // The group number comes from the source text, so it is checked before it indexes the
        // table. When several buttons of a group are marked selected, the one loaded last is named
        // there.
        if (r.bSelected && r.iGroupNum >= 0 && r.iGroupNum < int(s.gRadioGroups.size())) {
            s.gRadioGroups[size_t(r.iGroupNum)].bSelected = kTrue;
            s.gRadioGroups[size_t(r.iGroupNum)].iSelectedIndex = iControlIndex;
        }
    });
}

int16_t CRadioButton::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                       TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                       const QString& strApplFolderName) {
    const TRadioButtonProps& r = g().RadioButtonProps[iPropertyIndex];
    // The 99 bytes are made up of head 11, callback 4, font 5, options 2, caption 65, three flags
    // 3, two colours 8 and group 1.
    int16_t pos = AppendRecordHead(byRecord, kRadioButtonType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendInteger(byRecord, GetRadioButtonOptions(r), pos);
    pos = AppendCaptionField(byRecord, pos, r.strCaption, 65);
    pos = AppendBoolean(byRecord, r.bTransparent, pos);
    pos = AppendBoolean(byRecord, r.bSelected, pos);
    pos = AppendBoolean(byRecord, r.bBeepOnPress, pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    // The group is stored in a single byte; 256 would wrap to 0 in the cast, so it raises instead.
    if (r.iGroupNum < 0 || r.iGroupNum > 255) RaiseError(errOverflow);
    pos = AppendByte(byRecord, uint8_t(r.iGroupNum), pos);
    return pos;
}

void CRadioButton::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TRadioButtonProps& d, const TRadioButtonProps& keep) {
        d.iCallbackIndex = keep.iCallbackIndex;
        d.strCaption = keep.strCaption;
        // One selected button per group: the copy comes unselected, so the
        // group table still names the source.
        d.bSelected = kFalse;
    });
}

void CRadioButton::DoDeleteArraySlot(int16_t iPropertyIndex) {
    DesignerState& s = g();
    // The group table stores control indices, not record numbers, so the match goes through
    // r.iControlIndex. An index of -1 stands for no selection.
    TRadioButtonProps& r = s.RadioButtonProps[iPropertyIndex];
    // The group table no longer names a deleted button.
    for (RadioGroup& grp : s.gRadioGroups)
        if (grp.iSelectedIndex == r.iControlIndex) grp = RadioGroup{kFalse, -1};
    r.bInUse = kFalse;
}

// Does no more than the range check in Slot, which raises when the index is out of bounds; the
// record's hotspot ID is left as it is.
void CRadioButton::DoRegenerateControlHotSpot(int16_t iControlID) { Slot(iControlID); }

int16_t CRadioButton::GetRadioButtonOptions(const TRadioButtonProps& ctl) {
    try {
        // Transparency, selection and beep are separate bytes of the compiled record, so this word
        // carries visibility alone.
        return ctl.bVisible != 0 ? 1 : 0;
    } catch (...) {
        ErrorIn(QStringLiteral("CRadioButton.GetRadioButtonOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
