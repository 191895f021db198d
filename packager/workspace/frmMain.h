#pragma once
// Crateon's main window: the folder and file panes, the archive panel, the
// log pane and the menus. The workspace's state and commands live in its
// WorkspaceModel; the window wires its widgets to that model and is the
// workspace the archive engine works in (IWorkspace).
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/IWorkspace.h"
#include "packager/workspace_model/DirPaneModel.h"
#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/WorkspaceModel.h"
#include "packager/workspace_model/modCommandLine.h"
#include "packager/workspace_model/modFileTypes.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
class QAbstractItemView;
class QItemSelectionModel;

namespace crateon {

class frmMain : public QMainWindow, public IWorkspace {
    Q_OBJECT
public:
    // The engine's windows are the Qt dialogs unless a stand-in is given.
    explicit frmMain(QWidget* parent = nullptr);
    explicit frmMain(IEngineDialogs& dialogs, QWidget* parent = nullptr);
    ~frmMain() override;

    ArchiveEngine& engine() { return *engine_; }

    // The exit code of a "-perms" run whose tools are missing.
    static constexpr int kExitToolMissing = WorkspaceModel::kExitToolMissing;
    // Start-up (the window's load): log, tools, then the command line
    // (WorkspaceModel::routeCommandLine).
    // Returns the exit code when the command line asks to end the program
    // at once, nothing when the window goes on.
    std::optional<int> Form_Load(const CommandLine& commandLine);

    // The workspace's state and commands.
    WorkspaceModel& model() { return ws_; }
    const WorkspaceModel& model() const { return ws_; }

    // ---- window-only state ----
    bool dividerDragging = false;
    int clickTicks = 0;  // Timer1's ticks since a click on the current folder

    // ---- navigation (folder list, drives) ----
    QString dir1Path() const { return ws_.dir1Path(); }
    void setDir1Path(const QString& path);
    QString GetDir1Path() const;
    QString GetEXEPath() const;
    void goToFolder(const QString& folder);
    void Drive1_Change();
    void Dir1_Click(int row);
    void Dir1_MouseUp(Qt::MouseButton button, int row);
    void Dir1_KeyDown(int key);
    void cmdDirPaneUp_Click();
    void cmdRefreshFiles_Click();
    void Timer1_Timer();

    // ---- listing ----
    void listFolder();
    void folderChanged();
    void refreshKeepList() override;

    // ---- selection and activation ----
    void getDirPaneSelected() override;
    void checkAll_Click();
    void enableDownloadMenu();
    void ColumnClick(int column);  // 1..4
    void DirPane_DblClick(int row);
    void DirPane_KeyUp(int key);
    void DirPane_MouseUp(Qt::MouseButton button, int row, const QPoint& globalPos);
    // Selects the first row whose text equals the name exactly; false when none.
    bool selectItemByName(const QString& name);
    QStringList paneTexts() const;
    QList<int> selectedRows() const;

    // ---- filters and views ----
    void Filter_Click();
    void setShowHidden(bool on) { ws_.setShowHidden(on); }
    void setShowSystem(bool on) { ws_.setShowSystem(on); }
    bool showHidden() const { return ws_.showHidden(); }
    bool showSystem() const { return ws_.showSystem(); }
    void setViewMode(int mode) { ws_.setViewMode(mode); }

    // ---- window, menus, keys ----
    void Form_Resize();
    void mnuShowLog_Click();
    void Form_KeyDown(int key, Qt::KeyboardModifiers mods);
    void mnuContent_Click();
    void mnuAbout_Click();
    void mnuOptions_Click();
    void cmdCancel_Click();
    void divider_MouseMove(int dxTwips);  // X - divider.Width / 2, in twips

    // ---- downloads, popup, properties ----
    void mnuSerial_Click();
    void mnuNetwork_Click();
    void showQuaylink();
    void netSetFile() override;
    void showfrmPEXLOOptions();
    void showSerialDownload() override { showfrmPEXLOOptions(); }
    void setDownloadFile(const QString& path) override { ws_.setDownloadFile(path); }
    // Builds and shows the file pane's popup at a screen position; returns it.
    QMenu* openRightClick(const QPoint& globalPos);
    // The popup's item by its index, run after the popup has closed.
    void runPopupItem(int index);
    void showProperties();
    void openContainingFolder();

    // Hooks for what leaves the program: opening a folder or the help file
    // with the desktop's default application.
    std::function<void(const QString&)> openExternally;
    // The folder browser (title, start folder) -> the chosen folder or "".
    std::function<QString(const QString&, const QString&)> folderPicker;

    // ---- log ----
    void appendLog(const QString& text) override;
    void appendLogLine(const QString& text);  // timed entry
    QString logText() const { return ws_.logText(); }

    // ---- IWorkspace ----
    QStringList dirPaneSelection() const override { return ws_.selectionList(); }
    QStringList inexactSelection() const override { return ws_.inexactSelection(); }
    QString selectionSummary() const override;
    void checkAll() override { checkAll_Click(); }
    QStringList dirPaneEntries() const override { return paneTexts(); }
    QString currentFolder() const override { return GetDir1Path(); }
    void refreshFiles() override { cmdRefreshFiles_Click(); }
    QString programFolder() const override { return GetEXEPath(); }
    bool mainWindowVisible() const override { return isVisible(); }
    QString archivePath() const override;
    void setArchivePath(const QString& text) override;
    QString outputFolder() const override;
    void setOutputFolder(const QString& text) override;
    void setControlEnabled(WsControl control, bool enabled) override;
    void setControlVisible(WsControl control, bool visible) override;
    bool isControlVisible(WsControl control) const override;
    bool isControlEnabled(WsControl control) const override;
    void setControlCaption(WsControl control, const QString& caption) override;
    void focusControl(WsControl control, bool selectAll) override;
    void setTarProgress(int percent) override;
    void raiseArchiveView() override;
    void clearTreeSelection() override;
    QString browseForFolder(const QString& prompt, const QString& startFolder) override;
    QString openFileDialog(const QString& title, const QString& startFolder, const QString& filter,
                           int filterIndex) override;

    // ---- twips geometry (1/1440 inch; 15 twips a pixel) ----
    struct TwRect { int l = 0, t = 0, w = 0, h = 0; };
    TwRect twips(const QWidget* w) const { return tw_.value(w); }
    // The window's outer width and height in twips, as the layout uses them.
    int outerWidthTw() const;
    int outerHeightTw() const;

    // ---- controls (named as the window's design names them) ----
    QFrame* frameMain = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Frame1 = nullptr;
    QToolButton* cmdDirPaneUp = nullptr;
    QComboBox* Filter = nullptr;
    QLabel* lblTalvoren = nullptr;
    QLabel* lblSelectionText = nullptr;
    QListWidget* Dir1 = nullptr;
    QFrame* divider = nullptr;
    QStackedWidget* DirPane = nullptr;
    QTreeView* DirPaneDetails = nullptr;
    QListView* DirPaneIcons = nullptr;
    QFrame* frameSelected = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtSelect = nullptr;
    QFrame* frameDirPaneButtons = nullptr;
    QPushButton* checkAll_ = nullptr;  // "Select All"
    QPushButton* cmdRefreshFiles = nullptr;
    QGroupBox* frameAction = nullptr;
    QPushButton* cmdSetPerms = nullptr;
    QPushButton* cmdDos2Unix = nullptr;
    QPushButton* cmdSetOwner = nullptr;
    QPushButton* cmdSetGroup = nullptr;
    QFrame* frameTarButtons = nullptr;
    QPushButton* cmdTar = nullptr;
    QPushButton* cmdExtract = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QGroupBox* frameUntar = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFileIn = nullptr;
    QPushButton* cmdGetFile = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtOutLocation = nullptr;
    QPushButton* cmdSelectOut = nullptr;
    QLabel* Label7 = nullptr;
    QTreeView* tarTree = nullptr;
    QFrame* frameTarRefreshLabel = nullptr;
    QLabel* Label6 = nullptr;
    QProgressBar* pbTarRefresh = nullptr;
    QFrame* frameTarSelector = nullptr;
    QPushButton* cmdSelectAllTar = nullptr;
    QPushButton* cmdSelectNoneTar = nullptr;
    QFrame* frameUntarButtons = nullptr;
    QPushButton* cmdUnTar = nullptr;
    QPushButton* cmdUnTarSelected = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* optShowHidden = nullptr;
    QCheckBox* optShowSystem = nullptr;
    QTimer Timer1;

    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuAdmin = nullptr;
    QAction* mnuReset = nullptr;
    QAction* mnuShowLog = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* mnuddloptions = nullptr;
    QMenu* mnuDownload = nullptr;
    QAction* mnuSerial = nullptr;
    QAction* mnuNetwork = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuContent = nullptr;
    QAction* mnuAbout = nullptr;
    QMenu* mnuTarTreeRightClick = nullptr;
    QAction* mnuTarTreeProperties = nullptr;

    DirPaneModel* paneModel() { return &ws_.pane(); }
    QAbstractItemView* paneView() const;
    QPointer<QMenu> rightClick;  // the open popup, if any

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void place(QWidget* w, int l, int t, int width, int height);
    void setTw(QWidget* w, const TwRect& r);
    void fillDir1();
    void applyViewMode(int mode);
    void showSelectionRead();
    QWidget* controlWidget(WsControl c) const;

    void init();
    std::unique_ptr<IEngineDialogs> ownDialogs_;
    IEngineDialogs* dialogs_ = nullptr;
    class ArchiveTreeLook* treeLook_ = nullptr;
    WorkspaceModel ws_;  // outlives the engine, which works in this workspace
    std::unique_ptr<ArchiveEngine> engine_;
    QHash<const QWidget*, TwRect> tw_;
};

// The widest line of a button's caption in its font, in pixels; a caption
// needs that plus kButtonPadding.
int captionWidth(const QPushButton* button);
inline constexpr int kButtonPadding = 12;  // the style's button margin and frame

} // namespace crateon
