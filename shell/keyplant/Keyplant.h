#pragma once
// Keyplant: binds the packager's context-menu handler to file types. For
// each type it writes HKEY_CLASSES_ROOT\<type>\shellex\ShellpickHandlers\Crateon
// with the handler's class id, which it finds by looking for the class whose
// in-process server is the given library. It reports nothing.
#include <QString>
#include <QStringList>

namespace shell {

// Long form of a path holding "~" that names an existing file (each
// component as the folder listing spells it); otherwise the path as given.
QString GetLongName(const QString& path);

// The class id (in braces) whose InprocServer32 is the library, both paths
// compared in their canonical form (CanonicalLibraryPath) and without regard
// to letter case; "" when none. A registered path that is not absolute
// matches nothing.
QString FindClsidOfDll(const QString& libraryPath);

// The handler library beside the program.
QString DefaultHandlerLibrary(const QString& programFolder);

// The main procedure. commandLine is the program's argument text ("" for
// none): library;types separated by ",";handler name. Returns the types
// written, for the caller's information only. When nothing is bound because
// the library file is not there or no registered class names it, *why says
// so in one line, naming the library as given.
QStringList KeyplantMain(const QString& commandLine, const QString& programFolder, QString* why = nullptr);

} // namespace shell
