#include "shell/keyplant/Keyplant.h"

#include "platform/ExactNames.h"
#include "platform/Registry.h"
#include "shell/framework/Common.h"
#include "shell/framework/RegistryStuff.h"
#include "shell/keyplant/cRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {
bool isSep(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// The name a listing of `path` gives for its last component (as it is
// spelt on disk), or "" when there is none.
QString listedName(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists()) return QString();
    const QString want = fi.fileName();
    const QStringList entries = fi.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.contains(want)) return want;
    for (const QString& e : entries)
        if (e.compare(want, Qt::CaseInsensitive) == 0) return e;
    return want;
}

} // namespace

QString GetLongName(const QString& path) {
    try {
        if (!path.contains(QLatin1Char('~')) || !FileExists(path)) return path;
        QString result;
        int pos = 0;  // 0-based index of the separator the next component follows
        if (path.size() > 1 && path.at(1) == QLatin1Char(':')) {
            result = path.left(2);
            pos = 2;
        } else if (!path.isEmpty() && isSep(path.at(0))) {
            pos = 0;
        } else {
            pos = -1;
        }
        while (true) {
            int next = pos + 1;
            while (next < path.size() && !isSep(path.at(next))) ++next;
            const QString upTo = path.left(next);
            const QString name = listedName(upTo);
            if (name.isEmpty()) return path;
            if (pos >= 0) result += path.at(pos);
            result += name;
            if (next >= path.size()) break;
            pos = next;
        }
        return result;
    } catch (...) {
        return path;
    }
}

QString FindClsidOfDll(const QString& libraryPath) {
    if (libraryPath.isEmpty()) return QString();
    cRegistry r;
    r.ClassKey = platform::HKEY_CLASSES_ROOT;
    r.SectionKey = QStringLiteral("CLSID");
    QStringList names;
    int count = 0;
    r.EnumerateSections(names, count);
    // The library is registered under the path it was loaded from, which
    // may reach it through a symbolic link, while the program's own folder
    // comes with links resolved: both are compared in their canonical form.
    // The given path names a file in the current folder when relative.
    const QString want = CanonicalLibraryPath(libraryPath).toLower();
    for (int i = 0; i < count; ++i) {
        const QString server = GetLongName(
            GetRegValue(platform::HKEY_CLASSES_ROOT,
                        QStringLiteral("CLSID\\") + names[i] + QStringLiteral("\\InprocServer32"), QString()));
        // A registered bare name is one the loader would search for: it
        // names no particular file.
        if (!QDir::isAbsolutePath(server)) continue;
        if (CanonicalLibraryPath(server).toLower() == want) return names[i];
    }
    return QString();
}

QString DefaultHandlerLibrary(const QString& programFolder) {
    return programFolder + QStringLiteral("/libcrateoncontext.so");
}

QStringList KeyplantMain(const QString& commandLine, const QString& programFolder, QString* why) {
    QString library;
    QStringList types;
    if (commandLine.trimmed().isEmpty()) {
        library = DefaultHandlerLibrary(programFolder);
        types = {QStringLiteral("*"), QStringLiteral("Folder")};
    } else {
        const QStringList fields = commandLine.split(QLatin1Char(';'));
        if (fields.size() < 3) return {};
        library = fields[0];
        library.remove(QLatin1Char('"'));
        types = fields[1].split(QLatin1Char(','));
    }
    // A library name that is not valid UTF-8 is not bound by its text, which
    // names another file (or none).
    if (platform::pathIsNotText(library)) {
        if (why) *why = platform::notTextMessage(library) + QStringLiteral("; nothing was bound");
        return {};
    }
    if (!QFileInfo(library).isFile()) {
        if (why) *why = QStringLiteral("there is no library file \"%1\"; nothing was bound").arg(library);
        return {};
    }
    const QString clsid = FindClsidOfDll(library);
    if (clsid.isEmpty()) {
        if (why) *why = QStringLiteral("no registered class has \"%1\" as its library; nothing was bound").arg(library);
        return {};
    }
    QStringList written;
    for (QString type : types) {
        // Blanks around a type name are not part of it; an empty one names
        // no type.
        type = type.trimmed();
        if (type.isEmpty()) continue;
        SetRegValue(platform::HKEY_CLASSES_ROOT, type + QStringLiteral("\\shellex\\ShellpickHandlers\\Crateon"),
                    QString(), clsid);
        written << type;
    }
    return written;
}

} // namespace shell
