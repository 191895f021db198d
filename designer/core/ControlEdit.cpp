/*
 * Moves a control's common properties between its slot and the text fields of an edit.
 * ReadCommonFromSlot fills the edit and notes the slot, property record and type it came from;
 * ApplyControlEdit accepts the edit only while these still match, then writes it back, redraws and
 * announces the change. The font helpers choose the list a dialog offers and the name it shows.
 */
#include "designer/core/ControlEdit.h"

#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modFonts.h"

namespace pw {

// Surrounding blanks are ignored. Text that is empty, not a whole number or outside the 16-bit
// range gives 0 instead of an error: " 12 " becomes 12, "40000" becomes 0.
int16_t EditInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < -32768 || v > 32767) return 0;
    return int16_t(v);
}

void ReadCommonFromSlot(CommonEdit& e, int16_t iControlIndex) {
    DesignerState& s = g();
    if (iControlIndex < 1 || iControlIndex > kMaxControlSlot) RaiseError(errSubscript);
    const ControlSlot& c = s.ControlArray[size_t(iControlIndex)];
    e.slot = iControlIndex;
    e.propIndex = c.iPropIndex;
    e.ctlType = c.ctlType;
    e.controlID = e.shownControlID = QString::number(c.iControlID);
    e.namePrefix.clear();
    e.name = e.storedName = c.strName;
    e.left = QString::number(c.iLeft);
    e.top = QString::number(c.iTop);
    e.width = QString::number(c.iWidth);
    e.height = QString::number(c.iHeight);
}

// The record index matters only for keypads and edit fields; for other types the type alone
// decides, and one whose record has no font name gets an empty list.
QStringList DialogFontNames(int32_t ctlType, int16_t iPropIndex) {
    const DesignerState& s = g();
    if (ctlType == CTL_KEYPAD && s.KeyPadProps[size_t(iPropIndex)].iKeyPadType == KP_NUMERIC)
        return s.gdicFixedPitchFonts.Keys();
    // An edit field of any type but alphanumeric shows as numeric.
    if (ctlType == CTL_EDITFIELD && s.EditFieldProps[size_t(iPropIndex)].iKeyPadType != KP_ALPHANUMERIC)
        return s.gdicFixedPitchFonts.Keys();
    if (PropsRecordHas(ctlType, [](const auto* r) { return requires { r->strFontName; }; }))
        return s.gdicInstalledFonts.Keys();
    return {};
}

QString DialogFontName(const QString& strFontName, const QString& strControlName, const QStringList& fontNames) {
    ComboBoxModel cbo;
    cbo.items = fontNames;
    ValidateFontName(strFontName, cbo, strControlName);
    return cbo.text;
}

} // namespace pw

namespace pw {
namespace {

// Write-back 6: the key of the hotspot as shown at opening goes; the key of
// the new hotspot ID comes, also when the old one was missing. The keys hold
// the control's slot, as everywhere a hotspot is registered and looked up.
void MoveHotSpotKey(const CommonEdit& e) {
    Dictionary& d = g().gdicHotSpotIDs;
    const QString oldKey = HotSpotKey(e.slot, e.shownHotSpotID);
    const QString newKey = HotSpotKey(e.slot, e.callback.hotSpot);
    // The old key goes first: when both IDs are equal the keys are the same, and removing it last
    // would drop the new entry.
    if (d.Exists(oldKey)) d.Remove(oldKey);
    if (d.Exists(newKey)) d.SetItem(newKey, e.callback.hotSpot);
    else d.Add(newKey, e.callback.hotSpot);
}

void UpdateSlot(int slot) {
    ControlSlot& c = g().ControlArray[size_t(slot)];
    // A slot that is free or has no handler is passed over without an error.
    if (c.bInUse && c.objHandler) c.objHandler->UpdateControl(slot, c.iPropIndex);
}

} // namespace

void FormDocument::ApplyControlEdit(int slot, const ControlEdit& e) {
    DesignerState& s = g();
    if (slot < 1 || slot > kMaxControlSlot || slot != e.slot) RaiseError(errSubscript);
    ControlSlot& c = s.ControlArray[size_t(slot)];
    if (!c.bInUse || c.iPropIndex != e.propIndex || c.ctlType != e.ctlType) RaiseError(errSubscript);
    // Runs before the slot assignments and before notifications are held, so an error here skips
    // both and needs no resume.
    e.CopyFiles();
    std::vector<int16_t> others;
    HoldNotifications();
    try {
        c.iControlID = EditInt(e.controlID);
        c.strName = e.FullName();
        c.iLeft = EditInt(e.left);
        c.iTop = EditInt(e.top);
        c.iWidth = EditInt(e.width);
        c.iHeight = EditInt(e.height);
        others = e.WriteRecord();
        if (e.MovesHotSpotKey()) MoveHotSpotKey(e);
        UpdateSlot(slot);
        for (int16_t o : others) UpdateSlot(o);
    } catch (...) {
        // The hold has to end on the error path too, before the exception travels on to the
        // caller.
        ResumeNotifications();
        throw;
    }
    ResumeNotifications();
    // Reached only when the whole write-back went through, so an edit that throws does not get as
    // far as announcing a change.
    s.gbFormSaved = kFalse;
    ControlChanged(slot);
    for (int16_t o : others) ControlChanged(o);
    // The handles follow the control's visibility (a hard keypad's button
    // shows none).
    if (c.ctlType != CTL_HARDKEYPAD && c.objHandler) {
        if (c.objHandler->bVisible(slot, c.iPropIndex)) s.sel.ShowHandles(int16_t(slot));
        else s.sel.HideHandles();
    }
}

} // namespace pw
