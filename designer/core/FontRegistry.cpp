/*
 * Builds a font table in two stages and answers lookups from it. First add() reads one file's
 * naming table into fonts_; once all files are in, finish() derives the lookup hashes and the
 * sorted family list from the whole of fonts_. The queries use those derived containers, except
 * EnumFamily(), which scans fonts_ itself. The table in use sits in one static slot, filled from
 * fontconfig when it is asked for while empty.
 */
#include "designer/core/FontRegistry.h"

#include "designer/core/SfntFile.h"

#include <QFileInfo>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace pw {

namespace {

constexpr uint16_t kEnglishUS = 0x0409;

std::shared_ptr<FontRegistry>& slot() {
    static std::shared_ptr<FontRegistry> s;
    return s;
}

// An sfnt version of 0x00010000 or the tag 'true' marks TrueType outlines. Other versions, such as
// 'OTTO' for CFF outlines, get font type 0 and therefore no "(TrueType)" value in finish().
bool isTrueTypeOutline(uint32_t v) { return v == 0x00010000u || v == 0x74727565u; /* 'true' */ }

} // namespace

// The slot's share keeps the returned object alive, so don't hold the reference across a call of
// setCurrent().
FontRegistry& FontRegistry::current() {
    auto& s = slot();
    if (!s) s = fromSystem();
    return *s;
}

void FontRegistry::setCurrent(std::shared_ptr<FontRegistry> registry) { slot() = std::move(registry); }

void FontRegistry::add(const QString& path) {
    const QString lower = path.toLower();
    // Collections hold several fonts under one file; they are not TrueType files.
    if (lower.endsWith(QLatin1String(".ttc")) || lower.endsWith(QLatin1String(".otc"))) return;
    SfntFileSource src(path);
    if (!src.isOpen()) return;
    SfntInfo info;
    if (!ReadSfnt(src, info) || !info.valid) return;
    InstalledFont f;
    f.face = SfntLookupName(info, 1, kEnglishUS);
    f.fullName = SfntLookupName(info, 4, kEnglishUS);
    // Both names are required: the face groups fonts into families and the full name forms the
    // lookup key.
    if (f.face.isEmpty() || f.fullName.isEmpty()) return;
    f.path = QFileInfo(path).absoluteFilePath();
    f.fileName = QFileInfo(path).fileName();
    f.fontType = isTrueTypeOutline(info.sfntVersion) ? TRUETYPE_FONTTYPE : 0;
    f.fixedPitch = SfntIsFixedPitch(src, info);
    // In fsSelection bit 0 means italic and bit 5 bold, so a value of 0x21 sets both flags.
    f.italic = info.fsSelection & 0x01;
    f.bold = info.fsSelection & 0x20;
    fonts_.push_back(f);
}

void FontRegistry::finish() {
    for (const InstalledFont& f : fonts_) {
        knownNames_.insert(f.face);
        knownNames_.insert(f.fullName);
        if (f.fontType == TRUETYPE_FONTTYPE) {
            const QString key = (f.fullName + QStringLiteral(" (TrueType)")).toLower();
            // The first font added under a key wins, here and for paths_ below, so the order of
            // the add() calls decides between duplicates.
            if (!values_.contains(key)) values_.insert(key, f.fileName);
        }
        const QString fk = f.fileName.toLower();
        if (!paths_.contains(fk)) paths_.insert(fk, f.path);
    }
    // Faces that differ only in case count as one family, listed in the spelling met first.
    QSet<QString> seen;
    for (const InstalledFont& f : fonts_) {
        if (seen.contains(f.face.toLower())) continue;
        seen.insert(f.face.toLower());
        families_.append(f.face);
    }
    std::stable_sort(families_.begin(), families_.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

std::shared_ptr<FontRegistry> FontRegistry::fromFiles(const QStringList& files) {
    auto r = std::make_shared<FontRegistry>();
    for (const QString& f : files) r->add(f);
    r->finish();
    return r;
}

// Neither add() nor finish() runs here: only values_ is filled, so the enumerations stay empty and
// no face is known. For a repeated name the first file is kept.
std::shared_ptr<FontRegistry> FontRegistry::fromValues(const QList<QPair<QString, QString>>& values) {
    auto r = std::make_shared<FontRegistry>();
    for (const auto& [name, file] : values) {
        const QString key = name.toLower();
        if (!r->values_.contains(key)) r->values_.insert(key, file);
    }
    return r;
}

std::shared_ptr<FontRegistry> FontRegistry::fromSystem() {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    QStringList files;
    auto r = std::make_shared<FontRegistry>();
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FULLNAME, nullptr);
        FcFontSet* fs = FcFontList(nullptr, pat, os);
        if (fs) {
            for (int i = 0; i < fs->nfont; ++i) {
                FcPattern* p = fs->fonts[i];
                // Every face and full name fontconfig knows counts as installed.
                FcChar8* s = nullptr;
                // One pattern can carry several names, for instance in different languages; k
                // walks them until fontconfig reports no further match.
                for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k)
                    r->knownNames_.insert(QString::fromUtf8(reinterpret_cast<const char*>(s)));
                for (int k = 0; FcPatternGetString(p, FC_FULLNAME, k, &s) == FcResultMatch; ++k)
                    r->knownNames_.insert(QString::fromUtf8(reinterpret_cast<const char*>(s)));
                int index = 0;
                if (FcPatternGetInteger(p, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
                // Only entries with index 0 pass their file on to add(). The names were recorded
                // above, before this test, so the other fonts of a collection still count as
                // known.
                if (index != 0) continue;
                if (FcPatternGetString(p, FC_FILE, 0, &s) != FcResultMatch) continue;
                files.append(QString::fromUtf8(reinterpret_cast<const char*>(s)));
            }
            FcFontSetDestroy(fs);
        }
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    files.removeDuplicates();
    // Sorted paths make the winner among duplicate names independent of the order in which
    // fontconfig lists the files.
    std::sort(files.begin(), files.end());
    for (const QString& f : files) r->add(f);
    r->finish();
    return r;
}

// Misses are counted as well, and a miss empties strFile so that no earlier result survives in it.
bool FontRegistry::QueryValue(const QString& valueName, QString& strFile) const {
    ++queryCount_;
    auto it = values_.constFind(valueName.toLower());
    if (it == values_.constEnd()) {
        strFile.clear();
        return false;
    }
    strFile = *it;
    return true;
}

QStringList FontRegistry::EnumFamilies() const { return families_; }

std::vector<InstalledFont> FontRegistry::EnumFamily(const QString& face) const {
    std::vector<InstalledFont> out;
    for (const InstalledFont& f : fonts_)
        if (QString::compare(f.face, face, Qt::CaseInsensitive) == 0) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), [](const InstalledFont& a, const InstalledFont& b) {
        // The weights are regular 0, italic 1, bold 2 and bold italic 3; fonts of equal weight
        // keep the order in which they were added.
        const int ka = (a.bold ? 2 : 0) + (a.italic ? 1 : 0);
        const int kb = (b.bold ? 2 : 0) + (b.italic ? 1 : 0);
        return ka < kb;
    });
    return out;
}

QString FontRegistry::FontPath(const QString& strFile) const {
    if (strFile.contains(QLatin1Char('/')) || strFile.contains(QLatin1Char('\\'))) return strFile;
    return paths_.value(strFile.toLower());
}

bool FontRegistry::IsFaceKnown(const QString& name) const { return knownNames_.contains(name); }

} // namespace pw
