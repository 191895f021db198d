#pragma once
// Archives written byte by byte for tests, so that a test can hold members
// no tool would make: absolute and ".." names, links out, device nodes,
// members hidden behind the end-of-archive blocks, ar members of any name.
#include <QByteArray>
#include <QString>
#include <vector>

namespace enginetest {

struct TarEntry {
    QByteArray name;
    char type = '0';      // '0' file, '1' hard link, '2' symlink, '3' char, '4' block, '5' folder, '6' FIFO
    QByteArray data;      // file contents
    QByteArray link;      // link target
    int mode = 0644;
    int devMajor = 0;
    int devMinor = 0;
};

// One ustar header (and the data blocks) per entry; `end` adds the two zero
// blocks that close an archive.
QByteArray tarBytes(const std::vector<TarEntry>& entries, bool end = true);
// The bytes compressed with gzip.
QByteArray gzipped(const QByteArray& bytes);
// An ar archive ("!<arch>") of the members, names in the GNU short form.
QByteArray arBytes(const std::vector<std::pair<QByteArray, QByteArray>>& members);
// The two tar members of an .ipk: a control file, and a program "./app".
QByteArray ipkControl();
QByteArray ipkData();
// A whole .ipk (debian-binary "2.0\n", control.tar.gz, data.tar.gz) with
// `more` members after them.
QByteArray ipkBytes(const std::vector<std::pair<QByteArray, QByteArray>>& more = {});

// Every entry below a folder, links not followed: relative path, type, mode,
// link target or contents. Two snapshots are equal when nothing changed.
QStringList snapshot(const QString& folder);

} // namespace enginetest
