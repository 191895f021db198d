/*
 * Builds tar, ar and gzip data in memory for tests, and records a folder tree as text lines that
 * can be compared. Tar entries become 512-byte headers with padded data, which gzipped pipes
 * through the system's gzip; arBytes then wraps such results as members of a package. The snapshot
 * side is separate: it walks real folders in sorted order, so two runs over an unchanged tree give
 * equal lists.
 */
#include "ArchiveBytes.h"

#include "support/ArMember.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enginetest {

namespace {

void putField(QByteArray& h, int at, int width, const QByteArray& value) {
    // A value longer than the field is cut at width; a shorter one leaves the header's zero bytes
    // after it.
    std::memcpy(h.data() + at, value.constData(), size_t(qMin<qsizetype>(value.size(), width)));
}

// An octal number in width-1 digits and a NUL.
QByteArray octal(qint64 v, int width) {
    // Mode 0644 at width 8 gives "0000644" and a NUL. The value must fit in width-1 digits, since
    // rightJustified pads but does not cut.
    return QByteArray::number(v, 8).rightJustified(width - 1, '0') + '\0';
}

} // namespace

QByteArray tarBytes(const std::vector<TarEntry>& entries, bool end) {
    QByteArray out;
    for (const TarEntry& e : entries) {
        QByteArray h(512, '\0');
        putField(h, 0, 100, e.name);
        putField(h, 100, 8, octal(e.mode, 8));
        putField(h, 108, 8, octal(0, 8));
        putField(h, 116, 8, octal(0, 8));
        putField(h, 124, 12, octal(e.data.size(), 12));
        putField(h, 136, 12, octal(1600000000, 12));
        h[156] = e.type;
        putField(h, 157, 100, e.link);
        // The explicit length keeps the NUL that ends the magic.
        putField(h, 257, 6, QByteArray("ustar\0", 6));
        putField(h, 263, 2, "00");
        putField(h, 265, 32, "root");
        putField(h, 297, 32, "root");
        putField(h, 329, 8, octal(e.devMajor, 8));
        putField(h, 337, 8, octal(e.devMinor, 8));
        // The check sum counts the check sum field as eight blanks.
        std::memset(h.data() + 148, ' ', 8);
        unsigned sum = 0;
        // Bytes above 0x7F must add as positive values, so the cast matters where char is signed.
        for (char c : h) sum += static_cast<unsigned char>(c);
        putField(h, 148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
        out += h;
        out += e.data;
        // Data fills whole blocks: 10 bytes get 502 zeros, while 512 or 0 bytes get none.
        if (e.data.size() % 512) out += QByteArray(512 - e.data.size() % 512, '\0');
    }
    if (end) out += QByteArray(1024, '\0');
    return out;
}

QByteArray gzipped(const QByteArray& bytes) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/gzip"), {QStringLiteral("-c")});
    p.write(bytes);
    // gzip reads until end of input, so without this the unlimited wait below would never return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

QByteArray arBytes(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    QByteArray out("!<arch>\n");
    for (const auto& [name, data] : members) out += pwtest::arMember(name, data);
    return out;
}

QByteArray ipkControl() { return gzipped(tarBytes({{"./control", '0', "Package: app\nVersion: 1\n"}})); }

QByteArray ipkData() { return gzipped(tarBytes({{"./app", '0', "#!/bin/sh\n", {}, 0755}})); }

QByteArray ipkBytes(const std::vector<std::pair<QByteArray, QByteArray>>& more) {
    std::vector<std::pair<QByteArray, QByteArray>> members = {
        {"debian-binary", "2.0\n"}, {"control.tar.gz", ipkControl()}, {"data.tar.gz", ipkData()}};
    members.insert(members.end(), more.begin(), more.end());
    return arBytes(members);
}

namespace {
void walk(const QByteArray& root, const QByteArray& rel, QStringList& out) {
    DIR* d = opendir((root + rel).constData());
    if (!d) return;
    QList<QByteArray> names;
    while (dirent* e = readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..") names << n;
    }
    // Closed before the recursion, so only one folder handle is open at a time.
    closedir(d);
    // readdir promises no order; sorting makes snapshots comparable.
    std::sort(names.begin(), names.end());
    for (const QByteArray& n : names) {
        const QByteArray path = rel + '/' + n;
        struct stat st {};
        // lstat describes a link itself, so a link to a folder is recorded but not entered.
        if (lstat((root + path).constData(), &st) != 0) continue;
        QString line = QString::fromUtf8(path) + QStringLiteral(" mode=") + QString::number(st.st_mode, 8);
        if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            // readlink adds no NUL, so the returned length bounds the text; a failure gives an
            // empty target.
            const ssize_t len = readlink((root + path).constData(), buf, sizeof buf);
            line += QStringLiteral(" -> ") + QString::fromUtf8(buf, len > 0 ? int(len) : 0);
        } else if (S_ISREG(st.st_mode)) {
            QFile f(QFile::decodeName(root + path));
            if (f.open(QIODevice::ReadOnly)) line += QStringLiteral(" data=") + QString::fromLatin1(f.readAll().toHex());
        }
        out << line;
        if (S_ISDIR(st.st_mode)) walk(root, path, out);
    }
}
} // namespace

QStringList snapshot(const QString& folder) {
    QStringList out;
    walk(QFile::encodeName(folder), QByteArray(), out);
    return out;
}

} // namespace enginetest
