#include "packager/engine/ArchiveMembers.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sys/stat.h>

namespace crateon {

bool ArchiveMember::exactName() const { return !rawName.isEmpty() && name.toUtf8() == rawName; }

namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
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

} // namespace

MemberList readArchiveMembers(const QString& path, ArchiveKind kind) {
    MemberList out;
    std::unique_ptr<archive, ReaderDeleter> a(archive_read_new());
    if (!a) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    const bool ar = kind == ArchiveKind::Ipk;
    archive_read_support_filter_all(a.get());
    if (ar) {
        archive_read_support_format_ar(a.get());
    } else {
        archive_read_support_format_tar(a.get());
        archive_read_support_format_gnutar(a.get());
        archive_read_set_format_option(a.get(), "tar", "read_concatenated_archives", "1");
    }
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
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
        out.members.push_back(std::move(m));
        // The data is skipped without being kept; reading it through checks
        // the compressed stream as far as this member goes.
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK) {
            out.error = readError(a.get());
            return out;
        }
    }
    out.ok = true;
    return out;
}

} // namespace crateon
