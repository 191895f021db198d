#pragma once
// What the new-application and new-form dialogs check and hand back; the
// windows (designer/dialogs) show the fields and call these on OK.
#include "designer/core/DialogEdit.h"

#include <QString>
#include <QStringList>

namespace pw {

// frmApplicationInfo.
struct ApplicationInfoEdit {
    QString txtApplPath;
    QString txtApplName;
    bool optBREVO260 = true;  // else "BREVO 250"
};
// True when the folder field names a folder that exists (an absolute path).
bool ApplicationFolderExists(const QString& txtApplPath);
// The refusal of the entry (field and message), nothing when it is accepted:
// a name holding a folder separator, then a folder that is not a full path,
// is a file, or does not exist (each said as such).
FieldCheck ValidateApplicationInfo(const ApplicationInfoEdit& e);
// OK is enabled while both fields hold text.
bool ApplicationInfoOkEnabled(const ApplicationInfoEdit& e);
// Writes the application path, default terminal type and size, and scales
// the canvas to that size.
void ApplyApplicationInfo(const ApplicationInfoEdit& e);

// frmFormInfo.
struct FormInfoEdit {
    QString txtFormName;
    QString cboFormType = QStringLiteral("JQ440");
};
// The models of the form type list, in their order.
QStringList FormTypeChoices();
FieldCheck ValidateFormInfo(const FormInfoEdit& e);
// Writes the name as typed, terminal type and size into form entry
// giCurrFormIndex and sizes the canvas.
void ApplyFormInfo(const FormInfoEdit& e);

} // namespace pw

namespace pw {

// frmFormDeckOptions ("Form Deck Options"): which form decks the generation
// makes and the texts of the Jq6xx package.
struct FormDeckOptionsEdit {
    bool chkGenerateJq4xxFormDeck = false;
    bool chkGenerateJq6xxFormDeck = false;
    QString txtPackageName;     // at most 24 characters
    QString txtPackageVersion;  // at most 16 characters
    QString cmbPackageUser = QStringLiteral("usr1");
};
// The users offered: usr1 to usr16, then sys1 to sys16.
QStringList PackageUserChoices();
// The dialog as loaded from the switches and the package texts.
FormDeckOptionsEdit LoadFormDeckOptions();
// OK's first step, done before the checks: the Jq4xx switch.
void ApplyJq4xxSwitch(const FormDeckOptionsEdit& e);
// With the Jq6xx deck asked for, a package name and a version are needed,
// and the name, the version and the user (when given) must be what the
// command line takes (IsValidPackageToken, IsValidPackageUser): the first
// field that is
// not is refused, with its value and the rule. Generate! checks the stored
// texts with it before anything is written.
FieldCheck ValidateFormDeckOptions(const FormDeckOptionsEdit& e);
// The Jq6xx switch and the three package texts, as typed.
void ApplyFormDeckOptions(const FormDeckOptionsEdit& e);

} // namespace pw
