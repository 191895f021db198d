#pragma once
// Which archive members may be extracted into a folder: nothing may land
// outside it. A member is refused when its name is absolute, holds a ".."
// component or a line break, when it is a link whose target leaves the
// folder, or when its path runs through a link (in the archive or already in
// the folder) that leads outside.
#include "packager/engine/ArchiveListing.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace crateon {

// The members that an extraction naming `chosen` would write (all members
// when chosen is empty): a member is written when its name, without a final
// "/", equals a chosen name or lies below one.
std::vector<const ListedMember*> membersToExtract(const std::vector<ListedMember>& listing,
                                                  const QStringList& chosen);

// The names of the refused members among `members`, judged against the
// whole listing (for links) and the output folder on disk (for links that
// already exist there). Empty when everything is safe.
QStringList unsafeMembers(const std::vector<ListedMember>& listing,
                          const std::vector<const ListedMember*>& members, const QString& outputFolder);

// Lexical normalisation of a relative member path: "." parts dropped, ".."
// taking away the part before it. Returns false when ".." would climb above
// the start.
bool normalizeMemberPath(const QString& path, QStringList* parts);

} // namespace crateon
