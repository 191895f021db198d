/*
 * Turns a read folder into pane rows and puts them in order. buildPaneItems filters the entries
 * and fills the rows; sortPaneItems later rearranges them by the text keys that sortKey makes.
 * Sizes and dates are compared as text too, so their keys are shaped to sort properly that way.
 */
#include "packager/workspace_model/modListing.h"

#include <algorithm>

namespace crateon {

namespace {
// The columns every entry has.
PaneItem itemOf(const InfoClass& e, int icon) {
    PaneItem it;
    it.text = e.Name;
    it.exactName = e.ExactName;
    it.icon = icon;
    it.permissions = modeString(e.Mode);
    it.modified = modifiedText(e.Modified);
    it.modifiedAt = e.Modified;
    it.ghosted = e.Hidden;
    it.system = e.System;
    return it;
}
} // namespace

QVector<PaneItem> buildPaneItems(const FileClass& folder, const ListingFilter& filter) {
    QVector<PaneItem> items;
    items.reserve(folder.Folders().size() + folder.Files().size());
    for (const InfoClass& e : folder.Folders()) {
        if (!passesAttributes(e, filter)) continue;
        PaneItem it = itemOf(e, kFolderImage);
        it.folder = true;
        items.push_back(std::move(it));
    }
    for (const InfoClass& e : folder.Files()) {
        if (!passesAttributes(e, filter)) continue;
        const int icon = getImageIndex(e.Extension);
        if (!passesCategory(e, icon, filter)) continue;
        PaneItem it = itemOf(e, icon);
        it.size = sizeText(e.Size);
        it.bytes = e.Size;
        items.push_back(std::move(it));
    }
    return items;
}

// Leading zeros let digits compare as numbers: "950" becomes "000000000950" and sorts below
// "000000001200". Longer text is not cut.
QString padSortKey(QString& text) {
    text = text.trimmed();
    QString key = text;
    if (key.size() < 12) key.prepend(QString(12 - key.size(), QLatin1Char('0')));
    return key;
}

// The largest unit comes first, so text order is time order; an invalid time gives an empty key,
// which sorts lowest.
QString dateSortKey(const QDateTime& when) {
    return when.isValid() ? when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

QString sortKey(const PaneItem& item, int column) {
    // CR sorts below printable characters, so folders lead when ascending and come last when
    // descending.
    const QString cr(QChar(13));
    switch (column) {
    case 1: return item.folder ? cr + item.text : item.text;
    case 2: return cr + item.permissions;
    case 3: {
        if (item.folder) return QStringLiteral("0");
        QString s = item.size;
        return padSortKey(s);
    }
    case 4: return item.folder ? cr + dateSortKey(item.modifiedAt) : dateSortKey(item.modifiedAt);
    default: return QString();
    }
}

void sortPaneItems(QVector<PaneItem>& items, int column, bool descending) {
    if (column < 1 || column > 4) return;
    struct Keyed { QString key; int index; };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    // Keys are made once per row, not at each comparison; the index leads back to the row.
    for (int i = 0; i < items.size(); ++i) keyed.push_back({sortKey(items.at(i), column), i});
    auto less = [](const Keyed& a, const Keyed& b) {
        int c = a.key.compare(b.key, Qt::CaseInsensitive);
        if (c == 0) c = a.key.compare(b.key, Qt::CaseSensitive);
        return c < 0;
    };
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their earlier order in both directions.
    if (descending)
        std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return less(b, a); });
    else
        std::stable_sort(keyed.begin(), keyed.end(), less);
    QVector<PaneItem> sorted;
    sorted.reserve(items.size());
    for (const Keyed& k : keyed) sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

} // namespace crateon
