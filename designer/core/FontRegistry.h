#pragma once
// The workstation's installed fonts as the designer sees them: a font table
// in the form the designer looks files up in ("<full name> (TrueType)" ->
// font file name) and a font-family enumeration (faces in order, each face's
// fonts in order, with the TrueType bit and the pitch of every font).
//
// The table is built once from fontconfig's list of installed fonts, reading
// each TrueType file's own naming table, so the face and full names are the
// ones the font itself declares (the same names the designer's font file
// reader shows). Tests build a table from a chosen list of files instead.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

namespace pw {

// The font type bit of a TrueType font in the enumeration.
constexpr int TRUETYPE_FONTTYPE = 4;

struct InstalledFont {
    QString face;       // family name (name id 1)
    QString fullName;   // full name (name id 4)
    QString path;       // absolute path of the file
    QString fileName;   // the file name as the table holds it (no folder)
    int fontType = 0;   // TRUETYPE_FONTTYPE for TrueType outlines
    bool fixedPitch = false;
    bool bold = false, italic = false;
};

class FontRegistry {
public:
    // The table in use; built from the installed fonts on first use.
    static FontRegistry& current();
    // Replaces the table in use (tests); nullptr goes back to the installed fonts.
    static void setCurrent(std::shared_ptr<FontRegistry> registry);

    // The installed fonts (fontconfig's list).
    static std::shared_ptr<FontRegistry> fromSystem();
    // Just these font files, in this order (files that are not readable
    // TrueType/OpenType files are left out).
    static std::shared_ptr<FontRegistry> fromFiles(const QStringList& files);
    // A font table of just these values (value name, file name) and no fonts
    // to enumerate (tests of the callers of the lookups).
    static std::shared_ptr<FontRegistry> fromValues(const QList<QPair<QString, QString>>& values);

    // Value lookup in the font table: valueName such as
    // "DejaVu Sans Mono Bold (TrueType)", compared without regard to case as
    // the platform compares value names. True and the file name when present.
    bool QueryValue(const QString& valueName, QString& strFile) const;
    // How many value lookups this table has answered (tests).
    int QueryCount() const { return queryCount_; }

    // The enumeration: every face once, in order (case-insensitive sort).
    QStringList EnumFamilies() const;
    // The fonts of one face (case-insensitive), regular, italic, bold, bold
    // italic; empty for an unknown face.
    std::vector<InstalledFont> EnumFamily(const QString& face) const;

    // The full path of a font file name from the table; a name with a folder
    // is returned as it is; "" when the name is unknown.
    QString FontPath(const QString& strFile) const;

    // Whether a font of this face or full name is installed (exact compare).
    bool IsFaceKnown(const QString& name) const;

    const std::vector<InstalledFont>& fonts() const { return fonts_; }

private:
    void add(const QString& path);
    void finish();

    std::vector<InstalledFont> fonts_;
    QHash<QString, QString> values_;       // lower-case value name -> file name
    QHash<QString, QString> paths_;        // lower-case file name -> path
    QSet<QString> knownNames_;
    QStringList families_;
    mutable std::atomic<int> queryCount_{0};
};

} // namespace pw
