#pragma once
// Crateon's workspace without its widgets: the window variables, the current
// folder and its subfolders, the file pane's rows and selection, the DirPane
// selection list with its summary, sorting, filters, the view mode, the
// download file, the log pane's text, and the commands that work on them.
// The main window only wires its widgets to this; nothing here needs a
// display.
#include "packager/workspace_model/DirPaneModel.h"
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/modProperties.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QStringList>
#include <functional>

namespace crateon {

// One row of the folder list: the current folder's chain from the root, then
// its subfolders.
struct FolderRow {
    QString text;   // indented name
    QString path;   // the folder's full path, without a final "/" (but "/")
    bool open = false;  // a folder of the chain (open picture)
};

class WorkspaceModel : public QObject {
    Q_OBJECT
public:
    explicit WorkspaceModel(QObject* parent = nullptr);

    // ---- window variables ----
    bool formLoading = true;
    bool selectAllBusy = false;
    bool driveChangeGuard = false;
    bool logShown = false;
    QString customPattern = QStringLiteral("*.*");
    int sortColumn = 1;
    bool sortDescending = false;
    int clickTicks = 0;
    QString downloadFile;
    QStringList selectionList;  // full paths, pane order

    // The start values of the window's load.
    void resetState();

    // ---- folder ----
    QString dir1Path() const { return dir1Path_; }
    QString GetDir1Path() const;  // with one final "/"
    QString lastFolder() const { return lastFolder_; }
    // Opens a folder: true when it is now the current one. A folder that
    // cannot be opened goes back to the last one that could (false).
    bool setDir1Path(const QString& path);
    // The parent of the current folder; false at the root.
    bool goUp();
    static bool canOpenFolder(const QString& path);
    QVector<FolderRow> folderRows() const;
    int currentFolderRow() const;  // the current folder's own row

    // ---- listing ----
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index < 0 ? 0 : index; }
    bool showHidden() const { return showHidden_; }
    bool showSystem() const { return showSystem_; }
    // The switches list the folder again, keeping the selection.
    void setShowHidden(bool on);
    void setShowSystem(bool on);
    int viewMode() const { return viewMode_; }  // 0 icons, 2 list, 3 details
    void setViewMode(int mode);
    // Lists the current folder into the pane; false when it cannot be read.
    bool listFolder();
    // The folder list changed: list it, forget the selection.
    void folderChanged();
    // Lists the folder again and selects the same paths again.
    void refreshKeepList();
    // Sorts by a column (1 to 4), the order turning at each click, keeping
    // the selection.
    void ColumnClick(int column);

    // ---- selection ----
    DirPaneModel& pane() { return pane_; }
    const DirPaneModel& pane() const { return pane_; }
    QItemSelectionModel& selection() { return selection_; }
    QStringList paneTexts() const;
    QList<int> selectedRows() const;
    // Rebuilds the DirPane selection list and its summary (quiet while the
    // window loads or a selection is being made).
    void getDirPaneSelected();
    // Selects the first row whose text equals the name exactly; false when none.
    bool selectItemByName(const QString& name);
    // Selects every row of the pane.
    void checkAll();
    void clearSelection();
    QString selectionSummary() const { return summary_; }
    bool downloadMenuEnabled() const;
    bool dos2unixEnabled() const { return dos2unix_; }
    // The download items of the popup: true with exactly one selected item,
    // else a message saying why and false.
    bool downloadCountOk() const;
    // The Properties window's texts and the paths whose sizes it sums.
    PropertiesInput propertiesInput() const;
    QStringList propertiesPaths() const;

    // ---- log pane ----
    void startLog(const QString& time);          // "Log start: hh:mm:ss"
    void appendLog(const QString& text);         // a line break and the text
    void appendLogLine(const QString& text);     // with the time first
    QString logText() const { return log_; }

    // Lets pending events run once (refreshKeepList's wait); tests may
    // replace it.
    std::function<void()> letEventsRun;

signals:
    void folderRowsChanged();          // the folder list must be filled again
    void viewModeChanged(int mode);
    void listingStarted();
    void listingEnded();
    void selectionRead();              // summary and enabled states changed
    void logAppended(const QString& text);
    void logReset(const QString& text);

private:
    void reselect(const QStringList& paths);
    QString dir1Path_, lastFolder_;
    int filterIndex_ = 0;
    bool showHidden_ = false, showSystem_ = false;
    int viewMode_ = 3;
    DirPaneModel pane_;
    QItemSelectionModel selection_;
    FileClass folderItems_;
    QString summary_;
    bool dos2unix_ = false;
    QString log_;
};

// "3 items (2 files, 1 folders)"
QString selectionSummaryText(int items, int files, int folders);

} // namespace crateon
