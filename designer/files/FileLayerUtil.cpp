/*
 * Reads text files into lines, cuts lines into fields and numbers, and writes text back.
 * LineReader loads and decodes the whole file in its constructor, so later reads touch only memory
 * and move one position forward. Text to be written goes through the Windows-1252 check first,
 * then the conversion, then the whole-file write. Failures leave as raised errors whose messages
 * carry the path, field or text concerned.
 */
#include "designer/files/FileLayerUtil.h"
#include "designer/core/modMediaFiles.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/AppFiles.h"
#include "designer/core/PlainWhole.h"
#include "designer/core/modValidation.h"
#include "platform/FileWrite.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace pw::files {

QString BareName(const QString& path) {
    QString name = GetFileName(path);
    // The last dot counts, so "A.B.SCR" gives "A.B", and a name such as ".SCR" gives an empty
    // text.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool EndsWithExt(const QString& name, const QString& ext) {
    return name.endsWith(ext, Qt::CaseInsensitive);
}

QString ResolvePath(const QString& stored) { return ResolveMediaPath(stored); }

QString ResolvePath(const QString& stored, const QString& applFolder) {
    // Must be a named object: it lives until the return value is made, while an unnamed temporary
    // would be gone before the call below.
    const ApplFolderScope scope(applFolder);
    return ResolveMediaPath(stored);
}

LineReader::LineReader(const QString& path) : path_(path) {
    QFileInfo fi(path);
    if (!fi.exists()) RaiseError(errFileNotFound, QStringLiteral("File not found: ") + path);
    QFile f(path);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot read ") + path);
    const QString text = platform::fromWindows1252(f.readAll());
    // Splitting an empty text would give one empty line; leaving here gives none, so AtEnd holds
    // at once.
    if (text.isEmpty()) return;
    lines_ = text.split(QLatin1Char('\n'));
    // A closing LF ends the last line instead of starting another: "a", LF, "b", LF splits into
    // "a", "b" and "", and the last is dropped.
    if (text.endsWith(QLatin1Char('\n'))) lines_.removeLast();
    for (QString& l : lines_)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
}

QString LineReader::ReadLine(const QString& what) {
    if (AtEnd())
        RaiseError(errInputPastEnd, QStringLiteral("Input past end of file: ") + what + QStringLiteral(" missing in ") +
                                        path_ + QStringLiteral(" (line ") + QString::number(next_ + 1) +
                                        QLatin1Char(')'));
    return lines_[next_++];
}

QString LineReader::ReadLine(const char* what, int number) {
    // The message text is put together only at the end of the file, where the other overload
    // raises; ordinary lines skip that cost.
    if (AtEnd()) return ReadLine(QLatin1StringView(what) + QString::number(number));
    return lines_[next_++];
}

QStringList SplitFields(const QString& line, const QString& sep) {
    // An empty separator is found at every position without moving from, so the loop below would
    // never end.
    if (sep.isEmpty()) return line.split(sep);
    QStringList fields;
    fields.reserve(line.count(sep) + 1);
    qsizetype from = 0;
    for (qsizetype at; (at = line.indexOf(sep, from)) >= 0; from = at + sep.size())
        fields.append(line.sliced(from, at - from));
    // The rest after the last separator, perhaps empty: "a,,b," split at "," gives four fields,
    // and an empty line gives one.
    fields.append(line.sliced(from));
    return fields;
}

void WriteFileWhole(const QString& path, const QByteArray& bytes) {
    QString why;
    if (!platform::writeFileWhole(path, bytes, &why))
        RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot write ") + path +
                                          QStringLiteral(" (") + why + QLatin1Char(')'));
}

QString Windows1252TextProblem(const QString& text) {
    const QString bad = platform::firstOutsideWindows1252(text);
    if (bad.isEmpty()) return QString();
    const qsizetype at = text.indexOf(bad);
    const qsizetype from = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
    qsizetype to = text.indexOf(QLatin1Char('\n'), at);
    if (to < 0) to = text.size();
    QString line = text.mid(from, to - from);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return Windows1252Problem(line);
}

void WriteTextFileWhole(const QString& path, const QString& text) {
    const QString problem = Windows1252TextProblem(text);
    if (!problem.isEmpty())
        RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot write ") + path +
                                          QStringLiteral(" (") + problem + QLatin1Char(')'));
    WriteFileWhole(path, platform::toWindows1252(text));
}

QString ValueOf(const QString& line, const QString& where) {
    // Only the first "=" divides: "A=B=C" gives "B=C", blanks kept.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        RaiseError(errSubscript, QStringLiteral("Subscript out of range: no \"=\" in ") + where + QStringLiteral(": \"") +
                                     line + QLatin1Char('"'));
    return line.mid(eq + 1);
}

namespace {
long long ToWhole(const QString& text, const QString& what, long long lo, long long hi) {
    long long v = 0;
    if (ReadPlainWhole(text, v) && v >= lo && v <= hi) return v;
    const QString t = text.trimmed();
    bool ok = false;
    v = t.toLongLong(&ok, 10);
    if (!ok) {
        // Reached by fractions, exponents and digits too long for long long. With the 16-bit
        // limits "2.5" gives 2, "3.5" gives 4, and "32767.5" rounds to 32768, an overflow.
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            RaiseError(errTypeMismatch,
                       QStringLiteral("Type mismatch: ") + what + QStringLiteral(" \"") + text +
                           QStringLiteral("\" is not a number"));
        const double r = std::nearbyint(d);  // half to even
        // Compared before the cast, since casting a double that long long cannot hold is
        // undefined.
        if (r < double(lo) || r > double(hi))
            RaiseError(errOverflow, QStringLiteral("Overflow: ") + what + QStringLiteral(" \"") + text + QLatin1Char('"'));
        v = static_cast<long long>(r);
    }
    // Whole numbers that parsed but lie outside the limits, such as "40000" for ToInt16, end here.
    if (v < lo || v > hi)
        RaiseError(errOverflow, QStringLiteral("Overflow: ") + what + QStringLiteral(" \"") + text + QLatin1Char('"'));
    return v;
}
} // namespace

int16_t ToInt16(const QString& text, const QString& what) { return int16_t(ToWhole(text, what, -32768, 32767)); }

int32_t ToInt32(const QString& text, const QString& what) {
    return int32_t(ToWhole(text, what, INT32_MIN, INT32_MAX));
}

} // namespace pw::files
