#pragma once
// The designer's error trace: one uniform error exit for every procedure and
// the report that names each procedure an error passed through.
//
// A failing procedure throws VbError (or any std::exception, which is taken as
// a run-time error). Each procedure's error exit is a catch block that calls
//
//     catch (...) { ErrorIn("modGeneral.GetFontIndex(strFont)", {strFont}, 0x23); }
//
// With the re-raise bit (1) ErrorIn throws the traced error on to the caller;
// without it (0x2A) it returns and the caller reports through ShowErrorMessage.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <vector>

namespace pw {

// Error numbers.
constexpr int32_t vbObjectError = INT32_MIN + 0x40000;         // 0x80040000
constexpr int32_t APP_ERR_FIRST = vbObjectError + 4197;        // 0x80041065
constexpr int32_t APP_ERR_LAST = vbObjectError + 5197;         // 0x8004144D
constexpr int32_t ERR_EXCEPTION = vbObjectError + 4197;        // box "Exception"
constexpr int32_t ERR_USER_INPUT = vbObjectError + 4198;       // box "User input error"
constexpr int32_t ERR_SILENT = vbObjectError + 4199;           // not shown
constexpr int32_t ERR_SILENT2 = vbObjectError + 4200;          // not shown
constexpr int32_t ERR_GENERAL = vbObjectError + 5198;          // 0x8004144E
constexpr int32_t ERRMAP_APP_FIRST = ERR_GENERAL;
constexpr int32_t ERR_API_BASE = vbObjectError + 29000;        // 0x80047148

// The platform's run-time error numbers that the designer raises.
enum RuntimeError : int32_t {
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivByZero = 11,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileExists = 58,
    errBadRecordLength = 59,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectRequired = 424,
    errKeyExists = 457,
};

// The pending error: what travels from a failing procedure to its error exits.
struct ErrObject {
    int32_t number = 0;
    QString source;
    QString description;
    QString helpFile;
    int32_t helpContext = 0;
    int32_t line = 0;
    int32_t lastDllError = 0;
};

class VbError : public std::exception {
public:
    explicit VbError(ErrObject e);
    VbError(int32_t number, const QString& description, const QString& source = QString());
    const char* what() const noexcept override { return what_.constData(); }
    const ErrObject& err() const { return err_; }
private:
    ErrObject err_;
    QByteArray what_;
};

// Raises an error with a number, a description and a source. Default
// descriptions come from the run-time table for the platform's numbers.
[[noreturn]] void RaiseError(int32_t number, const QString& description = QString(),
                             const QString& source = QString());
// The platform's text for a run-time error number ("Subscript out of range").
QString RuntimeErrorText(int32_t number);

// One argument value as the error trace shows it.
class ErrValue {
public:
    enum class Kind { Absent, Empty, Null, Number, Boolean, Text, Date, Object, Array, Other };
    ErrValue() : kind_(Kind::Absent) {}
    ErrValue(int v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(unsigned v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(long v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(long long v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(short v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(unsigned char v) : kind_(Kind::Number), text_(QString::number(v)) {}
    ErrValue(double v);
    ErrValue(bool v) : kind_(Kind::Boolean), text_(v ? QStringLiteral("True") : QStringLiteral("False")) {}
    ErrValue(const QString& v) : kind_(Kind::Text), text_(v) {}
    ErrValue(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
    ErrValue(const QDateTime& v);
    static ErrValue object(const QString& typeName) { return ErrValue(Kind::Object, typeName); }
    static ErrValue nothing() { return ErrValue(Kind::Object, QStringLiteral("Nothing")); }
    static ErrValue array() { return ErrValue(Kind::Array, QString()); }
    static ErrValue empty() { return ErrValue(Kind::Empty, QString()); }
    static ErrValue null() { return ErrValue(Kind::Null, QString()); }
    static ErrValue other() { return ErrValue(Kind::Other, QString()); }
    template <typename T> ErrValue(const std::vector<T>&) : kind_(Kind::Array) {}
    ErrValue(const QStringList&) : kind_(Kind::Array) {}
    ErrValue(const QByteArray&) : kind_(Kind::Array) {}

    Kind kind() const { return kind_; }
    // FormatValue: the value's text in a call-stack line.
    QString format() const;
private:
    ErrValue(Kind k, const QString& t) : kind_(k), text_(t) {}
    Kind kind_;
    QString text_;
};

// Argument values of one call: absent for a procedure without parameters, a
// single value for one parameter, a list for two or more.
using ErrArgs = std::initializer_list<ErrValue>;

constexpr int32_t ERR_OPT_RERAISE = 1;
constexpr int32_t ERR_OPT_TRACE = 2;
constexpr int32_t ERR_RERAISE = 0x23;  // ordinary procedures
constexpr int32_t ERR_REPORT = 0x2A;   // event handlers, control operations

// The error exit. Call it inside a catch block (the pending error is the
// exception being handled); called elsewhere, the pending error is the one
// set by SetPendingError, else it counts as lost.
QString ErrorIn(const QString& strMethod, ErrArgs vParamValues = {}, int32_t lOptions = ERR_RERAISE);
QString ErrorIn(const QString& strMethod, const std::vector<ErrValue>& vParamValues, int32_t lOptions);

// Sets the pending error explicitly (for error exits outside a catch block).
void SetPendingError(const ErrObject& e);
void ClearPendingError();
const ErrObject& PendingError();

void ErrPreserve();
void ErrRestore();
bool IsAppErrorNumber(int32_t number);
bool IsAppError();
int32_t LastErrorNumber();
QString LastErrorDescription();
bool IsTracedError();
QString ErrorReportText();
// Appends the report to a file: strFileName itself when it holds a folder,
// else ERRORS folder (the per-user data folder) + name.
bool LogErrorToFile(const QString& strFileName);

// The folder in which LogErrorToFile puts a bare file name.
QString ErrorLogFolder();
void SetErrorLogFolder(const QString& folder);

// Program identity in the report header (executable name and version).
void SetTraceProgram(const QString& exeName, const QString& version);

// The report's layout: the designer's, or the older one that the animation
// editor writes (its header names the computer as Server, and each procedure
// adds a line "  Trace: name(arguments)" with " Line=<n>" when known).
enum class ReportStyle { Designer, Older };
void SetReportStyle(ReportStyle style);

// The trace state, for tests and for the error report.
struct TraceState {
    int32_t glErrNumber = 0;
    QString gstrErrSource;
    QString gstrErrDescription;
    int32_t glErrLine = 0;
    QString gstrErrHelpFile;
    QString gstrErrHelpContext;
    QString gstrErrReport;
    int32_t glErrLastDllError = 0;
    bool gbErrPreserved = false;
    QString gstrErrValues;
};
TraceState& traceState();
void ResetTraceState();

// The system's text for an operating-system error code (Windows numbering,
// as the stored codes use it), without a line end.
QString SystemErrorText(int32_t code);

// Helpers of the report, exposed for tests.
QString SignedText(int64_t n);
QString FormatArguments(const QString& paramNames, const std::vector<ErrValue>& values);

} // namespace pw
