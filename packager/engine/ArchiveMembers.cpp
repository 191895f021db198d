#include "packager/engine/ArchiveMembers.h"
#include "packager/engine/ToolEnvironment.h"

#include <QFile>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace crateon {

bool ArchiveMember::exactName() const { return !rawName.isEmpty() && name.toUtf8() == rawName; }

namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

// The archive opened for reading, only when it is a regular file (a FIFO
// would hold the reader until something writes into it); -1 and the
// reason otherwise.
struct ArchiveFile {
    int fd = -1;
    QString error;
    explicit ArchiveFile(const QString& path) {
        const QByteArray p = QFile::encodeName(path);
        struct stat st;
        if (::stat(p.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = QStringLiteral("not a regular file");
            return;
        }
        fd = openRegularFile(p);
        if (fd < 0) error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~ArchiveFile() {
        if (fd >= 0) ::close(fd);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;
};

MemberType typeOf(archive_entry* e) {
    if (archive_entry_hardlink(e)) return MemberType::HardLink;
    switch (archive_entry_filetype(e)) {
    case AE_IFREG: return MemberType::File;
    case AE_IFDIR: return MemberType::Folder;
    case AE_IFLNK: return MemberType::SymLink;
    case AE_IFCHR: return MemberType::CharDevice;
    case AE_IFBLK: return MemberType::BlockDevice;
    case AE_IFIFO: return MemberType::Fifo;
    case AE_IFSOCK: return MemberType::Socket;
    default: return MemberType::Other;
    }
}

QString readError(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unreadable archive");
}

// The members every .ipk holds; the two tar members are read through.
const char* const kIpkMembers[] = {"debian-binary", "control.tar.gz", "data.tar.gz"};
bool isIpkTarMember(const QByteArray& name) { return name == "control.tar.gz" || name == "data.tar.gz"; }

// An ar archive judged from its own bytes: "!<arch>\n", then members each
// with a whole 60-byte header (name 16, date 12, owner 6, group 6, mode 8,
// size 10 in decimal, "`\n") and all the data its size gives, padded to an
// even length. libarchive takes a header cut short for the end of the
// archive, so a package cut there would read as a shorter one. Returns why
// the archive is not whole, or "" when it is.
QString arStructureProblem(const QString& path) {
    const ArchiveFile file(path);
    if (file.fd < 0) return file.error;
    QFile f;
    if (!f.open(file.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return f.errorString();
    const qint64 total = f.size();
    static const QByteArray magic("!<arch>\n");
    const QByteArray head = f.read(magic.size());
    if (head != magic) {
        if (total == 0) return QStringLiteral("the package is empty");
        if (head.size() < magic.size() && magic.startsWith(head))
            return QStringLiteral("the package is cut short inside its \"!<arch>\" header");
        return QStringLiteral("not an ar archive (no \"!<arch>\" header)");
    }
    qint64 pos = magic.size();
    for (int number = 1; pos < total; ++number) {
        if (!f.seek(pos)) return f.errorString();
        const QByteArray h = f.read(60);
        if (h.size() < 60)
            return QStringLiteral("the package is cut short inside the header of member %1 (%2 of its 60 bytes)")
                .arg(number)
                .arg(h.size());
        QByteArray name = h.left(16).trimmed();
        if (name.size() > 1 && name.endsWith('/') && !name.startsWith('/')) name.chop(1);
        const QString shown = QString::fromUtf8(name);
        const QByteArray sizeField = h.mid(48, 10).trimmed();
        bool digits = !sizeField.isEmpty();
        for (char c : sizeField) digits = digits && c >= '0' && c <= '9';
        if (h.mid(58, 2) != "`\n" || !digits)
            return QStringLiteral("member %1 (%2) has a damaged header").arg(number).arg(shown);
        const qint64 size = sizeField.toLongLong();
        const qint64 data = pos + 60;
        if (data + size > total)
            return QStringLiteral("the package is cut short inside member %1, %2 (%3 of its %4 bytes)")
                .arg(number)
                .arg(shown)
                .arg(total - data)
                .arg(size);
        // The pad byte after odd data; an archive may end without the last.
        pos = data + size + (size % 2);
    }
    return QString();
}

// Reads a tar archive (any compression) held in the data of the current
// member of `outer` through to its end, without keeping it.
QString innerTarProblem(archive* outer) {
    struct Source {
        archive* outer;
        char buffer[64 * 1024];
    };
    auto source = std::make_unique<Source>();
    source->outer = outer;
    std::unique_ptr<archive, ReaderDeleter> in(archive_read_new());
    if (!in) return QStringLiteral("out of memory");
    archive_read_support_filter_all(in.get());
    archive_read_support_format_tar(in.get());
    archive_read_support_format_gnutar(in.get());
    const auto readBlock = [](archive*, void* data, const void** block) -> la_ssize_t {
        auto* s = static_cast<Source*>(data);
        *block = s->buffer;
        return archive_read_data(s->outer, s->buffer, sizeof s->buffer);
    };
    if (archive_read_open(in.get(), source.get(), nullptr, readBlock, nullptr) != ARCHIVE_OK) return readError(in.get());
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(in.get(), &e);
        if (r == ARCHIVE_EOF) return QString();
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return readError(in.get());
        if (archive_read_data_skip(in.get()) != ARCHIVE_OK) return readError(in.get());
    }
}

} // namespace

MemberList readArchiveMembers(const QString& path, ArchiveKind kind) {
    MemberList out;
    // Declared first, so that the reader is freed before the file closes.
    const ArchiveFile file(path);
    std::unique_ptr<archive, ReaderDeleter> a(archive_read_new());
    if (!a) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    const bool ar = kind == ArchiveKind::Ipk;
    if (ar) {
        out.error = arStructureProblem(path);
        if (!out.error.isEmpty()) return out;
    }
    archive_read_support_filter_all(a.get());
    if (ar) {
        archive_read_support_format_ar(a.get());
    } else {
        archive_read_support_format_tar(a.get());
        archive_read_support_format_gnutar(a.get());
        archive_read_set_format_option(a.get(), "tar", "read_concatenated_archives", "1");
    }
    if (file.fd < 0) {
        out.error = file.error;
        return out;
    }
    if (archive_read_open_fd(a.get(), file.fd, 64 * 1024) != ARCHIVE_OK) {
        out.error = readError(a.get());
        return out;
    }
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        // A warning is a name that does not convert to the locale's
        // characters; the bytes are still there and judged below.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            out.error = readError(a.get());
            return out;
        }
        ArchiveMember m;
        const char* name = archive_entry_pathname(e);
        m.rawName = name ? QByteArray(name) : QByteArray();
        m.name = QString::fromUtf8(m.rawName);
        // An ar archive's symbol table is no member that ar extracts.
        if (ar && m.rawName == "/") continue;
        // An ar member is a file whatever its mode field says (ar writes
        // the permission bits alone).
        m.type = ar ? MemberType::File : typeOf(e);
        const char* target = m.type == MemberType::HardLink ? archive_entry_hardlink(e)
                             : m.type == MemberType::SymLink ? archive_entry_symlink(e)
                                                             : nullptr;
        if (target) {
            const QByteArray raw(target);
            m.linkTarget = QString::fromUtf8(raw);
            m.linkTargetExact = m.linkTarget.toUtf8() == raw;
        }
        m.mode = unsigned(archive_entry_perm(e)) & 07777u;
        // A package's tar members are read through: one that does not read
        // whole makes the package unreadable.
        if (ar && isIpkTarMember(m.rawName)) {
            const QString problem = innerTarProblem(a.get());
            if (!problem.isEmpty()) {
                out.error = m.name + QStringLiteral(" cannot be read: ") + problem;
                return out;
            }
        }
        out.members.push_back(std::move(m));
        // The data is skipped without being kept; reading it through checks
        // the compressed stream as far as this member goes.
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK) {
            out.error = readError(a.get());
            return out;
        }
    }
    if (ar) {
        for (const char* wanted : kIpkMembers) {
            const bool there = std::any_of(out.members.cbegin(), out.members.cend(),
                                           [&](const ArchiveMember& m) { return m.rawName == wanted; });
            if (!there) {
                out.error = QStringLiteral("the package has no ") + QLatin1String(wanted) + QStringLiteral(" member");
                return out;
            }
        }
    }
    out.ok = true;
    return out;
}

} // namespace crateon
