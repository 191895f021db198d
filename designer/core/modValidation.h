#pragma once
// The checks and key filters that the property dialogs share, as pure
// functions of the dialog's edit (designer/core/ControlEdit.h) and the
// designer's tables. A check gives the field to focus and the message, or
// nothing; it shows no message box and writes nothing: the window shows the
// messages, the write-back writes the tables.
#include "designer/core/ControlEdit.h"
#include "designer/core/DialogEdit.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace pw {

// ---- Common OK checks ---------------------------------------------------------------

// bValidateFieldValues: ControlID not blank and not 0, name not blank, the
// four position fields whole numbers, the control fits on the current form's
// screen (all four tests, in the order Left, Top, Width, Height; not for a
// line), and the overlap warning for a hidden control made visible. True
// when a check refused (the refusal is in the outcome).
bool ValidateFieldValues(const CommonEdit& e, DialogOutcome& outcome);
// The screen-fit message for the current form.
QString FitMessage();
// bValidateUniqueControlInfo: no other used slot with the same ControlID or
// full name, in slot order, both tests on each slot before the next.
FieldCheck ValidateUniqueControlInfo(const CommonEdit& e);
// The UTF-8 length of a text, each 16-bit unit on its own: 1 byte below
// 0x80, 2 below 0x800, 3 otherwise (a pair of surrogates counts 6).
int Utf8Length(const QString& text);
// bValidateUTF8Length: more bytes than the limit is refused.
FieldCheck ValidateUTF8Length(const QString& text, int limit, const QString& field);
// A text for a field of one byte a character (the edit field's display and
// format strings): longer than the limit, measured as generation measures
// what such a field holds (OneByteTextLength), is refused.
FieldCheck ValidateOneByteTextLength(const QString& text, int limit, const QString& field);
// Text that one of the designer's files will hold (sources, the application
// file): each character must have its byte in Windows-1252, the files' code
// page. The message names the text and the first character it cannot hold;
// empty when the text fits.
QString Windows1252Problem(const QString& text);
// The name generation gives a form: the file name of its source without the
// folder, cut before its first "." (MAIN for C:\APP\MAIN.SCR, A for A.B.SCR).
QString GeneratedFormName(const QString& formPath);
// What generation needs of a form's name, the one rule for generation and
// for the commands that name a form (New Form, Add Form, Save Form As): the
// names of the form's controls and callbacks begin with it (MAIN_LBL_1,
// MAIN_BTN_1_OnClick) and must be C identifiers, and the download list names
// the compiled form (MAIN.FRM) in single-byte text that must be the very
// bytes of that file's name on disk. So the name is a C identifier: ASCII
// letters, digits and "_", not beginning with a digit. Empty when the name
// can be generated, else the reason, naming the form name.
QString FormNameGenerationProblem(const QString& formName);
// The field separator of a form source's control lines (FS).
inline constexpr char16_t kFieldSeparator = 28;
// A character that no text of a source line may hold: LF ends the line for
// the reader; CR, which our reader keeps inside a line, is a line end in a
// file of CR LF lines to every other reader of the same file; the field
// separator splits the line into other fields. Every other character
// (control characters included) reads back as written.
bool BreaksSourceLine(QChar c);
// A character that ends a text of a compiled form: the terminal reads each
// text of a record up to its first NUL byte, so a NUL inside a text would
// cut it there ("PI<NUL>N" shows as "PI"). The form source holds it, but no
// text may carry it.
bool EndsCompiledText(QChar c);
// The refusal of character `at` of a text that a compiled record would
// hold as a NUL byte, in the shape of the line-break refusals.
QString CompiledTextEndProblem(const QString& text, qsizetype at);
// A text as a message shows it: each control character as its name in
// angle brackets ("<LF>", "<FS>", "<HT>").
QString ShownSourceText(const QString& text);
// Text that a line of a form source or of the application file will hold
// (a caption, a file name, a font, a form's name): the first character that
// Windows-1252 has no byte for, that breaks the line (BreaksSourceLine) or
// that would end the text once compiled (EndsCompiledText) is named with the
// text; empty when the text is written and read back as it stands. The one
// check of every place that takes such a text.
QString SourceTextProblem(const QString& text);
// The same as a dialog's check of a field, with "Please try again.".
FieldCheck ValidateSourceText(const QString& text, const QString& field);
// The writers' backstop: a text that would break its source line or end
// once compiled (only BreaksSourceLine's and EndsCompiledText's characters),
// named as SourceTextProblem names it; empty when the line holds it.
QString SourceLineProblem(const QString& text);
// A form's name as a form line of the application file holds it: a source
// text without ";", which separates that line's fields.
QString AppFormNameProblem(const QString& name);
// bValidateFileName: a blank name passes when allowed; otherwise the name
// must end with one of the extensions ("|"-separated), compared without
// regard to case.
FieldCheck ValidateFileName(const QString& text, const QString& extensions, const QString& message,
                            bool bAllowBlankName, const QString& field);
// The picture name of a dialog: blank, or a JPG or PNG file name.
FieldCheck ValidatePictureFileName(const QString& text, const QString& field);
// A named image file must exist: path is where the name is looked for.
FieldCheck ValidateImageExists(const QString& name, const QString& path, const QString& field);
// True when the file at path is a picture that can be shown: its content
// (whatever its name says) decodes whole as a picture, and its pixels fit in
// memory once drawn (at most 256 MB as 32-bit pixels). A link is judged by
// the file it leads to; a missing, empty, truncated or foreign file is not
// a picture.
bool IsReadablePicture(const QString& path);
// The refusal of a picture file that is there but no readable picture.
QString UnreadablePictureMessage(const QString& name);
// The picture check of every dialog that takes a picture, before anything is
// copied: a named file that exists must be a readable picture (a missing one
// is left to the existence check).
FieldCheck ValidateReadablePicture(const QString& name, const QString& path, const QString& field);
// bValidateCallbackFuncName: not blank, no leading digit, no blank inside
// after trimming (the text itself is not trimmed).
FieldCheck ValidateCallbackFuncName(const QString& text, const QString& field);
// The callback must not be the control's stored name.
FieldCheck ValidateCallbackNotControlName(const QString& text, const QString& storedName, const QString& field);
// A callback field that the dialog keeps locked: a value that is still the
// stored one passes unchecked, so a control can be edited whatever its stored
// callback. The two checks of a changed value, which some dialogs run apart:
// the name checks (for an empty text only when bAllowBlank is false) ...
FieldCheck ValidateChangedCallbackName(const QString& text, const QString& storedValue, const QString& field,
                                       bool bAllowBlank = true);
// ... and the stored-name check.
FieldCheck ValidateChangedCallbackNotName(const QString& text, const QString& storedValue, const QString& storedName,
                                          const QString& field);
// Both, one after the other.
FieldCheck ValidateLockedCallback(const QString& text, const QString& storedValue, const QString& storedName,
                                  const QString& field, bool bAllowBlank = true);
// bIsHotSpotIDOK: not blank (stop icon, its own title); then the first entry
// of the hotspot dictionary of another slot than iControlIndex (the keys
// hold the slot under which a control registered its hotspot) with the same
// hotspot ID held by a control of another name decides: a clash when that
// control is a button, or both are buttons or function-key buttons; the
// message names its ControlID.
FieldCheck IsHotSpotIDOK(int16_t iControlIndex, const QString& hotSpot, int32_t ctlType, const QString& controlName,
                         const QString& field);
// A numeric field that must hold a whole number from min to max.
FieldCheck ValidateWholeNumber(const QString& text, const QString& field, const QString& caption, int min = 0,
                               int max = 32767);
// The font size, the callback index and the hotspot ID of the common part,
// where the dialog has them (the last two not where it hides them,
// CommonEdit::numbersHidden).
bool ValidateCommonNumbers(const CommonEdit& e, DialogOutcome& outcome, bool bFont, bool bCallbackIndex, bool bHotSpot);

// ---- Name field ------------------------------------------------------------------------

// bValidateControlName: the message for a name that is empty, starts with a
// digit or holds a blank after trimming; the text is trimmed in place.
std::optional<QString> ValidateControlName(QString& text);

// ---- Key filters -----------------------------------------------------------------------

// ValidateNumericKeyPress (maxLength 4) and ValidateNumericComboKeyPress
// (maxLength 2): Backspace always passes; any other character only when it
// is a digit and the text is shorter than maxLength.
bool NumericKeyAccepted(const QString& text, int keyAscii, int maxLength);

// ---- Colours -------------------------------------------------------------------------------

// The swatch tooltip: "R,G,B = RR,GG,BB = (<decimal> decimal)".
QString ColorTooltip(int32_t color);
// The platform's colour dialog, installed by the window layer: initial colour
// (0 for none), the 16 custom colours (updated in place); -1 when cancelled.
using ColorChooser = std::function<int32_t(int32_t initial, bool preselect, std::array<int32_t, 16>& custom)>;
void SetColorChooser(ColorChooser chooser);
bool HasColorChooser();
int32_t ShowColorDialog(int32_t& hWndOwner, int32_t& lInitialColor);

// ---- Helpers -------------------------------------------------------------------------------

// True when left + width is not greater than the form's width (always False
// for a line); the same for the height.
bool bExceedsScreenWidth(int16_t& left, int16_t& width);
bool bExceedsScreenHeight(int16_t& top, int16_t& height);
bool bCharsInString(const QString& strSource, const QString& strPermittedChars);
QString ReplaceControlPrefix(const QString& strFormFileName, const QString& strCtlName);
// ControlID of another function-key button with that key; 0 when none.
int16_t bIsAssocFuncKeyUnique(int16_t iControlID, int16_t iPropIndex, const QString& strKey);
// The leading number of a text as the platform's Val reads it ("007" 7, "12ab" 12, "x" 0).
double Val(const QString& text);

} // namespace pw
