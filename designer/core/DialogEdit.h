#pragma once
// The shape every dialog of the designer follows.
//
//  1. An edit struct per dialog (per control type for the property dialogs):
//     the values the dialog edits, typed, with the dialog's control names in
//     the comments. Filling the dialog makes one from the tables.
//  2. Validate<Dialog>(const Edit&): the dialog's checks in their fixed order;
//     the first that fails gives its field (the control's object name) and
//     its message, nothing when every check passes.
//  3. Apply<Dialog>(const Edit&): the write-back into the tables, beside the
//     handler of the type (designer/controls) or the module that owns the
//     values; it assumes a valid edit.
//  4. The window (designer/dialogs): a QDialog laid out in <name>.ui, whose
//     object names are the dialog's control names. Its accept() makes the
//     edit from the widgets, validates it, shows a failure with
//     ShowFieldError (message box, focus on the field) and stays open, or
//     applies it and closes.
// Steps 1 to 3 need no window and are tested by tables of cases; step 4 is
// tested with real widgets and events. frmSetDefaultFont is the example.
#include <QString>
#include <optional>

namespace pw {

// A failed check: the field to put the focus on and the message to show.
struct FieldError {
    QString field;    // object name of the dialog control ("txtControlID")
    QString message;  // shown with the exclamation icon and the program title
};

// The result of a dialog's checks: the first failure, or nothing.
using FieldCheck = std::optional<FieldError>;

} // namespace pw
