#pragma once
// The file type table (the small image list's keys and categories), the
// filter categories, the custom name pattern and the listing rule.
#include "packager/workspace_model/FileClass.h"

#include <QString>
#include <QStringList>

namespace crateon {

// One row of the small image list: the extensions it stands for, each between
// bars, and its filter category.
struct FileTypeImage {
    const char* key;
    int category;
};
// The 21 rows in index order; getImageIndex counts from 1.
const FileTypeImage* fileTypeTable();
int fileTypeCount();
// Category of the image at a 1-based index (0 for an index out of range).
int imageCategory(int index);
// Index of the image whose key holds "|key|" (exact), else the "nomatch"
// image's index.
int getImageIndex(const QString& key);
constexpr int kFolderImage = 1;
constexpr int kFolderOpenImage = 2;
constexpr int kNoMatchImage = 3;

// The entries of the filter combo; the last one is "Custom...".
QStringList filterEntries();
// Index of "Custom...", the last entry.
constexpr int kCustomCategory = 9;

// Whether a name matches the custom pattern ("*" parts, letter case ignored).
bool matchPattern(const QString& name, const QString& pattern);

// The settings that decide which entries the pane lists.
struct ListingFilter {
    int category = 0;              // filter combo index
    QString customPattern = QStringLiteral("*.*");
    bool showHidden = false;
    bool showSystem = false;
};
// Hidden/system test (files and folders).
bool passesAttributes(const InfoClass& e, const ListingFilter& f);
// Type test for a file whose image index is known.
bool passesCategory(const InfoClass& file, int imageIndex, const ListingFilter& f);

} // namespace crateon
