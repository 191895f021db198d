/*
 * Changes the window's values and decides when `changed` goes out. The setters here write all
 * their values before calling Announce, so a listener reads a finished state from the getters.
 * Announce emits at once or, while a hold is open, leaves a mark that the last ReleaseChanges
 * turns into a single signal.
 */
#include "designer/core/MainWindowState.h"

namespace pw {

void MainWindowState::AppendForm(const QString& text) {
    lstForms_.append(text);
    Announce();
}

// An out-of-range row is ignored. The selection index is left as it is; SetFormListIndex changes
// it separately.
void MainWindowState::RemoveForm(int row) {
    if (row < 0 || row >= lstForms_.size()) return;
    lstForms_.removeAt(row);
    Announce();
}

void MainWindowState::SetFormButtonsEnabled(bool on) {
    if (btnModifyFormEnabled_ == on && btnDeleteFormEnabled_ == on) return;
    btnModifyFormEnabled_ = btnDeleteFormEnabled_ = on;
    Announce();
}

void MainWindowState::SetSortMarks(bool byModel, bool byName) {
    if (mnuSortFormsByModel_ == byModel && mnuSortFormsByName_ == byName) return;
    mnuSortFormsByModel_ = byModel;
    mnuSortFormsByName_ = byName;
    Announce();
}

void MainWindowState::SetCanvasScale(int width, int height) {
    if (canvasScaleWidth_ == width && canvasScaleHeight_ == height) return;
    canvasScaleWidth_ = width;
    canvasScaleHeight_ = height;
    Announce();
}

void MainWindowState::SetHiddenCtl(const QString& text, int slot) {
    // The slot is the key, so a slot has at most one entry; the text may repeat.
    const int i = int(lstHiddenCtlsItemData_.indexOf(slot));
    if (i < 0) {
        lstHiddenCtls_.append(text);
        lstHiddenCtlsItemData_.append(slot);
    } else if (lstHiddenCtls_[i] != text) {
        lstHiddenCtls_[i] = text;
    } else {
        return;
    }
    Announce();
}

void MainWindowState::RemoveHiddenCtl(int slot) {
    const int i = int(lstHiddenCtlsItemData_.indexOf(slot));
    if (i < 0) return;
    // Both lists lose the same index, which keeps each text paired with its slot.
    lstHiddenCtls_.removeAt(i);
    lstHiddenCtlsItemData_.removeAt(i);
    Announce();
}

void MainWindowState::ClearHiddenCtls() {
    if (lstHiddenCtls_.isEmpty()) return;
    lstHiddenCtls_.clear();
    lstHiddenCtlsItemData_.clear();
    Announce();
}

void MainWindowState::Reset() {
    // Taken before the values are overwritten. The slot list needs no test, as it is empty
    // whenever the text list is.
    const bool same = caption_.isEmpty() && !appControlsEnabled_ && lastApplFolder_.isEmpty() && lstForms_.isEmpty() &&
                      lstFormsListIndex_ == -1 && !btnModifyFormEnabled_ && !btnDeleteFormEnabled_ &&
                      !mnuSortFormsByModel_ && !mnuSortFormsByName_ && !formClosed_ && !gbControlsLocked_ &&
                      picCanvasTag_.isEmpty() && canvasScaleWidth_ == 320 && canvasScaleHeight_ == 240 &&
                      lblDebug_.isEmpty() && lblGenerate_.isEmpty() && !lblGenerateVisible_ && lstHiddenCtls_.isEmpty();
    caption_.clear();
    appControlsEnabled_ = false;
    lastApplFolder_.clear();
    lstForms_.clear();
    lstFormsListIndex_ = -1;
    btnModifyFormEnabled_ = btnDeleteFormEnabled_ = false;
    mnuSortFormsByModel_ = mnuSortFormsByName_ = false;
    formClosed_ = false;
    gbControlsLocked_ = false;
    picCanvasTag_.clear();
    canvasScaleWidth_ = 320;
    canvasScaleHeight_ = 240;
    lblDebug_.clear();
    lblGenerate_.clear();
    lblGenerateVisible_ = false;
    lstHiddenCtls_.clear();
    lstHiddenCtlsItemData_.clear();
    if (!same) Announce();
}

void MainWindowState::HoldChanges() { ++held_; }

void MainWindowState::ReleaseChanges() {
    // With two holds open, the first release takes held_ from 2 to 1 and stays silent, and the
    // second reaches 0 and emits. A release without a hold does nothing.
    if (held_ > 0 && --held_ == 0 && pending_) {
        // Cleared before emitting, because a directly connected slot may hold and release again
        // and would otherwise repeat the signal.
        pending_ = false;
        emit changed();
    }
}

void MainWindowState::Announce() {
    if (held_ > 0) {
        pending_ = true;
        return;
    }
    emit changed();
}

} // namespace pw
