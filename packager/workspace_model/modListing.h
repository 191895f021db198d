#pragma once
// What the file pane shows for a folder: its items, their columns and order.
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/modFileTypes.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace crateon {

// One row of the file pane.
struct PaneItem {
    QString text;          // the name
    bool exactName = true; // the text names the entry's bytes (InfoClass::ExactName)
    int icon = kNoMatchImage;
    QString permissions;   // mode column, e.g. "drwxr-xr-x"
    QString size;          // size text (files only)
    QString modified;      // modification text
    QDateTime modifiedAt;
    quint64 bytes = 0;
    bool folder = false;
    bool ghosted = false;  // hidden entry
    bool system = false;
};

// The pane's rows for a read folder: folders, then files, each filtered by
// the listing settings, in the folder's own order (not yet sorted).
QVector<PaneItem> buildPaneItems(const FileClass& folder, const ListingFilter& filter);

// Sorting: columns 1 Filename, 2 Permissions, 3 Size, 4 Modified.
// Trims the text in place and pads it with "0" in front to 12 characters.
QString padSortKey(QString& text);
// The modification key: "yyyy/MM/dd HH:mm:ss" on the 24-hour clock.
QString dateSortKey(const QDateTime& when);
// The key of one row for a column; folders start with CR so they group apart.
QString sortKey(const PaneItem& item, int column);
// Orders the rows by the column's keys; letter case is compared only when
// keys are otherwise equal. Columns outside 1 to 4 leave the order alone.
void sortPaneItems(QVector<PaneItem>& items, int column, bool descending);

} // namespace crateon
