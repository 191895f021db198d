#pragma once
// The font file reader: reads a TrueType / OpenType file and answers what it
// is (valid TrueType, signed "OpenType"), its naming strings and style bits,
// and whether its face is installed. A file whose face is not installed is
// added as a font of this process only (never system-wide) so that it can be
// shown, and removed again when the reader reads another file or ends.
#include "designer/core/SfntFile.h"

#include <QString>
#include <cstdint>

namespace pw {

class CFontPreview {
public:
    CFontPreview();
    ~CFontPreview();
    CFontPreview(const CFontPreview&) = delete;
    CFontPreview& operator=(const CFontPreview&) = delete;

    void setBroadcast(bool b) { broadcast_ = b; }
    bool Broadcast() const { return broadcast_; }

    // Reads the file; a path that names no existing file (or a folder)
    // changes nothing.
    void setFontFile(const QString& p);
    QString FontFile() const { return fontFile_; }

    bool Bold() const { return styleBit(5); }
    QString Copyright() const { return name(0); }
    QString Description() const { return name(10); }
    QString Designer() const { return name(9); }
    QString DesignerURL() const { return name(12); }
    QString FaceName() const { return faceName_; }
    QString FamilyName() const { return name(1); }
    QString FullName() const { return name(4); }
    bool Installed() const { return installed_; }
    bool IsOpenTypeFont() const { return info_.dsig; }
    bool Italic() const { return styleBit(0); }
    QString License() const { return name(13); }
    QString LicenseURL() const { return name(14); }
    QString MacFullName() const { return name(18); }
    QString Manufacturer() const { return name(8); }
    QString PreferredFamily() const { return name(16); }
    QString PreferredSubFamily() const { return name(17); }
    QString PostscriptName() const { return name(6); }
    QString SampleText() const { return name(19); }
    bool StrikeOut() const { return styleBit(4); }
    QString SubFamilyName() const { return name(2); }
    QString Trademark() const { return name(7); }
    bool Underlined() const { return styleBit(1); }
    QString UniqueIdentifier() const { return name(3); }
    bool ValidTrueTypeFile() const { return info_.valid; }
    QString VersionString() const { return name(5); }
    QString VendorURL() const { return name(11); }

    // The locale whose names win the lookup (the system's default, en-US).
    uint16_t Language() const { return language_; }
    void setLanguage(uint16_t lcid) { language_ = lcid; }

    // The reading of algorithm 2 on any source (also used by the fuzz target).
    static bool ReadFontSource(SfntSource& src, SfntInfo& info) { return ReadSfnt(src, info); }

private:
    QString name(int k) const { return SfntLookupName(info_, k, language_); }
    bool styleBit(int bit) const { return (info_.fsSelection >> bit) & 1; }
    bool findFaceName();
    void removeTemporaryFont();

    bool broadcast_ = false;
    QString fontFile_;
    QString faceName_;
    uint16_t language_ = 0x0409;
    bool installed_ = false;
    SfntInfo info_;
    int appFontId_ = -1;
};

} // namespace pw
