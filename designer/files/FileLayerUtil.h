#pragma once
// Small helpers of the file layer: stored paths (either separator, any
// letter case), whole-file text reading and writing in the designer's code
// page, and the numeric conversions of the text formats.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw::files {

// The line end of the designer's files and messages.
inline const QString kCRLF = QStringLiteral("\r\n");
// A number as the text formats write it.
inline QString Num(long long v) { return QString::number(v); }
// The name in the folder, joined by "/".
inline QString InFolder(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// The file name without folder, cut before its last "." (whole when none).
QString BareName(const QString& path);
// True when the text ends in ext (e.g. ".SCR") in any letter case.
bool EndsWithExt(const QString& name, const QString& ext);
// A stored path (either separator, maybe relative) as a path on this system:
// relative names are taken from the application folder, and a file whose
// name differs only in case is found.
QString ResolvePath(const QString& stored);
// The same against a named application folder.
QString ResolvePath(const QString& stored, const QString& applFolder);

// The lines of a text file (Windows-1252, CR LF or LF line ends).
class LineReader {
public:
    // Reads the whole file; raises errFileNotFound / errPathFileAccess.
    explicit LineReader(const QString& path);
    bool AtEnd() const { return next_ >= lines_.size(); }
    // The next line; raises errInputPastEnd with what was expected.
    QString ReadLine(const QString& what);
    // The same, where what was expected is `what` followed by a number.
    QString ReadLine(const char* what, int number);
    int LineNumber() const { return int(next_); }
    const QString& Path() const { return path_; }
private:
    QString path_;
    QStringList lines_;
    qsizetype next_ = 0;
};

// line.split(sep), the list made at its final size at once.
QStringList SplitFields(const QString& line, const QString& sep);

// Writes bytes whole or not at all; raises on failure.
void WriteFileWhole(const QString& path, const QByteArray& bytes);
// Writes text whole (Windows-1252) or not at all; raises on failure. Text
// with a character that Windows-1252 has no byte for is not written (never
// a "?" in its place): the error names the line and the character.
void WriteTextFileWhole(const QString& path, const QString& text);
// Why a text cannot be written in Windows-1252: the message names the line
// that holds the first character without a byte, and that character; empty
// when the whole text fits.
QString Windows1252TextProblem(const QString& text);

// The text after the first "=" of a header line; raises errSubscript when
// the line holds no "=".
QString ValueOf(const QString& line, const QString& where);
// Numbers of the text formats (the platform's CInt and CLng): blanks around
// are allowed, a fraction rounds half to even; anything else is a type
// mismatch, a value out of range an overflow. `what` names the field.
int16_t ToInt16(const QString& text, const QString& what);
int32_t ToInt32(const QString& text, const QString& what);

} // namespace pw::files
