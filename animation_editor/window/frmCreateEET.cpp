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
const QString kAnimate = QStringLiteral("Ani&mate");
const QString kStop = QStringLiteral("&Stop");
const QString kNoFile = QStringLiteral("<No file>");
const QString kDelayRange = QStringLiteral("Frame Delay interval must be between 1 and 65535.");

// The frame-delay value as the original read it: a number, 0 for an empty text.
bool delayValue(const QString& text, double* v) {
    if (text.trimmed().isEmpty()) {
        *v = 0;
        return true;
    }
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

template <typename F> void frmCreateEET::guarded(const QString& method, F&& f) {
    try {
        try {
            f();
        } catch (...) {
            pw::ErrorIn(method, {}, kErrOptions);
        }
    } catch (const pw::VbError& e) {
        QApplication::restoreOverrideCursor();
        QString report = pw::ErrorReportText();
        if (report.isEmpty()) report = e.err().description;
        MsgBox(report, platform::vbCritical, kTitle);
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

    connect(btnAdd, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnAdd_Click"), [this] { btnAdd_Click(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnDelete_Click"), [this] { btnDelete_Click(); }); });
    connect(btnUp, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnUp_Click"), [this] { btnUp_Click(); }); });
    connect(btnDown, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnDown_Click"), [this] { btnDown_Click(); }); });
    connect(btnAnimate, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("frmCreateEET.btnAnimate_Click"), [this] { btnAnimate_Click(); }); });
    connect(tmrAnimate, &QTimer::timeout, this, [this] { tmrAnimate_Timer(); });
    connect(lstImageFiles, &QListWidget::currentRowChanged, this, [this] {
        guarded(QStringLiteral("frmCreateEET.lstImageFiles_Click"), [this] { lstImageFiles_Click(); });
    });
    connect(mnuFileNew, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileNew_Click"), [this] { mnuFileNew_Click(); }); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileOpen_Click"), [this] { mnuFileOpen_Click(); }); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileSave_Click"), [this] { SaveFile(false); }); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileSaveAs_Click"), [this] { SaveFile(true); }); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuFileExit_Click()"), [this] { mnuFileExit_Click(); }); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { guarded(QStringLiteral("frmCreateEET.mnuHelpAbout_Click"), [this] { mnuHelpAbout_Click(); }); });

    // Form_Load: a new animation with unsaved changes.
    UpdateCaption(true);
    btnAdd->setEnabled(true);
    btnDelete->setEnabled(false);
    btnUp->setEnabled(false);
    btnDown->setEnabled(false);
    btnAnimate->setEnabled(false);
    txtFrameDelay->setEnabled(false);
    resize(820, 380);
}

frmCreateEET::~frmCreateEET() = default;

bool frmCreateEET::playing() const { return btnAnimate->text() != kAnimate; }

void frmCreateEET::UpdateCaption(bool flag) {
    QString title = kTitle + (currentFile_.isEmpty() ? QStringLiteral(" - <NEW>") : QStringLiteral(" - ") + currentFile_);
    dirty_ = flag;
    if (flag) title += QStringLiteral(" *");
    setWindowTitle(title);
}

bool frmCreateEET::PromptAndSaveChanges() {
    try {
        if (frames_.empty() || !dirty_) return true;
        switch (MsgBox(QStringLiteral("Do you want to save changes?"), platform::vbYesNoCancel, kTitle)) {
        case platform::vbYes: return SaveFile(false);
        case platform::vbNo: return true;
        default: return false;
        }
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.PromptAndSaveChanges"), {}, kErrOptions);
    }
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
    const QStringList parts = answer.split(QChar(0), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return;
    QStringList files;
    if (parts.size() == 1) {
        files << parts.first();
    } else {
        QString folder = parts.first();
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
        for (int k = 1; k < parts.size(); ++k) files << folder + parts[k];
        SortFrameNames(files);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& f : files) {
        if (!IsValidImageFile(f)) {
            QApplication::restoreOverrideCursor();
            MsgBox(InvalidImageFileMessage(f), platform::vbExclamation, kTitle);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            continue;
        }
        AddListItem(f);
    }
    QApplication::restoreOverrideCursor();
    if (frames_.count() >= 1) {
        btnDelete->setEnabled(true);
        btnUp->setEnabled(true);
        btnDown->setEnabled(true);
        selectEntry(frames_.count() - 1);
        btnAnimate->setEnabled(frames_.count() > 1);
        txtFrameDelay->setEnabled(frames_.count() > 1);
        UpdateCaption(true);
    }
}

void frmCreateEET::AddListItem(const QString& strFileName) {
    try {
        const ImportResult r = ImportFrames(strFileName);
        if (!r.error.isEmpty()) {
            QApplication::restoreOverrideCursor();
            MsgBox(r.error, platform::vbExclamation, kTitle);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        for (const QString& p : r.framePaths) {
            Frame f;
            f.path = p;
            f.text = p;
            if (!DrawFrameHolder(p, &f.holder, &f.tag)) {
                QApplication::restoreOverrideCursor();
                MsgBox(QStringLiteral("Filename [") + p + QStringLiteral("] inside EET is invalid!"),
                       platform::vbExclamation, kTitle);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            frames_.append(f);
            auto* item = new QListWidgetItem(p);
            item->setData(Qt::UserRole, frames_.count() - 1);
            lstImageFiles->blockSignals(true);
            lstImageFiles->addItem(item);
            lstImageFiles->blockSignals(false);
        }
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.AddListItem(strFileName)"), {strFileName}, kErrOptions);
    }
}

void frmCreateEET::selectEntry(int index) {
    if (index < 0 || index >= lstImageFiles->count()) {
        lstImageFiles->setCurrentRow(-1);
        showPreview(-1);
        return;
    }
    if (lstImageFiles->currentRow() == index) showPreview(index);
    else lstImageFiles->setCurrentRow(index);
}

void frmCreateEET::showPreview(int index) {
    if (index < 0 || index >= frames_.count()) {
        picBitMap->clear();
        picBitMap->setProperty("tag", QString());
        return;
    }
    const Frame& f = frames_.at(index);
    if (f.holder.isNull()) picBitMap->clear();
    else picBitMap->setPixmap(QPixmap::fromImage(f.holder));
    picBitMap->setProperty("tag", f.tag);
    const QStringList wh = f.tag.split(QLatin1Char(':'));
    if (wh.size() == 2)
        picBitMap->setToolTip(QStringLiteral("Image dimensions: ") + wh[0] + QStringLiteral(" x ") + wh[1]);
}

void frmCreateEET::lstImageFiles_Click() { showPreview(lstImageFiles->currentRow()); }

void frmCreateEET::updateFrameButtons() {
    const int n = frames_.count();
    btnDelete->setEnabled(n > 0);
    btnUp->setEnabled(n > 0);
    btnDown->setEnabled(n > 0);
    btnAnimate->setEnabled(n >= 2);
    txtFrameDelay->setEnabled(n >= 2);
}

void frmCreateEET::btnDelete_Click() {
    const int index = lstImageFiles->currentRow();
    if (index < 0) return;
    RemoveItem(index);
    UpdateCaption(true);
    showPreview(-1);
    selectEntry(index < lstImageFiles->count() ? index : lstImageFiles->count() - 1);
    updateFrameButtons();
}

void frmCreateEET::RemoveItem(int iIndexToDelete) {
    try {
        lstImageFiles->blockSignals(true);
        delete lstImageFiles->takeItem(iIndexToDelete);
        for (int k = iIndexToDelete; k < lstImageFiles->count(); ++k) lstImageFiles->item(k)->setData(Qt::UserRole, k);
        lstImageFiles->setCurrentRow(-1);
        lstImageFiles->blockSignals(false);
        frames_.remove(iIndexToDelete);
        if (frames_.empty()) CleanupTempFiles();
    } catch (...) {
        lstImageFiles->blockSignals(false);
        pw::ErrorIn(QStringLiteral("frmCreateEET.RemoveItem(iIndexToDelete)"), {iIndexToDelete}, kErrOptions);
    }
}

void frmCreateEET::moveFrame(int from, int to) {
    QListWidgetItem* a = lstImageFiles->item(from);
    QListWidgetItem* b = lstImageFiles->item(to);
    const QString t = a->text();
    a->setText(b->text());
    b->setText(t);
    frames_.swap(from, to);
    selectEntry(to);
    UpdateCaption(true);
}

void frmCreateEET::btnUp_Click() {
    const int i = lstImageFiles->currentRow();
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
    if (txtFrameDelay->text().isEmpty()) txtFrameDelay->setText(QStringLiteral("250"));
    double v = 0;
    if (!delayValue(txtFrameDelay->text(), &v) || v > 65535 || v < 0) {
        MsgBox(kDelayRange, platform::vbExclamation, kTitle);
        return;
    }
    const int interval = int(std::llround(v));
    btnAnimate->setText(kStop);
    // A delay of 0 plays no ticks: the first frame stays until Stop.
    if (interval > 0) tmrAnimate->start(interval);
    selectEntry(0);
    setEditButtons(false);
}

void frmCreateEET::tmrAnimate_Timer() {
    const int n = lstImageFiles->count();
    if (n == 0) {
        stopPlayback();
        return;
    }
    const int i = lstImageFiles->currentRow();
    selectEntry(i == n - 1 || i < 0 ? 0 : i + 1);
}

bool frmCreateEET::txtFrameDelay_KeyPress(int key, const QString& text) {
    if (key == Qt::Key_Backspace) return true;
    if (text.size() != 1 || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9')) return false;
    const QString before = txtFrameDelay->text();
    if (before.size() > 6) return false;
    double v = 0;
    if (delayValue(before, &v) && v > 65535) return false;
    return true;
}

void frmCreateEET::txtFrameDelay_Validate() {
    double v = 0;
    if (!delayValue(txtFrameDelay->text(), &v) || std::llround(v) < 1 || std::llround(v) > 65535)
        MsgBox(kDelayRange, platform::vbExclamation, kTitle);
}

bool frmCreateEET::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtFrameDelay) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Editing and moving keys pass; characters go through the filter.
            if (k->text().isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
                k->modifiers() & Qt::ControlModifier)
                return false;
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return false;
            return !txtFrameDelay_KeyPress(k->key(), k->text());
        }
        if (e->type() == QEvent::FocusOut) {
            auto* f = static_cast<QFocusEvent*>(e);
            if (f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, this, [this] { txtFrameDelay_Validate(); });
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmCreateEET::CleanupTempFiles() {
    try {
        QString folder = TempFolder();
        EmptyFolder(folder, false);
        openFolder_.clear();
    } catch (...) {
        pw::ErrorIn(QStringLiteral("frmCreateEET.CleanupTempFiles()"), {}, kErrOptions);
    }
}

void frmCreateEET::mnuFileNew_Click() {
    stopPlayback();
    if (!PromptAndSaveChanges()) return;
    frames_.clear();
    CleanupTempFiles();
    lstImageFiles->blockSignals(true);
    lstImageFiles->clear();
    lstImageFiles->blockSignals(false);
    showPreview(-1);
    setEditButtons(false);
    btnAnimate->setEnabled(false);
    txtFrameDelay->setEnabled(false);
    btnAnimate->setText(kAnimate);
    currentFile_.clear();
    txtFileName->setText(kNoFile);
    UpdateCaption(true);
    mnuFileSave->setEnabled(true);
    mnuFileSaveAs->setEnabled(true);
    btnAdd->setEnabled(true);
}

void frmCreateEET::mnuFileOpen_Click() {
    OpenFile();
    mnuFileSave->setEnabled(true);
    mnuFileSaveAs->setEnabled(true);
    if (!playing()) btnAdd->setEnabled(true);
}

void frmCreateEET::mnuFileExit_Click() {
    if (!PromptAndSaveChanges()) return;
    CleanupTempFiles();
    dirty_ = false;
    frames_.clear();
    hide();
    QApplication::quit();
}

void frmCreateEET::mnuHelpAbout_Click() {
    frmHelpAbout about(this);
    about.exec();
}

void frmCreateEET::closeEvent(QCloseEvent* e) {
    bool goOn = false;
    guarded(QStringLiteral("frmCreateEET.Form_QueryUnload(Cancel,UnloadMode)"), [&] { goOn = PromptAndSaveChanges(); });
    if (!goOn) {
        e->ignore();
        return;
    }
    stopPlayback();
    CleanupTempFiles();
    e->accept();
}

bool frmCreateEET::SaveFile(bool bSaveAs) {
    try {
        if (!bSaveAs && !dirty_) return true;
        if (frames_.empty()) {
            if (!currentFile_.isEmpty() && dirty_) {
                const int a = MsgBox(QStringLiteral("There are no files to save. Do you want to delete the file [") +
                                         currentFile_ + QStringLiteral("]?"),
                                     platform::vbYesNo, QStringLiteral("Save"));
                if (a == platform::vbYes && QFileInfo(currentFile_).isFile()) {
                    QFile::remove(currentFile_);
                    UpdateCaption(false);
                }
            }
            dirty_ = false;
            return true;
        }
        QString target = currentFile_;
        if (bSaveAs || target.isEmpty()) {
            for (;;) {
                const QString chosen = ShowFileDialog(false, QStringLiteral("eet Files"), QStringLiteral("*.eet"));
                if (chosen.trimmed().isEmpty()) {
                    if (MsgBox(QStringLiteral("The filename is empty. Do you want to enter another filename?"),
                               platform::vbYesNo, QStringLiteral("Save As")) == platform::vbYes)
                        continue;
                    return false;
                }
                if (QFileInfo::exists(chosen)) {
                    const int a = MsgBox(QStringLiteral("Do you want to overwrite the existing file?"),
                                         platform::vbYesNoCancel, kTitle);
                    if (a == platform::vbNo) continue;
                    if (a != platform::vbYes) return false;
                }
                target = chosen;
                break;
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        const bool ok = SaveFramesToEet(frames_.paths(), target, &error, [](int, int) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QApplication::restoreOverrideCursor();
        if (!ok) {
            MsgBox(error, platform::vbExclamation, kTitle);
            return false;
        }
        currentFile_ = target;
        UpdateCaption(false);
        txtFileName->setText(currentFile_);
        return true;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        pw::ErrorIn(QStringLiteral("frmCreateEET.SaveFile(bSaveAs)"), {bSaveAs}, kErrOptions);
    }
    return false;
}

void frmCreateEET::OpenFile(const QString& strEETFileName) {
    try {
        stopPlayback();
        if (!PromptAndSaveChanges()) return;
        QString name = strEETFileName;
        if (name.isEmpty()) {
            platform::FileDialogRequest req;
            req.filter = QStringLiteral("eet files (*.eet)|*.eet");
            req.defaultExt = QStringLiteral(".eet");
            req.title = QStringLiteral("Please select an EET file");
            name = platform::fileDialogService().showOpen(req);
            const int nul = int(name.indexOf(QChar(0)));
            if (nul >= 0) name.truncate(nul);
        }
        if (name.isEmpty()) return;
        if (!QFileInfo(name).isFile()) {
            MsgBox(QStringLiteral("File [") + name + QStringLiteral("] does NOT exist!\r\n"), platform::vbExclamation, kTitle);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OpenedAnimation opened;
        QString error;
        const bool ok = OpenEetFrames(name, &opened, &error, [](int, int) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QApplication::restoreOverrideCursor();
        if (!ok) {
            MsgBox(error, platform::vbExclamation, kTitle);
            return;
        }
        // The whole file was read: the new frames take the old ones' place.
        QString previous = openFolder_;
        openFolder_ = opened.folder;
        if (!previous.isEmpty()) EmptyFolder(previous, true);
        frames_.replace(std::move(opened.frames));
        lstImageFiles->blockSignals(true);
        lstImageFiles->clear();
        for (int i = 0; i < frames_.count(); ++i) {
            auto* item = new QListWidgetItem(frames_.at(i).text);
            item->setData(Qt::UserRole, i);
            lstImageFiles->addItem(item);
        }
        lstImageFiles->blockSignals(false);
        currentFile_ = name;
        UpdateCaption(false);
        txtFileName->setText(currentFile_);
        if (frames_.count() > 0) {
            btnDelete->setEnabled(true);
            btnUp->setEnabled(true);
            btnDown->setEnabled(true);
            btnAnimate->setEnabled(true);
            txtFrameDelay->setEnabled(true);
            selectEntry(0);
            lstImageFiles->setFocus();
        }
        if (!opened.undrawable.isEmpty()) {
            QStringList lines;
            for (int k = 0; k < opened.undrawable.size() && k < 10; ++k)
                lines << QStringLiteral("Filename [") + opened.undrawable[k] + QStringLiteral("] inside EET is invalid!");
            if (opened.undrawable.size() > 10)
                lines << QStringLiteral("(and ") + QString::number(opened.undrawable.size() - 10) + QStringLiteral(" more)");
            MsgBox(lines.join(QStringLiteral("\r\n")), platform::vbExclamation, kTitle);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        pw::ErrorIn(QStringLiteral("frmCreateEET.OpenFile(strEETFileName)"), {strEETFileName}, kErrOptions);
    }
}

} // namespace flipbook
