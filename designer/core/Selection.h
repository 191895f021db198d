#pragma once
// What the canvas has selected: the current control (the designer state's
// giCurrControlIndex, kept there once) and the current control type
// (glCurrCtlType: the armed tool's type, or the type of the line picked on
// the bare canvas), the multi-control selection and the designer's own
// clipboard. Every change is announced by selectionChanged;
// the canvas paints the handles and marks from this object.
//
// The multi-control selection keeps ControlArray slots in the order they
// were added; its first member is the reference of the alignment. The align
// toolbar is enabled when a member is marked while the set holds two or
// more, and disabled when the set is emptied or its last member is taken
// out by the lasso.
//
// The clipboard holds a snapshot of the control that was cut or copied
// (its type, rectangle and property record), so what it pastes does not
// depend on what later happens to the slot. Opening another form clears it.
#include <QObject>
#include <QString>
#include <any>
#include <cstdint>
#include <vector>

namespace pw {

struct ClipboardEntry {
    int32_t ctlType = 0;        // CTL_* code of the cut or copied control
    QString tag;                // its type word ("label", ...)
    int16_t sourceSlot = 0;     // where it was when it was taken
    int16_t iLeft = 0, iTop = 0, iWidth = 0, iHeight = 0;
    std::any record;            // a copy of its property record
    bool cut = false;           // taken by Cut (else by Copy)
};

class Selection : public QObject {
    Q_OBJECT
public:
    Selection() = default;

    // ---- the current control (giCurrControlIndex) ----
    int16_t current() const;
    void SetCurrent(int16_t slot);
    // ---- the current control type (glCurrCtlType) ----
    int32_t currentType() const;
    void SetCurrentType(int32_t ctlType);
    // The handles of the current control are shown (DisplaySizingHandles;
    // a hardware keypad is made current without them) or hidden
    // (HideSizingHandles).
    bool handlesShown() const { return handles_; }
    void ShowHandles(int16_t slot);
    void HideHandles();

    // ---- the multi-control selection ----
    const std::vector<int16_t>& members() const { return members_; }
    int count() const { return int(members_.size()); }
    bool Contains(int16_t slot) const;
    // The reference of the alignment: the first member, 0 when empty.
    int16_t reference() const { return members_.empty() ? int16_t(0) : members_.front(); }
    // Adds a member and marks it (enables the toolbar from two members on).
    void Add(int16_t slot);
    // Takes a member out. byLasso: the lasso no longer covers it (the toolbar
    // is disabled when the set is then empty); a Shift-click leaves the
    // toolbar as it is.
    void Remove(int16_t slot, bool byLasso);
    // Empties the set and disables the toolbar (MCSHideSizingHandles).
    void ClearMembers();
    bool alignEnabled() const { return alignEnabled_; }

    // ---- the clipboard ----
    bool HasClip() const { return clip_.ctlType != 0; }
    const ClipboardEntry& clip() const { return clip_; }
    // A successful Cut or Copy (entry.cut tells which).
    void SetClip(ClipboardEntry entry);
    // A Copy refused for a keypad: a clipboard filled by a Copy no longer
    // pastes; one filled by a Cut (ever) still does.
    void RefuseCopy();
    // Paste has something to paste.
    bool CanPaste() const { return HasClip() && (controlCut_ || controlCopied_); }
    void ClearClip();

    // Everything back to empty (a form was opened or closed).
    void Reset();

signals:
    void selectionChanged();

private:
    std::vector<int16_t> members_;
    bool alignEnabled_ = false;
    bool handles_ = false;
    ClipboardEntry clip_;
    bool controlCut_ = false, controlCopied_ = false;
};

} // namespace pw
