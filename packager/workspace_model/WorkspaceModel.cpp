/*
 * Keeps the state behind a file-manager window: the current folder, its listed rows, the selected
 * paths and the log text, and turns a command line into a first folder, selection and action. A
 * folder change runs through setDir1Path to folderChanged and listFolder, which reads, filters and
 * sorts the rows into pane_. Selection changes in selection_ reach getDirPaneSelected, which
 * rebuilds the path lists, the summary and the enabled states from the pane. The flags
 * formLoading_ and selectAllBusy_ silence that rebuild, so code that selects rows under them has
 * to read the selection itself once they are down. Views follow by signals.
 */
#include "packager/workspace_model/WorkspaceModel.h"

#include "packager/engine/EngineCommon.h"
#include "packager/engine/IWorkspace.h"
#include "packager/workspace_model/modListing.h"
#include "packager/workspace_model/modPaths.h"
#include "packager/engine/TarOptions.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTime>

namespace crateon {

namespace {
// An empty path stays empty so that setDir1Path can refuse it; QDir would take it for the
// process's current folder. Other paths become absolute and clean, so "/usr/lib/../share/" and
// "/usr/share" compare as equal.
QString normalFolder(const QString& path) {
    if (path.isEmpty()) return path;
    return QDir::cleanPath(QDir(path).absolutePath());
}
} // namespace

QString selectionSummaryText(int items, int files, int folders) {
    return QString::number(items) + QStringLiteral(" items (") + QString::number(files) + QStringLiteral(" files, ") +
           QString::number(folders) + QStringLiteral(" folders)");
}

// selection_ is built on pane_, so pane_ has to stay declared before it in the class.
WorkspaceModel::WorkspaceModel(QObject* parent) : QObject(parent), pane_(this), selection_(&pane_) {
    letEventsRun = [] { QCoreApplication::processEvents(); };
    connect(&selection_, &QItemSelectionModel::selectionChanged, this, [this] { getDirPaneSelected(); });
}

void WorkspaceModel::resetState() {
    clearSelectionList();
    selectAllBusy_ = false;
    setLogShown(false);
    customPattern_ = QStringLiteral("*.*");
    sortColumn_ = 1;
    setFilterIndex(0);
    setViewMode(3);
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void WorkspaceModel::beginLoad(const QString& time) {
    // Set first, so that the steps below and the first folder opened later do not read a half-made
    // selection. routeCommandLine lowers it on the paths that keep the window.
    formLoading_ = true;
    startLog(time);
    resetState();
    loadDrives();
}

int WorkspaceModel::selectNamed(const QString& folder, const CommandLine& cl) {
    goToFolder(folder);
    if (letEventsRun) letEventsRun();
    selection_.clearSelection();
    int found = 0;
    const QStringList names = cl.itemNames();
    // Part 1 of the command line is the folder and the items follow it, so names.at(0) is checked
    // as part 2.
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name that is not valid text would select the row of another
        // file's bytes (the list shows such a name the same way): left out,
        // and the log says why.
        if (!cl.exactPart(2 + i)) appendLogLine(inexactNameText(GetDir1Path(), names.at(i)));
        else if (selectItemByName(names.at(i))) ++found;
    }
    // Lowered before the read, because getDirPaneSelected returns at once while it is true and the
    // selection list would stay empty.
    formLoading_ = false;
    getDirPaneSelected();
    return found;
}

// Lists the folder again once the window is shown, which also drops any row selection. The empty
// result tells the caller that the program goes on.
std::optional<int> WorkspaceModel::normalEnd(const StartUpActions& a) {
    if (a.showWindow) a.showWindow();
    listFolder();
    if (a.focusPane) a.focusPane();
    formLoading_ = false;
    return std::nullopt;
}

std::optional<int> WorkspaceModel::routeCommandLine(const CommandLine& cl, const StartUpActions& a) {
    auto show = [&] {
        if (a.showWindow) a.showWindow();
        if (letEventsRun) letEventsRun();
    };
    // With no check supplied, the tools count as present.
    auto toolsPresent = [&] { return !a.permissionToolsPresent || a.permissionToolsPresent(); };

    if (cl.form == CommandForm::Empty) {
        goToFolder(platform::GetSetting(QStringLiteral("Talvoren"), QStringLiteral("Crateon"), QStringLiteral("initDir")));
        return normalEnd(a);
    }
    // An incomplete command line still opens the window, on the folder already open or else the
    // fallback folder. The exception is the permissions form without its tools, which ends the
    // program with code 2.
    if (!cl.complete()) {
        if (cl.form == CommandForm::Perms && !toolsPresent()) return kExitToolMissing;
        if (dir1Path_.isEmpty()) goToFolder(fallbackFolder());
        return normalEnd(a);
    }
    const QString folder = callerPath(cl.folder(), a.callerFolder);
    // A folder that is not valid text is not found by its text: it opens as
    // a missing folder does, and the log says why.
    if (cl.form != CommandForm::Paths && !cl.exactPart(1)) appendLogLine(inexactFolderText(cl.folder()));
    switch (cl.form) {
    case CommandForm::Open:
        selection_.clearSelection();
        // With none of the named items found there is nothing to extract, so the window just opens
        // on the folder.
        if (selectNamed(folder, cl) == 0) return normalEnd(a);
        // Raised again while the window appears and extract runs: events handled meanwhile cannot
        // rebuild the selection list that selectNamed has just filled.
        formLoading_ = true;
        show();
        if (a.extract) a.extract();
        formLoading_ = false;
        return std::nullopt;
    case CommandForm::Pack:
        // The number found is not looked at: the package action runs even with nothing selected.
        selectNamed(folder, cl);
        show();
        if (a.pack) a.pack();
        formLoading_ = false;
        return std::nullopt;
    case CommandForm::Perms: {
        if (!toolsPresent()) return kExitToolMissing;
        selectNamed(folder, cl);
        // No selected item means the change covers the whole folder, so it is confirmed first.
        // Cancel ends the program with code 0, as does a finished run.
        if (selectionList_.isEmpty()) {
            formLoading_ = true;
            const int answer = platform::MsgBox(
                QStringLiteral("This will change permissions for all files and subdirectories under:\r") + dir1Path_,
                platform::vbOKCancel, QStringLiteral("Warning.."));
            formLoading_ = false;
            if (answer == platform::vbCancel) return 0;
        }
        if (a.permissions) a.permissions();
        return 0;
    }
    case CommandForm::Paths: {
        // In this form each part is itself a path, so the check starts at part 0 and not at 2.
        for (qsizetype i = 0; i < cl.parts.size(); ++i)
            if (!cl.exactPart(i)) appendLogLine(inexactNameText(QString(), cl.parts.at(i)));
        const QString first = callerPath(cl.parts.value(0), a.callerFolder);
        if (first.isEmpty() || !QFileInfo::exists(first)) {
            goToFolder(fallbackFolder());
            return normalEnd(a);
        }
        // The first path alone decides the folder. The others are matched by their file name among
        // its rows: after "/a/x.tar", the part "/a/y.txt" selects the row "y.txt".
        goToFolder(getFilePath(first));
        if (letEventsRun) letEventsRun();
        folderChanged();
        for (qsizetype i = 0; i < cl.parts.size(); ++i)
            if (cl.exactPart(i)) selectItemByName(GetFileName(cl.parts.at(i)));
        formLoading_ = false;
        getDirPaneSelected();
        show();
        // Exactly one selected archive goes straight to extraction; several selected items just
        // stay selected.
        if (selectionList_.size() == 1) {
            const QString& s = selectionList_.first();
            if ((isTarFile(s) || s.endsWith(QLatin1String(".ipk"))) && a.extract) a.extract();
        }
        if (a.showWindow) a.showWindow();
        return std::nullopt;
    }
    case CommandForm::Folder:
    case CommandForm::Extract:
    case CommandForm::QPack:
        // "-extract" and "-qpack" run without the window (HeadlessWorkspace);
        // here they only open the folder.
    default:
        goToFolder(folder);
        return normalEnd(a);
    }
}

// ---------------------------------------------------------------------------
// Drives
// ---------------------------------------------------------------------------

void WorkspaceModel::loadDrives() { loadDrives(driveList()); }

void WorkspaceModel::loadDrives(const QStringList& drives) {
    drives_ = drives;
    // Chooses the first entry without opening it; -1 stands for an empty list.
    driveIndex_ = drives_.isEmpty() ? -1 : 0;
    emit drivesChanged(drives_);
}

bool WorkspaceModel::chooseDrive(int index) {
    if (index < 0 || index >= drives_.size() || index == driveIndex_) return false;
    const QString root = drives_.at(index);
    if (!canOpenFolder(root)) {
        platform::MsgBox(QStringLiteral("Drive unavailable '") + root + QStringLiteral("'"), platform::vbCritical,
                         QStringLiteral("Error.."));
        // driveIndex_ still holds the previous drive here, so the signal puts a view that already
        // shows the new entry back.
        emit driveChanged(driveIndex_);
        return false;
    }
    driveIndex_ = index;
    emit driveChanged(index);
    openFolder(root);
    return true;
}

// ---------------------------------------------------------------------------
// Folder
// ---------------------------------------------------------------------------

QString WorkspaceModel::GetDir1Path() const { return withSlash(dir1Path_); }

bool WorkspaceModel::canOpenFolder(const QString& path) {
    return QDir(path).isReadable() && QFileInfo(path).isDir();
}

// Takes the new path first and then tests it. Going from "/a" to an unreadable "/b" sets "/b",
// falls back to "/a", lists "/a" and returns false, with folderRowsChanged sent both times. If
// there is no earlier folder to return to, it returns false without listing.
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
    // Runs even when the path is unchanged, so setting the current folder again lists it afresh
    // and clears the selection.
    folderChanged();
    lastFolder_ = dir1Path_;
    return dir1Path_ == p;
}

QString WorkspaceModel::goToFolder(const QString& path) {
    const QString folder = normalFolder(FileClass::FolderExists(path) ? path : fallbackFolder());
    const int di = int(drives_.indexOf(driveOf(folder, drives_)));
    // The index is set directly and not through chooseDrive, which would open the drive's root
    // instead of the wanted folder. A folder on no listed drive leaves the choice as it was.
    if (di >= 0 && di != driveIndex_) {
        driveIndex_ = di;
        emit driveChanged(di);
    }
    if (letEventsRun) letEventsRun();
    setDir1Path(folder);
    return folder;
}

bool WorkspaceModel::openFolder(const QString& path) {
    // Compared after normalising, so "/usr/share/" counts as the current "/usr/share" and is not
    // listed again.
    if (normalFolder(path) == dir1Path_) return false;
    return setDir1Path(path);
}

bool WorkspaceModel::goUp() {
    const QString parent = parentFolder(dir1Path_);
    if (parent.isEmpty()) return false;
    return setDir1Path(parent);
}

// Climbs from the current folder to the root, then indents two spaces a level. For "/usr/share"
// the rows are "/" with none, "usr" with two and "share" with four, and its subfolders get six.
// Hidden subfolders are left out whatever showHidden_ says, since QDir lists them only on request.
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

// The open rows come first and end with the current folder, so their count less one is its row:
// three for "/usr/share" give row 2. Without a folder the result is -1.
int WorkspaceModel::currentFolderRow() const {
    int n = 0;
    for (const FolderRow& r : folderRows()) n += r.open ? 1 : 0;
    return n - 1;
}

// ---------------------------------------------------------------------------
// Listing
// ---------------------------------------------------------------------------

void WorkspaceModel::setFilterIndex(int index) {
    // Negative values count as 0. The pane is not listed again here; the new filter works from the
    // next listFolder on.
    index = index < 0 ? 0 : index;
    if (index == filterIndex_) return;
    filterIndex_ = index;
    emit filterIndexChanged(index);
}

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

// Sends its signal even for an unchanged mode; listFolder relies on that to apply the current mode
// again to each new listing.
void WorkspaceModel::setViewMode(int mode) {
    viewMode_ = mode;
    pane_.setLargeIcons(mode == 0);
    emit viewModeChanged(mode);
}

bool WorkspaceModel::listFolder() {
    const QString path = dir1Path_;
    // Leaves before listingStarted, so the old rows stay. Past this point listingEnded follows on
    // success and failure alike.
    if (!FileClass::FolderExists(path)) return false;
    emit listingStarted();
    // The earlier value is put back at the end, so a caller that already holds the flag stays
    // quiet after the listing.
    const bool wasBusy = selectAllBusy_;
    selectAllBusy_ = true;  // the model reset clears the selection quietly
    const bool ok = folderItems_.Refresh(path);
    if (!ok) {
        pane_.setItems({});
    } else {
        setViewMode(viewMode_);
        ListingFilter f;
        f.category = filterIndex_;
        f.customPattern = customPattern_;
        f.showHidden = showHidden_;
        f.showSystem = showSystem_;
        QVector<PaneItem> items = buildPaneItems(folderItems_, f);
        sortPaneItems(items, sortColumn_, sortDescending_);
        pane_.setItems(std::move(items));
        pane_.setSortIndicator(sortColumn_, sortDescending_);
    }
    // Clears the rows but not selectionList_, since the read is silenced here. Callers such as
    // folderChanged empty the list themselves.
    selection_.clearSelection();
    selection_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selectAllBusy_ = wasBusy;
    folderItems_.EmptyTrash();
    emit listingEnded();
    return ok;
}

void WorkspaceModel::folderChanged() {
    listFolder();
    clearSelectionList();
    dos2unix_ = false;
    summary_ = GetDir1Path() + QLatin1Char('*');
    emit selectionRead();
}

// Finds rows by full path, so it works after rows have moved, and paths no longer listed drop out.
// With rows 1, 2, 3 and 5 wanted, it adds the ranges 1 to 3 and 5 to 5. The caller has to read the
// selection afterwards.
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
        // The range spans columns 0 to 3 because selectedRows counts a row only when all its
        // columns are selected.
        sel.select(pane_.index(i, 0), pane_.index(j, 3));
        i = j + 1;
    }
    const bool wasBusy = selectAllBusy_;
    selectAllBusy_ = true;
    selection_.select(sel, QItemSelectionModel::ClearAndSelect);
    selectAllBusy_ = wasBusy;
}

void WorkspaceModel::refreshKeepList() {
    // Brings the list up to date before it is copied; listFolder below drops the row selection, so
    // the copy is what reselect works from.
    getDirPaneSelected();
    const QStringList before = selectionList_;
    emit folderRowsChanged();
    listFolder();
    if (letEventsRun) letEventsRun();
    clearSelectionList();
    reselect(before);
    getDirPaneSelected();
    // Sent here as well because getDirPaneSelected sends nothing while the window loads.
    emit selectionRead();
}

void WorkspaceModel::ColumnClick(int column) {
    if (column < 1 || column > 4) return;
    // The order turns on a click on any column: from the ascending start, a first click on column
    // 2 sorts it descending.
    sortDescending_ = !sortDescending_;
    sortColumn_ = column;
    getDirPaneSelected();
    const QStringList before = selectionList_;
    pane_.sortBy(sortColumn_, sortDescending_);
    pane_.setSortIndicator(sortColumn_, sortDescending_);
    reselect(before);
    getDirPaneSelected();
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

void WorkspaceModel::clearSelectionList() {
    selectionList_.clear();
    inexactSelection_.clear();
}

QStringList WorkspaceModel::paneTexts() const {
    QStringList out;
    out.reserve(pane_.rowCount());
    for (const PaneItem& it : pane_.items()) out << it.text;
    return out;
}

QList<int> WorkspaceModel::selectedRows() const {
    QList<int> rows;
    // Qt promises no row order here, so the rows are sorted to keep the selection list in pane
    // order.
    for (const QModelIndex& i : selection_.selectedRows(0)) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void WorkspaceModel::getDirPaneSelected() {
    if (formLoading_ || selectAllBusy_) return;
    clearSelectionList();
    int files = 0, folders = 0;
    const QString dir = GetDir1Path();
    for (int row : selectedRows()) {
        const QString p = dir + pane_.item(row).text;
        selectionList_ << p;
        if (!pane_.item(row).exactName) inexactSelection_ << p;
        // Whatever is not an existing folder counts as a file.
        if (FileClass::FolderExists(p)) ++folders;
        else ++files;
    }
    summary_ = selectionSummaryText(int(selectionList_.size()), files, folders);
    // Enabled for a selection of files alone: two files pass, two files and a folder do not.
    dos2unix_ = folders == 0 && files >= 1;
    emit selectionRead();
}

// Adds the row to those already selected, so repeated calls build up a selection. The read is
// silenced, so the caller calls getDirPaneSelected after the last name.
bool WorkspaceModel::selectItemByName(const QString& name) {
    const QVector<PaneItem>& items = pane_.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).text != name) continue;
        const bool wasBusy = selectAllBusy_;
        selectAllBusy_ = true;
        selection_.select(pane_.index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selectAllBusy_ = wasBusy;
        return true;
    }
    return false;
}

void WorkspaceModel::checkAll() {
    clearSelectionList();
    summary_.clear();
    selectAllBusy_ = true;
    // An empty pane has no first or last cell to span.
    if (pane_.rowCount() > 0)
        selection_.select(QItemSelection(pane_.index(0, 0), pane_.index(pane_.rowCount() - 1, 3)),
                          QItemSelectionModel::ClearAndSelect);
    selectAllBusy_ = false;
    getDirPaneSelected();
}

void WorkspaceModel::clearSelection() {
    // Not silenced, so clearing selected rows also rebuilds the list and summary through the
    // connection made in the constructor.
    selection_.clearSelection();
    selection_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool WorkspaceModel::downloadMenuEnabled() const {
    return selectionList_.size() == 1 && FileClass::FileExists(selectionList_.first());
}

bool WorkspaceModel::downloadCountOk() const {
    const qsizetype n = selectionList_.size();
    if (n == 1) return !refuseInexactDownload();
    platform::MsgBox(n > 1 ? QStringLiteral("Error: Too many files selected.\rPlease select only one file to download.")
                           : QStringLiteral("Error: No files selected.\rPlease select a file to download first."),
                     platform::vbCritical, QStringLiteral("Can't Download"));
    return false;
}

bool WorkspaceModel::chooseDownloadFile() {
    getDirPaneSelected();
    // Set before the name is checked, so the return value decides whether the path may be used.
    // With nothing selected it is empty and no box appears.
    downloadFile_ = selectionList_.value(0);
    return !refuseInexactDownload();
}

bool WorkspaceModel::refuseInexactDownload() const {
    // Both lists are in pane order, so the first selected path is inexact just when it heads
    // inexactSelection_. With an exact first name and an inexact second, the heads differ and
    // nothing is refused.
    if (inexactSelection_.isEmpty() || inexactSelection_.front() != selectionList_.value(0)) return false;
    platform::MsgBox(detail::notTextBoxText(inexactSelection_.front(),
                                            QStringLiteral("Rename it, then choose it again")),
                     platform::vbCritical, QStringLiteral("Can't Download"));
    return true;
}

PropertiesInput WorkspaceModel::propertiesInput() const {
    return prepareProperties(selectionList_, dir1Path_, paneTexts());
}

QStringList WorkspaceModel::propertiesPaths() const {
    // With nothing selected, all listed rows stand in, so the sizes cover the folder as filtered.
    if (!selectionList_.isEmpty()) return selectionList_;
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
    // The signal carries the text without the line break stored in log_, so a view adds its own.
    emit logAppended(shown);
}

void WorkspaceModel::appendLogLine(const QString& text) {
    // The time and the text are joined with nothing between them, so a text that needs a gap
    // brings its own.
    appendLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + text);
}

void WorkspaceModel::setLogShown(bool on) {
    if (on == logShown_) return;
    logShown_ = on;
    emit logShownChanged(on);
}

bool isDblClickArchive(const QString& path) {
    static const char* const endings[] = {".tar", ".gz", ".z", ".tgz", ".taz", ".bz2", ".bz", ".tbz2", ".tbz", ".ipk"};
    // Only the end of the path is compared, so "x.tar.gz" matches through ".gz", while "x.TAR"
    // does not match.
    for (const char* e : endings)
        if (path.endsWith(QLatin1String(e), Qt::CaseSensitive)) return true;
    return false;
}

} // namespace crateon
