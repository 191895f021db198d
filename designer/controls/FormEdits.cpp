/*
 * Carries out the edits of the form: placing, moving, deleting, clipboard, aligning and display
 * switches. The control table in g() is the shared state, where a slot holds the rectangle, the
 * canvas element, the handler and, through iPropIndex, the way to its property record. An edit
 * typically checks first, writes the slot and element, lets the handler redraw while notifications
 * are held, then clears the saved flag and announces the change. The clipboard operations build on
 * the others: cutting takes a snapshot and deletes, and pasting searches for a free place, creates
 * a control and copies the snapshot's record into it.
 */
#include "designer/controls/FormEdits.h"

#include "designer/controls/ControlCommon.h"
#include "designer/controls/CreateControl.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/RecordSnapshot.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/modPlacement.h"
#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <cmath>

namespace pw {
namespace {

// Holds the document's per-control signals back while an operation runs the
// handlers, so that the operation announces its change once.
class HeldSignals {
public:
    HeldSignals() { g().doc.HoldNotifications(); }
    // Runs on an early return or a thrown error too, so a failed handler does not leave the
    // notifications held.
    ~HeldSignals() { g().doc.ResumeNotifications(); }
    // Not copyable, because a second destructor would resume more often than the constructor held.
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

// Raises instead of returning a free slot, so callers can write through the reference without
// testing bInUse again.
ControlSlot& UsedSlot(int16_t iControlIndex) {
    ControlSlot& c = Slot(iControlIndex);
    if (!c.bInUse) RaiseError(errInvalidCall);
    return c;
}

// UpdateControlPosn: the rectangle into the slot (or the keypad's text box)
// and its element.
void StoreRect(int16_t iControlIndex, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
               bool keypadTextBox) {
    // Both branches clear the saved flag but neither announces anything; that is left to the
    // caller. The keypadTextBox flag counts for keypads only, and any other type stores its slot
    // rectangle even when it is set.
    DesignerState& s = g();
    ControlSlot& c = UsedSlot(iControlIndex);
    if (c.ctlType == CTL_KEYPAD && keypadTextBox) {
        TKeyPadProps& r = s.KeyPadProps[c.iPropIndex];
        r.iTBLeft = iLeft;
        r.iTBTop = iTop;
        r.iTBWidth = iWidth;
        r.iTBHeight = iHeight;
        // The record is already updated here, so a missing text element loses only the visible
        // move.
        if (CanvasElement* el = s.doc.Element(QStringLiteral("kbdTextTemplate"), r.iTextBoxIndex)) {
            el->left = iLeft;
            el->top = iTop;
            el->width = iWidth;
            el->height = iHeight;
        }
    } else {
        c.iLeft = iLeft;
        c.iTop = iTop;
        c.iWidth = iWidth;
        c.iHeight = iHeight;
        // A hard keypad's button keeps its own place (an alignment of a
        // selection that holds it leaves it where it is).
        if (c.ctlCanvas && c.ctlType != CTL_HARDKEYPAD) PlaceElementFromSlot(c.ctlCanvas, c);
    }
    s.gbFormSaved = kFalse;
}

// For the status line: 10, 20, 50, 30 gives "[L,T]=10,20; [W,H]=50,30". For a line the second pair
// is its other end point, not a size.
QString RectText(int l, int t, int w, int h) {
    return QStringLiteral("[L,T]=") + QString::number(l) + QLatin1Char(',') + QString::number(t) +
           QStringLiteral("; ") + QStringLiteral("[W,H]=") + QString::number(w) + QLatin1Char(',') +
           QString::number(h);
}

// Must run while the control still exists, since it reads both the slot and the property record.
// The tag comes from the handler when there is one, otherwise from the type table, and
// PasteControl later passes it to PlaceControl as the tool word.
ClipboardEntry Snapshot(int16_t slot, bool cut) {
    const ControlSlot& c = UsedSlot(slot);
    ClipboardEntry e;
    e.ctlType = c.ctlType;
    e.tag = c.objHandler ? c.objHandler->SetTag() : ControlTypeTag(c.ctlType);
    e.sourceSlot = slot;
    e.iLeft = c.iLeft;
    e.iTop = c.iTop;
    e.iWidth = c.iWidth;
    e.iHeight = c.iHeight;
    e.record = CaptureRecord(c.ctlType, c.iPropIndex);
    e.cut = cut;
    return e;
}

} // namespace

// The slot is looked up before an ID is asked for, so a full form ends here with nothing created.
// Since 0 means failure, callers must not treat the result as a slot without testing it.
int16_t PlaceControl(const QString& strControlType, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight) {
    int16_t slot = GetEmptyControlIndex();
    if (slot == -1) {
        platform::MsgBox(QStringLiteral("Cannot add more controls to the form!"),
                         platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
        return 0;
    }
    int16_t id = 0;
    GetUnusedControlID(id);
    QString tag = strControlType;
    bool autoIDs = true;
    if (!CreateControl(slot, id, tag, iLeft, iTop, iWidth, iHeight, autoIDs)) return 0;
    return slot;
}

void MoveControl(int16_t iControlIndex, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                 bool keypadTextBox) {
    try {
        // Raises for a slot not in use, so a failed move is reported through ErrorIn and never
        // reaches the announcement.
        StoreRect(iControlIndex, iLeft, iTop, iWidth, iHeight, keypadTextBox);
        g().doc.ControlMoved(iControlIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.UpdateControlPosn(iCurrControl,iLeft,iTop,iWidth,iHeight)"),
                {iControlIndex, iLeft, iTop, iWidth, iHeight}, ERR_RERAISE);
    }
}

void ResizeControl(int16_t iControlIndex, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                   bool keypadTextBox) {
    try {
        StoreRect(iControlIndex, iLeft, iTop, iWidth, iHeight, keypadTextBox);
        const ControlSlot& c = Slot(iControlIndex);
        // These three types get their new rectangle from StoreRect but no handler redraw. For the
        // others the inner block ends before ControlMoved, so the hold is released by the time the
        // move is announced.
        if (c.ctlType != CTL_ANIMATION && c.ctlType != CTL_IMAGE && c.ctlType != CTL_KEYPAD && c.objHandler) {
            HeldSignals held;
            c.objHandler->UpdateControl(iControlIndex, c.iPropIndex);
        }
        g().doc.ControlMoved(iControlIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.UpdateControlInfo"), {}, ERR_RERAISE);
    }
}

void MoveLineEnds(int16_t iControlIndex, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    try {
        const DesignerState& s = g();
        const int16_t mw = s.gApp.MaxWidth, mh = s.gApp.MaxHeight;
        // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined
        // when its bounds are reversed. With a MaxWidth of 240, an X of 300 becomes 240 and -5
        // becomes 0.
        auto clamp = [](int16_t v, int16_t hi) { return std::clamp<int16_t>(v, 0, std::max<int16_t>(0, hi)); };
        StoreRect(iControlIndex, clamp(X1, mw), clamp(Y1, mh), clamp(X2, mw), clamp(Y2, mh), false);
        g().doc.ControlMoved(iControlIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.MoveLineControl(iControlIndex,X1,Y1,X2,Y2)"), {iControlIndex, X1, Y1, X2, Y2},
                ERR_RERAISE);
    }
}

void BringToFront(int16_t iControlIndex) {
    DesignerState& s = g();
    const ControlSlot& c = UsedSlot(iControlIndex);
    if (!c.ctlCanvas) return;
    const auto [lo, hi] = s.doc.ZOrderRange(c.ctlCanvas);
    (void)lo;
    // Equal to the highest is not yet in front, hence the strict test. With hi at 7, an element at
    // 9 stays as it is, while one at 7 or 3 moves to 8.
    if (c.ctlCanvas->zOrder > hi) return;
    c.ctlCanvas->zOrder = hi + 1;
    s.doc.ControlChanged(iControlIndex);
}

// Works on the current control and takes it apart in a fixed order: the slot is marked free, the
// elements are unloaded, the selection drops the slot, and the property record is released last
// because the earlier steps still read it.
bool bDeleteControl() {
    try {
        DesignerState& s = g();
        const int16_t slot = s.giCurrControlIndex;
        if (slot < 0 || slot > kMaxControlSlot || !s.ControlArray[size_t(slot)].bInUse) {
            Beep();
            return false;
        }
        ControlSlot& c = s.ControlArray[size_t(slot)];
        c.bInUse = kFalse;
        if (c.ctlCanvas) {
            FormDocument& d = s.doc;
            // A keypad owns a second element, its text box, whose index is found only in the
            // keypad record. It has to be unloaded before DeleteArraySlot gives that record up.
            if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned() && c.iPropIndex <= s.KeyPadProps.UBound())
                d.Unload(d.Element(QStringLiteral("kbdTextTemplate"), s.KeyPadProps[c.iPropIndex].iTextBoxIndex));
            if (c.ctlType == CTL_RADIOBUTTON) d.Unload(d.Element(QStringLiteral("optRB"), c.iPropIndex));
            d.Unload(c.ctlCanvas);
            c.ctlCanvas = nullptr;
            s.sel.HideHandles();
        }
        if (s.sel.Contains(slot)) s.sel.Remove(slot, false);
        if (c.objHandler) {
            HeldSignals held;
            // Visibility is read from the record, so the question must come before
            // DeleteArraySlot. Only a hidden control has its entry taken off the hidden-controls
            // list.
            if (!c.objHandler->bVisible(slot, c.iPropIndex)) RemoveHiddenCtlListItem(slot);
            c.objHandler->DeleteArraySlot(c.iPropIndex);
        }
        s.sel.SetCurrentType(0);
        s.gbFormSaved = kFalse;
        s.doc.ControlDeleted(slot);
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.bDeleteControl"), {}, ERR_RERAISE);
    }
    return false;
}

bool CutControl() {
    DesignerState& s = g();
    const int16_t slot = s.giCurrControlIndex;
    ClipboardEntry e;
    // Taken before the deletion, which frees the record that the snapshot reads.
    if (slot >= 1 && slot <= kMaxControlSlot && s.ControlArray[size_t(slot)].bInUse) e = Snapshot(slot, true);
    if (!bDeleteControl()) return false;
    // The clipboard is replaced only once the deletion has succeeded, so a refused cut leaves its
    // earlier content in place.
    s.sel.SetClip(std::move(e));
    s.sel.SetCurrent(0);
    s.sel.SetCurrentType(0);
    return true;
}

bool CopyControl() {
    DesignerState& s = g();
    const int16_t slot = s.giCurrControlIndex;
    if (slot <= 0 || slot > kMaxControlSlot || !s.ControlArray[size_t(slot)].bInUse) {
        Beep();
        return false;
    }
    // Only copying refuses a keypad; CutControl has no such test.
    if (s.ControlArray[size_t(slot)].ctlType == CTL_KEYPAD) {
        platform::MsgBox(QStringLiteral("Cannot copy keypads!"), platform::vbOKOnly | platform::vbExclamation,
                         kProgramTitle);
        s.sel.RefuseCopy();
        return false;
    }
    s.sel.SetClip(Snapshot(slot, false));
    return true;
}

bool PasteControl() {
    DesignerState& s = g();
    if (!s.sel.CanPaste()) {
        Beep();
        return false;
    }
    const int16_t cur = s.giCurrControlIndex;
    // Nothing is pasted while a keypad is the current control, whatever the clipboard holds.
    if (cur >= 1 && cur <= kMaxControlSlot && s.ControlArray[size_t(cur)].bInUse &&
        s.ControlArray[size_t(cur)].ctlType == CTL_KEYPAD) {
        Beep();
        return false;
    }
    // Found before the search for a place, so a full form is reported without trying any.
    // PlaceControl looks up the free slot again below and should arrive at the same one.
    const int16_t slot = GetEmptyControlIndex();
    if (slot == -1) {
        platform::MsgBox(QStringLiteral("Cannot add more controls to the form!"),
                         platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
        return false;
    }
    // Kept as a separate copy, so the selection calls further down cannot alter it.
    const ClipboardEntry clip = s.sel.clip();
    const bool isLine = clip.ctlType == CTL_LINE;
    // At least 1, because with a step of 0 the loop would try the same place for ever. With a
    // positive step the right and bottom edges grow until they pass the form's limits and end it.
    const int step = std::max<int>(1, s.settings.giGridSize());
    const int mw = s.gApp.MaxWidth, mh = s.gApp.MaxHeight;
    int16_t l = 0, t = 0, w = clip.iWidth, h = clip.iHeight;
    int16_t ov = 0;
    bool found = false;
    // With a grid of 8 and a source at 10,10, a copy tries 18,18, then 26,26, while a cut control
    // tries 10,10 first because its old place is free again.
    for (int i = clip.cut ? 0 : 1;; ++i) {
        const int dx = i * step;
        const int cl = clip.iLeft + dx, ct = clip.iTop + dx;
        // A line moves with both ends: 10,10 to 60,30 shifted by 8 becomes 18,18 to 68,38. Its
        // right edge is the larger X, as it may be drawn from right to left.
        const int right = isLine ? std::max<int>(cl, clip.iWidth + dx) : cl + clip.iWidth;
        const int bottom = isLine ? std::max<int>(ct, clip.iHeight + dx) : ct + clip.iHeight;
        if (right > mw || bottom > mh) break;  // every later place lies further out
        // Skipped, not ended, because later places move back into the form: from a left of -10
        // with a step of 8, -2 is passed over and 6 is tried.
        if (cl < 0 || ct < 0) continue;
        l = int16_t(cl);
        t = int16_t(ct);
        if (isLine) {
            w = int16_t(clip.iWidth + dx);
            h = int16_t(clip.iHeight + dx);
        }
        // The overlap test takes a width and height, so a line's end points are turned into spans:
        // 18,18 to 68,38 gives 50 and 20.
        ov = NewControlOverlap(clip.ctlType, l, t, isLine ? int16_t(w - l) : w, isLine ? int16_t(h - t) : h);
        if (ov == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        Beep();
        // ov, l and t still belong to the last place tried. If no place lay inside the form, ov is
        // still 0 and the other message is shown.
        if (ov > 0) {
            const ControlSlot& o = s.ControlArray[size_t(ov)];
            s.win.SetDebugText(QStringLiteral("btnPaste_Click - current control ControlID=") + QString::number(slot) +
                             QStringLiteral(" () ") + RectText(l, t, w, h) +
                             QStringLiteral(" overlaps with another control, ControlID=") +
                             QString::number(o.iControlID) + QStringLiteral(" (") + o.strName +
                             QStringLiteral(") ") + RectText(o.iLeft, o.iTop, o.iWidth, o.iHeight));
        } else {
            s.win.SetDebugText(QStringLiteral("Out of bounds!"));
        }
        return false;
    }
    {
        // This block closes before ControlCreated, so the finished control is announced with its
        // copied record and final rectangle in place.
        HeldSignals held;
        if (PlaceControl(clip.tag, l, t, w, h) != slot) return false;
        // The pointer is armed again; the new control is not selected.
        s.win.SetCanvasTag(QStringLiteral("<default>"));
        s.sel.SetCurrentType(0);
        s.sel.HideHandles();
        s.sel.SetCurrent(0);
        ControlSlot& c = s.ControlArray[size_t(slot)];
        // The snapshot is put into the property array as a temporary record, because CopyRecord
        // copies from one array index to another. It is freed as soon as the new control has its
        // own copy.
        const int16_t k = PlaceRecordCopy(clip.ctlType, clip.record);
        if (k > 0) {
            c.objHandler->CopyRecord(k, slot);
            FreeRecordCopy(clip.ctlType, k);
        }
        // The rectangle is written after the record copy so that the place found above is the one
        // that stands, and the handler then redraws from it.
        StoreRect(slot, l, t, w, h, false);
        c.objHandler->UpdateControl(slot, c.iPropIndex);
    }
    s.gbFormSaved = kFalse;
    s.doc.ControlCreated(slot);
    return true;
}

// An exact fit counts: left 200 and width 40 fit a form 240 wide. A line never fits, since its
// iWidth holds X2 and the sum would mean nothing.
bool bFitsScreenWidth(int32_t ctlType, int iLeft, int iWidth) {
    return ctlType != CTL_LINE && iLeft >= 0 && iLeft + iWidth <= g().gApp.MaxWidth;
}

bool bFitsScreenHeight(int32_t ctlType, int iTop, int iHeight) {
    return ctlType != CTL_LINE && iTop >= 0 && iTop + iHeight <= g().gApp.MaxHeight;
}

int AlignControls(const QString& key) {
    DesignerState& s = g();
    if (s.sel.count() == 0) return 0;
    const int16_t ref = s.sel.reference();
    const ControlSlot& rc = Slot(ref);
    // near(): the nearest integer, an exact half to the even neighbour.
    auto nearInt = [](double v) { return CInt16(static_cast<long long>(std::nearbyint(v))); };
    // Tells which value changes, and so which edges are tested later. R is the coordinate to align
    // to and stays 0, unread, for the three size commands. An unknown key returns before anything
    // is touched.
    enum class Field { Left, Top, Width, Height, Both } field;
    double R = 0;
    if (key == QLatin1String("AlignLeft")) field = Field::Left, R = rc.iLeft;
    else if (key == QLatin1String("AlignCenter")) field = Field::Left, R = nearInt(rc.iWidth / 2.0 + rc.iLeft);
    else if (key == QLatin1String("AlignRight")) field = Field::Left, R = rc.iLeft + rc.iWidth;
    else if (key == QLatin1String("AlignTop")) field = Field::Top, R = rc.iTop;
    else if (key == QLatin1String("AlignMiddle")) field = Field::Top, R = nearInt(rc.iHeight / 2.0 + rc.iTop);
    else if (key == QLatin1String("AlignBottom")) field = Field::Top, R = rc.iTop + rc.iHeight;
    else if (key == QLatin1String("MakeSameWidth")) field = Field::Width;
    else if (key == QLatin1String("MakeSameHeight")) field = Field::Height;
    else if (key == QLatin1String("MakeSameWH")) field = Field::Both;
    else return 0;

    QList<int> changed;
    // A copy, because the selection's own set is emptied at the end while this list is still
    // needed for the last member.
    const std::vector<int16_t> members = s.sel.members();
    for (int16_t m : members) {
        if (m == ref) continue;
        ControlSlot& c = Slot(m);
        if (!c.bInUse) continue;
        int16_t l = c.iLeft, t = c.iTop, w = c.iWidth, h = c.iHeight;
        bool fits = false;
        // For AlignRight, a reference at left 10 with width 50 gives R = 60, so a member 20 wide
        // goes to left 40. The size commands match none of these and keep left and top.
        if (key == QLatin1String("AlignLeft")) l = int16_t(R);
        else if (key == QLatin1String("AlignCenter")) l = nearInt(R - c.iWidth / 2.0);
        else if (key == QLatin1String("AlignRight")) l = CInt16(static_cast<long long>(R) - c.iWidth);
        else if (key == QLatin1String("AlignTop")) t = int16_t(R);
        else if (key == QLatin1String("AlignMiddle")) t = nearInt(R - c.iHeight / 2.0);
        else if (key == QLatin1String("AlignBottom")) t = CInt16(static_cast<long long>(R) - c.iHeight);
        if (field == Field::Width || field == Field::Both) w = rc.iWidth;
        if (field == Field::Height || field == Field::Both) h = rc.iHeight;
        // Only the direction that changes is tested, so a left alignment is not refused because of
        // the member's top or height.
        switch (field) {
        case Field::Left: case Field::Width: fits = bFitsScreenWidth(c.ctlType, l, w); break;
        case Field::Top: case Field::Height: fits = bFitsScreenHeight(c.ctlType, t, h); break;
        case Field::Both: fits = bFitsScreenHeight(c.ctlType, t, h) && bFitsScreenWidth(c.ctlType, l, w); break;
        }
        if (!fits) continue;
        if (bControlOverlap(m, false, l, t, w, h) != 0) continue;
        // Stored at once, so the table holds this member's new rectangle when the next one is
        // tested. The order of the selection can therefore decide who moves.
        c.iLeft = l;
        c.iTop = t;
        c.iWidth = w;
        c.iHeight = h;
        changed << m;
    }
    // The last member becomes the current control, whether or not anything moved.
    s.sel.SetCurrent(members.back());
    if (changed.isEmpty()) return 0;
    {
        HeldSignals held;
        // Elements are placed and redrawn only after every member has been decided.
        for (int m : changed) {
            ControlSlot& c = Slot(m);
            if (c.ctlCanvas) PlaceElementFromSlot(c.ctlCanvas, c);
            if (c.objHandler) c.objHandler->UpdateControl(m, c.iPropIndex);
        }
    }
    s.sel.ClearMembers();
    s.sel.HideHandles();
    s.gbFormSaved = kFalse;
    s.doc.ControlsMoved(changed);
    return int(changed.size());
}

// Most types need only their element's visible flag switched. Animations, images and keypads are
// also redrawn by their handlers, with the property forced to true for the moment of drawing when
// everything is shown.
void ShowAllControlElements(bool showAll) {
    DesignerState& s = g();
    auto isPicture = [](int32_t t) { return t == CTL_ANIMATION || t == CTL_IMAGE || t == CTL_KEYPAD; };
    QList<int> shown;
    {
        HeldSignals held;
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse || !c.objHandler) continue;
            // Read before the flag is forced, since this is the value put back after the redraw.
            const bool visible = c.objHandler->bVisible(i, c.iPropIndex);
            if (showAll) {
                if (c.ctlCanvas) c.ctlCanvas->visible = true;
                if (isPicture(c.ctlType)) {
                    // Drawn as if visible, the property kept as it is.
                    SetControlVisibleFlag(int16_t(i), kTrue);
                    c.objHandler->UpdateControl(i, c.iPropIndex);
                    SetControlVisibleFlag(int16_t(i), visible ? kTrue : kFalse);
                }
                if (c.ctlCanvas) c.ctlCanvas->visible = true;
            } else {
                if (c.ctlCanvas) c.ctlCanvas->visible = visible;
                if (isPicture(c.ctlType)) c.objHandler->UpdateControl(i, c.iPropIndex);
            }
            shown << i;
        }
    }
    // Announced after the hold has ended, from the list gathered in the loop.
    for (int i : shown) s.doc.ControlChanged(i);
}

void SetAnimationBorders(bool show) {
    DesignerState& s = g();
    QList<int> redrawn;
    {
        HeldSignals held;
        // If the template element is absent, only the redraw below takes place. That redraw covers
        // every control with a handler, not just the animations.
        if (CanvasElement* el = s.doc.Element(QStringLiteral("AnimationTemplate"), 0)) el->borderStyle = show ? 1 : 0;
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse || !c.objHandler) continue;
            c.objHandler->UpdateControl(i, c.iPropIndex);
            redrawn << i;
        }
    }
    for (int i : redrawn) s.doc.ControlChanged(i);
}

} // namespace pw
