/*
 * Shows the rows, captions and flags of a listener model in a tree with buttons, and turns clicks
 * and keys into calls on that model. Data runs in a circle: a handler changes the model, the model
 * emits changed(), and sync() copies its state into the widgets. The constructor connects the
 * signals, loads the model, places the window and fills it; start() then begins the listening. On
 * closing, the column layout and window size go back into the model before it is unloaded.
 */
#include "download_program/gui/frmBcastListener.h"

#include "download_program/BcastListener.h"
#include "download_program/MainModel.h"
#include "download_program/gui/frmmain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fieldcast {
namespace {
// The model holds sizes in twips, 1440 to the inch, which makes 15 per pixel at 96 dpi. Reading
// divides and closing multiplies, so 1510 twips become 100 pixels and are written back as 1500.
constexpr int kTwipsPerPixel = 15;
}

frmBcastListener::frmBcastListener(frmmain& main)
    : QWidget(&main, Qt::Window), main_(main), m_(std::make_unique<BcastListener>(main.model())) {
    setWindowTitle(QStringLiteral("Jq400 Bcast Listener"));
    auto* l = new QVBoxLayout(this);
    lvBcast = new QTreeWidget(this);
    lvBcast->setRootIsDecorated(false);
    lvBcast->setColumnCount(5);
    lvBcast->setHeaderLabels(BcastListener::columnKeys());
    lvBcast->header()->setSectionsMovable(true);
    lvBcast->header()->setSectionsClickable(true);
    lvBcast->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBcast->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree has the keyboard focus when a row is picked, so its key presses must be caught by
    // eventFilter() before the tree handles them.
    lvBcast->installEventFilter(this);
    l->addWidget(lvBcast, 1);
    auto* frameButtons = new QGroupBox(this);
    auto* bl = new QHBoxLayout(frameButtons);
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), frameButtons);
    chkSaveList = new QCheckBox(QStringLiteral("Save List on Exit"), frameButtons);
    chkAuto = new QCheckBox(QStringLiteral("Auto Download"), frameButtons);
    chkLog = new QCheckBox(QStringLiteral("Enable Logging"), frameButtons);
    cmdViewLog = new QPushButton(QStringLiteral("View Log"), frameButtons);
    cmdClear = new QPushButton(QStringLiteral("Clear List"), frameButtons);
    cmdRemoveDisconnected = new QPushButton(QStringLiteral("Clear Disconnected"), frameButtons);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRefresh, chkSaveList, chkAuto, chkLog, cmdViewLog}) bl->addWidget(w);
    bl->addStretch();
    bl->addWidget(cmdClear);
    bl->addWidget(cmdRemoveDisconnected);
    l->addWidget(frameButtons);
    auto* status = new QHBoxLayout;
    panel1 = new QLabel(this);
    panel2 = new QLabel(this);
    pbBcastRefresh = new QProgressBar(this);
    pbBcastRefresh->setRange(0, 100);
    pbBcastRefresh->setTextVisible(false);
    panel3 = new QLabel(this);
    for (QLabel* p : {panel1, panel3}) p->setFrameShape(QFrame::StyledPanel);
    status->addWidget(panel1, 1);
    status->addWidget(pbBcastRefresh, 2);
    status->addWidget(panel3, 1);
    l->addLayout(status);

    mnuItemContext = new QMenu(this);
    QAction* mnuDownloadTo = mnuItemContext->addAction(QStringLiteral("Download To..."));
    QAction* mnuRemove = mnuItemContext->addAction(QStringLiteral("Remove"));
    QAction* mnuDetails = mnuItemContext->addAction(QStringLiteral("Details"));
    connect(mnuDownloadTo, &QAction::triggered, this, [this] { m_->setTargetIP(); });
    connect(mnuRemove, &QAction::triggered, this, [this] { m_->removeSelected(); });
    connect(mnuDetails, &QAction::triggered, this, [this] { m_->showDetails(); });
    connect(lvBcast, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QTreeWidgetItem* item = lvBcast->itemAt(p);
        if (!item) return;
        // The menu's actions carry no row; they work on the model's selection. Making the clicked
        // item current first updates selectedRow through itemSelectionChanged, otherwise the
        // action could hit the row chosen before.
        lvBcast->setCurrentItem(item);
        mnuItemContext->popup(lvBcast->viewport()->mapToGlobal(p));
    });
    connect(lvBcast, &QTreeWidget::itemSelectionChanged, this, [this] {
        // sync() also moves the selection. Without this test, deleting or adding tree items there
        // would overwrite selectedRow before sync() has read it.
        if (syncing_) return;
        const QList<QTreeWidgetItem*> sel = lvBcast->selectedItems();
        m_->selectedRow = sel.isEmpty() ? -1 : lvBcast->indexOfTopLevelItem(sel.first());
    });
    connect(lvBcast, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!m_->chkAuto) m_->setTargetIP();
    });
    connect(lvBcast->header(), &QHeaderView::sectionClicked, this, [this](int c) { m_->columnClick(c); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { m_->refreshAll(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { m_->clearList(); });
    connect(cmdRemoveDisconnected, &QPushButton::clicked, this, [this] { m_->clearDisconnected(); });
    // The boxes use clicked, which setChecked() does not emit, so sync() can set them without
    // calling back into the model.
    connect(chkSaveList, &QCheckBox::clicked, this, [this](bool on) { m_->chkSaveList = on; });
    connect(chkAuto, &QCheckBox::clicked, this, [this](bool on) { m_->setAuto(on); });
    connect(chkLog, &QCheckBox::clicked, this, [this](bool on) { m_->setChkLog(on); });
    connect(cmdViewLog, &QPushButton::clicked, this, [this] { m_->viewLog(); });
    connect(m_.get(), &BcastListener::changed, this, [this] { sync(); });
    connect(m_.get(), &BcastListener::showSelectedRow, this, [this](int row) {
        // topLevelItem() gives null for a row outside the tree, so such a row is ignored.
        if (QTreeWidgetItem* item = lvBcast->topLevelItem(row)) lvBcast->scrollToItem(item);
    });
    connect(m_.get(), &BcastListener::showWindow, this, [this] { show(); });
    connect(m_.get(), &BcastListener::columnsRead, this, [this] {
        QHeaderView* h = lvBcast->header();
        for (int c = 0; c < m_->columns.size(); ++c) {
            // At least 20 pixels keep a column wide enough to grab when its stored width is 0 or
            // very small.
            h->resizeSection(c, std::max(20, m_->columns[c].widthTwips / kTwipsPerPixel));
            // A position from outside the range is pulled to the nearest end: with five columns, 9
            // becomes 4. The current place is asked for again on each round, because moveSection()
            // takes visual positions and earlier moves may have shifted the column.
            const int pos = qBound(0, m_->columns[c].position, m_->columns.size() - 1);
            h->moveSection(h->visualIndex(c), pos);
        }
    });
    // Loading comes after the connections, so that signals emitted during it reach the window.
    // place() and sync() need the loaded sizes and rows and therefore follow.
    m_->load();
    place();
    sync();
}

// Defined here, where BcastListener is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
frmBcastListener::~frmBcastListener() = default;

// Prefers the place right below the main window, then right above it, and otherwise keeps the
// current height on the screen. With 1040 usable pixels and a window 300 high, a main window
// ending at 600 gives top 601, since 740 > 600. If it spans 400 to 900 instead, the window goes
// above, at 100.
void frmBcastListener::place() {
    resize(m_->widthTwips / kTwipsPerPixel, m_->heightTwips / kTwipsPerPixel);
    const QRect mainFrame = main_.frameGeometry();
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 768;
    int top = y();
    if (screenHeight - height() > mainFrame.bottom()) top = mainFrame.bottom() + 1;
    else if (mainFrame.top() > height()) top = mainFrame.top() - height();
    move(mainFrame.left(), top);
    QHeaderView* h = lvBcast->header();
    for (int c = 0; c < m_->columns.size(); ++c) h->resizeSection(c, std::max(20, m_->columns[c].widthTwips / kTwipsPerPixel));
}

bool frmBcastListener::start() {
    // QPointer turns null when the window is deleted during the call below. After that only locals
    // may be used, which is why the result is kept in ok.
    const QPointer<frmBcastListener> alive(this);
    // The listener shows this window (showWindow) and lays out its columns
    // (columnsRead) before its first refresh.
    const bool ok = m_->startBcastListener();
    // The start's refresh lets events run: the window may have been closed
    // (a double-click on the main window's box) and deleted meanwhile.
    if (!alive) return ok;
    sync();
    return ok;
}

// Makes the tree match the model by reusing items instead of rebuilding: surplus items are deleted
// from the end, missing ones are added, and changed texts are replaced. It may be called at any
// time and does not alter the model.
void frmBcastListener::sync() {
    syncing_ = true;
    const BcastListener& m = *m_;
    lvBcast->setHeaderLabels(m.headerCaptions);
    while (lvBcast->topLevelItemCount() > m.rows.size()) delete lvBcast->takeTopLevelItem(lvBcast->topLevelItemCount() - 1);
    for (int r = 0; r < m.rows.size(); ++r) {
        QTreeWidgetItem* item = lvBcast->topLevelItem(r);
        if (!item) {
            item = new QTreeWidgetItem;
            lvBcast->addTopLevelItem(item);
        }
        // The count must match setColumnCount() in the constructor. Comparing first leaves
        // unchanged cells alone, so that a frequent sync() causes no needless repainting.
        for (int c = 0; c < 5; ++c)
            if (item->text(c) != m.rows[r].column(c)) item->setText(c, m.rows[r].column(c));
    }
    // A selectedRow of -1, or one past the last item, means that nothing is selected.
    if (m.selectedRow >= 0 && m.selectedRow < lvBcast->topLevelItemCount())
        lvBcast->setCurrentItem(lvBcast->topLevelItem(m.selectedRow));
    else
        lvBcast->clearSelection();
    chkSaveList->setChecked(m.chkSaveList);
    chkAuto->setChecked(m.chkAuto);
    chkLog->setChecked(m.chkLog);
    chkLog->setVisible(m.chkLogVisible);
    cmdViewLog->setVisible(m.cmdViewLogVisible);
    cmdRefresh->setText(m.refreshCaption);
    cmdRefresh->setEnabled(m.refreshEnabled);
    panel1->setText(m.panel1);
    panel3->setText(m.panel3);
    // QProgressBar ignores a value outside its range and would keep the old one, so 120 is shown
    // as 100 and -5 as 0.
    pbBcastRefresh->setValue(qBound(0, m.progress, 100));
    syncing_ = false;
}

bool frmBcastListener::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvBcast && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Delete removes the row only while automatic download is off, the same condition as for
        // the double-click. Returning true keeps the key from the tree; in automatic mode it
        // passes on as usual.
        if (k->key() == Qt::Key_Delete && !m_->chkAuto) {
            m_->removeSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBcastListener::keyPressEvent(QKeyEvent* event) {
    // The mask drops other modifiers, such as the keypad's, before the exact comparison. Ctrl+D
    // matches, Ctrl+Shift+D does not.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Escape) {
        m_->escape();
        return;
    }
    if (mods == Qt::ControlModifier && (event->key() == Qt::Key_D || event->key() == Qt::Key_M)) {
        // frmDebug::eventFilter() compares against this same prompt text, so the two must be
        // changed together.
        main_.openDebug(QString(), QStringLiteral("MSG:enter a message here"), false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmBcastListener::closeEvent(QCloseEvent* event) {
    // Closing may be requested more than once; the flag lets the saving, the unloading and the
    // notice to the main window happen a single time.
    if (!closed_) {
        closed_ = true;
        QHeaderView* h = lvBcast->header();
        // The reverse of the columnsRead handler: place on the screen and width for each logical
        // column. This must precede unload(), the model's last call here, so that it sees the
        // final layout.
        for (int c = 0; c < m_->columns.size(); ++c)
            m_->columns[c] = {h->visualIndex(c), h->sectionSize(c) * kTwipsPerPixel};
        m_->widthTwips = width() * kTwipsPerPixel;
        m_->heightTwips = height() * kTwipsPerPixel;
        m_->unload();
        main_.listenerClosed();
    }
    event->accept();
}

} // namespace fieldcast
