#pragma once
// The packager's command line: which start-up form it asks for and its parts.
//
// Each part of the command may be its own argument ("-open", folder, name),
// as the context-menu handler passes them; or the whole command text may be
// one argument whose parts are separated by CR LF. Only that one-string form
// is split: an argument of its own is one part, whatever it holds.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace crateon {

enum class CommandForm {
    Empty,    // no command: open the folder shown at the last close
    Folder,   // "-d" folder
    Open,     // "-open" folder name: the archive panel for one archive
    Extract,  // "-extract" folder name out-folder: extract without a window
    Pack,     // "-pack" folder name...: the package dialog
    QPack,    // "-qpack" folder name...: package without a window
    Perms,    // "-perms" folder name...: the permission window
    Paths,    // anything else: full paths of files and folders
};

struct CommandLine {
    CommandForm form = CommandForm::Empty;
    // Part 0 is the switch itself (for Paths: the first path); then the
    // folder, then the item names (or, for Extract, the output folder last).
    QStringList parts;
    // Parts whose bytes are not valid UTF-8 text: their text shows each such
    // byte as U+FFFD (as the folder list shows such a name), and so names
    // no file exactly.
    QList<qsizetype> inexactParts;
    bool exactPart(qsizetype index) const { return !inexactParts.contains(index); }
    // The form has the parts it needs.
    bool complete() const;
    // Number of parts the form needs (part 0 included).
    int requiredParts() const;
    // "-d": the folder to open (empty when the form lacks it).
    QString folder() const { return parts.size() > 1 ? parts.at(1) : QString(); }
    // Item names: parts 2 to the last (Extract: part 2 only).
    QStringList itemNames() const;
    // Extract: the output folder.
    QString outFolder() const { return parts.size() > 3 ? parts.at(3) : QString(); }
    // Forms that run without showing the main window and end the program.
    bool headless() const { return form == CommandForm::Extract || form == CommandForm::QPack; }
};

// Reads the arguments after the program's own path.
CommandLine parseCommandLine(const QStringList& args);
// The same from the arguments' bytes as the system hands them over; a part
// holding bytes that are not valid UTF-8 is noted in inexactParts.
CommandLine parseArgumentBytes(const QList<QByteArray>& args);

// The log's texts (after the time) for a part that is not valid text: a
// folder (the folder to open, an output folder), or an item name in folder.
QString inexactFolderText(const QString& folder);
QString inexactNameText(const QString& folder, const QString& name);

// A path of the command line as its caller meant it, in every form: a
// relative one is taken in the caller's folder (callerFolder; empty: the
// process's current folder, which the program never changes). The empty
// text stays empty.
QString callerPath(const QString& path, const QString& callerFolder = QString());

} // namespace crateon
