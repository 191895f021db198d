/*
 * Turns a control edit into its modal dialog: the edit's type code selects a factory, the factory
 * builds the matching window, and ShowEdit runs it until it closes. ShowEdit reports no result,
 * because on OK the base dialog applies its own copy of the edit to the document. Once installed,
 * the service is reached through the PropertyDialogs interface.
 */
#include "designer/dialogs/PropertyDialogWindows.h"

#include "designer/dialogs/frmBoxProps.h"
#include "designer/dialogs/frmButtonProps.h"
#include "designer/dialogs/frmCheckBoxProps.h"
#include "designer/dialogs/frmEditFieldProps.h"
#include "designer/dialogs/frmFnKeyBtnProps.h"
#include "designer/dialogs/frmGroupBoxProps.h"
#include "designer/dialogs/frmHardKeyPadProps.h"
#include "designer/dialogs/frmLabelProps.h"
#include "designer/dialogs/frmLineProps.h"
#include "designer/dialogs/frmListBoxProps.h"
#include "designer/dialogs/frmMarqueeProps.h"
#include "designer/dialogs/frmRadioButtonProps.h"
#include "designer/dialogs/frmTextBoxProps.h"

#include <QApplication>
#include <QPointer>

namespace pw {
namespace {

// The cast is unchecked, so WindowOf must pair each type code with the edit class that really
// carries it: an edit marked CTL_LINE has to be a LineShapeEdit. The shared signature lets
// WindowOf return any instantiation as a plain function pointer.
template <class Window, class Edit>
std::unique_ptr<PropsDialog> Make(const ControlEdit& e, QWidget* parent) {
    return std::make_unique<Window>(static_cast<const Edit&>(e), parent);
}

using Factory = std::unique_ptr<PropsDialog> (*)(const ControlEdit&, QWidget*);

// The dialog window column of the control-type table.
Factory WindowOf(int32_t ctlType) {
    switch (ctlType) {
    case CTL_LABEL: return &Make<frmLabelProps, LabelEdit>;
    case CTL_BUTTON: return &Make<frmButtonProps, ButtonEdit>;
    case CTL_FNKEYBTN: return &Make<frmFnKeyBtnProps, FnKeyBtnEdit>;
    case CTL_CHECKBOX: return &Make<frmCheckBoxProps, CheckBoxEdit>;
    case CTL_RADIOBUTTON: return &Make<frmRadioButtonProps, RadioButtonEdit>;
    case CTL_GROUPBOX: return &Make<frmGroupBoxProps, GroupBoxEdit>;
    case CTL_MARQUEE: return &Make<frmMarqueeProps, MarqueeEdit>;
    case CTL_LISTBOX: return &Make<frmListBoxProps, ListBoxEdit>;
    case CTL_TEXTBOX: return &Make<frmTextBoxProps, TextBoxEdit>;
    case CTL_LINE: return &Make<frmLineProps, LineShapeEdit>;
    case CTL_BOX: return &Make<frmBoxProps, BoxEdit>;
    case CTL_EDITFIELD: return &Make<frmEditFieldProps, EditFieldEdit>;
    case CTL_HARDKEYPAD: return &Make<frmHardKeyPadProps, HardKeyPadEdit>;
    default: return nullptr;
    }
}

} // namespace

std::unique_ptr<PropsDialog> CreatePropsDialog(const ControlEdit& edit, QWidget* parent) {
    const Factory f = WindowOf(edit.ctlType);
    return f ? f(edit, parent) : nullptr;
}

void WindowPropertyDialogs::ShowEdit(ControlEdit& edit) {
    // The window may be deleted with its parent while it runs: watch it.
    QPointer<PropsDialog> dlg = CreatePropsDialog(edit, QApplication::activeWindow()).release();
    // Null here means the type has no window, and the call ends without showing anything.
    if (!dlg) return;
    dlg->exec();
    // If the parent took the dialog with it during exec(), the pointer is null by now and this
    // does nothing.
    delete dlg.data();
}

void InstallPropertyDialogWindows() { setPropertyDialogs(std::make_unique<WindowPropertyDialogs>()); }

} // namespace pw
