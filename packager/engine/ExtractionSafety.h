#pragma once
// Which archives may be extracted into a folder: nothing may land outside
// it. The members are judged from the archive's own headers (ArchiveMembers)
// before anything is written, and the files that the tool made are judged
// the same way before they are moved into place.
//
// An archive is refused when any member has an absolute name, a ".." part,
// a name that cannot be handed to the tool exactly (not UTF-8, a line
// break, empty), is a device node, FIFO or socket, is a symbolic or hard
// link whose target leaves the folder, or lies on a path that runs through
// a link (made by the archive or already on disk) leading outside. A
// symbolic link that leads nowhere (to a name that does not exist, or round
// a loop of links) leaves nothing and is made as it is.
#include "packager/engine/ArchiveMembers.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace crateon {

struct Refusal {
    QString name;
    QString reason;
};

// Judges every member against the output folder. flatNames: the tool
// extracts members by their bare name only (ar), so a "/" is refused too.
std::vector<Refusal> judgeMembers(const std::vector<ArchiveMember>& members, const QString& outputFolder,
                                  bool flatNames = false);

// The message lines of refusals ("name: reason"), at most `limit` of them
// and a last line saying how many more there are.
QStringList refusalLines(const std::vector<Refusal>& refusals, int limit = 20);

// What lies below `root` on disk, without following any link: every entry
// as a member (names relative to root, "a/b"; hard links show as files).
std::vector<ArchiveMember> membersOnDisk(const QString& root);

// Lexical normalisation of a relative member path: "." parts and empty
// parts dropped, ".." taking away the part before it. Returns false when
// ".." would climb above the start.
bool normalizeMemberPath(const QString& path, QStringList* parts);

} // namespace crateon
