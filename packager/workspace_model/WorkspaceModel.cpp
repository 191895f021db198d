#include "packager/workspace_model/WorkspaceModel.h"

#include "packager/engine/IWorkspace.h"
#include "packager/workspace_model/modListing.h"
#include "packager/workspace_model/modPaths.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTime>

namespace crateon {

namespace {
QString normalFolder(const QString& path) {
    if (path.isEmpty()) return path;
    return QDir::cleanPath(QDir(path).absolutePath());
}
} // namespace

QString selectionSummaryText(int items, int files, int folders) {
    return QString::number(items) + QStringLiteral(" items (") + QString::number(files) + QStringLiteral(" files, ") +
           QString::number(folders) + QStringLiteral(" folders)");
}

WorkspaceModel::WorkspaceModel(QObject* parent) : QObject(parent), pane_(this), selection_(&pane_) {
    letEventsRun = [] { QCoreApplication::processEvents(); };
    connect(&selection_, &QItemSelectionModel::selectionChanged, this, [this] { getDirPaneSelected(); });
}

void WorkspaceModel::resetState() {
    selectionList.clear();
    selectAllBusy = driveChangeGuard = logShown = false;
    customPattern = QStringLiteral("*.*");
    sortColumn = 1;
    filterIndex_ = 0;
    setViewMode(3);
}

// ---------------------------------------------------------------------------
// Folder
// ---------------------------------------------------------------------------

QString WorkspaceModel::GetDir1Path() const { return withSlash(dir1Path_); }

bool WorkspaceModel::canOpenFolder(const QString& path) {
    return QDir(path).isReadable() && QFileInfo(path).isDir();
}

bool WorkspaceModel::setDir1Path(const QString& path) {
    const QString p = normalFolder(path);
    if (p.isEmpty()) return false;
    if (p != dir1Path_) {
        dir1Path_ = p;
        emit folderRowsChanged();
    }
    if (!canOpenFolder(dir1Path_)) {
        // The folder cannot be opened: back to the last one that could.
        if (lastFolder_.isEmpty() || lastFolder_ == dir1Path_ || !canOpenFolder(lastFolder_)) return false;
        dir1Path_ = lastFolder_;
        emit folderRowsChanged();
    }
    folderChanged();
    lastFolder_ = dir1Path_;
    return dir1Path_ == p;
}

bool WorkspaceModel::goUp() {
    const QString parent = parentFolder(dir1Path_);
    if (parent.isEmpty()) return false;
    return setDir1Path(parent);
}

QVector<FolderRow> WorkspaceModel::folderRows() const {
    QVector<FolderRow> rows;
    QStringList chain;
    for (QString p = dir1Path_; !p.isEmpty(); p = parentFolder(p)) {
        QString c = p.size() > 1 && p.endsWith(QLatin1Char('/')) ? p.chopped(1) : p;
        chain.prepend(c);
        if (c == QLatin1String("/")) break;
    }
    int depth = 0;
    for (const QString& c : chain) {
        rows.push_back({QString(depth * 2, QLatin1Char(' ')) + (c == QLatin1String("/") ? c : GetFileName(c)), c, true});
        ++depth;
    }
    if (dir1Path_.isEmpty()) return rows;
    const QStringList subs =
        QDir(dir1Path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs)
        rows.push_back({QString(depth * 2, QLatin1Char(' ')) + s, withSlash(dir1Path_) + s, false});
    return rows;
}

int WorkspaceModel::currentFolderRow() const {
    int n = 0;
    for (const FolderRow& r : folderRows()) n += r.open ? 1 : 0;
    return n - 1;
}

// ---------------------------------------------------------------------------
// Listing
// ---------------------------------------------------------------------------

void WorkspaceModel::setShowHidden(bool on) {
    if (showHidden_ == on) return;
    showHidden_ = on;
    refreshKeepList();
}

void WorkspaceModel::setShowSystem(bool on) {
    if (showSystem_ == on) return;
    showSystem_ = on;
    refreshKeepList();
}

void WorkspaceModel::setViewMode(int mode) {
    viewMode_ = mode;
    pane_.setLargeIcons(mode == 0);
    emit viewModeChanged(mode);
}

bool WorkspaceModel::listFolder() {
    const QString path = dir1Path_;
    if (!FileClass::FolderExists(path)) return false;
    emit listingStarted();
    const bool wasBusy = selectAllBusy;
    selectAllBusy = true;  // the model reset clears the selection quietly
    const bool ok = folderItems_.Refresh(path);
    if (!ok) {
        pane_.setItems({});
    } else {
        setViewMode(viewMode_);
        ListingFilter f;
        f.category = filterIndex_;
        f.customPattern = customPattern;
        f.showHidden = showHidden_;
        f.showSystem = showSystem_;
        QVector<PaneItem> items = buildPaneItems(folderItems_, f);
        sortPaneItems(items, sortColumn, sortDescending);
        pane_.setItems(std::move(items));
        pane_.setSortIndicator(sortColumn, sortDescending);
    }
    selection_.clearSelection();
    selection_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selectAllBusy = wasBusy;
    folderItems_.EmptyTrash();
    emit listingEnded();
    return ok;
}

void WorkspaceModel::folderChanged() {
    listFolder();
    selectionList.clear();
    dos2unix_ = false;
    summary_ = GetDir1Path() + QLatin1Char('*');
    emit selectionRead();
}

void WorkspaceModel::reselect(const QStringList& paths) {
    const QString dir = GetDir1Path();
    QItemSelection sel;
    const QVector<PaneItem>& items = pane_.items();
    const QSet<QString> wanted(paths.begin(), paths.end());
    // Consecutive rows go in as one range.
    for (int i = 0; i < items.size();) {
        if (!wanted.contains(dir + items.at(i).text)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < items.size() && wanted.contains(dir + items.at(j + 1).text)) ++j;
        sel.select(pane_.index(i, 0), pane_.index(j, 3));
        i = j + 1;
    }
    const bool wasBusy = selectAllBusy;
    selectAllBusy = true;
    selection_.select(sel, QItemSelectionModel::ClearAndSelect);
    selectAllBusy = wasBusy;
}

void WorkspaceModel::refreshKeepList() {
    getDirPaneSelected();
    const QStringList before = selectionList;
    emit folderRowsChanged();
    listFolder();
    if (letEventsRun) letEventsRun();
    selectionList.clear();
    reselect(before);
    getDirPaneSelected();
    emit selectionRead();
}

void WorkspaceModel::ColumnClick(int column) {
    if (column < 1 || column > 4) return;
    sortDescending = !sortDescending;
    sortColumn = column;
    getDirPaneSelected();
    const QStringList before = selectionList;
    pane_.sortBy(sortColumn, sortDescending);
    pane_.setSortIndicator(sortColumn, sortDescending);
    reselect(before);
    getDirPaneSelected();
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

QStringList WorkspaceModel::paneTexts() const {
    QStringList out;
    out.reserve(pane_.rowCount());
    for (const PaneItem& it : pane_.items()) out << it.text;
    return out;
}

QList<int> WorkspaceModel::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selection_.selectedRows(0)) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void WorkspaceModel::getDirPaneSelected() {
    if (formLoading || selectAllBusy) return;
    selectionList.clear();
    int files = 0, folders = 0;
    const QString dir = GetDir1Path();
    for (int row : selectedRows()) {
        const QString p = dir + pane_.item(row).text;
        selectionList << p;
        if (FileClass::FolderExists(p)) ++folders;
        else ++files;
    }
    summary_ = selectionSummaryText(int(selectionList.size()), files, folders);
    dos2unix_ = folders == 0 && files >= 1;
    emit selectionRead();
}

bool WorkspaceModel::selectItemByName(const QString& name) {
    const QVector<PaneItem>& items = pane_.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).text != name) continue;
        const bool wasBusy = selectAllBusy;
        selectAllBusy = true;
        selection_.select(pane_.index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selectAllBusy = wasBusy;
        return true;
    }
    return false;
}

void WorkspaceModel::checkAll() {
    selectionList.clear();
    summary_.clear();
    selectAllBusy = true;
    if (pane_.rowCount() > 0)
        selection_.select(QItemSelection(pane_.index(0, 0), pane_.index(pane_.rowCount() - 1, 3)),
                          QItemSelectionModel::ClearAndSelect);
    selectAllBusy = false;
    getDirPaneSelected();
}

void WorkspaceModel::clearSelection() {
    selection_.clearSelection();
    selection_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool WorkspaceModel::downloadMenuEnabled() const {
    return selectionList.size() == 1 && FileClass::FileExists(selectionList.first());
}

bool WorkspaceModel::downloadCountOk() const {
    const qsizetype n = selectionList.size();
    if (n == 1) return true;
    platform::MsgBox(n > 1 ? QStringLiteral("Error: Too many files selected.\rPlease select only one file to download.")
                           : QStringLiteral("Error: No files selected.\rPlease select a file to download first."),
                     platform::vbCritical, QStringLiteral("Can't Download"));
    return false;
}

PropertiesInput WorkspaceModel::propertiesInput() const {
    return prepareProperties(selectionList, dir1Path_, paneTexts());
}

QStringList WorkspaceModel::propertiesPaths() const {
    if (!selectionList.isEmpty()) return selectionList;
    QStringList paths;
    for (const QString& t : paneTexts()) paths << GetDir1Path() + t;
    return paths;
}

// ---------------------------------------------------------------------------
// Log pane
// ---------------------------------------------------------------------------

void WorkspaceModel::startLog(const QString& time) {
    log_ = QStringLiteral("Log start: ") + time;
    emit logReset(log_);
}

void WorkspaceModel::appendLog(const QString& text) {
    const QString shown = readableLogText(text);
    log_ += QLatin1Char('\n') + shown;
    emit logAppended(shown);
}

void WorkspaceModel::appendLogLine(const QString& text) {
    appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + text);
}

} // namespace crateon
