#pragma once
// Crateon's workspace without its widgets: the window variables, the current
// folder and its subfolders, the file pane's rows and selection, the DirPane
// selection list with its summary, sorting, filters, the view mode, the
// download file, the log pane's text, and the commands that work on them.
// The main window only wires its widgets to this; nothing here needs a
// display.
#include "packager/workspace_model/DirPaneModel.h"
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/modCommandLine.h"
#include "packager/workspace_model/modProperties.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace crateon {

// One row of the folder list: the current folder's chain from the root, then
// its subfolders.
struct FolderRow {
    QString text;   // indented name
    QString path;   // the folder's full path, without a final "/" (but "/")
    bool open = false;  // a folder of the chain (open picture)
};

// What the start-up asks of the window and the archive engine: the window
// gives its own, tests record them. A missing one is passed over.
struct StartUpActions {
    // The folder the program was started from: a relative path on the
    // command line, in every form, resolves here (empty: the process's
    // current folder, which nothing in the program changes).
    QString callerFolder;
    std::function<void()> showWindow;             // show and activate the window
    std::function<void()> focusPane;              // the file pane takes the keys
    std::function<bool()> permissionToolsPresent;
    std::function<void()> extract;                // the archive panel for the selection
    std::function<void()> pack;                   // the package dialog for the selection
    std::function<void()> permissions;            // the permission window for the selection
};

class WorkspaceModel : public QObject {
    Q_OBJECT
public:
    explicit WorkspaceModel(QObject* parent = nullptr);

    // The exit code of a "-perms" run whose tools are missing.
    static constexpr int kExitToolMissing = 2;

    // ---- start-up ----
    // True while the window loads: the selection is not read meanwhile.
    bool formLoading() const { return formLoading_; }
    void setFormLoading(bool on) { formLoading_ = on; }
    // The start values of the window's load.
    void resetState();
    // The window's load up to the command line: loading, the log's first
    // line, the start values and the drive list.
    void beginLoad(const QString& time);
    // Routes the command line: opens the folder it names, selects its items
    // and runs the command it asks for. Returns the exit code when the
    // program is to end at once, nothing when the window goes on.
    std::optional<int> routeCommandLine(const CommandLine& commandLine, const StartUpActions& actions);

    // ---- drives ----
    QStringList drives() const { return drives_; }
    int driveIndex() const { return driveIndex_; }
    // Takes the drive list (the mounted volumes unless given), the first
    // entry chosen (drivesChanged).
    void loadDrives(const QStringList& drives);
    void loadDrives();
    // The user chose a drive: its root opens. A root that cannot be opened
    // is reported and the last drive is chosen again (driveChanged); false.
    bool chooseDrive(int index);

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
    // Goes to a folder (the home folder when it does not exist), its drive
    // chosen first; returns the folder as opened.
    QString goToFolder(const QString& folder);
    // Opens a folder other than the current one; false when it is the
    // current one or cannot be opened.
    bool openFolder(const QString& path);
    QVector<FolderRow> folderRows() const;
    int currentFolderRow() const;  // the current folder's own row

    // ---- listing ----
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index);
    // The pattern of the last filter entry ("*.*" until the user sets one).
    QString customPattern() const { return customPattern_; }
    void setCustomPattern(const QString& pattern) { customPattern_ = pattern; }
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return sortDescending_; }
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
    // The DirPane selection list: full paths, pane order.
    QStringList selectionList() const { return selectionList_; }
    // The paths of the list whose rows show a name that is not valid UTF-8
    // (PaneItem::exactName false): their text names other bytes.
    QStringList inexactSelection() const { return inexactSelection_; }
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
    // The download items of the popup: true with exactly one selected item
    // whose name is valid UTF-8, else a message saying why and false.
    bool downloadCountOk() const;
    // The file a download sends.
    QString downloadFile() const { return downloadFile_; }
    void setDownloadFile(const QString& path) { downloadFile_ = path; }
    // The download menu's items: the selection is read again and its first
    // path is the file to send. False, after a message, when that name is not
    // valid UTF-8 (its text names another file or none).
    bool chooseDownloadFile();
    // The Properties window's texts and the paths whose sizes it sums.
    PropertiesInput propertiesInput() const;
    QStringList propertiesPaths() const;

    // ---- log pane ----
    void startLog(const QString& time);          // "Log start: hh:mm:ss"
    void appendLog(const QString& text);         // a line break and the text
    void appendLogLine(const QString& text);     // with the time first
    QString logText() const { return log_; }
    // Whether the log pane is shown (logShownChanged).
    bool logShown() const { return logShown_; }
    void setLogShown(bool on);

    // Lets pending events run once (refreshKeepList's wait); tests may
    // replace it.
    std::function<void()> letEventsRun;

signals:
    void drivesChanged(const QStringList& drives);
    void driveChanged(int index);      // the drive list shows this entry
    void filterIndexChanged(int index);
    void logShownChanged(bool shown);
    void folderRowsChanged();          // the folder list must be filled again
    void viewModeChanged(int mode);
    void listingStarted();
    void listingEnded();
    void selectionRead();              // summary and enabled states changed
    void logAppended(const QString& text);
    void logReset(const QString& text);

private:
    void reselect(const QStringList& paths);
    // Empties the selection list (and its inexact names).
    void clearSelectionList();
    // Goes to the folder and selects the items the command line names; the
    // number found.
    int selectNamed(const QString& folder, const CommandLine& cl);
    // The window shows the listed folder and takes the keys.
    std::optional<int> normalEnd(const StartUpActions& actions);
    bool formLoading_ = true;
    bool selectAllBusy_ = false;
    bool logShown_ = false;
    QString customPattern_ = QStringLiteral("*.*");
    int sortColumn_ = 1;
    bool sortDescending_ = false;
    QString downloadFile_;
    // True, after the box, when the first selected name is not valid UTF-8.
    bool refuseInexactDownload() const;
    QStringList selectionList_;
    QStringList inexactSelection_;
    QStringList drives_;
    int driveIndex_ = -1;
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

// True when the path ends in one of the archive endings a double-click
// opens: ".tar" ".gz" ".z" ".tgz" ".taz" ".bz2" ".bz" ".tbz2" ".tbz", or
// ".ipk" (letter case significant).
bool isDblClickArchive(const QString& path);

} // namespace crateon
