#pragma once
// Whole-or-nothing extraction. The tool unpacks into a private folder made
// inside the output folder (so on the same file system as every target);
// what it made is checked there and then moved into place entry by entry.
// A failure at any point undoes the moves made so far and puts back what
// they replaced, so the output folder is left as it was; the private folder
// is always removed.
#include "packager/engine/ArchiveMembers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace crateon {

// The folders a run made for its output folder (the folder and its missing
// parents). Unless kept, they are removed again, deepest first, as long as
// they are empty: at undo() or when this object goes.
class MadeFolders {
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders() { undo(); }

    // Makes the folder with its missing parents; false when it cannot.
    bool make(const QString& folder);
    void undo();
    void keep() { made_.clear(); }
    bool madeAny() const { return !made_.empty(); }

private:
    std::vector<QByteArray> made_;  // outermost first
};

class StagedExtraction {
public:
    explicit StagedExtraction(const QString& outputFolder);
    StagedExtraction(const StagedExtraction&) = delete;
    StagedExtraction& operator=(const StagedExtraction&) = delete;
    ~StagedExtraction();

    // Makes the private folder (mode 0700). False, with error(), when it
    // cannot be made.
    bool create();
    // Where the tool unpacks (ends without "/").
    QString unpackFolder() const;
    // A file path in the private folder, outside what is unpacked.
    QString privateFile(const QString& name) const;
    QString error() const { return error_; }

    // Clears the setuid and setgid bits of the files and folders among
    // `unpacked` (membersOnDisk of the unpack folder); returns the names
    // that had them.
    QStringList dropSetIdBits(const std::vector<ArchiveMember>& unpacked) const;

    // Moves everything unpacked into the output folder. A folder that exists
    // there is merged into (also through a link that leads to a folder inside
    // the output folder); any other entry in the way is replaced (a link is
    // replaced, never written through); a file never replaces a folder. On a
    // failure every move is undone and false is returned with error().
    bool moveIntoPlace();

private:
    struct Step {
        QByteArray dest;
        QByteArray backup;  // empty: nothing was there before
    };
    bool moveEntry(const QByteArray& src, const QByteArray& dest);
    bool mergeInto(const QByteArray& srcDir, const QByteArray& destDir);
    bool replace(const QByteArray& src, const QByteArray& dest, bool destExists);
    void undoMoves();
    bool fail(const QString& text);

    QByteArray out_;       // the output folder
    QByteArray canonOut_;  // the same, links resolved
    QByteArray private_;   // the private folder (empty until created)
    std::vector<Step> steps_;
    int backups_ = 0;
    QString error_;
};

// Removes a file, link or folder tree without following links, making
// folders writable on the way so that read-only ones go too.
bool removeTree(const QByteArray& path);

} // namespace crateon
