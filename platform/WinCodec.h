#pragma once
// Windows-1252 text, the code page of the suite's text files (form sources,
// application files, logs). Qt has no built-in converter for it, so this is
// our own table.
#include <QByteArray>
#include <QString>

namespace platform {

// Encodes text as Windows-1252; a character outside the code page becomes '?'.
QByteArray toWindows1252(const QString& text);
// Decodes Windows-1252 bytes; the five unassigned bytes map to U+0081 etc.
QString fromWindows1252(const QByteArray& bytes);
// One byte in Windows-1252, or -1 when the character has none.
int windows1252Byte(char16_t ch);
// The first character of the text that Windows-1252 has no byte for (a pair
// of surrogates whole), or an empty string when the text encodes exactly.
QString firstOutsideWindows1252(const QString& text);
// The code point of one character (a pair of surrogates whole) as a message
// names it: "U+" and at least four upper-case hexadecimal digits ("U+03A9").
QString codePointText(const QString& character);

} // namespace platform
