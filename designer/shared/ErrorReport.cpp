/*
 * Turns the last recorded error into what the user sees, and system error codes into texts or
 * raised errors. Silent errors end quietly, application errors get a plain box, and the rest are
 * logged and shown with a question whose answer may end the program. The error must still be the
 * last recorded one when the report is made.
 */
#include "designer/shared/ErrorReport.h"

#include "designer/shared/HuntERR31.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace pw {

void ShowErrorMessage() {
    try {
        // Override cursors exist only in a GUI application and are stacked, so the loop removes
        // each of them before a box appears.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } catch (...) {
    }
    const int32_t number = LastErrorNumber();
    if (number == ERR_SILENT) return;
    if (IsAppError()) {
        if (number == ERR_SILENT2) return;
        const QString title = number == ERR_USER_INPUT ? QStringLiteral("User input error")
                                                       : QStringLiteral("Exception");
        try {
            platform::MsgBox(LastErrorDescription(), platform::vbOKOnly, title);
        } catch (...) {
        }
        return;
    }
    // A log that cannot be written must not keep the user from getting the report and the
    // question.
    try {
        LogErrorToFile(QStringLiteral("ERRORS.TXT"));
    } catch (...) {
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString report = ErrorReportText() + crlf + QStringLiteral("Error logged to ") +
                           QStringLiteral("ERRORS.TXT") + crlf +
                           QStringLiteral("It is recommended that you fix the source of the error before continuing.") +
                           crlf;
    const QString question = crlf + QStringLiteral("*** DO YOU WANT TO CONTINUE? ***") + crlf +
                             QStringLiteral("(Selecting 'No' will terminate the program)");
    // Starts as No, so that the program ends if the box itself fails and nobody can answer.
    int answer = platform::vbNo;
    try {
        // A window run shows the report in frmShowError; batch runs and tests
        // get one box of report and question.
        answer = platform::MsgBoxReport(report, question, platform::vbYesNo | platform::vbExclamation, kProgramTitle);
    } catch (...) {
    }
    if (answer == platform::vbNo) platform::terminateProgram(1);
}

QString ApiError(int32_t E) {
    try {
        // The line break is added only to a text that was found; an unknown code stays an empty
        // string.
        QString t = SystemErrorText(E);
        return t.isEmpty() ? QString() : t + QStringLiteral("\r\n");
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ApiError(E)"), {E}, ERR_RERAISE);
    }
    return QString();
}

QString GetApiErrorText(int32_t code) { return SystemErrorText(code); }

void ApiRaise(int32_t E) {
    try {
        QString exe = QCoreApplication::applicationName();
        if (exe.isEmpty()) exe = QStringLiteral("Panelwright");
        // The code is offset by ERR_API_BASE: E = 5 raises ERR_API_BASE + 5. The raise is caught
        // just below and passed on through ErrorIn.
        RaiseError(ERR_API_BASE + E, ApiError(E), exe + QStringLiteral(".Windows"));
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ApiRaise(E)"), {E}, ERR_RERAISE);
    }
    // Keeps the function from returning normally, so callers can treat ApiRaise as the end of
    // their path.
    throw VbError(ERR_GENERAL, QStringLiteral("unreachable"));
}

} // namespace pw
