/*
 * Owns the canvas elements in a map keyed by array name and then by index. Load finds or creates
 * an element and hands out a raw pointer, which stays valid while other elements come and go,
 * until Unload erases that element. Unload finds the entry through the element's own arrayName and
 * index, so callers must leave these two fields alone.
 */
#include "designer/canvas/model/MainWindowModel.h"

namespace pw {

CanvasElement* MainWindowModel::Load(const QString& arrayName, int index) {
    auto& slot = arrays_[arrayName][index];
    if (!slot) {
        slot = std::make_unique<CanvasElement>();
        slot->arrayName = arrayName;
        slot->index = index;
    }
    return slot.get();
}

void MainWindowModel::Unload(CanvasElement* element) {
    if (!element) return;
    auto a = arrays_.find(element->arrayName);
    if (a == arrays_.end()) return;
    auto e = a->second.find(element->index);
    // Only the very object stored under this name and index is removed, not another one that
    // carries the same key.
    if (e == a->second.end() || e->second.get() != element) return;
    // Logged before the erase, which destroys the element the text is read from. Index 3 of
    // LabelTemplate gives "LabelTemplate(3)".
    unloadLog.push_back(element->arrayName + QLatin1Char('(') + QString::number(element->index) +
                        QLatin1Char(')'));
    a->second.erase(e);
}

CanvasElement* MainWindowModel::Element(const QString& arrayName, int index) const {
    // Uses find, so asking for an unknown array or index adds no empty entry.
    auto a = arrays_.find(arrayName);
    if (a == arrays_.end()) return nullptr;
    auto e = a->second.find(index);
    return e == a->second.end() ? nullptr : e->second.get();
}

std::vector<CanvasElement*> MainWindowModel::LoadedElements() const {
    std::vector<CanvasElement*> out;
    for (const auto& [name, arr] : arrays_)
        for (const auto& [k, el] : arr) out.push_back(el.get());
    return out;
}

int MainWindowModel::LoadedCount() const {
    int n = 0;
    for (const auto& [name, arr] : arrays_) n += int(arr.size());
    return n;
}

void MainWindowModel::SetDefaultCanvas() {
    // Loaded elements and the image list stay; just the counter and the status line change.
    ++canvasResets;
    lblDebug.clear();
}

bool MainWindowModel::ImageListHasKey(const QString& key) const {
    for (const auto& [k, img] : ImageList1)
        if (k == key) return true;
    return false;
}

void MainWindowModel::ImageListAdd(const QString& key, const QImage& image) {
    // The first image under a key stays; a later one with the same key is ignored.
    if (!ImageListHasKey(key)) ImageList1.emplace_back(key, image);
}

} // namespace pw
