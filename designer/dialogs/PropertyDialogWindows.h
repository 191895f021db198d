#pragma once
// The property dialog windows: which window each control type opens (by type
// code, as the control-type table names it), and the dialog service that
// shows them modally for the handlers' DisplayProps.
#include "designer/controls/PropertyDialogs.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

class QWidget;

namespace pw {

// The window for an edit (not shown); nullptr for a type without one yet.
std::unique_ptr<PropsDialog> CreatePropsDialog(const ControlEdit& edit, QWidget* parent = nullptr);

// Shows each edit's window with exec() over the active window.
class WindowPropertyDialogs : public PropertyDialogs {
public:
    void ShowEdit(ControlEdit& edit) override;
};

// Installs WindowPropertyDialogs as the dialog service.
void InstallPropertyDialogWindows();

} // namespace pw
