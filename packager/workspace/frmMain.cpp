/*
 * Runs the main window: a folder list and file pane for browsing, an archive panel that lies over
 * them, a log and the menus. User actions go either to ws_, which holds folder, selection, filter
 * and log state and answers with signals that refresh the widgets, or to engine_, which does the
 * archive work and drives this window through the control functions near the end. Widgets are
 * built before the menus, and Form_Load then starts the engine and routes the command line.
 * Nominal positions are kept in tw_, from which Form_Resize and the divider work out the layout.
 */
#include "packager/workspace/frmMain.h"

#include "packager/engine/TarOptions.h"
#include "packager/engine/gui/EngineDialogs.h"
#include "packager/engine/ToolEnvironment.h"
#include "packager/workspace/frmAbout.h"
#include "packager/workspace/frmOptions.h"
#include "packager/workspace/frmPEXLOOptions.h"
#include "packager/workspace/frmPattern.h"
#include "packager/workspace/frmProperties.h"
#include "packager/workspace/frmQuaylink.h"
#include "packager/workspace/frmRightClick.h"
#include "packager/workspace_model/modPaths.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "platform/gui/FolderDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <cmath>

namespace crateon {

namespace {

// Layout lengths are in twips, 1440 to the inch, which makes 15 to a pixel at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;
// Rounds to the nearest pixel: px(120) is 8 and px(2288), 152.53, is 153.
int px(int twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// Also names the section under which closeEvent stores the start folder, so another title would
// save that folder under another name.
const QString kTitle = QStringLiteral("Crateon");

// The file type table's pictures: the style's folder and file pictures, the
// file picture marked with a colour per category.
QVector<QIcon> typeIcons(int size) {
    QStyle* st = QApplication::style();
    // The index below is taken modulo 10, so the table must keep ten entries or the modulo must
    // change with it.
    static const QColor colours[] = {Qt::gray,          QColor(40, 90, 200), QColor(30, 150, 60),
                                     QColor(150, 60, 170), QColor(200, 90, 30), QColor(90, 90, 90),
                                     QColor(170, 130, 20), QColor(20, 140, 160), QColor(200, 30, 30),
                                     QColor(120, 120, 200)};
    QVector<QIcon> out;
    // Image indexes start at 1, so the icon for index i lands at position i - 1. Each branch must
    // append exactly one icon, or all later ones shift.
    for (int i = 1; i <= fileTypeCount(); ++i) {
        if (i == kFolderImage) {
            out << QIcon(st->standardIcon(QStyle::SP_DirIcon).pixmap(size, size));
            continue;
        }
        if (i == kFolderOpenImage) {
            out << QIcon(st->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size, size));
            continue;
        }
        QPixmap pm = st->standardIcon(QStyle::SP_FileIcon).pixmap(size, size);
        // The picture for files without a match stays unmarked. The inner block also ends the
        // painter before the pixmap is copied into an icon.
        if (i != kNoMatchImage) {
            QPainter p(&pm);
            // The mark is a third of the picture but at least 4 pixels: 5 for size 16 and 10 for
            // size 32, in the lower right corner.
            const int s = qMax(4, size / 3);
            p.fillRect(size - s, size - s, s, s, colours[imageCategory(i) % 10]);
        }
        out << QIcon(pm);
    }
    return out;
}

// The buttons, lists and panes whose keys go to the window's key handling.
bool forwardsKeys(QObject* o) {
    // Text fields and the log are left out, so Ctrl+A there still selects their own text instead
    // of the files in the pane.
    return qobject_cast<QPushButton*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QListWidget*>(o) ||
           qobject_cast<QTreeView*>(o) || qobject_cast<QListView*>(o) || qobject_cast<QToolButton*>(o);
}

} // namespace

// Measures each line by itself, because a caption such as "Refresh\nContents" needs the width of
// its longest line and not of the whole text.
int captionWidth(const QPushButton* button) {
    int widest = 0;
    for (const QString& line : button->text().split(QLatin1Char('\n')))
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The window makes and owns its dialogs here. dialogs_ must be set before init, which hands it to
// the engine.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    ownDialogs_ = std::make_unique<EngineDialogs>(this);
    dialogs_ = ownDialogs_.get();
    init();
}

// Only a pointer to the given dialogs is kept, so the caller must keep them alive as long as this
// window.
frmMain::frmMain(IEngineDialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs_(&dialogs) { init(); }

void frmMain::init() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    // Comes before buildWindow, which takes the archive tree's model and the button targets from
    // the engine. The controls do not exist yet while the engine is constructed, so its
    // constructor must not reach for them.
    engine_ = std::make_unique<ArchiveEngine>(*this, *dialogs_, this);
    // A replaceable hook. Its callers test it first, so an empty function simply opens nothing.
    openExternally = [](const QString& target) { QDesktopServices::openUrl(QUrl::fromLocalFile(target)); };
    buildWindow();
    buildMenus();
    // Two of these ticks, about 240 ms, are the time Dir1_MouseUp allows for a second click.
    Timer1.setInterval(120);
    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    // The filter sees the events of the whole program, so eventFilter has to check the watched
    // object itself. It is installed after buildWindow because eventFilter uses the pane widgets
    // without a null test.
    qApp->installEventFilter(this);
    // 572 by 409 pixels for the central area. The menu bar's height is added because the central
    // widget does not include it.
    resize(px(8580), px(6135) + menuBar()->sizeHint().height());
}

// Done first, since objects going away still send events, and eventFilter would then read members
// that are being destroyed.
frmMain::~frmMain() { qApp->removeEventFilter(this); }

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void frmMain::place(QWidget* w, int l, int t, int width, int height) { setTw(w, {l, t, width, height}); }

// Records the nominal rectangle in tw_ and then moves the widget. When a label or button is made
// wider to fit its text, tw_ keeps the narrower nominal width, so the layout sums are not affected
// by fonts.
void frmMain::setTw(QWidget* w, const TwRect& r) {
    // A size the control refuses (negative) is skipped; the rest applies.
    TwRect cur = tw_.value(w);
    // The position is always taken over, even a negative one. A width of -1 leaves the last stored
    // width in place.
    cur.l = r.l;
    cur.t = r.t;
    if (r.w >= 0) cur.w = r.w;
    if (r.h >= 0) cur.h = r.h;
    tw_[w] = cur;
    int width = px(cur.w);
    // A label's text fits its place: a slightly smaller font first, then a
    // wider label.
    if (auto* l = qobject_cast<QLabel*>(w); l && l->parentWidget() != frameTarRefreshLabel) {
        // Each step takes off half a point, so one call brings an 8 point font down to 7 at the
        // least. The loop stops as soon as the text fits.
        for (int step = 0; step < 2 && l->sizeHint().width() > width; ++step) {
            QFont f = l->font();
            f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
        // The label inside frameTarRefreshLabel does not come here: it is centred in its frame and
        // keeps the frame's width.
        width = std::max(width, l->sizeHint().width());
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        // A button's caption is never clipped: the same small font steps,
        // then a wider button.
        auto needed = [b] { return captionWidth(b) + kButtonPadding; };
        // The needed width is measured again after each step, because it depends on the font just
        // set.
        for (int step = 0; step < 2 && needed() > width; ++step) {
            QFont f = b->font();
            f.setPointSizeF(f.pointSizeF() - 0.5);
            b->setFont(f);
        }
        width = std::max(width, needed());
    }
    w->setGeometry(px(cur.l), px(cur.t), width, px(cur.h));
}

// The offsets in Form_Resize are measured from these sums, so 120 and 765 must change together
// with them. A central widget 572 pixels wide gives 8580 + 120 = 8700, and the log, at W - 345, is
// then 8355 twips wide.
int frmMain::outerWidthTw() const { return int(centralWidget()->width() * kTwipsPerPixel) + 120; }
int frmMain::outerHeightTw() const { return int(centralWidget()->height() * kTwipsPerPixel) + 765; }

// Creates the widgets, places them and wires them up. Among siblings the one created later lies on
// top, and the window relies on this for the panels that cover others, so the order of creation is
// part of the layout.
void frmMain::buildWindow() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The design's lengths are for a small dialog font.
    QFont small = font();
    // Set before the first place call, since setTw measures captions with the font that applies at
    // that moment.
    small.setPointSizeF(8);
    central->setFont(small);
    auto label = [](QWidget* parent, const QString& text) {
        auto* l = new QLabel(text, parent);
        return l;
    };
    auto frame = [](QWidget* parent, const char* name) {
        auto* f = new QFrame(parent);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::NoFrame);
        return f;
    };
    auto button = [](QWidget* parent, const QString& text, const char* name) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    txtLog = new QPlainTextEdit(central);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtLog, 120, 5520, 6495, 1095);

    frameMain = frame(central, "frameMain");
    // The frame is created after txtLog and painted with a solid background, so it covers the log.
    // Hiding the log only means that Form_Resize lets this frame grow over it.
    frameMain->setAutoFillBackground(true);
    place(frameMain, 0, 0, 6840, 5460);
    Label5 = label(frameMain, QStringLiteral("Drive:"));
    place(Label5, 120, 240, 615, 255);
    Drive1 = new QComboBox(frameMain);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    place(Drive1, 600, 160, 1815, 315);
    Label3 = label(frameMain, QStringLiteral("Choose Folder:"));
    place(Label3, 120, 600, 1095, 255);
    Frame1 = frame(frameMain, "Frame1");
    place(Frame1, 4560, 120, 2055, 720);
    cmdDirPaneUp = new QToolButton(Frame1);
    cmdDirPaneUp->setObjectName(QStringLiteral("cmdDirPaneUp"));
    cmdDirPaneUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    cmdDirPaneUp->setToolTip(QStringLiteral("Up One Level"));
    place(cmdDirPaneUp, 120, 320, 375, 375);
    Filter = new QComboBox(Frame1);
    Filter->setObjectName(QStringLiteral("Filter"));
    // The last entry is the one for which Filter_Click asks for a pattern, so a new entry must not
    // be added after it. The signals are connected further down, so filling the box triggers
    // nothing.
    Filter->addItems(filterEntries());
    place(Filter, 600, 360, 1455, 315);
    lblTalvoren = label(Frame1, QStringLiteral("Talvoren"));
    lblTalvoren->setObjectName(QStringLiteral("lblTalvoren"));
    lblTalvoren->setFont(QFont(QStringLiteral("Palatino Linotype")));
    lblTalvoren->setToolTip(QStringLiteral("About"));
    lblTalvoren->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTalvoren->setCursor(Qt::PointingHandCursor);
    place(lblTalvoren, 960, 0, 1095, 240);
    lblSelectionText = label(frameMain, QStringLiteral("Selection:"));
    place(lblSelectionText, 2760, 600, 735, 255);
    Dir1 = new QListWidget(frameMain);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setIconSize(QSize(16, 16));
    place(Dir1, 120, 840, 2175, 3015);
    divider = frame(frameMain, "divider");
    divider->setCursor(Qt::SplitHCursor);
    place(divider, 2288, 840, 100, 3015);

    {
        PaneLook look;
        for (const QIcon& i : typeIcons(16)) look.smallIcons << QVariant::fromValue(i);
        for (const QIcon& i : typeIcons(32)) look.largeIcons << QVariant::fromValue(i);
        look.systemForeground = QBrush(QColor(0, 0, 255));
        look.ghostedForeground = QBrush(QColor(128, 128, 128));
        ws_.pane().setLook(std::move(look));
    }
    DirPane = new QStackedWidget(frameMain);
    DirPane->setObjectName(QStringLiteral("DirPane"));
    DirPaneDetails = new QTreeView(DirPane);
    DirPaneDetails->setObjectName(QStringLiteral("DirPaneDetails"));
    DirPaneDetails->setRootIsDecorated(false);
    DirPaneDetails->setUniformRowHeights(true);
    DirPaneDetails->setItemsExpandable(false);
    DirPaneDetails->setAllColumnsShowFocus(true);
    // setModel gives a view a fresh selection model of its own, so the shared one has to be set
    // afterwards. Both views use the same model and selection, which is why a selection survives a
    // change of view.
    DirPaneDetails->setModel(&ws_.pane());
    DirPaneDetails->setSelectionModel(&ws_.selection());
    DirPaneDetails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DirPaneDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirPaneDetails->header()->setSectionsClickable(true);
    DirPaneDetails->header()->setSectionsMovable(false);
    // These are pixels, not twips. The fourth column takes the remaining width, as the last
    // section of a tree view's header stretches by default.
    DirPaneDetails->header()->resizeSection(0, 140);
    DirPaneDetails->header()->resizeSection(1, 80);
    DirPaneDetails->header()->resizeSection(2, 70);
    DirPaneIcons = new QListView(DirPane);
    DirPaneIcons->setObjectName(QStringLiteral("DirPaneIcons"));
    DirPaneIcons->setModel(&ws_.pane());
    DirPaneIcons->setSelectionModel(&ws_.selection());
    DirPaneIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DirPaneIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirPaneIcons->setUniformItemSizes(true);
    DirPane->addWidget(DirPaneDetails);
    DirPane->addWidget(DirPaneIcons);
    place(DirPane, 2400, 840, 4245, 3015);

    frameSelected = frame(frameMain, "frameSelected");
    place(frameSelected, 120, 3840, 5295, 615);
    Label4 = label(frameSelected, QStringLiteral("Selected:"));
    place(Label4, 0, 165, 735, 255);
    txtSelect = new QLineEdit(frameSelected);
    txtSelect->setObjectName(QStringLiteral("txtSelect"));
    txtSelect->setReadOnly(true);
    // Without tracking, move events would come only while a button is held, and eventFilter could
    // not keep the tooltip up to date.
    txtSelect->setMouseTracking(true);
    place(txtSelect, 720, 120, 4575, 285);
    frameDirPaneButtons = frame(frameMain, "frameDirPaneButtons");
    place(frameDirPaneButtons, 5760, 3840, 855, 495);
    checkAll_ = button(frameDirPaneButtons, QStringLiteral("Select All"), "checkAll");
    checkAll_->setToolTip(QStringLiteral("Select all files above"));
    place(checkAll_, 0, 20, 855, 200);
    cmdRefreshFiles = button(frameDirPaneButtons, QStringLiteral("Refresh"), "cmdRefreshFiles");
    place(cmdRefreshFiles, 0, 260, 855, 200);
    for (QPushButton* b : {checkAll_, cmdRefreshFiles}) {
        QFont f = b->font();
        // These buttons are only 200 twips, 13 pixels, high, so they need a smaller font than the
        // rest of the window.
        f.setPointSizeF(7);
        b->setFont(f);
    }

    frameAction = new QGroupBox(QStringLiteral("Perform Action on Selected Files/Folders Above"), frameMain);
    frameAction->setObjectName(QStringLiteral("frameAction"));
    place(frameAction, 120, 4440, 6580, 975);
    cmdSetPerms = button(frameAction, QStringLiteral("Set Permissions"), "cmdSetPerms");
    place(cmdSetPerms, 360, 400, 1335, 315);
    cmdDos2Unix = button(frameAction, QStringLiteral("dos2unix"), "cmdDos2Unix");
    place(cmdDos2Unix, 1920, 400, 975, 315);
    // Stays off until a selection has been read; showSelectionRead then sets it from ws_.
    cmdDos2Unix->setEnabled(false);
    cmdSetOwner = button(frameAction, QStringLiteral("Set Owner"), "cmdSetOwner");
    place(cmdSetOwner, 3120, 400, 975, 315);
    // Both owner and group buttons start hidden but remain reachable through setControlVisible and
    // controlWidget.
    cmdSetOwner->setVisible(false);
    cmdSetGroup = button(frameAction, QStringLiteral("Set Goup"), "cmdSetGroup");
    place(cmdSetGroup, 4320, 400, 975, 315);
    cmdSetGroup->setVisible(false);
    frameTarButtons = frame(frameAction, "frameTarButtons");
    place(frameTarButtons, 4800, 200, 1335, 670);
    cmdTar = button(frameTarButtons, QStringLiteral("Create Tar File"), "cmdTar");
    place(cmdTar, 0, 0, 1335, 315);
    cmdExtract = button(frameTarButtons, QStringLiteral("Extract Tar File"), "cmdExtract");
    place(cmdExtract, 0, 360, 1335, 315);

    frameUntar = new QGroupBox(QStringLiteral("Extract Tar File"), central);
    frameUntar->setObjectName(QStringLiteral("frameUntar"));
    // Created after frameMain and painted solid, so it hides the browsing controls while it is
    // open. Form_Load moves it from this design position to the main frame's corner.
    frameUntar->setAutoFillBackground(true);
    place(frameUntar, 840, 360, 6735, 5460);
    Label1 = label(frameUntar, QStringLiteral("Tar File:"));
    place(Label1, 360, 480, 735, 255);
    txtFileIn = new QLineEdit(frameUntar);
    txtFileIn->setObjectName(QStringLiteral("txtFileIn"));
    place(txtFileIn, 1320, 360, 4095, 375);
    cmdGetFile = button(frameUntar, QStringLiteral("..."), "cmdGetFile");
    place(cmdGetFile, 5400, 360, 375, 375);
    // A narrow button: its caption wraps onto two lines.
    cmdRefresh = button(frameUntar, QStringLiteral("Refresh\nContents"), "cmdRefresh");
    place(cmdRefresh, 5860, 336, 780, 420);
    Label2 = label(frameUntar, QStringLiteral("Destination:"));
    place(Label2, 360, 1080, 975, 255);
    txtOutLocation = new QLineEdit(frameUntar);
    txtOutLocation->setObjectName(QStringLiteral("txtOutLocation"));
    place(txtOutLocation, 1320, 960, 4095, 375);
    cmdSelectOut = button(frameUntar, QStringLiteral("..."), "cmdSelectOut");
    place(cmdSelectOut, 5400, 960, 375, 375);
    Label7 = label(frameUntar, QStringLiteral("Contents of Tar File:"));
    place(Label7, 120, 1560, 1455, 255);
    tarTree = new QTreeView(frameUntar);
    tarTree->setObjectName(QStringLiteral("tarTree"));
    tarTree->setHeaderHidden(true);
    {
        // The lambda keeps its own copy of the icon list, so it does not depend on this local
        // variable.
        const QVector<QIcon> icons = typeIcons(16);
        treeLook_ = new ArchiveTreeLook(
            [icons](const QString& key) {
                // getImageIndex counts from 1. A result outside the list gives an empty icon
                // instead of an out-of-range access.
                const int i = getImageIndex(key);
                return i >= 1 && i <= icons.size() ? icons.at(i - 1) : QIcon();
            },
            this);
        // The view shows this proxy and not the engine's model, so each index that goes from the
        // view to the engine must pass through mapToSource.
        treeLook_->setSourceModel(&engine_->tarTree());
        tarTree->setModel(treeLook_);
    }
    tarTree->setContextMenuPolicy(Qt::CustomContextMenu);
    place(tarTree, 120, 1800, 6495, 2775);
    // Made after tarTree, so that the message and the progress bar below lie on top of the tree.
    frameTarRefreshLabel = frame(frameUntar, "frameTarRefreshLabel");
    place(frameTarRefreshLabel, 1560, 2160, 3735, 255);
    Label6 = label(frameTarRefreshLabel, QStringLiteral("Reading package contents, please wait..."));
    Label6->setAlignment(Qt::AlignCenter);
    place(Label6, 0, 0, 3735, 255);
    frameTarRefreshLabel->setVisible(false);
    pbTarRefresh = new QProgressBar(frameUntar);
    pbTarRefresh->setObjectName(QStringLiteral("pbTarRefresh"));
    pbTarRefresh->setRange(0, 100);
    pbTarRefresh->setTextVisible(false);
    place(pbTarRefresh, 1320, 2520, 4215, 255);
    pbTarRefresh->setVisible(false);
    frameTarSelector = frame(frameUntar, "frameTarSelector");
    place(frameTarSelector, 120, 4560, 2295, 255);
    cmdSelectAllTar = button(frameTarSelector, QStringLiteral("Select All"), "cmdSelectAllTar");
    place(cmdSelectAllTar, 0, 0, 1095, 195);
    cmdSelectNoneTar = button(frameTarSelector, QStringLiteral("Select None"), "cmdSelectNoneTar");
    place(cmdSelectNoneTar, 1200, 0, 1095, 195);
    frameUntarButtons = frame(frameUntar, "frameUntarButtons");
    place(frameUntarButtons, 960, 4920, 4935, 375);
    cmdUnTar = button(frameUntarButtons, QStringLiteral("Extract All"), "cmdUnTar");
    place(cmdUnTar, 0, 0, 1335, 375);
    cmdUnTarSelected = button(frameUntarButtons, QStringLiteral("Extract Selected"), "cmdUnTarSelected");
    place(cmdUnTarSelected, 1800, 0, 1335, 375);
    cmdCancel = button(frameUntarButtons, QStringLiteral("Cancel"), "cmdCancel");
    place(cmdCancel, 3600, 0, 1335, 375);
    // Hidden and disabled go together: DirPane_DblClick switches both on and cmdCancel_Click
    // switches both off.
    frameUntar->setVisible(false);
    frameUntar->setEnabled(false);

    // This box and the next start hidden and get no place in the layout. They carry the two
    // listing switches: toggling one tells ws_, and applyViewMode sets them back from ws_.
    optShowHidden = new QCheckBox(QStringLiteral("Hidden Files"), central);
    optShowHidden->setObjectName(QStringLiteral("optShowHidden"));
    optShowHidden->setVisible(false);
    optShowSystem = new QCheckBox(QStringLiteral("System Files"), central);
    optShowSystem->setObjectName(QStringLiteral("optShowSystem"));
    optShowSystem->setVisible(false);

    // Wiring: navigation
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int) { Drive1_Change(); });
    // The filter box has two connections. This one tells ws_ about each change of index. The
    // activated signal further down comes only when the user picks an entry, after the index has
    // changed, and also when the same entry is picked again, so the pattern can be edited
    // repeatedly.
    connect(Filter, &QComboBox::currentIndexChanged, &ws_, &WorkspaceModel::setFilterIndex);
    connect(Dir1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { Dir1_Click(Dir1->row(it)); });
    connect(cmdDirPaneUp, &QToolButton::clicked, this, &frmMain::cmdDirPaneUp_Click);
    connect(cmdRefreshFiles, &QPushButton::clicked, this, &frmMain::cmdRefreshFiles_Click);
    connect(checkAll_, &QPushButton::clicked, this, &frmMain::checkAll_Click);
    connect(Filter, &QComboBox::activated, this, [this](int) { Filter_Click(); });
    connect(optShowHidden, &QCheckBox::toggled, &ws_, &WorkspaceModel::setShowHidden);
    connect(optShowSystem, &QCheckBox::toggled, &ws_, &WorkspaceModel::setShowSystem);
    // Header sections count from 0, the pane's columns from 1.
    connect(DirPaneDetails->header(), &QHeaderView::sectionClicked, this, [this](int s) { ColumnClick(s + 1); });
    // The model's changes reach the widgets.
    connect(&ws_, &WorkspaceModel::drivesChanged, this, [this](const QStringList& drives) {
        // Clearing and refilling the box would otherwise emit currentIndexChanged, and
        // Drive1_Change would choose a drive nobody asked for.
        const QSignalBlocker quiet(Drive1);
        Drive1->clear();
        Drive1->addItems(drives);
        Drive1->setCurrentIndex(ws_.driveIndex());
    });
    connect(&ws_, &WorkspaceModel::driveChanged, this, [this](int index) {
        // The change comes from ws_, so it must not be sent back as a new choice.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(index);
    });
    connect(&ws_, &WorkspaceModel::filterIndexChanged, this, [this](int index) {
        // The signal is not blocked here; the comparison ends the round trip between the box and
        // ws_.
        if (Filter->currentIndex() != index) Filter->setCurrentIndex(index);
    });
    connect(&ws_, &WorkspaceModel::logShownChanged, this, [this](bool shown) {
        // mnuShowLog is created in buildMenus, so the log must not be switched before that has
        // run.
        mnuShowLog->setText(shown ? QStringLiteral("Hide Log") : QStringLiteral("Show Log"));
        Form_Resize();
    });
    connect(&ws_, &WorkspaceModel::folderRowsChanged, this, &frmMain::fillDir1);
    connect(&ws_, &WorkspaceModel::viewModeChanged, this, &frmMain::applyViewMode);
    connect(&ws_, &WorkspaceModel::listingStarted, this, [this] {
        // There is nothing above the root folder.
        cmdDirPaneUp->setEnabled(ws_.dir1Path() != QLatin1String("/"));
        // Override cursors form a stack, so each listingStarted needs exactly one listingEnded, or
        // the wait cursor stays. The pane is disabled to keep clicks away from rows that are about
        // to change.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DirPane->setEnabled(false);
    });
    connect(&ws_, &WorkspaceModel::listingEnded, this, [this] {
        DirPane->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    connect(&ws_, &WorkspaceModel::selectionRead, this, &frmMain::showSelectionRead);
    connect(&ws_, &WorkspaceModel::logReset, txtLog, &QPlainTextEdit::setPlainText);
    connect(&ws_, &WorkspaceModel::logAppended, this, [this](const QString& text) {
        // insertPlainText writes at the text cursor, which a click in the log may have moved, so
        // the cursor goes to the end first. The last step scrolls the new line into view.
        txtLog->moveCursor(QTextCursor::End);
        txtLog->insertPlainText(QStringLiteral("\n") + text);
        txtLog->verticalScrollBar()->setValue(txtLog->verticalScrollBar()->maximum());
    });
    // Mouse and key events of the panes, the splitter and the labels reach
    // eventFilter through the application-wide filter installed in init().

    // Wiring: the archive engine's buttons
    ArchiveEngine* e = engine_.get();
    connect(cmdTar, &QPushButton::clicked, this, [e] { e->cmdTar_Click(); });
    connect(cmdExtract, &QPushButton::clicked, this, [e] { e->cmdExtract_Click(); });
    connect(cmdSetPerms, &QPushButton::clicked, this, [e] { e->cmdSetPerms_Click(); });
    connect(cmdDos2Unix, &QPushButton::clicked, this, [e] { e->cmdDos2Unix_Click(); });
    connect(cmdSetOwner, &QPushButton::clicked, this, [e] { e->cmdSetOwner_Click(); });
    connect(cmdSetGroup, &QPushButton::clicked, this, [e] { e->cmdSetGroup_Click(); });
    connect(cmdGetFile, &QPushButton::clicked, this, [e] { e->cmdGetFile_Click(); });
    connect(cmdSelectOut, &QPushButton::clicked, this, [e] { e->cmdSelectOut_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [e] { e->cmdRefresh_Click(); });
    connect(cmdUnTar, &QPushButton::clicked, this, [e] { e->cmdUnTar_Click(); });
    connect(cmdUnTarSelected, &QPushButton::clicked, this, [e] { e->cmdUnTarSelected_Click(); });
    connect(cmdSelectAllTar, &QPushButton::clicked, this, [e] { e->cmdSelectAllTar_Click(); });
    connect(cmdSelectNoneTar, &QPushButton::clicked, this, [e] { e->cmdSelectNoneTar_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmMain::cmdCancel_Click);
    connect(tarTree, &QTreeView::expanded, this,
            [this, e](const QModelIndex& i) { e->tarTree_Expand(treeLook_->mapToSource(i)); });
    connect(tarTree, &QTreeView::collapsed, this,
            [this, e](const QModelIndex& i) { e->tarTree_Collapse(treeLook_->mapToSource(i)); });
}

// Must run after buildWindow, because the popup at the end is connected to tarTree.
void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&Menu"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    mnuTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuAdmin = mnuTools->addAction(QStringLiteral("&Admin Test"));
    mnuAdmin->setVisible(false);
    connect(mnuAdmin, &QAction::triggered, this, [this] { engine_->mnuAdmin_Click(); });
    mnuReset = mnuTools->addAction(QStringLiteral("&Reset.."));
    mnuReset->setVisible(false);
    QAction* space2 = mnuTools->addSeparator();
    space2->setVisible(false);
    mnuShowLog = mnuTools->addAction(QStringLiteral("Show Log"));
    connect(mnuShowLog, &QAction::triggered, this, &frmMain::mnuShowLog_Click);
    mnuOptions = mnuTools->addAction(QStringLiteral("Options..."));
    connect(mnuOptions, &QAction::triggered, this, &frmMain::mnuOptions_Click);
    mnuddloptions = mnuTools->addAction(QStringLiteral("Download Options.."));
    mnuddloptions->setVisible(false);
    connect(mnuddloptions, &QAction::triggered, this, &frmMain::showfrmPEXLOOptions);

    mnuDownload = bar->addMenu(QStringLiteral("&Download"));
    mnuSerial = mnuDownload->addAction(QStringLiteral("Serial Download to Jq400.."));
    connect(mnuSerial, &QAction::triggered, this, &frmMain::mnuSerial_Click);
    mnuNetwork = mnuDownload->addAction(QStringLiteral("Network Download to Jq400.."));
    connect(mnuNetwork, &QAction::triggered, this, &frmMain::mnuNetwork_Click);
    // The menu is enabled by enableDownloadMenu once the selection allows a download, or by the
    // engine through WsControl::MenuDownload.
    mnuDownload->setEnabled(false);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuContent = mnuHelp->addAction(QStringLiteral("Content"));
    connect(mnuContent, &QAction::triggered, this, &frmMain::mnuContent_Click);
    mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction(QStringLiteral("About"));
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);

    // The archive tree's popup menu (never in the bar).
    mnuTarTreeRightClick = new QMenu(QStringLiteral("TAR_RIGHT_CLICK"), this);
    mnuTarTreeProperties = mnuTarTreeRightClick->addAction(QStringLiteral("Properties"));
    connect(tarTree, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Empty space in the tree gives no index, and then no menu opens.
        const QPersistentModelIndex idx = tarTree->indexAt(pos);
        if (!idx.isValid()) return;
        tarTree->setCurrentIndex(idx);
        // The menu's loop lets events run: the tree may have been listed
        // again meanwhile, and then its node is gone.
        if (mnuTarTreeRightClick->exec(tarTree->viewport()->mapToGlobal(pos)) == mnuTarTreeProperties &&
            idx.isValid())
            engine_->mnuTarTreeProperties_Click(treeLook_->mapToSource(idx));
    });
}

// ---------------------------------------------------------------------------
// Start-up and end
// ---------------------------------------------------------------------------

std::optional<int> frmMain::Form_Load(const CommandLine& cl) {
    // Until start-up has shown this window, a box or window it shows (a
    // missing tool, the "-perms" question) may be the only one open: closing
    // it must not end the program, whose next window is still to come. The
    // program ends as start-up says (its exit code) or when this window
    // closes (closeEvent); afterwards the last window closed ends it again.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The guard puts the setting back on each way out of this function, whatever exit code it
    // returns.
    const auto restoreQuit =
        qScopeGuard([quitOnLastWindowClosed] { QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed); });

    ws_.beginLoad(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // The archive panel gets the main frame's corner and keeps its size for now; Form_Resize sets
    // the size later.
    setTw(frameUntar, {tw_.value(frameMain).l, tw_.value(frameMain).t, tw_.value(frameUntar).w,
                       tw_.value(frameUntar).h});

    // The archive tools: where they are, whether they work, and the
    // permission self-test (there is no separate administrator check here).
    engine_->startUp(true);

    // The window opens centred on the screen, so that the dialogs a command
    // line opens over it are placed over it too.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // routeCommandLine decides which of these actions run and in what order; this window only
    // supplies them. The engine has been started above, so permissionToolsPresent and the archive
    // actions work on its finished start-up.
    StartUpActions a;
    a.callerFolder = QDir::currentPath();
    a.showWindow = [this] {
        show();
        activateWindow();
    };
    // paneView is looked up when the action runs, so it gives the view of the mode chosen by then.
    a.focusPane = [this] { paneView()->setFocus(); };
    a.permissionToolsPresent = [this] { return engine_->permissionToolsPresent(); };
    a.extract = [this] { engine_->cmdExtract_Click(); };
    a.pack = [this] { engine_->cmdTar_Click(); };
    a.permissions = [this] { engine_->showPermissionsFromCommandLine(); };
    return ws_.routeCommandLine(cl, a);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Form_Unload: the folder shown now is where the next start opens.
    platform::SaveSetting(QStringLiteral("Talvoren"), kTitle, QStringLiteral("initDir"), ws_.dir1Path());
    // The program ends: a running tool is stopped and none starts while the
    // handler that ran it unwinds.
    engine_->shutDown();
    e->accept();
    // Ends the event loop even if other top-level windows are still open, or if Form_Load has
    // switched off quitting with the last window.
    QCoreApplication::quit();
}

// Ends the waiting time for a second click. Dir1_MouseUp sets the count to 0 and starts the timer;
// the first tick makes it 1, the second makes it 2, resets it and stops the timer.
void frmMain::Timer1_Timer() {
    ++clickTicks;
    if (clickTicks > 1) {
        clickTicks = 0;
        Timer1.stop();
    }
}

// ---------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------

QString frmMain::GetDir1Path() const { return ws_.GetDir1Path(); }

// The trailing slash lets callers append a file name directly.
QString frmMain::GetEXEPath() const { return withSlash(QCoreApplication::applicationDirPath()); }

void frmMain::goToFolder(const QString& folder) {
    if (ws_.goToFolder(folder) == ws_.dir1Path() && isVisible()) paneView()->setFocus();
}

// The pane takes the focus only when ws_ reports success and the window is already shown. During
// start-up the focus is set through the focusPane action instead.
void frmMain::setDir1Path(const QString& path) {
    if (ws_.openFolder(path) && isVisible()) paneView()->setFocus();
}

// Rebuilds the whole list from ws_. Each item carries its full path as user data, since the
// visible text is not the path; the click, mouse and key handlers read it from there.
void frmMain::fillDir1() {
    Dir1->clear();
    QStyle* st = style();
    for (const FolderRow& r : ws_.folderRows()) {
        auto* it = new QListWidgetItem(r.text);
        it->setData(Qt::UserRole, r.path);
        it->setIcon(st->standardIcon(r.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
        Dir1->addItem(it);
    }
    // The current folder's own entry is the "no selection" entry.
    Dir1->setCurrentRow(ws_.currentFolderRow());
}

void frmMain::Drive1_Change() {
    if (ws_.chooseDrive(Drive1->currentIndex()) && isVisible()) paneView()->setFocus();
}

void frmMain::Dir1_Click(int row) {
    QListWidgetItem* it = Dir1->item(row);
    // A row that no longer exists gives a null item.
    if (!it) return;
    // toString makes a copy before the folder opens. That matters because fillDir1 deletes the
    // items when the rows change, this one included.
    setDir1Path(it->data(Qt::UserRole).toString());
}

// Adds two things to the list's own clicks: a quick second left click on the open folder lists it
// again, and a right click anywhere in the list asks for a folder.
void frmMain::Dir1_MouseUp(Qt::MouseButton button, int row) {
    if (button == Qt::LeftButton) {
        QListWidgetItem* it = Dir1->item(row);
        // Only the entry of the open folder counts. A click on another folder ends here and is
        // opened by Dir1_Click, which runs after this handler.
        if (!it || it->data(Qt::UserRole).toString() != ws_.dir1Path()) return;
        if (!Timer1.isActive()) {
            clickTicks = 0;
            Timer1.start();
        } else {
            // The timer still runs, so this release follows the first one within about 240 ms.
            folderChanged();
        }
    } else if (button == Qt::RightButton) {
        const QString chosen = browseForFolder(QStringLiteral("Please select a folder."), ws_.dir1Path());
        if (chosen.isEmpty()) return;
        // Tested before anything changes, so a folder that cannot be opened leaves the current
        // listing as it is.
        if (!WorkspaceModel::canOpenFolder(chosen)) {
            platform::MsgBox(QStringLiteral("Unavailable to access: '") + chosen + QStringLiteral("'"),
                             platform::vbCritical, QStringLiteral("Error.."));
            return;
        }
        goToFolder(chosen);
    }
}

// Arrow keys move the current row without opening it, so Return opens the current row, while
// Backspace goes by the folder that is open, whichever row is current.
void frmMain::Dir1_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (QListWidgetItem* it = Dir1->currentItem()) setDir1Path(it->data(Qt::UserRole).toString());
    } else if (key == Qt::Key_Backspace) {
        setDir1Path(parentFolder(ws_.dir1Path()));
    }
}

void frmMain::cmdDirPaneUp_Click() {
    setDir1Path(parentFolder(ws_.dir1Path()));
    // Sets the focus even when setDir1Path did not, so that it leaves the button.
    paneView()->setFocus();
}

void frmMain::cmdRefreshFiles_Click() {
    refreshKeepList();
    paneView()->setFocus();
}

// ---------------------------------------------------------------------------
// Listing
// ---------------------------------------------------------------------------

QAbstractItemView* frmMain::paneView() const {
    // Mode 3 is the details view and each other mode uses the icon view. applyViewMode makes the
    // same split, and the two must agree, or focus and keys go to the hidden view.
    return ws_.viewMode() == 3 ? static_cast<QAbstractItemView*>(DirPaneDetails)
                               : static_cast<QAbstractItemView*>(DirPaneIcons);
}

// This and the similar one-line functions only pass the call on; what changes comes back to the
// widgets through the signals of ws_.
void frmMain::listFolder() { ws_.listFolder(); }

void frmMain::folderChanged() { ws_.folderChanged(); }

void frmMain::refreshKeepList() { ws_.refreshKeepList(); }

// ---------------------------------------------------------------------------
// Selection and activation
// ---------------------------------------------------------------------------

QList<int> frmMain::selectedRows() const { return ws_.selectedRows(); }

QStringList frmMain::paneTexts() const { return ws_.paneTexts(); }

bool frmMain::selectItemByName(const QString& name) { return ws_.selectItemByName(name); }

void frmMain::getDirPaneSelected() { ws_.getDirPaneSelected(); }

// Runs each time ws_ has read the selection, so the text field, the dos2unix button and the
// download menu all reflect the same reading.
void frmMain::showSelectionRead() {
    txtSelect->setText(ws_.selectionSummary());
    cmdDos2Unix->setEnabled(ws_.dos2unixEnabled());
    enableDownloadMenu();
}

// Returns what the field shows and not what ws_ holds: after checkAll_Click has cleared the field
// it is empty until the next reading.
QString frmMain::selectionSummary() const { return txtSelect->text(); }

void frmMain::enableDownloadMenu() {
    mnuDownload->setEnabled(ws_.downloadMenuEnabled());
    // The action is set separately because DirPane_DblClick switches off only the action. The menu
    // itself may still be enabled then, and enabling it again would change nothing and leave the
    // entry grey.
    mnuDownload->menuAction()->setEnabled(mnuDownload->isEnabled());
}

void frmMain::checkAll_Click() {
    txtSelect->clear();
    ws_.checkAll();
    paneView()->setFocus();
}

void frmMain::ColumnClick(int column) { ws_.ColumnClick(column); }

// Opens a folder, or shows an archive in the archive panel; other files only get the focus back on
// the pane. The pane is disabled meanwhile, so each way out has to enable it again.
void frmMain::DirPane_DblClick(int row) {
    DirPane->setEnabled(false);
    // The row is -1 for empty space. The upper bound matters too: the call is delayed by
    // eventFilter, and the pane may have been listed again since the click.
    if (row < 0 || row >= ws_.pane().rowCount()) {
        ws_.clearSelection();
        DirPane->setEnabled(true);
        paneView()->setFocus();
        return;
    }
    const PaneItem& it = ws_.pane().item(row);
    // Built before the folder opens, because opening it can replace the rows that the reference
    // above points into.
    const QString path = GetDir1Path() + it.text;
    if (it.folder) {
        // Enabled before the folder opens, since a disabled pane cannot take the focus that
        // setDir1Path gives it.
        DirPane->setEnabled(true);
        setDir1Path(path);
        paneView()->setFocus();
        return;
    }
    if (isDblClickArchive(path)) {
        txtFileIn->setText(path);
        // Only the last extension is cut: "/a/b.tar" gives "/a/b/", and "/a/b.tar.gz" gives
        // "/a/b.tar/".
        txtOutLocation->setText(path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1Char('/'));
        // Keeps the covered controls from being reached by keyboard. cmdCancel_Click enables the
        // frame again.
        frameMain->setEnabled(false);
        frameUntar->setVisible(true);
        frameUntar->setEnabled(true);
        frameUntar->raise();
        mnuDownload->menuAction()->setEnabled(false);
        // Lets the panel appear before the engine starts to read the archive.
        QCoreApplication::processEvents();
        engine_->cmdRefresh_Click();
        // The pane's own state is restored here, but it stays out of use as long as frameMain is
        // disabled.
        DirPane->setEnabled(true);
        return;
    }
    DirPane->setEnabled(true);
    paneView()->setFocus();
}

// Called for each key released in the pane. Keys without a case of their own, such as the arrows,
// still reach the last two lines, so the selection they moved is read again.
void frmMain::DirPane_KeyUp(int key) {
    if (key == Qt::Key_Backspace) {
        setDir1Path(parentFolder(ws_.dir1Path()));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QModelIndex cur = paneView()->currentIndex();
        if (cur.isValid()) {
            const PaneItem& it = ws_.pane().item(cur.row());
            if (it.folder) {
                setDir1Path(GetDir1Path() + it.text);
                paneView()->setFocus();
            } else if (ws_.selectionList().size() == 1 && isTarFile(ws_.selectionList().first())) {
                // Skips the focus and selection steps below, so the focus stays wherever the
                // engine has put it.
                engine_->cmdExtract_Click();
                return;
            }
        }
    }
    paneView()->setFocus();
    getDirPaneSelected();
}

// Runs after the view has handled the release itself, so the selection is already up to date. A
// row of -1 means empty space, which clears the selection before a popup opens.
void frmMain::DirPane_MouseUp(Qt::MouseButton button, int row, const QPoint& globalPos) {
    if (row >= 0) {
        if (ws_.selectionList().size() > 1) getDirPaneSelected();
        if (button == Qt::RightButton) openRightClick(globalPos);
        return;
    }
    ws_.clearSelection();
    getDirPaneSelected();
    if (button == Qt::RightButton) openRightClick(globalPos);
    else if (rightClick) rightClick->close();
}

// ---------------------------------------------------------------------------
// Filters and views
// ---------------------------------------------------------------------------

void frmMain::Filter_Click() {
    // Ignored while ws_ is still loading.
    if (ws_.formLoading()) return;
    if (Filter->currentIndex() == Filter->count() - 1) {
        frmPattern dlg(ws_.customPattern(), this);
        // The dialog's result code is not looked at: the pattern is taken over however the dialog
        // was closed.
        dlg.exec();
        ws_.setCustomPattern(dlg.pattern());
    }
    refreshKeepList();
    paneView()->setFocus();
}

// Mode 3 shows the details view, mode 0 large icons, and each other mode a compact list in the
// same icon view.
void frmMain::applyViewMode(int mode) {
    // The hidden switches show the model's state.
    optShowHidden->setChecked(ws_.showHidden());
    optShowSystem->setChecked(ws_.showSystem());
    if (mode == 3) {
        DirPane->setCurrentWidget(DirPaneDetails);
        return;
    }
    DirPane->setCurrentWidget(DirPaneIcons);
    if (mode == 0) {
        DirPaneIcons->setViewMode(QListView::IconMode);
        DirPaneIcons->setFlow(QListView::LeftToRight);
        DirPaneIcons->setWrapping(true);
        DirPaneIcons->setResizeMode(QListView::Adjust);
        DirPaneIcons->setIconSize(QSize(32, 32));
        // A fixed cell of 96 by 64 pixels leaves room for the 32 pixel icon and its name.
        DirPaneIcons->setGridSize(QSize(96, 64));
    } else {
        DirPaneIcons->setViewMode(QListView::ListMode);
        DirPaneIcons->setFlow(QListView::TopToBottom);
        DirPaneIcons->setWrapping(true);
        DirPaneIcons->setResizeMode(QListView::Adjust);
        DirPaneIcons->setIconSize(QSize(16, 16));
        // An empty size turns off the fixed grid that mode 0 may have left behind.
        DirPaneIcons->setGridSize(QSize());
    }
}

// ---------------------------------------------------------------------------
// Window, menus, keys
// ---------------------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// Works out all positions again from the window's size. Each rectangle is read from tw_ and may
// depend on those set before it, so the order counts: frameMain, then DirPane, then what hangs on
// its edges, and in the archive panel frameUntar, then tarTree and the fields.
void frmMain::Form_Resize() {
    // A size change can arrive before buildWindow has made the widgets.
    if (!frameMain) return;
    // With a central area of 572 by 409 pixels, W is 8700 and H is 6900. With the log hidden
    // frameMain then becomes 8620 by 6100, and with the log shown its height is 4845.
    const int W = outerWidthTw(), H = outerHeightTw();
    auto r = [&](QWidget* w) { return tw_.value(w); };
    auto set = [&](QWidget* w, auto f) {
        TwRect x = r(w);
        f(x);
        // In a very small window a formula can give a negative size; setTw then keeps the last
        // usable one.
        setTw(w, x);
    };
    set(txtLog, [&](TwRect& x) { x.t = H - 2010; x.w = W - 345; });
    set(frameMain, [&](TwRect& x) { x.w = W - 80; x.h = ws_.logShown() ? H - 2055 : H - 800; });
    set(frameAction, [&](TwRect& x) { x.w = r(frameMain).w - 260 - x.l; x.t = r(frameMain).h - 1100; });
    set(frameTarButtons, [&](TwRect& x) { x.l = r(frameAction).w - 1780; });
    set(DirPane, [&](TwRect& x) {
        // With frameMain at 8620 and the divider at 2288, 100 wide, this gives 8620 - 2288 - 100 -
        // 200 = 6032. divider_MouseMove uses the same formula and must keep doing so, or the pane
        // would jump at the next resize.
        x.w = r(frameMain).w - r(divider).l - r(divider).w - 200;
        x.h = r(frameMain).h - 2445;
    });
    set(Dir1, [&](TwRect& x) { x.h = r(DirPane).h; });
    set(divider, [&](TwRect& x) { x.h = r(DirPane).h; });
    set(Frame1, [&](TwRect& x) { x.l = r(DirPane).l + r(DirPane).w - x.w; });
    set(frameDirPaneButtons, [&](TwRect& x) {
        // Right-aligned with the pane and directly below it.
        x.l = r(DirPane).l + r(DirPane).w - x.w;
        x.t = r(DirPane).t + r(DirPane).h;
    });
    set(frameSelected, [&](TwRect& x) {
        x.t = r(DirPane).t + r(DirPane).h;
        // Fills the space up to the buttons, less a gap of 20, so the buttons must have been
        // placed before.
        x.w = r(frameDirPaneButtons).l - x.l - 20;
    });
    set(txtSelect, [&](TwRect& x) { x.w = r(frameSelected).w - x.l - 20; });
    set(lblSelectionText, [&](TwRect& x) { x.l = r(DirPane).l; });
    set(frameUntar, [&](TwRect& x) { x.w = W - 80; x.h = ws_.logShown() ? H - 2055 : H - 800; });
    set(frameUntarButtons, [&](TwRect& x) {
        x.l = (r(frameUntar).w - x.w) / 2;
        x.t = r(frameUntar).h - 600;
    });
    set(tarTree, [&](TwRect& x) { x.w = r(frameUntar).w - 240 - x.l; x.h = r(frameUntar).h - 2685; });
    set(frameTarSelector, [&](TwRect& x) { x.t = r(tarTree).t + r(tarTree).h; });
    set(txtFileIn, [&](TwRect& x) { x.w = r(frameUntar).w - 2640; });
    set(txtOutLocation, [&](TwRect& x) { x.w = r(frameUntar).w - 2640; });
    set(cmdGetFile, [&](TwRect& x) { x.l = r(txtFileIn).l + r(txtFileIn).w; });
    set(cmdSelectOut, [&](TwRect& x) { x.l = r(txtOutLocation).l + r(txtOutLocation).w; });
    set(cmdRefresh, [&](TwRect& x) { x.l = r(cmdGetFile).l + 460; });
    set(frameTarRefreshLabel, [&](TwRect& x) {
        // The message is centred on the tree but 200 twips higher, and the progress bar 200 lower.
        // Their tops are 400 apart and each is 255 high, so they do not overlap.
        x.l = r(tarTree).l + (r(tarTree).w - x.w) / 2;
        x.t = r(tarTree).t + (r(tarTree).h - x.h) / 2 - 200;
    });
    set(pbTarRefresh, [&](TwRect& x) {
        x.l = r(tarTree).l + (r(tarTree).w - x.w) / 2;
        x.t = r(tarTree).t + (r(tarTree).h - x.h) / 2 + 200;
    });
}

// Moves the divider by d twips and fits the folder list and the pane to its two sides. The new
// places go into tw_, so a later Form_Resize keeps the chosen split.
void frmMain::divider_MouseMove(int d) {
    TwRect dv = tw_.value(divider);
    const int frameW = tw_.value(frameMain).w;
    // The divider stays at least 400 from the left and 800 from the right: from 2288 a move of
    // -2000 would give 288 and stops at 400. Each limit applies only to moves towards it, so a
    // divider left beyond a limit by a smaller window can still be dragged back.
    if (dv.l + d < 400 && d < 0) dv.l = 400;
    else if (frameW - (dv.l + d) < 800 && d > 0) dv.l = frameW - 800;
    else dv.l += d;
    setTw(divider, dv);
    TwRect d1 = tw_.value(Dir1);
    // The list ends where the divider begins: 2288 - 120 = 2168 wide.
    d1.w = dv.l - d1.l;
    setTw(Dir1, d1);
    TwRect pane = tw_.value(DirPane);
    pane.l = dv.l + dv.w + 40;
    pane.w = frameW - dv.l - dv.w - 200;
    setTw(DirPane, pane);
    TwRect sel = tw_.value(lblSelectionText);
    sel.l = pane.l;
    setTw(lblSelectionText, sel);
}

// Only the state changes here; the menu text and the layout follow through logShownChanged.
void frmMain::mnuShowLog_Click() { ws_.setLogShown(!ws_.logShown()); }

void frmMain::Form_KeyDown(int key, Qt::KeyboardModifiers mods) {
    if (key == Qt::Key_F5) refreshKeepList();
    else if (key == Qt::Key_F1) mnuContent_Click();
    // Ctrl has to be the only one of the three keys held, so Ctrl+Shift+A does nothing here.
    if (key == Qt::Key_A && (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier)
        checkAll_Click();
}

void frmMain::mnuContent_Click() {
    const QString help = GetEXEPath() + QStringLiteral("Crateon.chm");
    // Without the help file nothing happens and no message appears.
    if (QFileInfo::exists(help) && openExternally) openExternally(help);
}

void frmMain::mnuAbout_Click() {
    // The window is kept and shown again on later calls. The pointer turns null when the window is
    // deleted, for example along with its parent, and the next call then makes a new one.
    static QPointer<frmAbout> about;
    if (!about) about = new frmAbout(this);
    about->show();
    about->raise();
}

void frmMain::mnuOptions_Click() {
    frmOptions dlg(this);
    if (dlg.exec() == QDialog::Accepted) {
        // One log line for each setting that could not be written.
        for (int i = 0; i < dlg.failedWrites(); ++i) appendLog(QStringLiteral("ERROR: Unable to write to registry"));
    }
}

// Undoes what DirPane_DblClick set up. The engine hears of it first, and pending events run while
// the panel is still there; only then is the panel hidden and the browsing part enabled.
void frmMain::cmdCancel_Click() {
    engine_->cmdCancel_Click();
    QCoreApplication::processEvents();
    frameUntar->setVisible(false);
    frameUntar->setEnabled(false);
    frameMain->setEnabled(true);
    enableDownloadMenu();
}

// Handles keys and mouse events for the lists, the divider and two labels or fields. Returning
// true swallows the event; false lets the widget handle it as well.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys in dialogs and in other windows are left alone. Objects that are not widgets fall
        // out here too.
        if (!w || w->window() != this) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool inPane = w == DirPaneDetails || w == DirPaneIcons;
        if (t == QEvent::KeyPress) {
            if (w == Dir1 && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Backspace)) {
                // Swallowed, so that the list does not act on the same key as well.
                Dir1_KeyDown(ke->key());
                return true;
            }
            if (forwardsKeys(w) && (ke->key() == Qt::Key_F5 || ke->key() == Qt::Key_F1 ||
                                    (ke->key() == Qt::Key_A && ke->modifiers() == Qt::ControlModifier))) {
                Form_KeyDown(ke->key(), ke->modifiers());
                return true;
            }
            if (inPane && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Backspace))
                return true;  // acted on when the key is released
        } else if (inPane && !ke->isAutoRepeat()) {
            // Holding a key also produces repeated releases; only the real one counts, so holding
            // Backspace goes up one folder and not many.
            DirPane_KeyUp(ke->key());
        }
        return false;
    }
    // Item views receive mouse events on their viewport, not on the view itself.
    if (watched == DirPaneDetails->viewport() || watched == DirPaneIcons->viewport()) {
        auto* view = watched == DirPaneDetails->viewport() ? static_cast<QAbstractItemView*>(DirPaneDetails)
                                                           : static_cast<QAbstractItemView*>(DirPaneIcons);
        if (t == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The row is looked up now, while the position still matches the listing.
            const QModelIndex idx = view->indexAt(me->position().toPoint());
            const QPoint global = me->globalPosition().toPoint();
            const Qt::MouseButton b = me->button();
            // The zero timer lets the view finish the release and update its selection before
            // DirPane_MouseUp reads it. Everything needed is copied, because the event is gone by
            // then, and a pending call is dropped if this window is destroyed.
            QTimer::singleShot(0, this, [this, b, row = idx.isValid() ? idx.row() : -1, global] {
                DirPane_MouseUp(b, row, global);
            });
        } else if (t == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                const QModelIndex idx = view->indexAt(me->position().toPoint());
                const int row = idx.isValid() ? idx.row() : -1;
                // Delayed, so that a new listing does not replace the rows while the view is still
                // inside its own event handling.
                QTimer::singleShot(0, this, [this, row] { DirPane_DblClick(row); });
                return true;
            }
        } else if (t == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton && view->indexAt(me->position().toPoint()).isValid()) {
                // The right button keeps a selection that already holds the item.
                const QModelIndex idx = view->indexAt(me->position().toPoint());
                if (ws_.selection().isRowSelected(idx.row(), QModelIndex())) return true;
            }
        }
        return false;
    }
    if (watched == Dir1->viewport() && t == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        QListWidgetItem* it = Dir1->itemAt(me->position().toPoint());
        // Called directly, before the list sees the release. Dir1_MouseUp therefore still compares
        // with the folder that was open when the click came; the list's itemClicked follows,
        // because the event is passed on.
        Dir1_MouseUp(me->button(), it ? Dir1->row(it) : -1);
        return false;
    }
    if (watched == divider) {
        // Only mouse events are QMouseEvents: the divider sees polish, paint
        // and other events too.
        if (t == QEvent::MouseButtonPress) dividerDragging = true;
        else if (t == QEvent::MouseButtonRelease) dividerDragging = false;
        else if (t == QEvent::MouseMove && dividerDragging) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The position is relative to the divider, so half its width is taken off to keep its
            // middle under the pointer. A pointer 10 pixels from its left edge gives 150 - 50 =
            // 100 twips to the right.
            divider_MouseMove(int(me->position().x() * kTwipsPerPixel) - tw_.value(divider).w / 2);
        }
        return false;
    }
    if (watched == lblTalvoren && t == QEvent::MouseButtonRelease) {
        mnuAbout_Click();
        return true;
    }
    if (watched == txtSelect && t == QEvent::MouseMove) {
        // Shows the full text even when the field is too narrow for it.
        txtSelect->setToolTip(txtSelect->text());
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Popup, properties, downloads
// ---------------------------------------------------------------------------

QMenu* frmMain::openRightClick(const QPoint& globalPos) {
    // Only one popup is kept at a time. The old one is deleted later and not at once, since it may
    // still be running one of its own handlers.
    if (rightClick) {
        rightClick->close();
        rightClick->deleteLater();
    }
    auto* menu = new frmRightClick(ws_, this);  // deletes itself later when it hides
    // The chosen item runs once the menu's own handlers have returned.
    connect(menu, &frmRightClick::itemChosen, this, &frmMain::runPopupItem, Qt::QueuedConnection);
    rightClick = menu;
    // Returns at once, unlike exec; the choice arrives through itemChosen.
    menu->popup(globalPos);
    return menu;
}

// The numbers are the item indexes that frmRightClick sends, so they must change together with
// that menu. Numbers without a case, such as 3 and 5, do nothing.
void frmMain::runPopupItem(int index) {
    switch (index) {
    case 0: showProperties(); break;
    case 1:
        if (ws_.downloadCountOk()) mnuSerial_Click();
        break;
    case 2:
        if (ws_.downloadCountOk()) {
            // Takes the first selected path directly and does not ask ws_ to choose, as
            // mnuNetwork_Click does. first() needs a non-empty list, so the count check must come
            // before it.
            ws_.setDownloadFile(ws_.selectionList().first());
            showQuaylink();
        }
        break;
    case 4: refreshKeepList(); break;
    case 6: openContainingFolder(); break;
    default: break;
    }
}

void frmMain::showProperties() {
    // The wait cursor covers only the gathering of the data and is taken back before the dialog
    // opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PropertiesInput in = ws_.propertiesInput();
    QApplication::restoreOverrideCursor();
    frmProperties dlg(in, ws_.propertiesPaths(), this);
    dlg.exec();
}

void frmMain::openContainingFolder() {
    if (openExternally) openExternally(ws_.dir1Path());
}

void frmMain::mnuSerial_Click() {
    if (rightClick) rightClick->close();
    // When ws_ reports no file chosen, no window opens. mnuNetwork_Click follows the same rule.
    if (ws_.chooseDownloadFile()) showfrmPEXLOOptions();
}

void frmMain::showfrmPEXLOOptions() {
    frmPEXLOOptions dlg(ws_, this);
    // The dialog opens only if its serial settings could be loaded.
    if (dlg.loadSerialSettings()) dlg.exec();
}

void frmMain::mnuNetwork_Click() {
    if (ws_.chooseDownloadFile()) showQuaylink();
}

void frmMain::showQuaylink() {
    if (rightClick) rightClick->close();
    frmQuaylink dlg(ws_, this);
    dlg.exec();
}

// Hides open package dialogs before the network dialog appears. They are found by their full class
// name as text, so renaming the class or its namespace would stop the match without a compile
// error.
void frmMain::netSetFile() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("crateon::frmTar") && w->isVisible()) w->hide();
    frmQuaylink dlg(ws_, this);
    dlg.exec();
}

// ---------------------------------------------------------------------------
// Log
// ---------------------------------------------------------------------------

void frmMain::appendLog(const QString& text) { ws_.appendLog(text); }

void frmMain::appendLogLine(const QString& text) { ws_.appendLogLine(text); }

// ---------------------------------------------------------------------------
// IWorkspace: the archive panel's controls
// ---------------------------------------------------------------------------

QString frmMain::archivePath() const { return txtFileIn->text(); }
void frmMain::setArchivePath(const QString& text) { txtFileIn->setText(text); }
QString frmMain::outputFolder() const { return txtOutLocation->text(); }
void frmMain::setOutputFolder(const QString& text) { txtOutLocation->setText(text); }

// Maps the engine's control names to widgets. The download menu has no entry in the window's
// layout and gives null, so the functions below treat it before they ask here. There is no default
// case, which lets a compiler warn about a value left out.
QWidget* frmMain::controlWidget(WsControl c) const {
    switch (c) {
    case WsControl::FileIn: return txtFileIn;
    case WsControl::OutLocation: return txtOutLocation;
    case WsControl::GetFile: return cmdGetFile;
    case WsControl::SelectOut: return cmdSelectOut;
    case WsControl::Refresh: return cmdRefresh;
    case WsControl::UnTar: return cmdUnTar;
    case WsControl::UnTarSelected: return cmdUnTarSelected;
    case WsControl::SelectAllTar: return cmdSelectAllTar;
    case WsControl::SelectNoneTar: return cmdSelectNoneTar;
    case WsControl::CancelView: return cmdCancel;
    case WsControl::TarTree: return tarTree;
    case WsControl::RefreshLabel: return frameTarRefreshLabel;
    case WsControl::TarProgress: return pbTarRefresh;
    case WsControl::FrameUntar: return frameUntar;
    case WsControl::FrameMain: return frameMain;
    case WsControl::MenuDownload: return nullptr;
    case WsControl::CreateTar: return cmdTar;
    case WsControl::ExtractTar: return cmdExtract;
    case WsControl::SetPerms: return cmdSetPerms;
    case WsControl::SetOwner: return cmdSetOwner;
    case WsControl::SetGroup: return cmdSetGroup;
    case WsControl::Dos2Unix: return cmdDos2Unix;
    }
    return nullptr;
}

void frmMain::setControlEnabled(WsControl c, bool enabled) {
    if (c == WsControl::MenuDownload) {
        // The menu and its entry in the bar are set together, for the same reason as in
        // enableDownloadMenu.
        mnuDownload->setEnabled(enabled);
        mnuDownload->menuAction()->setEnabled(enabled);
        return;
    }
    if (QWidget* w = controlWidget(c)) w->setEnabled(enabled);
}

void frmMain::setControlVisible(WsControl c, bool visible) {
    if (c == WsControl::MenuDownload) {
        mnuDownload->menuAction()->setVisible(visible);
        return;
    }
    if (QWidget* w = controlWidget(c)) w->setVisible(visible);
}

bool frmMain::isControlVisible(WsControl c) const {
    if (c == WsControl::MenuDownload) return mnuDownload->menuAction()->isVisible();
    QWidget* w = controlWidget(c);
    // isHidden looks at the control's own flag, so a button that is switched on counts as visible
    // even while the panel around it is hidden.
    return w && !w->isHidden();
}

bool frmMain::isControlEnabled(WsControl c) const {
    if (c == WsControl::MenuDownload) return mnuDownload->isEnabled();
    QWidget* w = controlWidget(c);
    // Here the parents do count: a control inside a disabled frameMain reads as disabled although
    // it was never switched off itself.
    return w && w->isEnabled();
}

// What the caption changes depends on the widget: a button's or field's text or a group box's
// title. The refresh message is a frame, so its text goes to the label inside. For other controls
// the call has no effect.
void frmMain::setControlCaption(WsControl c, const QString& caption) {
    QWidget* w = controlWidget(c);
    if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(caption);
    else if (c == WsControl::RefreshLabel) Label6->setText(caption);
}

void frmMain::focusControl(WsControl c, bool selectAll) {
    QWidget* w = controlWidget(c);
    if (!w) return;
    w->setFocus();
    // Only text fields can select their text; for other controls selectAll is ignored.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && selectAll) e->selectAll();
}

// Values outside the range are held at its ends: -5 shows 0 and 130 shows 100.
void frmMain::setTarProgress(int percent) { pbTarRefresh->setValue(qBound(0, percent, 100)); }

void frmMain::raiseArchiveView() { frameUntar->raise(); }

void frmMain::clearTreeSelection() {
    tarTree->selectionModel()->clearSelection();
    // Clearing the selection leaves the current node in place, so that is reset separately.
    tarTree->setCurrentIndex(QModelIndex());
}

QString frmMain::browseForFolder(const QString& prompt, const QString& startFolder) {
    // A picker set from outside takes the place of the folder dialog. Dir1_MouseUp treats an empty
    // result as nothing chosen.
    if (folderPicker) return folderPicker(prompt, startFolder);
    return platform::pickFolder(this, prompt, startFolder);
}

QString frmMain::openFileDialog(const QString& title, const QString& startFolder, const QString& filter,
                                int filterIndex) {
    platform::FileDialogRequest r;
    r.title = title;
    r.initialDir = startFolder;
    r.filter = filter;
    r.filterIndex = filterIndex;
    return platform::fileDialogService().showOpen(r);
}

} // namespace crateon
