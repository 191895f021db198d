#include "packager/engine/ExtractionSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crateon {

bool normalizeMemberPath(const QString& path, QStringList* parts) {
    QStringList out;
    for (const QString& c : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (c == QLatin1String(".")) continue;
        if (c == QLatin1String("..")) {
            if (out.isEmpty()) return false;
            out.removeLast();
            continue;
        }
        out << c;
    }
    if (parts) *parts = out;
    return true;
}

namespace {

bool hasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

QStringList plainParts(const QString& path) {
    QStringList parts;
    for (const QString& c : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (c != QLatin1String(".")) parts << c;
    return parts;
}

// Resolves member paths through the links that the archive makes and the
// links already in the output folder.
class LinkResolver {
public:
    LinkResolver(const std::vector<ArchiveMember>& members, const QString& outputFolder)
        : out_(QDir(outputFolder).absolutePath()) {
        for (const ArchiveMember& m : members) {
            if (m.type != MemberType::SymLink) continue;
            QStringList parts;
            if (normalizeMemberPath(m.name, &parts) && !parts.isEmpty())
                links_.insert(parts.join(QLatin1Char('/')), m.linkTarget);
        }
        const QString canon = QFileInfo(out_).canonicalFilePath();
        canonOut_ = canon.isEmpty() ? out_ : canon;
    }

    // Where a path leads: into the folder, out of it, or round a loop of
    // links that never ends (the system gives up on it as well: it leads to
    // nothing, like a link to a name that does not exist).
    enum class Reach { Inside, Outside, Loop };

    // Resolves `parts` (relative to the output folder), following links in
    // every component when followLast, else in all but the last. False when
    // the path leaves the folder (or loops).
    bool inside(const QStringList& parts, bool followLast) { return reach(parts, followLast) == Reach::Inside; }

    // The same, telling a loop from a way out. Every step is checked on the
    // way, so a loop has left the folder nowhere.
    Reach reach(const QStringList& parts, bool followLast, int depth = 0) {
        if (depth > 40) return Reach::Loop;
        QStringList done;
        for (int i = 0; i < parts.size(); ++i) {
            const QString& c = parts[i];
            if (c == QLatin1String("..")) {
                if (done.isEmpty()) return Reach::Outside;
                done.removeLast();
                continue;
            }
            if (c.isEmpty() || c == QLatin1String(".")) continue;
            done << c;
            if (i == parts.size() - 1 && !followLast) break;
            const QString key = done.join(QLatin1Char('/'));
            const auto it = links_.constFind(key);
            if (it != links_.constEnd()) {
                const QString& target = it.value();
                if (target.isEmpty() || target.startsWith(QLatin1Char('/'))) return Reach::Outside;
                QStringList next = done.mid(0, done.size() - 1);
                next << target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                next << parts.mid(i + 1);
                return reach(next, followLast, depth + 1);
            }
            if (!diskInside(key)) return Reach::Outside;
        }
        return Reach::Inside;
    }

private:
    // Whatever is already on disk at this place, when it is a link, must
    // lead into the output folder.
    bool diskInside(const QString& rel) {
        const auto it = disk_.constFind(rel);
        if (it != disk_.constEnd()) return it.value();
        bool ok = true;
        const QFileInfo fi(out_ + QLatin1Char('/') + rel);
        if (fi.isSymLink()) {
            const QString canon = fi.canonicalFilePath();
            ok = !canon.isEmpty() && (canon == canonOut_ || canon.startsWith(canonOut_ + QLatin1Char('/')));
        }
        disk_.insert(rel, ok);
        return ok;
    }

    QString out_;
    QString canonOut_;
    QHash<QString, QString> links_;
    QHash<QString, bool> disk_;
};

// Why a name cannot be extracted safely and exactly ("" when it can).
QString nameProblem(const ArchiveMember& m, bool flatNames) {
    if (!m.exactName() || hasLineBreak(m.name))
        return QStringLiteral("the name cannot be handed to the tool exactly");
    if (m.name.startsWith(QLatin1Char('/'))) return QStringLiteral("absolute name");
    if (m.name.split(QLatin1Char('/')).contains(QLatin1String(".."))) return QStringLiteral("'..' in the name");
    if (flatNames && m.name.contains(QLatin1Char('/'))) return QStringLiteral("a folder in a package member's name");
    return QString();
}

QString typeProblem(MemberType t) {
    switch (t) {
    case MemberType::CharDevice:
    case MemberType::BlockDevice: return QStringLiteral("device node");
    case MemberType::Fifo: return QStringLiteral("FIFO");
    case MemberType::Socket: return QStringLiteral("socket");
    case MemberType::Other: return QStringLiteral("unknown member type");
    case MemberType::Unreadable: return QStringLiteral("a folder that cannot be read to be checked");
    default: return QString();
    }
}

} // namespace

std::vector<Refusal> judgeMembers(const std::vector<ArchiveMember>& members, const QString& outputFolder,
                                  bool flatNames) {
    std::vector<Refusal> refused;
    LinkResolver resolver(members, outputFolder);
    const QString linkOut = QStringLiteral("link leads outside the output folder");
    for (const ArchiveMember& m : members) {
        QString why = nameProblem(m, flatNames);
        if (why.isEmpty()) why = typeProblem(m.type);
        const QStringList parts = plainParts(m.name);
        if (why.isEmpty() && !resolver.inside(parts, false))
            why = QStringLiteral("its path runs through a link that leads outside the output folder");
        if (why.isEmpty() && (m.type == MemberType::SymLink || m.type == MemberType::HardLink)) {
            const QString& t = m.linkTarget;
            const bool hard = m.type == MemberType::HardLink;
            if (!m.linkTargetExact || hasLineBreak(t) || t.isEmpty())
                why = QStringLiteral("the link target cannot be handed over exactly");
            else if (t.startsWith(QLatin1Char('/')))
                why = linkOut;
            else if (hard && t.split(QLatin1Char('/')).contains(QLatin1String("..")))
                why = linkOut;
            else {
                // A symbolic link's target is read from the link's folder, a
                // hard link's from the output folder.
                QStringList from = hard ? QStringList() : parts.mid(0, parts.size() - 1);
                from << t.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                // A symbolic link that runs round a loop (a -> b, b -> a)
                // leads nowhere and is made as it is; a hard link is only
                // made to a member that resolves.
                const LinkResolver::Reach r = resolver.reach(from, true);
                if (r == LinkResolver::Reach::Outside) why = linkOut;
                else if (r == LinkResolver::Reach::Loop && hard) why = QStringLiteral("link leads round a loop of links");
            }
            if (!why.isEmpty() && hard) why = QStringLiteral("hard ") + why;
        }
        if (!why.isEmpty()) refused.push_back({m.name, why});
    }
    return refused;
}

QStringList refusalLines(const std::vector<Refusal>& refusals, int limit) {
    QStringList lines;
    for (const Refusal& r : refusals) {
        if (lines.size() == limit) {
            lines << QStringLiteral("... and %1 more").arg(qsizetype(refusals.size()) - limit);
            break;
        }
        lines << r.name + QStringLiteral(": ") + r.reason;
    }
    return lines;
}

namespace {

void walk(int dirFd, const QByteArray& prefix, std::vector<ArchiveMember>& out, int depth) {
    if (depth > 4096) return;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return;
    }
    while (dirent* e = readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        struct stat st {};
        ArchiveMember m;
        m.rawName = prefix.isEmpty() ? name : prefix + '/' + name;
        m.name = QString::fromUtf8(m.rawName);
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            m.type = MemberType::Unreadable;
            out.push_back(std::move(m));
            continue;
        }
        m.mode = unsigned(st.st_mode) & 07777u;
        if (S_ISREG(st.st_mode)) m.type = MemberType::File;
        else if (S_ISDIR(st.st_mode)) m.type = MemberType::Folder;
        else if (S_ISLNK(st.st_mode)) m.type = MemberType::SymLink;
        else if (S_ISCHR(st.st_mode)) m.type = MemberType::CharDevice;
        else if (S_ISBLK(st.st_mode)) m.type = MemberType::BlockDevice;
        else if (S_ISFIFO(st.st_mode)) m.type = MemberType::Fifo;
        else if (S_ISSOCK(st.st_mode)) m.type = MemberType::Socket;
        else m.type = MemberType::Other;
        if (m.type == MemberType::SymLink) {
            QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            const ssize_t n = readlinkat(dirfd(d), e->d_name, target.data(), size_t(target.size()));
            target.truncate(n > 0 ? qsizetype(n) : 0);
            m.linkTarget = QString::fromUtf8(target);
            m.linkTargetExact = m.linkTarget.toUtf8() == target;
        }
        const bool folder = m.type == MemberType::Folder;
        const QByteArray child = m.rawName;
        out.push_back(std::move(m));
        if (folder) {
            const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                walk(fd, child, out, depth + 1);
            } else {
                out.back().type = MemberType::Unreadable;
            }
        }
    }
    closedir(d);
}

} // namespace

std::vector<ArchiveMember> membersOnDisk(const QString& root) {
    std::vector<ArchiveMember> out;
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) walk(fd, QByteArray(), out, 0);
    return out;
}

} // namespace crateon
