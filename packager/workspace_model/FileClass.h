#pragma once
// Reading a folder for the file pane: names, sizes, times and Unix modes,
// read in-process with lstat (never through an external tool).
#include <QDateTime>
#include <QString>
#include <QVector>
#include <sys/types.h>

namespace crateon {

// One folder entry.
struct InfoClass {
    QString Name;
    // The name's bytes are valid UTF-8, so that Name names them again; a
    // name that is not (each bad byte shown as U+FFFD) names other bytes,
    // another entry or none.
    bool ExactName = true;
    quint64 Size = 0;
    QDateTime Modified;     // local time, whole seconds; invalid when unknown
    mode_t Mode = 0;        // the entry's own mode (lstat): links are links
    bool IsFolder = false;  // a folder, or a link to one
    bool Hidden = false;    // the name starts with "."
    bool System = false;    // no such attribute here; always false
    QString Extension;      // files: lower-case text after the last "."
};

// The folder's entries, folders and files apart, in the order the folder
// gives them ("." and ".." left out).
class FileClass {
public:
    // Reads the folder; false when it cannot be opened or holds nothing.
    bool Refresh(const QString& folder);
    const QVector<InfoClass>& Folders() const { return folders_; }
    const QVector<InfoClass>& Files() const { return files_; }
    // errno of the last failed open, 0 after a successful one.
    int lastError() const { return error_; }
    void EmptyTrash();

    static bool FolderExists(const QString& path);
    static bool FileExists(const QString& path);

private:
    QVector<InfoClass> folders_, files_;
    int error_ = 0;
};

// "0 KB ", "1 KB " (1 to 999 bytes), else the whole thousands and " KB ".
QString sizeText(quint64 size);
// The ten-character mode column as ls writes it: type letter and the nine
// permission letters with s/S/t/T ("drwxr-xr-x", "-rw-r--r--", "lrwxrwxrwx").
QString modeString(mode_t mode);
// The date and time as the pane shows them: short date, a blank and the
// time; a time of exactly midnight gives the date alone.
QString modifiedText(const QDateTime& when);
// Lower-case text after the last "." of a name; "" when none.
QString extensionOf(const QString& name);

} // namespace crateon
