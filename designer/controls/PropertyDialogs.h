#pragma once
// The road from a handler's DisplayProps to the type's property dialog. The
// handler names its record; ShowPropsDialog makes the type's edit through the
// control-type table (makeEdit) and hands it to the dialog service, which
// shows the type's window modally (designer/dialogs/PropertyDialogWindows.h);
// the window's OK applies the edit through FormDocument::ApplyControlEdit.
// No handler shows a window. Until a program installs the windows the
// service records what it was asked to show.
#include "designer/core/ControlEdit.h"
#include "designer/core/DesignerTables.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

class PropertyDialogs {
public:
    virtual ~PropertyDialogs() = default;
    // Shows the dialog of the edit's type modally; returns when it is closed.
    virtual void ShowEdit(ControlEdit& edit) = 0;
};

// Records each request and shows nothing; onEdit, when set, plays the person
// at the dialog (it may change the edit and apply it).
class RecordingPropertyDialogs : public PropertyDialogs {
public:
    void ShowEdit(ControlEdit& edit) override {
        edits.push_back(edit.Clone());
        if (onEdit) onEdit(edit);
    }
    std::vector<std::unique_ptr<ControlEdit>> edits;
    std::function<void(ControlEdit&)> onEdit;
};

// The current dialog service (a recording one until a program installs another).
PropertyDialogs& propertyDialogs();
std::unique_ptr<PropertyDialogs> setPropertyDialogs(std::unique_ptr<PropertyDialogs> dialogs);

// DisplayProps of a type on the edit shape: the record's slot becomes the
// current control; the type's edit (with k as its propIndex) goes to the
// service.
void ShowPropsDialog(int32_t ctlType, int16_t k);

} // namespace pw
