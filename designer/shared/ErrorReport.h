#pragma once
// The central error report and the system-error helpers.
#include <QString>
#include <cstdint>

namespace pw {

// Title of every designer message box.
inline const QString kProgramTitle = QStringLiteral("Panelwright - (DESIGNER)");

// Reports the error traced last: a short box for the application's message
// errors, nothing for the silent ones, else the report is appended to
// ERRORS.TXT and the user is asked whether to go on; No ends the program
// (exit code 1). Outside an interactive window the question is answered No.
void ShowErrorMessage();

// Raises vbObjectError + 29000 + E with the system's text for E, traced
// through "modGeneral.ApiRaise(E)".
[[noreturn]] void ApiRaise(int32_t E);
// The system's message for E, with its final CR LF ("" when there is none).
QString ApiError(int32_t E);
// The system's message for a code without the final line break.
QString GetApiErrorText(int32_t code);

} // namespace pw
