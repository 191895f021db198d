/*
 * Changes the canvas selection and clipboard and emits selectionChanged for the views. The current
 * slot and type live in the shared designer state, while members, handles and clipboard live in
 * this object. Most setters compare first and stay silent when nothing changes; SetClip, ClearClip
 * and Reset always emit.
 */
#include "designer/core/Selection.h"

#include "designer/core/DesignerTables.h"

#include <algorithm>

namespace pw {

int16_t Selection::current() const { return g().giCurrControlIndex; }

void Selection::SetCurrent(int16_t slot) {
    DesignerState& s = g();
    if (s.giCurrControlIndex == slot) return;
    s.giCurrControlIndex = slot;
    emit selectionChanged();
}

int32_t Selection::currentType() const { return g().glCurrCtlType; }

void Selection::SetCurrentType(int32_t ctlType) {
    DesignerState& s = g();
    if (s.glCurrCtlType == ctlType) return;
    s.glCurrCtlType = ctlType;
    emit selectionChanged();
}

void Selection::ShowHandles(int16_t slot) {
    DesignerState& s = g();
    if (slot == 0) return;  // DisplaySizingHandles(0) does nothing
    // A hardware keypad has none: its button on the canvas is not its
    // rectangle, and nothing moves or sizes it. It becomes current without.
    const bool shown = !(slot > 0 && slot <= kMaxControlSlot && s.ControlArray[size_t(slot)].bInUse &&
                         s.ControlArray[size_t(slot)].ctlType == CTL_HARDKEYPAD);
    // Compared before both values are overwritten, so one signal covers a new slot, a handle
    // change or both.
    const bool changed = handles_ != shown || s.giCurrControlIndex != slot;
    s.giCurrControlIndex = slot;
    handles_ = shown;
    if (changed) emit selectionChanged();
}

void Selection::HideHandles() {
    if (!handles_) return;
    handles_ = false;
    emit selectionChanged();
}

bool Selection::Contains(int16_t slot) const {
    return std::find(members_.begin(), members_.end(), slot) != members_.end();
}

void Selection::Add(int16_t slot) {
    if (slot == 0 || Contains(slot)) return;
    members_.push_back(slot);
    if (members_.size() >= 2) alignEnabled_ = true;
    emit selectionChanged();
}

void Selection::Remove(int16_t slot, bool byLasso) {
    auto it = std::find(members_.begin(), members_.end(), slot);
    if (it == members_.end()) return;
    members_.erase(it);
    // Removing one of two members leaves the toolbar enabled, even by lasso.
    if (byLasso && members_.empty()) alignEnabled_ = false;
    emit selectionChanged();
}

void Selection::ClearMembers() {
    // The flag is tested too, because a Shift-click that removes the last member leaves it set on
    // an empty set.
    if (members_.empty() && !alignEnabled_) return;
    members_.clear();
    alignEnabled_ = false;
    emit selectionChanged();
}

void Selection::SetClip(ClipboardEntry entry) {
    // The flags accumulate: a Copy after a Cut leaves controlCut_ set, so RefuseCopy then does not
    // stop pasting. ClearClip and Reset clear both.
    if (entry.cut) controlCut_ = true;
    else controlCopied_ = true;
    clip_ = std::move(entry);
    emit selectionChanged();
}

void Selection::RefuseCopy() {
    if (!controlCopied_) return;
    controlCopied_ = false;
    emit selectionChanged();
}

void Selection::ClearClip() {
    clip_ = ClipboardEntry{};
    controlCut_ = controlCopied_ = false;
    emit selectionChanged();
}

// Clears the fields directly so that listeners get one signal; the current slot and type are not
// touched.
void Selection::Reset() {
    members_.clear();
    alignEnabled_ = false;
    handles_ = false;
    clip_ = ClipboardEntry{};
    controlCut_ = controlCopied_ = false;
    emit selectionChanged();
}

} // namespace pw
