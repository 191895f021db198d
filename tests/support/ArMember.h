#pragma once
// One member of an ar archive written by hand for tests: the 60-byte header
// (name in the GNU short form "name/", date, owner, group, mode, size, "`\n")
// and the data, padded to an even length. An archive is "!<arch>\n" and its
// members one after another.
#include <QByteArray>

namespace pwtest {

inline QByteArray arMember(const QByteArray& name, const QByteArray& data) {
    QByteArray m;
    m += (name + '/').leftJustified(16, ' ', true);
    m += QByteArray("1600000000").leftJustified(12, ' ');
    m += QByteArray("0").leftJustified(6, ' ');
    m += QByteArray("0").leftJustified(6, ' ');
    m += QByteArray("100644").leftJustified(8, ' ');
    m += QByteArray::number(data.size()).leftJustified(10, ' ');
    m += "`\n";
    m += data;
    if (data.size() % 2) m += '\n';
    return m;
}

} // namespace pwtest
