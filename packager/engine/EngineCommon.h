#pragma once
// Small pieces that the engine's procedures share.
#include "packager/engine/TarOptions.h"
#include "platform/ExactNames.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace crateon {
class IWorkspace;
}

namespace crateon::detail {

inline const QChar kCr(13);
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kSelectArchive = QStringLiteral("Select Tar File To Extract");
inline const QString kSelectOut = QStringLiteral("Select Output Folder");

// Lets pending window events run once.
inline void processEvents() { QCoreApplication::processEvents(); }

// A folder without its final "/" ("/" itself stays).
inline QString noSlash(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f;
}

// A name whose bytes are not valid UTF-8: the log line's text (after the
// time), and a message box's text with what the user can do.
inline QString notTextLogText(const QString& path) { return QLatin1Char(' ') + platform::notTextMessage(path); }
inline QString notTextBoxText(const QString& path, const QString& hint) {
    return QLatin1String(platform::kNotTextLead) + kCr + path + kCr + hint;
}

// A selected row whose name is not valid UTF-8 (IWorkspace::inexactSelection):
// its text names other bytes, another file or none, so no tool is handed it.
// True, after the box titled `title` naming the first such row, when there
// is one.
bool refuseInexactSelection(const IWorkspace& ws, const QString& title);

// The box for an archive path that names no file: "Invalid tar file", or,
// when the folder holds an entry that this text stands for but whose name is
// not valid UTF-8, that reason.
void invalidArchiveBox(const QString& path);

// "Error: Unable to locate 'tar'." and the reinstall hint.
inline QString missingToolMessage(const QString& tool) {
    return QStringLiteral("Error: Unable to locate '%1'.").arg(tool) + kCrLf +
           QStringLiteral("Try reinstalling Crateon or Cygwin");
}

// The lines of a tool's output that end with a line feed (text after the
// last line feed is not a line).
inline QList<QStringView> outputLines(const QString& text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0;
         start = end + 1, end = text.indexOf(QLatin1Char('\n'), start))
        lines << QStringView(text).mid(start, end - start);
    return lines;
}

// The listing command of an archive: "ar -t" for an .ipk; for tar
// "-i -Pt<letter>vf" (verbose, names as stored) or "-i -t<letter>f".
inline QString listingTool(ArchiveKind kind) {
    return kind == ArchiveKind::Ipk ? QStringLiteral("ar") : QStringLiteral("tar");
}
inline QStringList listingArguments(ArchiveKind kind, const QString& archive, bool verbose) {
    if (kind == ArchiveKind::Ipk) return {QStringLiteral("-t"), archive};
    const QString letter = compressionLetter(kind);
    return {QStringLiteral("-i"),
            verbose ? QStringLiteral("-Pt") + letter + QStringLiteral("vf") : QStringLiteral("-t") + letter + QStringLiteral("f"),
            archive};
}

} // namespace crateon::detail
