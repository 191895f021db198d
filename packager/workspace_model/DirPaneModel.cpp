/*
 * Serves the pane's rows to a view, with texts from items_ and pictures and colours from look_.
 * New rows and sorting go through a model reset, while the look, the icon size and the sort mark
 * only announce changed data. sortBy() does not touch the header mark, so a caller that sorts also
 * calls setSortIndicator().
 */
#include "packager/workspace_model/DirPaneModel.h"


namespace crateon {

DirPaneModel::DirPaneModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent means a cell, and the cells of a flat table have no children.
int DirPaneModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }
int DirPaneModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant DirPaneModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size()) return {};
    const PaneItem& it = items_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return it.text;
        case 1: return it.permissions;
        case 2: return it.size;
        case 3: return it.modified;
        }
        return {};
    case Qt::DecorationRole:
        if (index.column() != 0) return {};
        {
            const QVector<QVariant>& icons = useLarge_ ? look_.largeIcons : look_.smallIcons;
            // Icon numbers start at 1, so icon 1 reads element 0. Zero or a number past the list,
            // as before setLook(), gives no picture.
            if (it.icon >= 1 && it.icon <= icons.size()) return icons.at(it.icon - 1);
        }
        return {};
    case Qt::ForegroundRole:
        // Tested first, so an entry that is both system and ghosted gets the system colour.
        if (it.system) return look_.systemForeground;
        if (it.ghosted) return look_.ghostedForeground;
        return {};
    case Qt::ToolTipRole:
        return index.column() == 0 ? QVariant(it.text) : QVariant();
    }
    return {};
}

QString DirPaneModel::headerTag(int column) {
    switch (column) {
    case 1: return QStringLiteral("Filename");
    case 2: return QStringLiteral("Permissions");
    case 3: return QStringLiteral("Size");
    case 4: return QStringLiteral("Modified");
    }
    return QString();
}

QString DirPaneModel::headerText(int column) const {
    QString t = headerTag(column);
    if (column == sortColumn_) t += descending_ ? QStringLiteral(" <") : QStringLiteral(" >");
    return t;
}

QVariant DirPaneModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Qt counts sections from 0, the pane's columns from 1: section 2 is column 3, "Size".
    return headerText(section + 1);
}

void DirPaneModel::setItems(QVector<PaneItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void DirPaneModel::sortBy(int column, bool descending) {
    // The reset makes attached views drop their selection, as the row numbers no longer mean the
    // same items.
    beginResetModel();
    sortPaneItems(items_, column, descending);
    endResetModel();
}

void DirPaneModel::setSortIndicator(int column, bool descending) {
    sortColumn_ = column;
    descending_ = descending;
    // Covers all four headers, because the old column loses its mark as the new one gains it.
    emit headerDataChanged(Qt::Horizontal, 0, 3);
}

void DirPaneModel::setLook(PaneLook look) {
    look_ = std::move(look);
    if (!items_.isEmpty()) emit dataChanged(index(0, 0), index(int(items_.size()) - 1, 3));
}

void DirPaneModel::setLargeIcons(bool large) {
    if (large == useLarge_) return;
    useLarge_ = large;
    if (!items_.isEmpty()) emit dataChanged(index(0, 0), index(int(items_.size()) - 1, 0), {Qt::DecorationRole});
}

} // namespace crateon
