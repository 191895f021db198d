#pragma once
// The designer's main window: the toolbox, the design canvas, the control
// buttons, the form list, the hidden-controls list, the progress box and the
// status bar, with the File, Form, Options, Generate and Help menus.
//
// The window runs the designer's start-up when it is created and its unload
// when it closes; the commands live in the model layers and the window shows
// the state they leave (MainWindowState, DesignerSettings, the selection and
// the form document) from those objects' signals.
#include "designer/canvas/CanvasGestures.h"
#include "designer/canvas/CanvasPainter.h"
#include "designer/canvas/LogPane.h"
#include "designer/canvas/VideoPreview.h"
#include "designer/core/clsLayout.h"
#include "designer/core/modSettings.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QRegion>
#include <QPointer>
#include <map>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QToolBar;
class QFrame;

namespace pw {

// The design canvas picCanvas: paints the form at one terminal pixel per
// screen pixel, hands its mouse events to the canvas gestures and paints
// their band, lasso, drag outline, handles and marks from their state. It
// repaints what the form document's and the selection's signals name.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);
    // Sizes the canvas for a screen of maxWidth by maxHeight terminal pixels
    // (the edge lines at maxWidth and maxHeight included).
    void SetScale(int maxWidth, int maxHeight);
    int scaleWidth() const { return maxWidth_; }
    int scaleHeight() const { return maxHeight_; }
    // The form background of the current form entry (SetFormBackground); a
    // missing picture is named once per form. A form without a colour, or
    // whose picture is missing, is drawn on a neutral (white) background.
    void SetFormBackground();
    // The empty canvas: white, no picture (SetDefaultCanvas).
    void ClearBackground() {
        background_ = canvas::CanvasBackground{};
        update();
    }
    // A new form was read: a missing background picture is named again.
    void ForgetReportedBackground() { reportedMissing_.clear(); }
    void SetGridVisible(bool visible);
    bool gridVisible() const { return gridVisible_; }
    void SetSizingBoxColor(const QColor& c);
    QColor sizingBoxColor() const { return sizingColor_; }
    const canvas::CanvasBackground& background() const { return background_; }
    // The gestures the mouse drives (owned by the window).
    void SetGestures(CanvasGestures* gestures) {
        gestures_ = gestures;
        if (gestures_) gestures_->scale = CanvasScale{maxWidth_, maxHeight_};
    }
    // Follows the form document and the selection of the designer state.
    void FollowDocument();
    // Repaints the overlays that changed (after a gesture step).
    void UpdateOverlays();

signals:
    // After each mouse event the gestures handled (the status texts changed).
    void gestureStep();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void PaintOverlays(QPainter& p) const;
    QRegion OverlayRegion() const;
    QRect SlotBounds(int slot) const;
    void UpdateSlot(int slot);
    void UpdateAll();

    int maxWidth_ = 800, maxHeight_ = 480;
    canvas::CanvasBackground background_;
    bool gridVisible_ = false;
    QColor sizingColor_ = QColor(0, 255, 0);
    QStringList reportedMissing_;
    CanvasGestures* gestures_ = nullptr;
    std::map<int, QRect> painted_;  // each slot's area as last painted
    QRegion overlays_;               // the overlays as last painted
};

// One tool button of the toolbox.
struct ToolButtonInfo {
    const char* name;
    const char* word;   // tool word, nullptr for none
    int32_t code;
    bool rightColumn;
    int topTwips;
    bool visible;
    const char* tip;
    const char* glyph;  // what the button shows
};
const std::vector<ToolButtonInfo>& ToolButtons();

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    WindowInfo windowInfo() const;
    // Shows the main window state (g().win) and what follows from it:
    // caption, lists, enabled controls, canvas scale, status line. Runs on
    // every change of that state.
    void RefreshFromModel();

    // Window procedures other parts call.
    void SetDefaultSelection();
    void ToolBoxControlSelection(QToolButton* btn, const QString& ctlString, int32_t ctlType, int shiftState);
    bool bCanAddControl();
    void DrawGrid();
    void RedrawGrid();
    void RedrawForm();
    void DisableToolboxButtons();
    void Form_Activate();
    void btnShowAll_Click();
    void btnGrid_Click();
    void btnLockControls_Click();
    void lstHiddenCtls_MouseDown(int button);
    void mnuHelpDoc_Click();
    void mnuGenerate_Click();
    // Every element shown as its control's visible property says (Show all undone).
    void ShowTrueVisibility();
    void mnuShowGrid_Click();
    // Puts the log lines still waiting into the progress box.
    void FlushProgress();
    // The form properties dialog of the open form (a right-click on the bare canvas).
    void ShowFormProps();
    CanvasGestures& gestures() { return *gestures_; }

    // Widgets (names as the designer's window has them).
    CanvasWidget* picCanvas = nullptr;
    QGroupBox* fraToolbox = nullptr;
    std::map<QString, QToolButton*> toolButtons;
    QGroupBox* fraButtons = nullptr;
    QPushButton *btnShowAll = nullptr, *btnLockControls = nullptr, *btnGrid = nullptr, *btnSave = nullptr,
                *btnSaveAs = nullptr, *btnDelete = nullptr, *btnPaste = nullptr, *btnCopy = nullptr,
                *btnCut = nullptr, *btnClose = nullptr;
    QGroupBox* fraAppForms = nullptr;
    QListWidget* lstForms = nullptr;
    QPushButton *btnNewForm = nullptr, *btnAddForm = nullptr, *btnModifyForm = nullptr, *btnDeleteForm = nullptr,
                *btnRenameForm = nullptr, *btnCopyForm = nullptr;
    QGroupBox* fraHiddenCtls = nullptr;
    QListWidget* lstHiddenCtls = nullptr;
    QGroupBox* fraVideoControls = nullptr;
    QPushButton *btnVideoGotoFirst = nullptr, *btnVideoPlayPause = nullptr, *btnVideoStop = nullptr,
                *btnVideoGotoLast = nullptr;
    QLabel* lblVideoTimeLeft = nullptr;
    VideoPreview& videoPreview() { return *videoPreview_; }
    QLabel *lblCurrX = nullptr, *lblCurrY = nullptr, *lblDebug = nullptr;
    QLabel* lblGenerate = nullptr;  // the generation's progress caption over the canvas
    LogPane* rtxtProgress = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QFrame *Line1 = nullptr, *Line2 = nullptr;
    QToolBar* Toolbar1 = nullptr;                 // the alignment toolbar
    std::map<QString, QAction*> alignButtons;     // its buttons by key
    std::map<QString, QAction*> menuItems;  // mnuAppNew, mnuShowGrid, ...
    QAction* item(const char* name) const;

    bool gbShowAllControls = false;
    bool gbGenerating = false;
    bool gbStickyTool = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildWidgets();
    void BuildMenus();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void InstallHooks();
    void RefreshHiddenList();
    // lblGenerate as the window state says; while it is shown the canvas and
    // the hidden-controls frame are hidden.
    void ShowGenerateCaption();
    // The Options menu's check marks as the settings say.
    void ShowSettings();
    void UpdateToolboxState();
    void AppendProgress(const QString& line, bool bold, int32_t color);
    // Places the window, frame included, over the work area.
    void FitToWorkArea(const QRect& area);
    // The control buttons and the alignment toolbar as the selection allows.
    void RefreshSelectionButtons();
    // Runs a command and shows its outcome.
    template <class F> void Run(F&& command);

    std::unique_ptr<CanvasGestures> gestures_;
    std::unique_ptr<VideoPlayer> videoPlayer_;
    std::unique_ptr<VideoPreview> videoPreview_;
    void ShowVideoFrame();
    std::unique_ptr<clsLayout> layout_;
    std::unique_ptr<LayoutWindow> layoutWindow_;
    bool unloaded_ = false;
    bool refreshing_ = false;
    bool loaded_ = false;
    std::vector<LogPane::Line> pendingProgress_;
    int shownFace_ = -1;  // the play/pause face the button shows (a VideoPreview::Face), -1 none yet
    QTimer* progressTimer_ = nullptr;
    QElapsedTimer progressFlushed_;
    bool activatedOnce_ = false;        // the first showing ran Form_Activate
    bool activateAfterDialog_ = false;  // a designer dialog closed
    bool generateCaptionShown_ = false;  // lblGenerate is laid over the canvas
    bool canvasReset_ = false;          // the form document was reset (formReset)
    QStringList shownForms_;            // the form list's texts as last shown
};

} // namespace pw
