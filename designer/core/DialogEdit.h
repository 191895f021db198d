#pragma once
// The shape every dialog of the designer follows.
//
//  1. An edit struct per dialog (per control type for the property dialogs,
//     designer/core/PropsEdits.h, on the common part of ControlEdit.h): the
//     values the dialog edits, typed, with the dialog's control names in the
//     comments. Opening the dialog makes one from the tables, never from
//     widget names.
//  2. Validate<Dialog>(const Edit&): the dialog's checks in their fixed order,
//     pure functions of the edit and the tables; the outcome holds the
//     warnings to show (OK still goes on) and the first refusal: its field
//     (the control's object name) and its message.
//  3. Apply<Dialog>(const Edit&): the write-back into the tables (the property
//     dialogs through FormDocument::ApplyControlEdit, so the canvas repaints
//     from its signal); it assumes a valid edit.
//  4. The window (designer/dialogs): a QDialog laid out in <name>.ui, whose
//     object names are the dialog's control names. Its accept() makes the
//     edit from the widgets, validates it, shows the messages (the window
//     alone shows message boxes: ShowFieldError), stays open on a refusal, or
//     applies the edit and closes. Cancel changes nothing.
// Steps 1 to 3 need no window and are tested by tables of cases; step 4 is
// tested with real widgets and events. frmFormInfo and frmLabelProps are the
// examples.
#include <QString>
#include <optional>
#include <vector>

namespace pw {

// A failed check: the field to put the focus on and the message to show.
struct FieldError {
    QString field;         // object name of the dialog control ("txtControlID"); "" leaves the focus
    QString message;       // shown with the icon below and the title
    bool stopIcon = false; // the stop icon in place of the exclamation icon
    QString title;         // "" for the program title
    bool logged = false;   // also written to the log (bold, red) when shown
};

// The result of a dialog's checks: the first failure, or nothing.
using FieldCheck = std::optional<FieldError>;

// A message that lets OK go on (a warning); the window beeps first when asked.
struct DialogWarning {
    QString message;
    bool beep = false;
};

// The ordered outcome of a dialog's checks: the warnings met on the way, in
// order, and the first refusal, after which no check runs.
struct DialogOutcome {
    std::vector<DialogWarning> warnings;
    FieldCheck refusal;

    bool Accepted() const { return !refusal.has_value(); }
    // Keeps a failed check as the refusal; true when it failed.
    bool Refuse(FieldCheck check) {
        if (!check) return false;
        refusal = std::move(check);
        return true;
    }
};

} // namespace pw
