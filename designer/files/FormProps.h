#pragma once
// The form properties dialog's edit: the terminal model and the background
// of the form being edited. The checks and questions come first, all of
// them; only then is anything applied, and then the model, the screen size,
// the form list's entry and the background together.
#include "designer/core/DialogEdit.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pw {

// Background kinds (FormEntry::BackgroundType).
enum FormBackgroundKind : int32_t { BG_COLOR = 1, BG_IMAGE = 2, BG_THEME = 3 };

struct FormPropsEdit {
    int16_t formIndex = 0;      // giCurrFormIndex
    QString model;              // cboFormType
    int32_t backgroundKind = BG_COLOR;  // optRGBColor, optImageFilename, optThemeKey
    QString colorValue;         // the pending colour (lblColor), decimal text of 0x00BBGGRR
    QString imageFile;          // txtImageFilename
    QString themeKey;           // txtThemeKey
    QString shownModel;         // the form's model when the dialog opened

    // The option clicks: each sets the pending kind; the colour option also
    // makes the pending colour white.
    void ChooseColorOption();
    // The colour the colour dialog starts from: the pending colour, or white
    // when another kind is pending.
    int32_t InitialColor() const;
};

// The entries of cboFormType, in list order.
const QStringList& FormModelChoices();
// What the dialog shows for form iFormIndex.
FormPropsEdit MakeFormPropsEdit(int16_t iFormIndex);

// The outcome of the checks, in the order the dialog goes through them:
// the question about the model (Yes goes on, No changes nothing), a refusal
// (the dialog stays open; among them a picture whose bare name, which the
// form's source keeps, Windows-1252 cannot hold), the question about the
// picture's size (OK goes on, Cancel changes nothing).
struct FormPropsCheck {
    std::optional<QString> modelQuestion;
    FieldCheck refusal;
    std::optional<QString> sizeQuestion;
};
FormPropsCheck CheckFormProps(const FormPropsEdit& e);

// The names of the visible and hidden controls of the open form that do not
// fit on a screen of W by H pixels, in slot order (a line by its end points).
QStringList ControlsOffScreen(int W, int H);

// Applies a checked edit: the model and screen size, the form list's entry,
// the background (a picture copied into the application folder, written
// whole), the file-order table, the picture controls redrawn, the form
// unsaved; the canvas is told through FormDocument::formPropsChanged.
// Throws (the error trace) when the picture cannot be copied; nothing of the
// form entry has changed then.
void ApplyFormProps(const FormPropsEdit& e);

} // namespace pw
