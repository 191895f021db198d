#pragma once
// Path and text procedures with which the context-menu handlers turn the
// shell's selected paths into captions and command lines, and with which they
// and Keyplant test files. Paths may use "\" or "/" as separator (the
// Windows-style paths users and tests write, and native ones); positions are
// 1-based and comparisons exact unless a procedure says otherwise.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace shell {

// A run-time error raised to the caller, with its number and description,
// such as 5 "Invalid procedure call or argument".
struct ShellError : std::runtime_error {
    ShellError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}
    int number;
    QString description;
};

// The extension list of the archive items.
inline constexpr const char* kTarExtensions = "tar;tgz;gz;z;taz;bz2;bz;tbz2;tbz";

bool FileExists(const QString& path);
QString StripQuotes(const QString& text);
QString AddBackslash(const QString& path);
bool IsTarFile(const QString& path);
QString AbbreviatePath(const QString& path);
QString GetFileTitle(const QString& path);
QString GetBaseName(const QString& path);
QString GetParentFolder(const QString& path);
QString GetFileExtension(const QString& path);
QString GetPackageName(const QString& path);
int InStrReverse(const QString& text, const QString& find, int start = -1,
                 Qt::CaseSensitivity compare = Qt::CaseSensitive);
bool IsFolder(const QString& path);
bool SelectionHasFolder(const QStringList& paths);
void SplitString(const QString& text, QStringList& parts, const QString& delimiter);

// The separator a path uses: "/" when it holds one, else "\".
QChar PathSeparatorOf(const QString& path);

// The one spelling of a handler library's path, under which it is loaded,
// registered and looked up: absolute (a relative path is taken in the current
// folder), with symbolic links, "." and ".." resolved as the file system
// walks them, so that "<link>/../x" is the folder above the link's target;
// a path that names no file keeps its absolute, cleaned form.
QString CanonicalLibraryPath(const QString& path);

} // namespace shell
