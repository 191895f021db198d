/*
 * Turns a file's extension into an image index, the index into a filter category, and both into
 * the decision whether an entry is listed. The index from getImageIndex is what passesCategory
 * expects; it looks the category up again and falls back on matchPattern for the custom entry. All
 * of it reads one constant table, so calls need no order.
 */
#include "packager/workspace_model/modFileTypes.h"

namespace crateon {
namespace {

// Row order matters: getImageIndex returns the position plus one, and kFolderImage,
// kFolderOpenImage and kNoMatchImage stand for the first three rows. The categories are positions
// in filterEntries, so avi with 4 falls under "Video Files".
const FileTypeImage kTable[] = {
    {"|fldr|", 0},
    {"|fldrOpen|", 0},
    {"|nomatch|", 0},
    {"|avi|mpg|mov|mpeg|wmv|", 4},
    {"|zip|tgz|z|gz|tar|rar|", 6},
    {"|exe|cmd|bat|", 8},
    {"|txt|log|ini|inc|asm|js|shf|", 5},
    {"|jpg|jpeg|gif|bmp|ico|img|cur|png|", 2},
    {"|tif|", 2},
    {"|htm|html|shtml|", 7},
    {"|url|", 7},
    {"|hlp|", 1},
    {"|wrt|rtf|", 1},
    {"|asf|asx|wav|mp3|ram|mpa|cda|", 3},
    {"|doc|dochtml|dot|dothtml|", 1},
    {"|xla|xlb|xlc|xld|xls|xlt|csv|dif|", 1},
    {"|ppt|pps|ppa|adn|adp|", 1},
    {"|vsd|vss|vst|vsw|", 1},
    {"|pdf|", 1},
    {"|psd|ufo|", 1},
    {"|shortcut|", 9},
};
constexpr int kCount = int(sizeof(kTable) / sizeof(kTable[0]));

} // namespace

const FileTypeImage* fileTypeTable() { return kTable; }
int fileTypeCount() { return kCount; }

int imageCategory(int index) {
    return index >= 1 && index <= kCount ? kTable[index - 1].category : 0;
}

int getImageIndex(const QString& key) {
    if (key.isEmpty()) return kNoMatchImage;
    // The bars on both sides force a whole match: "z" finds "|z|" but not the start of "|zip|".
    // Letter case counts here.
    const QString needle = QLatin1Char('|') + key + QLatin1Char('|');
    for (int i = 0; i < kCount; ++i)
        if (QLatin1String(kTable[i].key).contains(needle)) return i + 1;
    return kNoMatchImage;
}

QStringList filterEntries() {
    return {QStringLiteral("All Files"),   QStringLiteral("Document Files"),
            QStringLiteral("Image Files"), QStringLiteral("Sound Files"),
            QStringLiteral("Video Files"), QStringLiteral("Text Files"),
            QStringLiteral("Zip Files"),   QStringLiteral("WEB Files"),
            QStringLiteral("System Files"), QStringLiteral("Custom...")};
}

bool matchPattern(const QString& nameIn, const QString& pattern) {
    if (pattern.isEmpty()) return true;
    const QString name = nameIn.toLower();
    const QStringList parts = pattern.toLower().split(QLatin1Char('*'));
    const int m = int(parts.size()) - 1;
    int pos = 0;  // 0-based search start
    for (int i = 0; i <= m; ++i) {
        const QString& part = parts.at(i);
        int found;  // 1-based position, 0 for none
        if (i == 0) {
            found = name.startsWith(part) ? 1 : 0;
        } else if (i == m) {
            found = name.endsWith(part) ? pos + 1 : 0;
            if (found == 0) return false;
            continue;
        } else {
            const int at = name.indexOf(part, pos);
            found = at < 0 ? 0 : at + 1;
        }
        if (found == 0) return false;
        // The next middle part is searched behind this one. For "a*b*.txt" and "axb1.txt", "b"
        // gives found 3, so pos becomes 3.
        pos = found - 1 + int(part.size());
    }
    return true;
}

bool passesAttributes(const InfoClass& e, const ListingFilter& f) {
    return (!e.Hidden || f.showHidden) && (!e.System || f.showSystem);
}

bool passesCategory(const InfoClass& file, int imageIndex, const ListingFilter& f) {
    if (f.category == 0) return true;
    if (imageCategory(imageIndex) == f.category) return true;
    return f.category == kCustomCategory && matchPattern(file.Name, f.customPattern);
}

} // namespace crateon
