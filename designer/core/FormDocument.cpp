#include "designer/core/FormDocument.h"

#include <algorithm>

namespace pw {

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
    if (unloadLog.size() >= kUnloadLogMax)
        unloadLog.erase(unloadLog.begin(), unloadLog.begin() + kUnloadLogMax / 2);
    unloadLog.push_back(element->arrayName + QLatin1Char('(') + QString::number(element->index) +
                        QLatin1Char(')'));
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
    ++canvasResets;
    lblDebug.clear();
    emit formReset();
}

void FormDocument::ControlCreated(int slot) {
    if (!NotificationsHeld()) emit controlCreated(slot);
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

void FormDocument::FormLoadEnded(bool bLoaded) {
    ResumeNotifications();
    if (bLoaded) emit formLoaded();
}

bool FormDocument::ImageListHasKey(const QString& key) const {
    for (const auto& [k, img] : ImageList1)
        if (k == key) return true;
    return false;
}

void FormDocument::ImageListAdd(const QString& key, const QImage& image) {
    if (!ImageListHasKey(key)) ImageList1.emplace_back(key, image);
}

} // namespace pw
