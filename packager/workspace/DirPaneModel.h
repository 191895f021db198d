#pragma once
// The file pane's rows as an item model: four columns (Filename,
// Permissions, Size, Modified), the item's icon, dimmed hidden entries and
// the sort indicator in the sorted column's header.
#include "packager/workspace/modListing.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QVector>

namespace crateon {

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

    // Icons by image index (1-based); large ones for the icon view.
    void setIcons(QVector<QIcon> small, QVector<QIcon> large);
    void setLargeIcons(bool large);

private:
    QVector<PaneItem> items_;
    QVector<QIcon> small_, large_;
    bool useLarge_ = false;
    int sortColumn_ = 1;
    bool descending_ = false;
};

} // namespace crateon
