/*
 * Turns a caught exception into a text report that grows by a line at each error exit that traces
 * it. ErrorIn is the hub: it takes the exception as the pending error, copies it into the trace
 * state with ErrPreserve, starts or extends the report there, copies the result back with
 * ErrRestore, and then throws again or returns. Between procedures the report travels as the
 * description of the VbError, and the source text kTracedSource marks it as already begun. The
 * pending error, trace state, style, log folder and program identity are process-wide statics.
 * ErrorReportText and LogErrorToFile read what ErrorIn left in the trace state.
 */
#include "designer/shared/HuntERR31.h"

#include "platform/SettingsStore.h"
#include "platform/WinCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <new>
#include <stdexcept>

namespace pw {
namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTracedSource = QStringLiteral("HuntERR.ErrorIn");
// Takes the place of the percent signs while a template is filled, so a percent sign inside an
// inserted value is not taken for a placeholder.
const QChar kMarker(8);  // PlaceholderMarker

ErrObject& pending() {
    static ErrObject e;
    return e;
}
QString& logFolder() {
    static QString f;
    return f;
}
QString& exeName() {
    static QString s;
    return s;
}
QString& exeVersion() {
    static QString s;
    return s;
}

// Rethrows the exception being handled to sort it by type. The specific standard types must come
// before std::exception, their base, or they would all end as errInvalidCall. Only a VbError
// brings its own source, line and system code; the others leave these empty or 0. With no
// exception in flight, the pending error set earlier is used as it is.
ErrObject fromCurrentException() {
    std::exception_ptr p = std::current_exception();
    if (!p) return pending();
    try {
        std::rethrow_exception(p);
    } catch (const VbError& e) {
        return e.err();
    } catch (const std::bad_alloc&) {
        return {errOutOfMemory, QString(), RuntimeErrorText(errOutOfMemory)};
    } catch (const std::out_of_range&) {
        return {errSubscript, QString(), RuntimeErrorText(errSubscript)};
    } catch (const std::overflow_error&) {
        return {errOverflow, QString(), RuntimeErrorText(errOverflow)};
    } catch (const std::exception& e) {
        return {errInvalidCall, QString(), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {errInvalidCall, QString(), RuntimeErrorText(errInvalidCall)};
    }
}

// A name given to SetTraceProgram wins, then the Qt application name, then a fixed one, so the
// report header is never without a name.
QString appName() {
    if (!exeName().isEmpty()) return exeName();
    QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("Panelwright") : n;
}

QString appVersion() {
    if (!exeVersion().isEmpty()) return exeVersion();
    QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

QString hexText(int32_t n) {
    // The cast shows a negative number as its 32-bit pattern: vbObjectError, -2147221504, becomes
    // 80040000.
    return QString::number(static_cast<uint32_t>(n), 16).toUpper();
}

// The marker on both sides makes the match exact, so filling ErrNum leaves ErrNumRel1 and
// ErrNumRel2 alone.
void ReplacePlaceholder(QString& s, const QString& name, const QString& value) {
    s.replace(kMarker + name + kMarker, value);
}

ReportStyle& reportStyle() {
    static ReportStyle style = ReportStyle::Designer;
    return style;
}

// The older template: "Trace:" lines, the computer as Server.
const QString kOlderTemplate = QStringLiteral(
    "%Descr% %nl%    Time='%Time%' App='%App%:%Ver%' Server='%Comp%' InTrans=False %nl%    Method: "
    "%MethodName% %nl%    Number: %ErrNum% = &H%ErrHex% = vbObjectError %ErrNumRel1% = ERRMAP_APP_FIRST "
    "%ErrNumRel2% %nl%    Source: %Source% %nl%    Description: %Descr%%nl%");

void BuildReportHeader(TraceState& t, const QString& procName) {
    QString s = reportStyle() == ReportStyle::Older ? kOlderTemplate : QStringLiteral(
        "ERROR: [%Descr%] %nl%  Time='%Time%' App='%App%:%Ver%' Computer='%Comp%' %nl%  Method: "
        "%MethodName% %nl%  Number: %ErrNum% = &H%ErrHex% = vbObjectError %ErrNumRel1% = "
        "ERRMAP_APP_FIRST %ErrNumRel2% %ErrStd%%nl%  Source: %Source% %nl%  Description: %Descr%%nl%");
    // The swap to markers must come before any value is inserted. A description such as "50% done"
    // then passes through unchanged, and the swap at the end turns leftover markers back into
    // percent signs.
    s.replace(QLatin1Char('%'), kMarker);
    ReplacePlaceholder(s, QStringLiteral("nl"), kCRLF);
    ReplacePlaceholder(s, QStringLiteral("MethodName"), procName);
    ReplacePlaceholder(s, QStringLiteral("Comp"), QSysInfo::machineHostName().left(255));
    ReplacePlaceholder(s, QStringLiteral("Time"),
                       QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yy HH:mm:ss")));
    ReplacePlaceholder(s, QStringLiteral("App"), appName());
    ReplacePlaceholder(s, QStringLiteral("Ver"), appVersion());
    ReplacePlaceholder(s, QStringLiteral("ErrNum"), QString::number(t.glErrNumber));
    ReplacePlaceholder(s, QStringLiteral("ErrHex"), hexText(t.glErrNumber));
    // Subtracts in 64 bits because the difference of two 32-bit numbers may not fit in 32. For
    // vbObjectError + 29005 the two relative values read "+ 29005" and "+ 23807".
    ReplacePlaceholder(s, QStringLiteral("ErrNumRel1"),
                       SignedText(int64_t(t.glErrNumber) - int64_t(vbObjectError)));
    ReplacePlaceholder(s, QStringLiteral("ErrNumRel2"),
                       SignedText(int64_t(t.glErrNumber) - int64_t(ERRMAP_APP_FIRST)));
    ReplacePlaceholder(s, QStringLiteral("ErrStd"),
                       t.glErrNumber == ERR_GENERAL ? QStringLiteral("= ERR_GENERAL") : QString());
    ReplacePlaceholder(s, QStringLiteral("Source"), t.gstrErrSource);
    ReplacePlaceholder(s, QStringLiteral("Descr"), t.gstrErrDescription);
    s.replace(kMarker, QLatin1Char('%'));
    t.gstrErrReport = s;
}

void AppendReportLine(TraceState& t, const QString& line) { t.gstrErrReport += line + kCRLF; }

void AppendApiErrorLine(TraceState& t) {
    // Code 0 and code 203 add no line. A code that SystemErrorText does not know still gets one,
    // with the number and no text.
    if (t.glErrLastDllError != 0 && t.glErrLastDllError != 203) {
        QString txt = SystemErrorText(t.glErrLastDllError);
        txt.remove(kCRLF).remove(QChar(0));
        AppendReportLine(t, QStringLiteral("  API Error: (") + QString::number(t.glErrLastDllError) +
                                QStringLiteral(") ") + txt);
    }
}

void AppendCallStackLine(TraceState& t, const QString& procName, const QString& paramNames,
                         const std::vector<ErrValue>& values) {
    // This call must come first: besides returning the argument list, it fills gstrErrValues with
    // the long values that are written out below the call line.
    QString args = FormatArguments(paramNames, values);
    if (reportStyle() == ReportStyle::Older) {
        QString line = QStringLiteral("  Trace: ") + procName + QLatin1Char('(') + args + QLatin1Char(')');
        if (t.glErrLine != 0) line += QStringLiteral(" Line=") + QString::number(t.glErrLine);
        AppendReportLine(t, line);
        t.gstrErrValues.clear();
        return;
    }
    QString line = QStringLiteral("  Call Stack: ") + procName + QLatin1Char('(') + args + QLatin1Char(')');
    if (t.glErrLine != 0) line += QStringLiteral("  at Line ") + QString::number(t.glErrLine);
    line += QLatin1Char(' ');
    // Short lines are filled with dashes to 100 characters; longer ones are kept whole.
    if (line.size() < 100) line = line.leftJustified(100, QLatin1Char('-'));
    AppendReportLine(t, line);
    if (!t.gstrErrValues.isEmpty()) {
        AppendReportLine(t, t.gstrErrValues);
        t.gstrErrValues.clear();
    }
}

} // namespace

// The text for what() is built once and kept as a member, so the pointer that what() returns stays
// valid as long as the exception object. It reads err_, since e has already been moved from.
VbError::VbError(ErrObject e) : err_(std::move(e)) {
    what_ = (QStringLiteral("Error ") + QString::number(err_.number) + QStringLiteral(": ") +
             err_.description).toUtf8();
}

VbError::VbError(int32_t number, const QString& description, const QString& source)
    : VbError(ErrObject{number, source, description}) {}

QString RuntimeErrorText(int32_t number) {
    switch (number) {
    case errInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case errOverflow: return QStringLiteral("Overflow");
    case errOutOfMemory: return QStringLiteral("Out of memory");
    case errSubscript: return QStringLiteral("Subscript out of range");
    case errDivByZero: return QStringLiteral("Division by zero");
    case errTypeMismatch: return QStringLiteral("Type mismatch");
    case errFileNotFound: return QStringLiteral("File not found");
    case errFileAlreadyOpen: return QStringLiteral("File already open");
    case errDeviceIO: return QStringLiteral("Device I/O error");
    case errFileExists: return QStringLiteral("File already exists");
    case errBadRecordLength: return QStringLiteral("Bad record length");
    case errDiskFull: return QStringLiteral("Disk full");
    case errInputPastEnd: return QStringLiteral("Input past end of file");
    case errPermissionDenied: return QStringLiteral("Permission denied");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errPathNotFound: return QStringLiteral("Path not found");
    case errObjectRequired: return QStringLiteral("Object required");
    case errKeyExists: return QStringLiteral("This key is already associated with an element of this collection");
    // Every number outside the table gets this text, including the application's own, so
    // RaiseError needs a description for those to be told apart.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void RaiseError(int32_t number, const QString& description, const QString& source) {
    ErrObject e;
    e.number = number;
    e.description = description.isEmpty() ? RuntimeErrorText(number) : description;
    // An empty source falls back to the application name, and to a fixed name when that is empty
    // too.
    e.source = source.isEmpty() ? QCoreApplication::applicationName() : source;
    if (e.source.isEmpty()) e.source = QStringLiteral("Panelwright");
    throw VbError(e);
}

// Fifteen significant digits keep binary rounding noise out of the trace: 0.1 is shown as 0.1.
ErrValue::ErrValue(double v) : kind_(Kind::Number), text_(QString::number(v, 'g', 15)) {}
ErrValue::ErrValue(const QDateTime& v)
    : kind_(Kind::Date), text_(v.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"))) {}

// Quotes set text and dates apart from numbers, so '5' is a string and 5 a number. Braces mark
// values that are described rather than printed. Quotes inside a text are not doubled.
QString ErrValue::format() const {
    switch (kind_) {
    case Kind::Array: return QStringLiteral("{Array}");
    case Kind::Empty: return QStringLiteral("{Empty}");
    case Kind::Null: return QStringLiteral("{Null}");
    case Kind::Number:
    case Kind::Boolean: return text_;
    case Kind::Date:
    case Kind::Text: return QLatin1Char('\'') + text_ + QLatin1Char('\'');
    case Kind::Object: return QLatin1Char('{') + text_ + QLatin1Char('}');
    case Kind::Absent: return QString();
    case Kind::Other: break;
    }
    return QStringLiteral("{?}");
}

// The blank after the sign lets the report read as a sum, as in "vbObjectError + 29005". Zero
// counts as positive and gives "+ 0".
QString SignedText(int64_t n) {
    return n >= 0 ? QStringLiteral("+ ") + QString::number(n) : QStringLiteral("- ") + QString::number(-n);
}

// Pairs the comma-separated names with the values by position: "strFont,lSize" with "Arial" and 10
// gives "strFont='Arial', lSize=10". Names are not trimmed, a value without a name is shown alone,
// and names beyond the last value are dropped. As a side effect it replaces gstrErrValues in the
// trace state.
QString FormatArguments(const QString& paramNames, const std::vector<ErrValue>& values) {
    TraceState& t = traceState();
    t.gstrErrValues.clear();
    std::vector<ErrValue> vals = values;
    // With no names either, the absent value formats to nothing, and the call shows as "Name()".
    if (vals.empty()) vals.push_back(ErrValue());  // an absent value
    const QStringList names = paramNames.split(QLatin1Char(','));
    QStringList items;
    for (size_t k = 0; k < vals.size(); ++k) {
        QString name = k < size_t(names.size()) ? names[int(k)] : QString();
        QString text = vals[k].format();
        // The length includes the quotes, so a text of 39 characters already reaches 41 and moves
        // to its own "Value Of" block. A line break moves it too, as it would split the call line.
        if (text.size() >= 41 || text.contains(kCRLF)) {
            QString indented = text;
            indented.replace(kCRLF, kCRLF + QStringLiteral("      "));
            indented = QStringLiteral("      ") + indented;
            if (!t.gstrErrValues.isEmpty()) t.gstrErrValues += kCRLF;
            t.gstrErrValues += QStringLiteral("    Value Of ") + name + QLatin1Char(':') + kCRLF + indented;
            text = QStringLiteral("{Text}");
        }
        items << (name.isEmpty() ? text : name + QLatin1Char('=') + text);
    }
    return items.join(QStringLiteral(", "));
}

TraceState& traceState() {
    static TraceState t;
    return t;
}

void ResetTraceState() {
    // Log folder, program identity and report style are settings and stay as they are.
    traceState() = TraceState{};
    pending() = ErrObject{};
}

void SetPendingError(const ErrObject& e) { pending() = e; }
void ClearPendingError() { pending() = ErrObject{}; }
const ErrObject& PendingError() { return pending(); }

// Both ends belong to the range. ERR_GENERAL lies one above APP_ERR_LAST, so a lost error is
// traced like an ordinary one.
bool IsAppErrorNumber(int32_t number) { return number >= APP_ERR_FIRST && number <= APP_ERR_LAST; }

// The first error saved wins: until ErrorIn clears gbErrPreserved, further calls change nothing.
// An error exit that has to clean up first can call this beforehand, and a later failure in the
// cleanup does not replace the original error.
void ErrPreserve() {
    TraceState& t = traceState();
    const ErrObject& e = pending();
    if (e.number != 0 && !t.gbErrPreserved) {
        t.glErrNumber = e.number;
        t.gstrErrDescription = e.description;
        t.gstrErrSource = e.source;
        t.gstrErrHelpFile = e.helpFile;
        t.gstrErrHelpContext = QString::number(e.helpContext);
        t.glErrLine = e.line;
        t.glErrLastDllError = e.lastDllError;
        t.gbErrPreserved = true;
    }
}

// Does nothing unless an error is preserved. It copies the trace state back as it stands now, so
// the source and description that ErrorIn has rewritten reach the pending error. The flag stays
// set; ErrorIn clears it.
void ErrRestore() {
    TraceState& t = traceState();
    if (!t.gbErrPreserved) return;
    ErrObject e;
    e.number = t.glErrNumber;
    e.source = t.gstrErrSource;
    e.description = t.gstrErrDescription;
    if (!t.gstrErrHelpContext.isEmpty()) e.helpContext = t.gstrErrHelpContext.toInt();
    e.helpFile = t.gstrErrHelpFile;
    e.line = t.glErrLine;
    e.lastDllError = t.glErrLastDllError;
    pending() = e;
}

bool IsAppError() { return IsAppErrorNumber(traceState().glErrNumber); }
int32_t LastErrorNumber() { return traceState().glErrNumber; }
QString LastErrorDescription() { return traceState().gstrErrDescription; }
// The source text serves as the flag. It travels inside the rethrown VbError, which is how the
// next error exit knows that a header exists.
bool IsTracedError() { return traceState().gstrErrSource == kTracedSource; }

// Empty for an application message error that was not traced before, since ErrorIn clears the
// report for those. LogErrorToFile takes an empty text as nothing to write.
QString ErrorReportText() {
    const TraceState& t = traceState();
    if (!t.gstrErrReport.isEmpty()) return t.gstrErrReport;
    if (IsTracedError()) return t.gstrErrDescription;
    return QString();
}

QString ErrorIn(const QString& strMethod, ErrArgs vParamValues, int32_t lOptions) {
    return ErrorIn(strMethod, std::vector<ErrValue>(vParamValues), lOptions);
}

// Of lOptions only bits 1 and 2 are tested here: 0x23 has both, so it traces and throws; 0x2A has
// only bit 2, so it traces and returns the report. Without the trace bit the result is empty.
QString ErrorIn(const QString& strMethod, const std::vector<ErrValue>& vParamValues, int32_t lOptions) {
    TraceState& t = traceState();
    pending() = fromCurrentException();
    // Neither an exception, a pending error nor a preserved one is there to report. A number other
    // than 0 is needed, because ErrPreserve ignores 0.
    if (pending().number == 0 && !t.gbErrPreserved) {
        pending() = ErrObject{};
        pending().number = ERR_GENERAL;
        pending().description = QStringLiteral("ErrorIn: Error information was lost. ") +
                                QStringLiteral("To fix: call ErrPreserve before doing anything in error handler.");
    }
    ErrPreserve();
    QString result;
    // Message errors skip the report, so their description reaches the user as it was raised,
    // without header or call lines.
    if (IsAppError()) {
        t.gstrErrReport.clear();
    } else if (lOptions & ERR_OPT_TRACE) {
        QString procName = strMethod, paramNames;
        int paren = strMethod.indexOf(QLatin1Char('('));
        if (paren >= 0) {
            procName = strMethod.left(paren);
            // Drops the closing parenthesis, so a strMethod with "(" must end in ")":
            // "modGeneral.GetFontIndex(strFont)" splits into "modGeneral.GetFontIndex" and
            // "strFont".
            paramNames = strMethod.mid(paren + 1).chopped(1);
        }
        try {
            if (!IsTracedError()) {
                BuildReportHeader(t, procName);
                AppendApiErrorLine(t);
            } else {
                // Takes up the report from the description that came with the error, as
                // gstrErrReport may still hold the text of another one.
                t.gstrErrReport = t.gstrErrDescription;
            }
            AppendCallStackLine(t, procName, paramNames, vParamValues);
        } catch (...) {
            // A failing report step ends quietly; what was built stays.
        }
        // From here the description is the whole report and the source marks it as traced;
        // ErrRestore below puts both into the error that is thrown on.
        t.gstrErrSource = kTracedSource;
        t.gstrErrDescription = t.gstrErrReport;
        result = t.gstrErrReport;
    }
    // Must run before the flag is cleared, as it returns at once without it. Clearing the flag
    // then lets the next error exit save its own error.
    ErrRestore();
    t.gbErrPreserved = false;
    if (lOptions & ERR_OPT_RERAISE) {
        ErrObject e = pending();
        throw VbError(e);
    }
    // Only the pending error is emptied. The trace state keeps number, description and report, so
    // the caller can still show or log them.
    pending() = ErrObject{};  // the error is handled here
    return result;
}

QString ErrorLogFolder() {
    // Asked anew at each call while no folder is set; setting an empty folder brings this default
    // back.
    if (logFolder().isEmpty()) return platform::userDataDir(QStringLiteral("panelwright"));
    return logFolder();
}

void SetErrorLogFolder(const QString& folder) { logFolder() = folder; }

void SetReportStyle(ReportStyle style) { reportStyle() = style; }

void SetTraceProgram(const QString& name, const QString& version) {
    // Empty strings bring back the Qt application's own name and version in the header.
    exeName() = name;
    exeVersion() = version;
}

bool LogErrorToFile(const QString& strFileName) {
    QString report = ErrorReportText();
    // Without a report the file is neither opened nor created.
    if (report.isEmpty()) return false;
    QString path = (strFileName.contains(QLatin1Char('\\')) || strFileName.contains(QLatin1Char('/')))
                       ? strFileName
                       : ErrorLogFolder() + QLatin1Char('/') + strFileName;
    QFile f(path);
    QDateTime start = QDateTime::currentDateTime();
    // Another program may hold the file for a moment, so opening is tried every 200 ms. secsTo
    // counts whole seconds, so the tries end after about two; the calling thread is blocked
    // meanwhile.
    while (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (start.secsTo(QDateTime::currentDateTime()) > 1) return false;
        QThread::msleep(200);
    }
    // The file is opened without text translation, so the CR LF pairs are written as they are. A
    // report that ends in its own line break is followed by a blank line, which separates the
    // entries.
    QByteArray bytes = platform::toWindows1252(report + kCRLF);
    // A short write counts as failure, though the part already written stays in the file.
    bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

// A fixed table, so the wording does not depend on the system the program runs on. Other codes
// give an empty string, which callers must expect.
QString SystemErrorText(int32_t code) {
    switch (code) {
    case 2: return QStringLiteral("The system cannot find the file specified.");
    case 3: return QStringLiteral("The system cannot find the path specified.");
    case 5: return QStringLiteral("Access is denied.");
    case 32: return QStringLiteral("The process cannot access the file because it is being used by another process.");
    case 80: return QStringLiteral("The file exists.");
    case 112: return QStringLiteral("There is not enough space on the disk.");
    case 123: return QStringLiteral("The filename, directory name, or volume label syntax is incorrect.");
    case 161: return QStringLiteral("The specified path is invalid.");
    case 183: return QStringLiteral("Cannot create a file when that file already exists.");
    case 203: return QStringLiteral("The system could not find the environment option that was entered.");
    default: return QString();
    }
}

} // namespace pw
