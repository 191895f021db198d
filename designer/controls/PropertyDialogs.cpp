/*
 * Keeps the one current dialog service and opens a record's property dialog through it.
 */
#include "designer/controls/PropertyDialogs.h"

namespace pw {
namespace {
std::unique_ptr<PropertyDialogs>& holder() {
    // Created on first use, so a service exists even before any is installed.
    static std::unique_ptr<PropertyDialogs> d = std::make_unique<RecordingPropertyDialogs>();
    return d;
}
} // namespace

PropertyDialogs& propertyDialogs() { return *holder(); }

std::unique_ptr<PropertyDialogs> setPropertyDialogs(std::unique_ptr<PropertyDialogs> dialogs) {
    std::unique_ptr<PropertyDialogs> old = std::move(holder());
    // Passing null puts a fresh recording service back, so the holder is never left empty.
    holder() = dialogs ? std::move(dialogs) : std::make_unique<RecordingPropertyDialogs>();
    return old;
}

} // namespace pw

namespace pw {

void ShowPropsDialog(int32_t ctlType, int16_t k) {
    DesignerState& s = g();
    const ControlTypeInfo& t = ControlType(ctlType);
    if (!t.makeEdit) RaiseError(errSubscript);
    // The record names its owning slot, which must be current before the edit is made and shown.
    const int16_t slot = VisitPropsRecord(ctlType, k, [](const auto& r) { return r.iControlIndex; });
    s.sel.SetCurrent(slot);
    std::unique_ptr<ControlEdit> edit = t.makeEdit(slot);
    propertyDialogs().ShowEdit(*edit);
}

} // namespace pw
