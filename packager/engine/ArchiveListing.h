#pragma once
// Reading the archive tools' listings: a verbose tar line ("-rw-r--r-- 500/1
// 512 2010-05-01 10:20 ./usr8/my file.txt") into a member with its
// description, as the member tree keeps it.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace crateon {

struct ListedMember {
    QString name;         // member name without a link target and without a folder's final "/"
    QString listedName;   // the name field as listed (escapes undone)
    QString mode;         // "-rw-r--r--"
    QString ownerGroup;   // "500/1"
    QString size;         // "512"
    QString dateTime;     // "2010-05-01 10:20"
    QString linkTarget;   // symbolic link target ("" when none)
    QString hardLinkTarget;  // hard link target ("" when none)
    bool folder = false;
    QString description;  // the member description (lines separated by CR)
};

// Label literals of the member description; each value starts at a fixed
// character position (23, 20, 18, 15, 20).
inline constexpr const char* kSizeLabel = "Size:                 ";
inline constexpr const char* kModifiedLabel = "Modified:          ";
inline constexpr const char* kPermissionsLabel = "Permissions:     ";
inline constexpr const char* kOwnerGroupLabel = "Owner/Group:  ";
inline constexpr const char* kShortcutLabel = "Shortcut:          ";

QString memberDescription(const QString& size, const QString& dateTime, const QString& mode,
                          const QString& ownerGroup);

// Undoes tar's escape quoting of names (\\, \n, \t, \ooo ...); the bytes are
// read as UTF-8.
QString unescapeTarName(QStringView text);

// Parses one verbose listing line (no line feed). The fields are split at
// runs of blanks; the date and time field holds exactly one inner blank; the
// name is the rest of the line. A symbolic link ("l" mode) is split at the
// first " -> ", a hard link ("h" mode) at the first " link to "; a name
// ending with "/" is a folder.
ListedMember parseVerboseLine(QStringView line);

// The "Package Size: " description of an .ipk's packageSize member.
QString packageSizeDescription(const QString& arOutput);

} // namespace crateon
