// The error trace and the central error report.
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Follows errors from the raise to the report. A procedure catches, then calls ErrorIn with its
// signature and argument values: ERR_RERAISE throws the error on to the caller, while ERR_REPORT
// ends the chain and returns the report text. ErrorIn isn't handed the error and has to find the
// one being handled, so it belongs inside the catch block. ShowErrorMessage comes after it and
// takes no arguments, working from what ErrorIn left in the shared trace state. SetUp resets that
// state, the recorded messages and the log folder for each test.
class ErrorTrace : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTraceState();
        pwtest::resetMessages();
        dir = pwtest::freshDir(QStringLiteral("errors"));
        SetErrorLogFolder(dir);
        SetTraceProgram(QStringLiteral("Panelwright"), QStringLiteral("1.2.3"));
    }
    // The log folder setting outlives the fixture, so it is cleared lest a later test write its
    // log into this one's folder.
    void TearDown() override { SetErrorLogFolder(QString()); }
    QString errorsFile() const { return dir + QStringLiteral("/ERRORS.TXT"); }
    QString dir;
};

// Three procedures with error exits: inner raises 11, middle re-raises, the
// handler reports.
void Inner(int E) {
    try {
        RaiseError(errDivByZero);
    } catch (...) {
        // The names between the parentheses are paired by position with the values in the list,
        // giving "Inner(E=5)" in the call stack. The two must be kept in step when a parameter
        // changes.
        ErrorIn(QStringLiteral("modGeneral.Inner(E)"), {E}, ERR_RERAISE);
    }
}
void Middle(const QString& strFileName, bool bFlag) {
    try {
        Inner(5);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.Middle(strFileName,bFlag)"), {strFileName, bFlag}, ERR_RERAISE);
    }
}
QString Handler() {
    try {
        Middle(QStringLiteral("abc"), true);
    } catch (...) {
        return ErrorIn(QStringLiteral("frmMain.btnDelete_Click"), {}, ERR_REPORT);
    }
    // Reached only if Middle doesn't throw. The empty text then splits into a single line and
    // fails the line count check in the first test.
    return QString();
}

TEST_F(ErrorTrace, ReportHasHeaderAndCallStackInnermostFirst) {
    const QString report = Handler();
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    // An ASSERT, because the checks below index up to lines[8] and must not run on a shorter list.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("ERROR: [Division by zero] "));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^  Time='\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d' App='Panelwright:1\\.2\\.3' Computer='.*' $"))
                    .match(lines[1]).hasMatch()) << lines[1].toStdString();
    // The method named in the header is the innermost one, the first to call ErrorIn, not the
    // handler that asked for the report.
    EXPECT_EQ(lines[2], QStringLiteral("  Method: modGeneral.Inner "));
    // 11 - 0x80040000 (as 64-bit) = 2147221515; 11 - 0x8004144E = 2147216317.
    EXPECT_EQ(lines[3], QStringLiteral("  Number: 11 = &HB = vbObjectError + 2147221515 = ERRMAP_APP_FIRST + 2147216317 "));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  Source: ")));
    EXPECT_EQ(lines[5], QStringLiteral("  Description: Division by zero"));
    // Call stack lines are filled up with dashes to 100 characters, and a space stays between the
    // closing parenthesis and the first dash.
    EXPECT_EQ(lines[6], QStringLiteral("  Call Stack: modGeneral.Inner(E=5) ").leftJustified(100, QLatin1Char('-')));
    EXPECT_EQ(lines[7], QStringLiteral("  Call Stack: modGeneral.Middle(strFileName='abc', bFlag=True) ")
                            .leftJustified(100, QLatin1Char('-')));
    EXPECT_EQ(lines[8], QStringLiteral("  Call Stack: frmMain.btnDelete_Click() ").leftJustified(100, QLatin1Char('-')));
    EXPECT_EQ(traceState().gstrErrSource, QStringLiteral("HuntERR.ErrorIn"));
}

TEST_F(ErrorTrace, LongValuesGoBelowTheLine) {
    const QString path = QStringLiteral("C:\\some\\rather\\long\\folder\\name\\with\\a\\file\\name.SCR");
    // The limit for a long value counts the two quotes: this path has 52 characters, so 54 in all,
    // well over the 40 that still fit in the line.
    ASSERT_GE(path.size() + 2, 41);
    QString report;
    try {
        RaiseError(errFileNotFound);
    } catch (...) {
        report = ErrorIn(QStringLiteral("modGeneral.GetFileName(strFileName)"), {path}, ERR_REPORT);
    }
    const QString line = QStringLiteral("  Call Stack: modGeneral.GetFileName(strFileName={Text}) ")
                             .leftJustified(100, QLatin1Char('-'));
    EXPECT_TRUE(report.contains(line + QStringLiteral("\r\n    Value Of strFileName:\r\n      '") + path +
                                QStringLiteral("'\r\n")))
        << report.toStdString();
}

TEST_F(ErrorTrace, FormatValueTable) {
    EXPECT_EQ(FormatArguments(QStringLiteral("a,b,c,d,e"),
                              {ErrValue(5), ErrValue(false), ErrValue::array(), ErrValue::nothing(),
                               ErrValue::object(QStringLiteral("ComboBox"))}),
              QStringLiteral("a=5, b=False, c={Array}, d={Nothing}, e={ComboBox}"));
    EXPECT_EQ(FormatArguments(QString(), {}), QString());  // no parameters: empty parentheses
    // A value without a matching name isn't dropped but printed bare, so a signature that lags
    // behind its argument list still shows all the values.
    EXPECT_EQ(FormatArguments(QStringLiteral("x"), {ErrValue(1), ErrValue(2)}), QStringLiteral("x=1, 2"));
    // 39 characters plus quotes is 41: already a long value.
    EXPECT_EQ(FormatArguments(QStringLiteral("s"), {QString(39, QLatin1Char('a'))}), QStringLiteral("s={Text}"));
    // 38 characters plus two quotes make 40, the longest text that stays in the line.
    EXPECT_EQ(FormatArguments(QStringLiteral("s"), {QString(38, QLatin1Char('a'))}),
              QStringLiteral("s='") + QString(38, QLatin1Char('a')) + QLatin1Char('\''));
    // The sign is set apart by a space, and 0 counts as positive.
    EXPECT_EQ(SignedText(-5), QStringLiteral("- 5"));
    EXPECT_EQ(SignedText(0), QStringLiteral("+ 0"));
}

TEST_F(ErrorTrace, PercentInDescriptionSurvivesAndLongLineIsNotCut) {
    QString report;
    // The prefix has 11 characters, so the name has 131 and is past the 100 that lines are filled
    // up to. It must appear whole, with no dashes after it.
    const QString method = QStringLiteral("modGeneral.") + QString(120, QLatin1Char('P'));
    try {
        // The percent signs and "%nl%" are plain text here and must reach the report as they are,
        // not be taken for format codes or placeholders.
        RaiseError(5, QStringLiteral("50% done %nl%"));
    } catch (...) {
        report = ErrorIn(method, {}, ERR_REPORT);
    }
    EXPECT_TRUE(report.startsWith(QStringLiteral("ERROR: [50% done %nl%] \r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("  Call Stack: ") + method + QStringLiteral("() \r\n")));
}

TEST_F(ErrorTrace, LostErrorBecomesErrGeneral) {
    // With the pending error cleared and no catch block around the call, ErrorIn finds nothing to
    // report and puts ERR_GENERAL in its place.
    ClearPendingError();
    const QString report = ErrorIn(QStringLiteral("modGeneral.Nothing"), {}, ERR_REPORT);
    EXPECT_EQ(LastErrorNumber(), ERR_GENERAL);
    EXPECT_TRUE(report.contains(QStringLiteral("ErrorIn: Error information was lost. To fix: call ErrPreserve")));
    // 8004144E less 80040000 is 144E hex, or 5198. The distance from ERRMAP_APP_FIRST is 0, so
    // ERR_GENERAL is the first number of the application range.
    EXPECT_TRUE(report.contains(QStringLiteral(" = &H8004144E = vbObjectError + 5198 = ERRMAP_APP_FIRST + 0 = ERR_GENERAL\r\n")));
}

TEST_F(ErrorTrace, ApiErrorLineUnless203) {
    for (int code : {5, 203}) {
        // Each pass needs an empty trace, or the second report could still carry parts of the
        // first.
        ResetTraceState();
        ErrObject e;
        e.number = 57;
        e.description = QStringLiteral("x");
        e.lastDllError = code;
        QString report;
        try {
            // Thrown directly from a filled ErrObject, because the test has to set lastDllError
            // itself.
            throw VbError(e);
        } catch (...) {
            report = ErrorIn(QStringLiteral("m.p"), {}, ERR_REPORT);
        }
        // Comparing with code == 5 covers both passes: the line must be there for 5 and missing
        // for 203.
        EXPECT_EQ(report.contains(QStringLiteral("  API Error: (5) Access is denied.\r\n")), code == 5);
        EXPECT_EQ(report.contains(QStringLiteral("API Error")), code == 5);
    }
}

TEST_F(ErrorTrace, AppRangeErrorPassesUnchanged) {
    try {
        try {
            RaiseError(ERR_USER_INPUT, QStringLiteral("Bad value"), QStringLiteral("Comp"));
        } catch (...) {
            // An error from the application range is thrown on with its number, text and source
            // untouched. The user is meant to read "Bad value", so no trace may be wrapped around
            // it.
            ErrorIn(QStringLiteral("modGeneral.Check(x)"), {1}, ERR_RERAISE);
        }
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, ERR_USER_INPUT);
        EXPECT_EQ(e.err().description, QStringLiteral("Bad value"));
        EXPECT_EQ(e.err().source, QStringLiteral("Comp"));
    }
    // No report was begun on the way either, although ErrorIn was called.
    EXPECT_TRUE(traceState().gstrErrReport.isEmpty());
}

TEST_F(ErrorTrace, UserInputErrorShowsBoxAndWritesNothing) {
    try {
        RaiseError(ERR_USER_INPUT, QStringLiteral("Width must be a number"));
    } catch (...) {
        ErrorIn(QStringLiteral("frmX.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("User input error"));
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Width must be a number"));
    // The box has just an OK button, so this test needs no queued answer.
    EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbOKOnly);
    EXPECT_FALSE(QFile::exists(errorsFile()));
}

TEST_F(ErrorTrace, SilentAppErrors) {
    for (int32_t n : {ERR_SILENT, ERR_SILENT2}) {
        try {
            RaiseError(n, QStringLiteral("quiet"));
        } catch (...) {
            ErrorIn(QStringLiteral("frmX.h"), {}, ERR_REPORT);
            ShowErrorMessage();
        }
    }
    // Checked once after both numbers, so a box or a log entry from either one fails the test.
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_FALSE(QFile::exists(errorsFile()));
}

TEST_F(ErrorTrace, OtherErrorIsLoggedAndAskedYesContinues) {
    pwtest::messages().queueAnswer(platform::vbYes);
    // The returned text isn't needed here: Handler is called for the trace state it leaves, which
    // ShowErrorMessage then shows and logs.
    Handler();
    ShowErrorMessage();
    // The second round shows that the log is added to and not overwritten, and that the first
    // error doesn't leak into the second report.
    pwtest::messages().queueAnswer(platform::vbYes);
    Handler();
    ShowErrorMessage();
    ASSERT_EQ(pwtest::messages().shown().size(), 2u);
    const auto& box = pwtest::messages().shown()[0];
    EXPECT_EQ(box.flags, platform::vbYesNo | platform::vbExclamation);
    EXPECT_EQ(box.title, QStringLiteral("Panelwright - (DESIGNER)"));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral(
        "\r\nError logged to ERRORS.TXT\r\nIt is recommended that you fix the source of the error before "
        "continuing.\r\n\r\n*** DO YOU WANT TO CONTINUE? ***\r\n(Selecting 'No' will terminate the program)")));
    // Two reports, each followed by an empty line.
    const QString text = QString::fromLatin1(pwtest::readFile(errorsFile()));
    EXPECT_EQ(text.count(QStringLiteral("ERROR: [Division by zero] \r\n")), 2);
    // The dash is the end of the last padded call stack line. Its own line end and the empty line
    // follow.
    EXPECT_TRUE(text.endsWith(QStringLiteral("-\r\n\r\n")));
    // Just one, because the first report starts the file and only the second has an empty line
    // before it.
    EXPECT_EQ(text.count(QStringLiteral("\r\n\r\nERROR: [")), 1);
}

TEST_F(ErrorTrace, UnattendedQuestionEndsProgramNonZero) {
    Handler();
    try {
        ShowErrorMessage();  // no scripted answer: the unattended answer is No
        FAIL() << "expected the program to end";
    } catch (const pwtest::TerminateRequested& t) {
        EXPECT_NE(t.exitCode, 0);
    }
    // The log has to be written before the question is asked, since a No ends the program and
    // nothing after it would run.
    EXPECT_TRUE(QFile::exists(errorsFile()));
}

TEST_F(ErrorTrace, ApiRaiseNumbersAndTrace) {
    try {
        ApiRaise(161);
        FAIL();
    } catch (const VbError& e) {
        // 800471E9 less 80040000 is 71E9 hex, or 29161: the API code 161 is moved up by 29000
        // above vbObjectError.
        EXPECT_EQ(uint32_t(e.err().number), 0x800471E9u);
        // The method, the description and the call stack travel inside the description of the
        // raised error, so a catcher gets the whole trace from the error object alone.
        EXPECT_TRUE(e.err().description.contains(QStringLiteral("  Method: modGeneral.ApiRaise \r\n")));
        EXPECT_TRUE(e.err().description.contains(QStringLiteral("Description: The specified path is invalid.")));
        EXPECT_TRUE(e.err().description.contains(QStringLiteral("  Call Stack: modGeneral.ApiRaise(E=161) ")));
    }
    EXPECT_EQ(GetApiErrorText(2), QStringLiteral("The system cannot find the file specified."));
    // ApiError gives the same text as GetApiErrorText with a line end added, so it can go into a
    // report as a line of its own.
    EXPECT_EQ(ApiError(2), QStringLiteral("The system cannot find the file specified.\r\n"));
}

} // namespace
