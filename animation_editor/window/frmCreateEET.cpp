/*
 * Builds the editor window for an animation kept in an AnimationDocument and turns its buttons,
 * menu items, keys and timer ticks into calls on that document. Commands change the document
 * first; its framesChanged signal then refills the list box, and a change of the list's current
 * row redraws the preview, so playback is simply the timer moving that row. Most commands run
 * inside guarded, which shows errors instead of letting them escape. Anything that replaces or
 * drops the animation must first pass PromptAndSaveChanges. Whether playback is running is read
 * from the Animate button's caption, so that caption is state as well as text.
 */
#include "animation_editor/window/frmCreateEET.h"

#include "animation_editor/EetFiles.h"
#include "animation_editor/FrameImport.h"
#include "animation_editor/FrameNames.h"
#include "animation_editor/modGeneral.h"
#include "animation_editor/window/frmHelpAbout.h"
#include "designer/shared/HuntERR31.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace flipbook {

using platform::MsgBox;

namespace {

constexpr int kErrOptions = 11;
// playing compares the button's text with this caption, so the button may show nothing but
// kAnimate while stopped and kStop while running.
const QString kAnimate = QStringLiteral("Ani&mate");
const QString kStop = QStringLiteral("&Stop");
const QString kNoFile = QStringLiteral("<No file>");
const QString kDelayRange = QStringLiteral("Frame Delay interval must be between 1 and 65535.");

// The frame-delay value: a number, 0 for an empty text.
bool delayValue(const QString& text, double* v) {
    if (text.trimmed().isEmpty()) {
        *v = 0;
        return true;
    }
    // Pasted text does not pass through the digit filter, so the conversion can still fail here
    // and callers must check the result before using the value.
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The two try blocks are needed because a handler cannot catch what is thrown from a sibling
// handler: the inner one passes whatever was thrown to pw::ErrorIn with the command's name, and a
// VbError leaving it reaches the outer one.
template <typename F> void frmCreateEET::guarded(const QString& method, F&& f) {
    try {
        try {
            f();
        } catch (...) {
            pw::ErrorIn(method, {}, kErrOptions);
        }
    } catch (const pw::VbError& e) {
        // A command may have failed under the wait cursor. With no override cursor set this call
        // does nothing, so it fits commands that never set one.
        QApplication::restoreOverrideCursor();
        QString report = pw::ErrorReportText();
        // An empty trace report falls back to the error's own description, so the box does not
        // come up blank.
        if (report.isEmpty()) report = e.err().description;
        MsgBox(report, platform::vbCritical, kTitle);
        // The trace is reset only after its report has been read and shown.
        pw::ResetTraceState();
    }
}

frmCreateEET::frmCreateEET(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmCreateEET"));
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSize(9);
    setFont(font);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label1 = new QLabel(QStringLiteral("EET FileName:"), central);
    txtFileName = new QLineEdit(kNoFile, central);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setReadOnly(true);
    // The menu's keys (Ctrl+A is Save As) win over the boxes' own.
    txtFileName->installEventFilter(this);
    Line1 = new QFrame(central);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    lstImageFiles = new QListWidget(central);
    lstImageFiles->setObjectName(QStringLiteral("lstImageFiles"));
    lstImageFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstImageFiles->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstImageFiles->setMinimumWidth(260);

    auto makeButton = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnAdd = makeButton(QStringLiteral("&Add"), "btnAdd");
    btnDelete = makeButton(QStringLiteral("&Delete"), "btnDelete");
    btnUp = makeButton(QStringLiteral("&Up"), "btnUp");
    btnDown = makeButton(QStringLiteral("Do&wn"), "btnDown");
    btnAnimate = makeButton(kAnimate, "btnAnimate");
    Label2 = new QLabel(QStringLiteral("Frame Delay in msec:"), central);
    txtFrameDelay = new QLineEdit(QStringLiteral("250"), central);
    txtFrameDelay->setObjectName(QStringLiteral("txtFrameDelay"));
    txtFrameDelay->setMaximumWidth(80);
    txtFrameDelay->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("Image"), central);
    picBitMap = new QLabel(Frame1);
    picBitMap->setObjectName(QStringLiteral("picBitMap"));
    // The label is four pixels larger than the holder image each way, because the box frame is
    // drawn inside the label's own size.
    picBitMap->setFixedSize(kHolderWidth + 4, kHolderHeight + 4);
    picBitMap->setFrameShape(QFrame::Box);
    picBitMap->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(picBitMap);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd, btnDelete, btnUp, btnDown, btnAnimate}) buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(Label2);
    buttons->addWidget(txtFrameDelay);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtFileName, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(lstImageFiles, 1);
    body->addLayout(buttons);
    body->addWidget(Frame1, 0, Qt::AlignTop);
    auto* outer = new QVBoxLayout(central);
    outer->addLayout(top);
    outer->addWidget(Line1);
    outer->addLayout(body, 1);

    tmrAnimate = new QTimer(this);
    tmrAnimate->setObjectName(QStringLiteral("tmrAnimate"));

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    auto addItem = [&](QMenu* m, const QString& caption, const QKeySequence& key, const char* name) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        // An empty key sequence, as About passes, leaves the action without a shortcut.
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    mnuFileNew = addItem(mnuFile, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), "mnuFileNew");
    mnuFileOpen = addItem(mnuFile, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), "mnuFileOpen");
    mnuFileSave = addItem(mnuFile, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "mnuFileSave");
    mnuFileSaveAs = addItem(mnuFile, QStringLiteral("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_A), "mnuFileSaveAs");
    mnuFileExit = addItem(mnuFile, QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), "mnuFileExit");
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpAbout = addItem(mnuHelp, QStringLiteral("&About..."), QKeySequence(), "mnuHelpAbout");

    // Each handler is wrapped with the name that pw::ErrorIn receives if the command throws, so a
    // new command should be connected in the same way.
    connect(btnAdd, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnAdd_Click"), [this] { btnAdd_Click(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnDelete_Click"), [this] { btnDelete_Click(); }); });
    connect(btnUp, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnUp_Click"), [this] { btnUp_Click(); }); });
    connect(btnDown, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnDown_Click"), [this] { btnDown_Click(); }); });
    connect(btnAnimate, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnAnimate_Click"), [this] { btnAnimate_Click(); }); });
    connect(tmrAnimate, &QTimer::timeout, this, [this] { tmrAnimate_Timer(); });
    // Following the current row rather than mouse clicks means arrow keys, playback and
    // selectEntry all update the preview by the same path.
    connect(lstImageFiles, &QListWidget::currentRowChanged, this, [this] {
        guarded(QStringLiteral("frmCreateEET.lstImageFiles_Click"), [this] { lstImageFiles_Click(); });
    });
    connect(mnuFileNew, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileNew_Click"), [this] { mnuFileNew_Click(); }); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileOpen_Click"), [this] { mnuFileOpen_Click(); }); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileSave_Click"), [this] { SaveFile(false); }); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileSaveAs_Click"), [this] { SaveFile(true); }); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileExit_Click()"), [this] { mnuFileExit_Click(); }); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuHelpAbout_Click"), [this] { mnuHelpAbout_Click(); }); });

    // These connections come before the first UpdateCaption call below, so a caption signal raised
    // by it already reaches the window title.
    connect(&doc_, &AnimationDocument::captionChanged, this, [this] { setWindowTitle(doc_.caption()); });
    connect(&doc_, &AnimationDocument::framesChanged, this, [this] { fillList(); });

    // Form_Load: a new animation with unsaved changes.
    UpdateCaption(true);
    // With no frames yet, Add is the only one of these controls that can do anything.
    btnAdd->setEnabled(true);
    btnDelete->setEnabled(false);
    btnUp->setEnabled(false);
    btnDown->setEnabled(false);
    btnAnimate->setEnabled(false);
    txtFrameDelay->setEnabled(false);
    resize(820, 380);
}

frmCreateEET::~frmCreateEET() = default;

// The caption is tested rather than the timer, because a delay of 0 counts as playing although the
// timer was never started.
bool frmCreateEET::playing() const { return btnAnimate->text() != kAnimate; }

void frmCreateEET::UpdateCaption(bool flag) { doc_.UpdateCaption(flag); }

void frmCreateEET::showEvent(QShowEvent* e) {
    // The window opens in the middle of its screen.
    if (!placed_) {
        // Set at the first show, so hiding and showing the window again leaves it where the user
        // moved it.
        placed_ = true;
        if (QScreen* sc = screen()) {
            QRect r = frameGeometry();
            // The available area leaves out space reserved by the desktop, such as a task bar, so
            // the window is centred in the part that can be used.
            r.moveCenter(sc->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QMainWindow::showEvent(e);
}

// The list box mirrors the document's frames.
void frmCreateEET::fillList() {
    // Clearing and refilling would change the current row several times and redraw the preview for
    // each. With signals blocked the preview stays as it was, so callers refresh it through
    // selectEntry or showPreview.
    lstImageFiles->blockSignals(true);
    // Read before clear, which drops the current row.
    const int keep = lstImageFiles->currentRow();
    lstImageFiles->clear();
    for (int i = 0; i < doc_.frames().count(); ++i) {
        auto* item = new QListWidgetItem(doc_.frames().at(i).text);
        item->setData(Qt::UserRole, i);
        lstImageFiles->addItem(item);
    }
    // The same row number is kept, not the same frame. With row 4 current and only three frames
    // left, the selection becomes -1, meaning none.
    lstImageFiles->setCurrentRow(keep < lstImageFiles->count() ? keep : -1);
    lstImageFiles->blockSignals(false);
}

bool frmCreateEET::PromptAndSaveChanges() {
    try {
        // True here means that the caller may go on without asking, not that something was saved.
        if (!doc_.needsSavePrompt()) return true;
        switch (MsgBox(QStringLiteral("Do you want to save changes?"), platform::vbYesNoCancel, kTitle)) {
        // The save's own result decides: if the user gives up the file dialog or the write fails,
        // the caller stops too and the animation stays open.
        case platform::vbYes: return SaveFile(false);
        case platform::vbNo: return true;
        default: return false;
        }
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.PromptAndSaveChanges"), {}, kErrOptions);
    }
    // If the error handling above returns normally, the answer is still false, so no caller
    // discards the animation after an error.
    return false;
}

void frmCreateEET::btnAdd_Click() {
    platform::FileDialogRequest req;
    req.title = QStringLiteral("Please select image file(s) to add to the EET file");
    req.filter = QStringLiteral("Image files (*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.ani)|"
                                "*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.ani");
    req.defaultExt = QStringLiteral(".png");
    req.allowMultiSelect = true;
    req.maxFileSize = 10240;
    const QString answer = platform::fileDialogService().showOpen(req);
    if (answer.isEmpty()) return;
    // A single choice comes back as one full path; several come as the folder followed by bare
    // names, separated by null characters. The parts "C:\pics", "a.png", "b.png" become
    // "C:\pics/a.png" and "C:\pics/b.png".
    const QStringList parts = answer.split(QChar(0), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return;
    QStringList files;
    if (parts.size() == 1) {
        files << parts.first();
    } else {
        QString folder = parts.first();
        // A folder such as "C:\" already ends in a separator and gets no second one.
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
        for (int k = 1; k < parts.size(); ++k) files << folder + parts[k];
        SortFrameNames(files);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList messages;
    try {
        // Problems with files are collected in messages and shown after the loop of work is over,
        // once the normal cursor is back.
        doc_.AddFiles(files, &messages);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        pw::ErrorIn(QStringLiteral("frmCreateEET.AddListItem(strFileName)"), {files.join(QLatin1Char(' '))}, kErrOptions);
    }
    QApplication::restoreOverrideCursor();
    for (const QString& m : messages) MsgBox(m, platform::vbExclamation, kTitle);
    // This counts all frames of the document, not just the new ones: with three frames present and
    // two added, n is 5 and row 4 is selected. The list must already be refilled by then, since
    // selectEntry checks the index against it.
    const int n = doc_.frames().count();
    if (n >= 1) {
        btnDelete->setEnabled(true);
        btnUp->setEnabled(true);
        btnDown->setEnabled(true);
        selectEntry(n - 1);
        btnAnimate->setEnabled(n > 1);
        txtFrameDelay->setEnabled(n > 1);
        // The list takes the keys, as after an open (the file name box is read-only).
        lstImageFiles->setFocus();
    }
}

void frmCreateEET::selectEntry(int index) {
    // An index outside the list means no selection. The preview is cleared directly, because
    // setting -1 when the row is already -1 sends no signal.
    if (index < 0 || index >= lstImageFiles->count()) {
        lstImageFiles->setCurrentRow(-1);
        showPreview(-1);
        return;
    }
    // setCurrentRow signals only a real change. After a refill the row number may be the same
    // while the frame behind it is another, so the preview is then redrawn directly.
    if (lstImageFiles->currentRow() == index) showPreview(index);
    else lstImageFiles->setCurrentRow(index);
}

void frmCreateEET::showPreview(int index) {
    if (index < 0 || index >= doc_.frames().count()) {
        picBitMap->clear();
        picBitMap->setProperty("tag", QString());
        return;
    }
    const Frame& f = doc_.frames().at(index);
    // A frame can lack a holder image; the picture is then left empty, but its tag is still stored
    // on the label below.
    if (f.holder.isNull()) picBitMap->clear();
    else picBitMap->setPixmap(QPixmap::fromImage(f.holder));
    picBitMap->setProperty("tag", f.tag);
    // The tag holds width and height joined by a colon: "640:480" gives the tooltip "Image
    // dimensions: 640 x 480". A tag with any other number of parts sets no tooltip.
    const QStringList wh = f.tag.split(QLatin1Char(':'));
    if (wh.size() == 2)
        picBitMap->setToolTip(QStringLiteral("Image dimensions: ") + wh[0] + QStringLiteral(" x ") + wh[1]);
}

void frmCreateEET::lstImageFiles_Click() { showPreview(lstImageFiles->currentRow()); }

// Deleting and moving need one frame, playing needs two: with n = 1 the first three buttons are on
// while Animate and the delay box are off.
void frmCreateEET::updateFrameButtons() {
    const int n = doc_.frames().count();
    btnDelete->setEnabled(n > 0);
    btnUp->setEnabled(n > 0);
    btnDown->setEnabled(n > 0);
    btnAnimate->setEnabled(n >= 2);
    txtFrameDelay->setEnabled(n >= 2);
}

void frmCreateEET::btnDelete_Click() {
    const int index = lstImageFiles->currentRow();
    if (index < 0) return;
    // The row is dropped silently, so a refill during the removal finds -1 and does not carry the
    // old row over. The index was saved above for the calls that follow.
    lstImageFiles->blockSignals(true);
    lstImageFiles->setCurrentRow(-1);
    lstImageFiles->blockSignals(false);
    try {
        doc_.RemoveItem(index);
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.RemoveItem(iIndexToDelete)"), {index}, kErrOptions);
    }
    showPreview(-1);
    // The frame that slid into the gap is selected, or the last one if the end was deleted. Of
    // five frames, deleting row 1 selects row 1 again and deleting row 4 selects row 3; deleting
    // the sole frame gives -1, which clears the preview.
    selectEntry(index < lstImageFiles->count() ? index : lstImageFiles->count() - 1);
    updateFrameButtons();
}

void frmCreateEET::moveFrame(int from, int to) {
    // A refused swap leaves the selection where it is.
    if (!doc_.SwapArrayItems(from, to)) return;
    // A refill keeps the old row number, which now holds the other frame, so the selection is
    // moved to follow the frame that was moved.
    selectEntry(to);
}

void frmCreateEET::btnUp_Click() {
    const int i = lstImageFiles->currentRow();
    // This one test rules out both the top row, 0, and no selection, -1.
    if (i > 0) moveFrame(i, i - 1);
}

void frmCreateEET::btnDown_Click() {
    const int i = lstImageFiles->currentRow();
    if (i >= 0 && i < lstImageFiles->count() - 1) moveFrame(i, i + 1);
}

void frmCreateEET::setEditButtons(bool on) {
    for (QPushButton* b : {btnAdd, btnDelete, btnUp, btnDown}) b->setEnabled(on);
}

void frmCreateEET::stopPlayback() {
    tmrAnimate->stop();
    // The buttons are switched on only if playback was really running, so calling this while
    // stopped does not enable them for an empty list.
    if (playing()) {
        btnAnimate->setText(kAnimate);
        setEditButtons(true);
    }
}

void frmCreateEET::btnAnimate_Click() {
    if (playing()) {
        stopPlayback();
        return;
    }
    // An empty box is filled with 250 here, before delayValue would read it as 0.
    if (txtFrameDelay->text().isEmpty()) txtFrameDelay->setText(QStringLiteral("250"));
    double v = 0;
    // The range is tested before rounding, so 65535.4 is refused, while 0 is accepted and handled
    // below.
    if (!delayValue(txtFrameDelay->text(), &v) || v > 65535 || v < 0) {
        MsgBox(kDelayRange, platform::vbExclamation, kTitle);
        return;
    }
    // Rounding can bring a small fraction down to 0: 0.4 becomes 0 and then starts no timer.
    const int interval = int(std::llround(v));
    btnAnimate->setText(kStop);
    // A delay of 0 plays no ticks: the first frame stays until Stop.
    if (interval > 0) tmrAnimate->start(interval);
    // The first frame shows at once; the first tick, one interval later, moves on to the second.
    selectEntry(0);
    setEditButtons(false);
}

void frmCreateEET::tmrAnimate_Timer() {
    const int n = lstImageFiles->count();
    // With no rows there is nothing to step to, so playback ends and the caption goes back.
    if (n == 0) {
        stopPlayback();
        return;
    }
    const int i = lstImageFiles->currentRow();
    // The last row, or no selection, leads to row 0, so four frames run 0, 1, 2, 3, 0 and so on
    // until stopped.
    selectEntry(i == n - 1 || i < 0 ? 0 : i + 1);
}

// Returns true when the key may reach the box. The limits look at the text before the key is
// added, so "6553" can still become "65536", but a further digit is then refused. The exact range
// is checked by btnAnimate_Click and txtFrameDelay_Validate.
bool frmCreateEET::txtFrameDelay_KeyPress(int key, const QString& text) {
    if (key == Qt::Key_Backspace) return true;
    // Only the plain digits 0 to 9 pass, so a minus sign, a decimal point or digits of other
    // scripts cannot be typed.
    if (text.size() != 1 || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9')) return false;
    const QString before = txtFrameDelay->text();
    if (before.size() > 6) return false;
    double v = 0;
    if (delayValue(before, &v) && v > 65535) return false;
    return true;
}

// Only reports: the text stays as typed. Unlike btnAnimate_Click this also objects to 0 and to an
// empty box.
void frmCreateEET::txtFrameDelay_Validate() {
    double v = 0;
    if (!delayValue(txtFrameDelay->text(), &v) || std::llround(v) < 1 || std::llround(v) > 65535)
        MsgBox(kDelayRange, platform::vbExclamation, kTitle);
}

bool frmCreateEET::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtFileName && e->type() == QEvent::ShortcutOverride) {
        // The read-only box would take Ctrl+A (select all) and Ctrl+X (cut)
        // for itself; the window's menu keys come first.
        const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : {mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, mnuFileExit})
            if (a->shortcut() == pressed) {
                // An accepted ShortcutOverride would give the key to the edit box. Leaving it
                // ignored while returning true keeps the box from seeing it, so Qt goes on to the
                // menu shortcut.
                e->ignore();
                return true;
            }
    }
    if (watched == txtFrameDelay) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Editing and moving keys pass; characters go through the filter.
            if (k->text().isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
                k->modifiers() & Qt::ControlModifier)
                return false;
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return false;
            // The sense is turned round here: true from the filter swallows the key, while true
            // from txtFrameDelay_KeyPress lets it in.
            return !txtFrameDelay_KeyPress(k->key(), k->text());
        }
        if (e->type() == QEvent::FocusOut) {
            auto* f = static_cast<QFocusEvent*>(e);
            // Opening a popup menu or switching to another window is not leaving the field, so
            // neither brings up the range message.
            if (f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, this, [this] { txtFrameDelay_Validate(); });
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmCreateEET::CleanupTempFiles() {
    try {
        doc_.CleanupTempFiles();
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.CleanupTempFiles()"), {}, kErrOptions);
    }
}

void frmCreateEET::mnuFileNew_Click() {
    // Playback stops before the question is asked, so the frames do not keep changing behind the
    // box. It stays stopped even if the user cancels.
    stopPlayback();
    if (!PromptAndSaveChanges()) return;
    doc_.New();
    showPreview(-1);
    // This also switches Add off, so Add has to be enabled again afterwards, at the end.
    setEditButtons(false);
    btnAnimate->setEnabled(false);
    txtFrameDelay->setEnabled(false);
    btnAnimate->setText(kAnimate);
    txtFileName->setText(kNoFile);
    mnuFileSave->setEnabled(true);
    mnuFileSaveAs->setEnabled(true);
    btnAdd->setEnabled(true);
}

void frmCreateEET::mnuFileOpen_Click() {
    OpenFile();
    mnuFileSave->setEnabled(true);
    mnuFileSaveAs->setEnabled(true);
    // OpenFile can return early after a cancel or an error, so Add is restored here whatever the
    // outcome, as long as nothing is playing.
    if (!playing()) btnAdd->setEnabled(true);
}

void frmCreateEET::mnuFileExit_Click() {
    // A cancel or an unsuccessful save ends the command here, before the document is closed.
    if (!PromptAndSaveChanges()) return;
    doc_.Close();
    hide();
    QApplication::quit();
}

void frmCreateEET::mnuHelpAbout_Click() {
    frmHelpAbout about(this);
    about.exec();
}

void frmCreateEET::closeEvent(QCloseEvent* e) {
    // Starts as false because guarded swallows errors: if the prompt throws, the value is never
    // set and the window stays open with the animation intact.
    bool goOn = false;
    guarded(QStringLiteral("frmCreateEET.Form_QueryUnload(Cancel,UnloadMode)"), [&] { goOn = PromptAndSaveChanges(); });
    if (!goOn) {
        e->ignore();
        return;
    }
    // Playback and temporary files are touched only once closing is certain, so a cancelled close
    // leaves both as they were.
    stopPlayback();
    CleanupTempFiles();
    e->accept();
}

bool frmCreateEET::SaveFile(bool bSaveAs) {
    try {
        // A plain save with no changes counts as success, so PromptAndSaveChanges can go on. Save
        // As continues even then, since the user may want a copy under another name.
        if (!bSaveAs && !doc_.unsavedChanges()) return true;
        if (doc_.frames().empty()) {
            bool remove = false;
            // Deleting is offered only if the animation has a file and was changed, as when every
            // frame of an opened file has been removed.
            if (!doc_.currentFile().isEmpty() && doc_.unsavedChanges())
                remove = MsgBox(QStringLiteral("There are no files to save. Do you want to delete the file [") +
                                    doc_.currentFile() + QStringLiteral("]?"),
                                platform::vbYesNo, QStringLiteral("Save")) == platform::vbYes;
            // The document is told the answer either way, and the result is true even after No, so
            // emptying an animation does not block New, Open or Exit.
            doc_.SaveEmpty(remove);
            return true;
        }
        // A frame whose name the file cannot hold is refused before a name is asked.
        const QString refused = doc_.SaveProblem();
        if (!refused.isEmpty()) {
            MsgBox(refused, platform::vbExclamation, kTitle);
            return false;
        }
        QString target = doc_.currentFile();
        // A new animation has no file name yet, so a plain save asks for one just as Save As does.
        if (bSaveAs || target.isEmpty()) {
            for (;;) {
                const QString chosen = ShowFileDialog(false, QStringLiteral("eet Files"), QStringLiteral("*.eet"));
                // Cancelling the dialog also arrives here as an empty name, so the user is asked
                // whether to try again before the save is given up.
                if (chosen.trimmed().isEmpty()) {
                    if (MsgBox(QStringLiteral("The filename is empty. Do you want to enter another filename?"),
                               platform::vbYesNo, QStringLiteral("Save As")) == platform::vbYes)
                        continue;
                    return false;
                }
                if (QFileInfo::exists(chosen)) {
                    const int a = MsgBox(QStringLiteral("Do you want to overwrite the existing file?"),
                                         platform::vbYesNoCancel, kTitle);
                    // No means choose another name and returns to the dialog; Cancel gives up the
                    // whole save, and only Yes keeps the existing name.
                    if (a == platform::vbNo) continue;
                    if (a != platform::vbYes) return false;
                }
                target = chosen;
                break;
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        const bool ok = doc_.Save(target, &error, [](int, int) {
            // The callback lets the window repaint during a long save. Mouse and key input is held
            // back, so no command can change the frames while they are being written.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // The normal cursor comes back before any message box is shown.
        QApplication::restoreOverrideCursor();
        if (!ok) {
            MsgBox(error, platform::vbExclamation, kTitle);
            return false;
        }
        txtFileName->setText(doc_.currentFile());
        return true;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        pw::ErrorIn(QStringLiteral("frmCreateEET.SaveFile(bSaveAs)"), {bSaveAs}, kErrOptions);
    }
    return false;
}

void frmCreateEET::OpenFile(const QString& strEETFileName) {
    try {
        // Timer events still run inside the progress callback further down, so a running playback
        // would step through the frames while they are being replaced.
        stopPlayback();
        if (!PromptAndSaveChanges()) return;
        QString name = strEETFileName;
        if (name.isEmpty()) {
            platform::FileDialogRequest req;
            req.filter = QStringLiteral("eet files (*.eet)|*.eet");
            req.defaultExt = QStringLiteral(".eet");
            req.title = QStringLiteral("Please select an EET file");
            name = platform::fileDialogService().showOpen(req);
            // Only one file can be opened, so anything after the first null character is cut off.
            const int nul = int(name.indexOf(QChar(0)));
            if (nul >= 0) name.truncate(nul);
        }
        if (name.isEmpty()) return;
        // isFile is false for a folder as well as for a missing path, so both get this message.
        if (!QFileInfo(name).isFile()) {
            MsgBox(QStringLiteral("File [") + name + QStringLiteral("] does NOT exist!\r\n"), platform::vbExclamation, kTitle);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QStringList undrawable;
        QString error;
        const bool ok = doc_.Open(name, &undrawable, &error, [](int, int) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QApplication::restoreOverrideCursor();
        // A failed open returns before the file name box and the selection are changed.
        if (!ok) {
            MsgBox(error, platform::vbExclamation, kTitle);
            return;
        }
        txtFileName->setText(doc_.currentFile());
        if (doc_.frames().count() > 0) {
            btnDelete->setEnabled(true);
            btnUp->setEnabled(true);
            btnDown->setEnabled(true);
            btnAnimate->setEnabled(true);
            txtFrameDelay->setEnabled(true);
            selectEntry(0);
            lstImageFiles->setFocus();
        }
        if (!undrawable.isEmpty()) {
            QStringList lines;
            // At most ten names are listed to keep the box readable: with 13 undrawable frames it
            // shows ten lines and then "(and 3 more)". The animation is open by this point, so
            // this is a warning and not a refusal.
            for (int k = 0; k < undrawable.size() && k < 10; ++k)
                lines << QStringLiteral("Filename [") + undrawable[k] + QStringLiteral("] inside EET is invalid!");
            if (undrawable.size() > 10)
                lines << QStringLiteral("(and ") + QString::number(undrawable.size() - 10) + QStringLiteral(" more)");
            MsgBox(lines.join(QStringLiteral("\r\n")), platform::vbExclamation, kTitle);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        pw::ErrorIn(QStringLiteral("frmCreateEET.OpenFile(strEETFileName)"), {strEETFileName}, kErrOptions);
    }
}

} // namespace flipbook
