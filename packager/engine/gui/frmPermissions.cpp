/*
 * Shows a PermissionsModel in check boxes and radio buttons and hands it to the engine when the
 * user confirms. Clicks on the mode boxes and options go to the model first, and then the controls
 * are redrawn from it, so the rules that link boxes stay in the model. The Ctrl key is reported to
 * the model from two places, an event filter on the boxes and the dialog's own key handlers. A
 * running flag makes Cancel and the close box wait for the engine call to return.
 */
#include "packager/engine/gui/frmPermissions.h"

#include "packager/engine/ArchiveEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace crateon {

// Engine and model are held by reference, so both must outlive the dialog; changes reach the
// caller's model at once, even if the user cancels later.
frmPermissions::frmPermissions(ArchiveEngine& engine, PermissionsModel& model, QWidget* parent)
    : QDialog(parent), engine_(engine), m_(model) {
    setWindowTitle(QStringLiteral("Set Permissions"));
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* frame7 = new QGroupBox(QStringLiteral("Permission Mode"));
    auto* f7 = new QVBoxLayout(frame7);
    auto* modes = new QHBoxLayout;
    optManual = new QRadioButton(QStringLiteral("Manual:"));
    optAuto = new QRadioButton(QStringLiteral("Automatic: Based On File Extensions"));
    optAuto->setToolTip(QStringLiteral("Executables: exe, jql, cmd, bin, bat, com, sh"));
    modes->addWidget(optManual);
    modes->addWidget(optAuto);
    f7->addLayout(modes);
    auto* classes = new QHBoxLayout;
    const char* frameNames[3] = {"Owner", "Group", "Everyone"};
    const char* boxNames[3] = {"Read", "Write", "Execute"};
    for (int c = 0; c < 3; ++c) {
        frames[c] = new QGroupBox(QLatin1String(frameNames[c]));
        auto* fl = new QVBoxLayout(frames[c]);
        for (int b = 0; b < 3; ++b) {
            auto* box = new QCheckBox(QLatin1String(boxNames[b]));
            // Boxes are numbered class by class, three to a class: Group is 1 and Write is 1, so
            // Group Write is 1 * 3 + 1 = 4. The model uses the same numbers, so the order of the
            // names above must not change alone.
            boxes[c * 3 + b] = box;
            fl->addWidget(box);
            box->installEventFilter(this);
            const int index = c * 3 + b;
            // The clicked signal comes from the user's action and not from setChecked, so
            // redrawing does not loop back here. All controls are redrawn because one click may
            // change more than its own box in the model.
            connect(box, &QCheckBox::clicked, this, [this, index](bool checked) {
                m_.setChecked(index, checked);
                syncFromModel();
            });
        }
        classes->addWidget(frames[c]);
    }
    f7->addLayout(classes);
    checkSubDirs = new QCheckBox(QStringLiteral("Include subdirectories && their contents"));
    f7->addWidget(checkSubDirs);
    top->addWidget(frame7);

    auto* lower = new QHBoxLayout;
    auto* exeCol = new QVBoxLayout;
    exeCol->addWidget(new QLabel(QStringLiteral("Executables:")));
    listExecutables = new QListWidget;
    for (const char* ext : PermissionsModel::kExecutableExtensions) {
        auto* item = new QListWidgetItem(QLatin1String(ext), listExecutables);
        // Leaving out ItemIsSelectable lets the user tick a row without highlighting it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    listExecutables->setMaximumHeight(110);
    exeCol->addWidget(listExecutables);
    lower->addLayout(exeCol);
    auto* right = new QVBoxLayout;
    lblItems = new QLabel(QStringLiteral("Items"));
    lblItems->setWordWrap(true);
    right->addWidget(lblItems);
    right->addStretch();
    cmdSetP = new QPushButton(QStringLiteral("Set Permissions"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    right->addWidget(cmdSetP);
    right->addWidget(cmdCancel);
    lower->addLayout(right);
    top->addLayout(lower);

    frameWait = new QWidget(this);
    frameWait->setAutoFillBackground(true);
    auto* wl = new QVBoxLayout(frameWait);
    wl->addStretch();
    wl->addWidget(new QLabel(QStringLiteral("Please Wait...")), 0, Qt::AlignCenter);
    wl->addWidget(new QLabel(QStringLiteral("Loading File Permissions")), 0, Qt::AlignCenter);
    wl->addStretch();
    frameWait->hide();

    connect(optManual, &QRadioButton::clicked, this, [this] {
        m_.setAutomatic(false);
        syncFromModel();
    });
    connect(optAuto, &QRadioButton::clicked, this, [this] {
        m_.setAutomatic(true);
        syncFromModel();
    });
    // Unlike clicked, toggled also fires on setChecked, so syncFromModel has to block this box's
    // signals.
    connect(checkSubDirs, &QCheckBox::toggled, this, [this](bool on) { m_.setSubDirs(on); });
    connect(cmdSetP, &QPushButton::clicked, this, &frmPermissions::cmdSetP_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (!running_) reject();
    });
    // Must come after all the controls are created, since it writes to nearly all of them.
    syncFromModel();
}

// Copies in one direction only, from model to controls. The signal blockers keep these writes from
// being taken for user input, and each releases its control at the end of its scope.
void frmPermissions::syncFromModel() {
    const QColor mixedColour = palette().color(QPalette::Shadow);
    for (int b = 0; b < PermissionsModel::BoxCount; ++b) {
        QCheckBox* box = boxes[b];
        const QSignalBlocker block(box);
        box->setChecked(m_.checked(b));
        box->setEnabled(m_.boxEnabled(b));
        QPalette p = box->palette();
        // Colour alone marks a mixed box; its tick still follows checked(b).
        p.setColor(QPalette::WindowText, m_.mixed(b) ? mixedColour : QColor(Qt::black));
        box->setPalette(p);
    }
    const QSignalBlocker b1(optManual), b2(optAuto), b3(checkSubDirs);
    // Qt does not let the checked button of an exclusive pair be unchecked directly, so the call
    // that passes true makes the switch. Both calls are needed to cover both directions.
    optManual->setChecked(!m_.automatic());
    optAuto->setChecked(m_.automatic());
    checkSubDirs->setVisible(m_.subDirsVisible());
    checkSubDirs->setChecked(m_.subDirs());
    lblItems->setText(m_.itemsCaption());
}

// Runs the engine on the model as it stands, since each click has already been stored there.
// running_ is set before the call and cleared before accept, so it covers just the time in which
// the engine works.
void frmPermissions::cmdSetP_Click() {
    running_ = true;
    setWindowTitle(QStringLiteral("Setting Permissions.."));
    cmdSetP->setText(QStringLiteral("Setting.."));
    cmdSetP->setEnabled(false);
    for (QGroupBox* f : frames) f->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine_.setPermissions(m_);
    // Override cursors are stacked, so each set needs its own restore or the wait cursor would
    // stay.
    QApplication::restoreOverrideCursor();
    running_ = false;
    cmdSetP->setEnabled(true);
    cmdSetP->setText(QStringLiteral("Set Permissions"));
    setWindowTitle(QStringLiteral("Set Permissions"));
    accept();
}

// The window sees the Ctrl key before its controls: while it is held, a box
// carries its linked boxes with it.
bool frmPermissions::eventFilter(QObject* watched, QEvent* event) {
    // The type check is what makes the cast to QKeyEvent valid. The key is only noted and then
    // passed on, so the boxes still handle it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Control) m_.setCtrl(event->type() == QEvent::KeyPress);
    }
    return QDialog::eventFilter(watched, event);
}

// Catches Ctrl when the focus is on a control without the filter and the key travels up to the
// dialog.
void frmPermissions::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control) m_.setCtrl(true);
    QDialog::keyPressEvent(e);
}

void frmPermissions::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control) m_.setCtrl(false);
    QDialog::keyReleaseEvent(e);
}

// An ignored close event keeps the window open, so the close box has no effect while
// setPermissions is working.
void frmPermissions::closeEvent(QCloseEvent* e) {
    if (running_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace crateon
