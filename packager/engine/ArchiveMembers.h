#pragma once
// The members of an archive as its own headers describe them (name, type,
// link target, mode), read with libarchive. This is what an extraction is
// judged by; the tools' listings only feed the member tree for display.
#include "packager/engine/TarOptions.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace crateon {

// Unreadable: a folder on disk that could not be opened to be checked.
enum class MemberType { File, Folder, SymLink, HardLink, CharDevice, BlockDevice, Fifo, Socket, Other, Unreadable };

struct ArchiveMember {
    QByteArray rawName;  // the name's bytes as stored
    QString name;        // the same, read as UTF-8
    MemberType type = MemberType::File;
    QString linkTarget;  // symbolic link's target or hard link's member name
    bool linkTargetExact = true;  // the target's bytes are valid UTF-8
    unsigned mode = 0;   // permission bits with setuid, setgid and sticky
    // The name's bytes are valid UTF-8 and survive the trip into a QString
    // and back, so that it can be handed to a tool exactly.
    bool exactName() const;
};

struct MemberList {
    bool ok = false;
    QString error;  // why the archive could not be read (when !ok)
    std::vector<ArchiveMember> members;
};

// Reads every member header of a tar archive (plain or compressed: the
// compression is recognised from the bytes, as tar does when reading) or an
// .ipk package (an ar archive). Like tar's -i, a tar archive is read past
// end-of-archive blocks, so members hidden behind them are seen too. An
// .ipk reads only when it is whole: every ar member header complete and
// its data all there, the members debian-binary, control.tar.gz and
// data.tar.gz present, and the two tar members readable to their end.
MemberList readArchiveMembers(const QString& path, ArchiveKind kind);

} // namespace crateon
