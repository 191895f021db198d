#pragma once
// File names whose bytes are not valid UTF-8 text.
//
// Qt reads such a name as text with each bad byte a U+FFFD, and that text
// names other bytes: a file whose name really is that text (its "twin"), or
// nothing. Every program of the suite follows one rule here:
// - a path taken from the command line is decoded from its bytes once, by
//   commandArguments, which remembers whether its text names its bytes;
// - a name listed from a folder carries whether its bytes are its text
//   (bytesAreText);
// - a command given a path whose text does not name its bytes
//   (pathIsNotText) refuses it with notTextMessage, and never acts on the
//   file that the text names;
// - temporary folders are removed by their bytes (removeTreeExactly,
//   TemporaryFolder), so entries of any name go with them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace platform {

// The bytes are valid UTF-8: their text names them again.
bool bytesAreText(const QByteArray& bytes);

// Text that keeps the bytes: each byte that is no part of valid UTF-8 is the
// lone low surrogate U+DC80..U+DCFF of its value (valid text never decodes
// to a lone surrogate), so keptBytes gives the bytes back exactly. Such a
// text is for splitting and joining only; it never names a file to Qt.
QString keptText(const QByteArray& bytes);
QByteArray keptBytes(const QString& text);
bool holdsByteMarks(const QString& text);
// The text Qt names the kept bytes by (each bad byte a U+FFFD).
QString shownText(const QString& kept);

// The program's arguments after its own path, each decoded from its bytes
// once (as Qt names files), in place of QCoreApplication::arguments(). Those
// whose bytes are not text are remembered for pathIsNotText.
QStringList commandArguments(int argc, char** argv);
// The same from the bytes (argv[1] onwards).
QStringList commandArguments(const QList<QByteArray>& bytes);

// The path's text does not name its bytes: it is (or stands for, made
// absolute in the current folder) a command-line argument whose bytes are not
// text, or a folder on its way holds an entry whose bytes are not text and
// read as that part of the path. An argument that is valid text is taken as
// the name it spells.
bool pathIsNotText(const QString& path);

// "The name cannot be handed to the tool exactly (not UTF-8): " and the path.
QString notTextMessage(const QString& path);
inline constexpr const char* kNotTextLead = "The name cannot be handed to the tool exactly (not UTF-8):";

// Removes the file or folder tree at path by its entries' bytes (QDir's
// removal skips entries whose names are not text). A missing path is no
// failure. False with *error naming the first entry that stays.
bool removeTreeExactly(const QString& path, QString* error = nullptr);

// Removes what the folder holds, by the entries' bytes; the folder stays.
bool removeFolderContentsExactly(const QString& folder, QString* error = nullptr);

// The folder temporary files go in: the one TMPDIR names, or /tmp when TMPDIR
// names no folder (QDir::tempPath() is then empty, and a name joined to it
// would be made in "/").
QString temporaryFolderBase();

// A private temporary folder (QTemporaryDir's naming) removed, when it goes
// out of scope, by removeTreeExactly.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& templatePath);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString errorString() const { return dir_.errorString(); }
    void setAutoRemove(bool on) { autoRemove_ = on; }
    bool autoRemove() const { return autoRemove_; }
    bool remove();

private:
    QTemporaryDir dir_;
    bool autoRemove_ = true;
};

} // namespace platform
