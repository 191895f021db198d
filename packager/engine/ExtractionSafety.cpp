#include "packager/engine/ExtractionSafety.h"
#include "packager/engine/ToolEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace crateon {

namespace {
QString stripSlash(const QString& s) {
    QString r = s;
    while (r.size() > 1 && r.endsWith(QLatin1Char('/'))) r.chop(1);
    return r;
}
} // namespace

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

std::vector<const ListedMember*> membersToExtract(const std::vector<ListedMember>& listing,
                                                  const QStringList& chosen) {
    std::vector<const ListedMember*> out;
    if (chosen.isEmpty()) {
        for (const ListedMember& m : listing) out.push_back(&m);
        return out;
    }
    QSet<QString> names;
    for (const QString& c : chosen) names.insert(stripSlash(c));
    for (const ListedMember& m : listing) {
        const QString name = stripSlash(m.listedName);
        bool take = names.contains(name);
        for (qsizetype i = name.indexOf(QLatin1Char('/')); !take && i >= 0;
             i = name.indexOf(QLatin1Char('/'), i + 1))
            take = names.contains(name.left(i));
        if (take) out.push_back(&m);
    }
    return out;
}

namespace {

// Resolves member paths through the archive's symbolic links.
class LinkResolver {
public:
    LinkResolver(const std::vector<ListedMember>& listing, const QString& outputFolder)
        : out_(QDir(outputFolder).absolutePath()) {
        for (const ListedMember& m : listing) {
            if (m.linkTarget.isEmpty()) continue;
            QStringList parts;
            if (normalizeMemberPath(m.name, &parts)) links_.insert(parts.join(QLatin1Char('/')), m.linkTarget);
        }
        const QString canon = QFileInfo(out_).canonicalFilePath();
        canonOut_ = canon.isEmpty() ? out_ : canon;
    }

    // Resolves `parts` (relative to the output folder); follows links in
    // every component when followLast, else in all but the last. Returns
    // false when the path leaves the folder.
    bool inside(QStringList parts, bool followLast, int depth = 0) {
        if (depth > 40) return false;
        QStringList done;
        for (int i = 0; i < parts.size(); ++i) {
            const QString& c = parts[i];
            if (c == QLatin1String("..")) {
                if (done.isEmpty()) return false;
                done.removeLast();
                continue;
            }
            if (c.isEmpty() || c == QLatin1String(".")) continue;
            done << c;
            const bool last = i == parts.size() - 1;
            if (last && !followLast) break;
            const QString key = done.join(QLatin1Char('/'));
            auto it = links_.constFind(key);
            if (it != links_.constEnd()) {
                const QString target = it.value();
                if (target.startsWith(QLatin1Char('/'))) return false;
                QStringList next = done.mid(0, done.size() - 1);
                next << target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                next << parts.mid(i + 1);
                return inside(next, followLast, depth + 1);
            }
            if (!diskInside(key)) return false;
        }
        return true;
    }

private:
    // A folder already on disk at this place that is a link must lead into
    // the output folder.
    bool diskInside(const QString& rel) {
        auto it = disk_.constFind(rel);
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

} // namespace

QStringList unsafeMembers(const std::vector<ListedMember>& listing,
                          const std::vector<const ListedMember*>& members, const QString& outputFolder) {
    QStringList bad;
    LinkResolver resolver(listing, outputFolder);
    for (const ListedMember* m : members) {
        const QString& name = m->listedName;
        bool ok = isSafeOperandName(name) && !name.startsWith(QLatin1Char('/'));
        QStringList parts;
        if (ok) {
            const QStringList raw = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            ok = !raw.contains(QLatin1String(".."));
            parts = raw;
        }
        // The member's own path must not run through a link leading out.
        if (ok) ok = resolver.inside(parts, false);
        if (ok && !m->linkTarget.isEmpty()) {
            if (m->linkTarget.startsWith(QLatin1Char('/'))) ok = false;
            else {
                QStringList t = parts.mid(0, parts.size() - 1);
                t << m->linkTarget.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                ok = resolver.inside(t, true);
            }
        }
        if (ok && !m->hardLinkTarget.isEmpty()) {
            const QString& h = m->hardLinkTarget;
            ok = isSafeOperandName(h) && !h.startsWith(QLatin1Char('/')) &&
                 !h.split(QLatin1Char('/')).contains(QLatin1String("..")) &&
                 resolver.inside(h.split(QLatin1Char('/'), Qt::SkipEmptyParts), true);
        }
        if (!ok) bad << name;
    }
    return bad;
}

} // namespace crateon
