#pragma once
// The file pane's rows as an item model: four columns (Filename,
// Permissions, Size, Modified), the item's icon, dimmed hidden entries and
// the sort indicator in the sorted column's header. The pictures and colours
// come from the window (PaneLook), so that the model needs no display.
#include "packager/workspace_model/modListing.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <QVector>

namespace crateon {

// How the rows look: the pictures by image index (1-based; large ones for
// the icon view) and the text colours of system and hidden entries, each
// as the value the view reads for its role.
struct PaneLook {
    QVector<QVariant> smallIcons, largeIcons;
    QVariant systemForeground, ghostedForeground;
};

class DirPaneModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DirPaneModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void setItems(QVector<PaneItem> items);
    const QVector<PaneItem>& items() const { return items_; }
    const PaneItem& item(int row) const { return items_.at(row); }
    // Sorts the rows by a column (1 to 4) in the pane's order.
    void sortBy(int column, bool descending);

    // Header texts: the plain captions (the headers' tags), and the sorted
    // column with " >" (ascending) or " <" (descending).
    static QString headerTag(int column);  // column 1..4
    void setSortIndicator(int column, bool descending);
    QString headerText(int column) const;  // column 1..4

    void setLook(PaneLook look);
    void setLargeIcons(bool large);

private:
    QVector<PaneItem> items_;
    PaneLook look_;
    bool useLarge_ = false;
    int sortColumn_ = 1;
    bool descending_ = false;
};

} // namespace crateon
