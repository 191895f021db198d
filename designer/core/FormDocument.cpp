/*
 * Owns the canvas elements of a form, keyed by array name and index, and reports changes to them
 * as signals. Load() creates elements and Unload() destroys them, while the control slots in g()
 * refer to them through ctlCanvas. Hit testing walks the paint order backwards, so the element
 * drawn on top is tried first. The signals for single controls are skipped while notifications are
 * held, and FormLoadEnded() resumes them after a load.
 */
#include "designer/core/FormDocument.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/Lines.h"
#include "designer/core/modMediaFiles.h"

#include <algorithm>

namespace pw {

// A second call with the same name and index returns the existing element with its state
// untouched.
CanvasElement* FormDocument::Load(const QString& arrayName, int index) {
    auto& slot = arrays_[arrayName][index];
    if (!slot) {
        slot = std::make_unique<CanvasElement>();
        slot->arrayName = arrayName;
        slot->index = index;
    }
    return slot.get();
}

void FormDocument::Unload(CanvasElement* element) {
    if (!element) return;
    auto a = arrays_.find(element->arrayName);
    if (a == arrays_.end()) return;
    auto e = a->second.find(element->index);
    if (e == a->second.end() || e->second.get() != element) return;
    // At the limit the oldest entries, half of the limit, are cut away, which bounds the log and
    // keeps the latest unloads.
    if (unloadLog.size() >= kUnloadLogMax)
        unloadLog.erase(unloadLog.begin(), unloadLog.begin() + kUnloadLogMax / 2);
    unloadLog.push_back(element->arrayName + QLatin1Char('(') + QString::number(element->index) +
                        QLatin1Char(')'));
    // Erasing the entry destroys the element, so the log line has to be built before this, and
    // pointers to the element must not be used afterwards.
    a->second.erase(e);
}

CanvasElement* FormDocument::Element(const QString& arrayName, int index) const {
    auto a = arrays_.find(arrayName);
    if (a == arrays_.end()) return nullptr;
    auto e = a->second.find(index);
    return e == a->second.end() ? nullptr : e->second.get();
}

std::vector<CanvasElement*> FormDocument::LoadedElements() const {
    std::vector<CanvasElement*> out;
    for (const auto& [name, arr] : arrays_)
        for (const auto& [k, el] : arr) out.push_back(el.get());
    return out;
}

std::pair<int, int> FormDocument::ZOrderRange(const CanvasElement* except) const {
    // Both ends start at 0, so the range always includes 0: orders 3 and 7 give {0, 7}, and an
    // empty canvas gives {0, 0}.
    int lo = 0, hi = 0;
    for (const auto& [name, arr] : arrays_)
        for (const auto& [k, el] : arr) {
            if (el.get() == except) continue;
            lo = std::min(lo, el->zOrder);
            hi = std::max(hi, el->zOrder);
        }
    return {lo, hi};
}

int FormDocument::LoadedCount() const {
    int n = 0;
    for (const auto& [name, arr] : arrays_) n += int(arr.size());
    return n;
}

void FormDocument::SetDefaultCanvas() {
    g().win.SetDebugText(QString());
    emit formReset();
}

void FormDocument::ControlCreated(int slot) {
    if (!NotificationsHeld()) emit controlCreated(slot);
}

// A slot number out of range or a slot without an element is ignored. Unlike the control signals,
// this one goes out even while notifications are held.
void FormDocument::StopVideoPreview(int slot) {
    DesignerState& s = g();
    if (slot < 1 || slot > kMaxControlSlot) return;
    CanvasElement* el = s.ControlArray[size_t(slot)].ctlCanvas;
    if (!el) return;
    el->playState = VideoPlayState::Closed;
    gbVideoPlaying() = kFalse;
    emit videoPreviewStopped(slot);
}

void FormDocument::ControlChanged(int slot) {
    if (!NotificationsHeld()) emit controlChanged(slot);
}

void FormDocument::ControlMoved(int slot) {
    if (!NotificationsHeld()) emit controlMoved(slot);
}

void FormDocument::ControlDeleted(int slot) {
    if (!NotificationsHeld()) emit controlDeleted(slot);
}

void FormDocument::ControlsMoved(const QList<int>& changed) {
    if (!NotificationsHeld() && !changed.isEmpty()) emit controlsMoved(changed);
}

bool FormDocument::IsPictureArray(const QString& name) {
    return name == QLatin1String("ImageTemplate") || name == QLatin1String("AnimationTemplate") ||
           name == QLatin1String("KeyPadTemplate") || name == QLatin1String("NumKeyPadTemplate");
}

// Collects three layers and joins them from bottom to top: pictures, the other controls by
// z-order, then the hard keypad's button. The z-order is applied to the middle layer only, so a
// picture with a high value still lies below it.
std::vector<const CanvasElement*> FormDocument::PaintOrder() const {
    std::vector<const CanvasElement*> pictures, others, onTop;
    for (const auto& [name, arr] : arrays_) {
        if (name == QLatin1String("optRB")) continue;  // drawn with its radio button
        const bool picture = IsPictureArray(name);
        // The hard keypad's button stands above the form's controls, so it
        // can always be reached whatever is placed over its corner.
        const bool above = name == QLatin1String("HardKeyPadTemplate");
        for (const auto& [k, el] : arr) {
            // Index 0 is never painted, and so ControlAt() cannot hit it either.
            if (k == 0) continue;
            if (above) {
                if (el->visible) onTop.push_back(el.get());
            } else if (picture) {
                // A hidden picture stays in the order while it holds a painted picture;
                // ControlAt() passes over it by its own visible test.
                if (el->visible || !el->paintedPicture.isNull()) pictures.push_back(el.get());
            } else if (el->visible) {
                others.push_back(el.get());
            }
        }
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const CanvasElement* x, const CanvasElement* y) { return x->zOrder < y->zOrder; });
    pictures.insert(pictures.end(), others.begin(), others.end());
    pictures.insert(pictures.end(), onTop.begin(), onTop.end());
    return pictures;
}

int16_t FormDocument::ControlAt(double x, double y, bool* keypadTextBox) const {
    if (keypadTextBox) *keypadTextBox = false;
    const DesignerState& s = g();
    const std::vector<const CanvasElement*> order = PaintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const CanvasElement* el = *it;
        if (!el->visible || el->arrayName == QLatin1String("LineTemplate")) continue;
        // The left and top edges belong to the element, the right and bottom ones do not: with
        // left 10 and width 20, x hits from 10 up to but not including 30.
        if (x < el->left || y < el->top || x >= el->left + el->width || y >= el->top + el->height) continue;
        const bool textBox = el->arrayName == QLatin1String("kbdTextTemplate");
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            const ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse) continue;
            // A text box is traced to its keypad through iTextBoxIndex, other elements to the slot
            // whose ctlCanvas points at them. The tests for dimensions and upper bound must stay
            // ahead of the indexing.
            const bool owner = textBox ? (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned() &&
                                          c.iPropIndex <= s.KeyPadProps.UBound() &&
                                          s.KeyPadProps[c.iPropIndex].iTextBoxIndex == el->index)
                                       : c.ctlCanvas == el;
            if (!owner) continue;
            if (keypadTextBox) *keypadTextBox = textBox;
            return int16_t(i);
        }
    }
    // Reached when nothing lies under the point or no slot in use owns what does; an element
    // without an owner doesn't end the search, the one beneath is tried next.
    return 0;
}

// Lines are looked up here from the slots' own geometry, since ControlAt() skips them. Where lines
// cross, the lowest slot number wins.
int16_t FormDocument::LineAt(int16_t x, int16_t y) const {
    const DesignerState& s = g();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        if (!c.bInUse || c.ctlType != CTL_LINE) continue;
        const int16_t on = bPointOnLine(c.iLeft, c.iTop, c.iWidth, c.iHeight, x, y);
        if (on >= 1 && on <= 3) return int16_t(i);
    }
    return 0;
}

void FormDocument::FormLoadEnded(bool bLoaded) {
    // Resuming comes first, and also after a failed load, so that the hold ends either way and
    // receivers of formLoaded can cause control signals again.
    ResumeNotifications();
    if (bLoaded) emit formLoaded();
}

} // namespace pw
