/*
 * Builds the engine's small dialogs in code, each with its own layout and button connections. The
 * owner dialog takes its choice from a list that shows one row at a time, calls the engine from
 * its button handler and closes when that call returns. The two notices only pass texts to a
 * shared base, which leaves the check box state for the caller to read. The extraction window
 * displays the status and progress it is given.
 */
#include "packager/engine/gui/SmallWindows.h"

#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/TarOptions.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace crateon {

// The engine is kept by reference and must outlive the dialog.
frmOwner::frmOwner(ArchiveEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine) {
    setWindowTitle(QStringLiteral("Set Owner"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    listOwner = new QListWidget;
    for (const TerminalOwner& t : kTerminalOwners) new QListWidgetItem(QLatin1String(t.name), listOwner);
    listOwner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows must be in the list before this line, since the height comes from row 0. A row of
    // 17 pixels and a frame of 1 give 17 + 2 = 19, room for a single row.
    listOwner->setFixedHeight(listOwner->sizeHintForRow(0) + 2 * listOwner->frameWidth());
    l->addWidget(listOwner);
    auto* b = new QHBoxLayout;
    cmdSetOwner = new QPushButton(QStringLiteral("Set Owner"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    b->addWidget(cmdSetOwner);
    b->addWidget(cmdCancel);
    l->addLayout(b);
    listOwner->setEnabled(true);
    connect(cmdSetOwner, &QPushButton::clicked, this, &frmOwner::cmdSetOwner_Click);
    // A disabled cmdSetOwner marks a running change, so this button does nothing until the run is
    // over.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (cmdSetOwner->isEnabled()) reject();
    });
}

// Looks up the item just inside the list's top left corner instead of the selected one, so
// scrolling alone changes the answer. With no item there it falls back to "usr1".
QString frmOwner::chosenOwner() const {
    const QModelIndex top = listOwner->indexAt(QPoint(2, 2));
    return top.isValid() ? top.data().toString() : QStringLiteral("usr1");
}

// The controls are disabled before the engine call so that they take no clicks if events are
// handled during it.
void frmOwner::cmdSetOwner_Click() {
    cmdSetOwner->setText(QStringLiteral("Setting.."));
    cmdSetOwner->setEnabled(false);
    listOwner->setEnabled(false);
    engine_.setOwnerRun(chosenOwner());
    cmdSetOwner->setText(QStringLiteral("Set Owner"));
    cmdSetOwner->setEnabled(true);
    accept();
}

NoticeWindow::NoticeWindow(const QString& caption, const QStringList& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setModal(true);
    setMinimumWidth(440);
    auto* l = new QVBoxLayout(this);
    for (const QString& t : texts) {
        auto* label = new QLabel(t);
        label->setWordWrap(true);
        l->addWidget(label);
    }
    auto* row = new QHBoxLayout;
    checkNoShow = new QCheckBox(QStringLiteral("Dont Show This Again"));
    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setDefault(true);
    row->addWidget(checkNoShow);
    row->addStretch();
    row->addWidget(OKButton);
    l->addLayout(row);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

Dialog::Dialog(QWidget* parent)
    : NoticeWindow(QStringLiteral("Crateon: Admin Error"),
                   {QStringLiteral("You must have Administrative privileges to change file permissions/ownership."),
                    QStringLiteral("These features may not work unless you obtain proper privileges."),
                    QStringLiteral("Please contact your system Administrator for more information.")},
                   parent) {}

frmPermsError::frmPermsError(QWidget* parent)
    : NoticeWindow(QStringLiteral("Crateon: Notice"),
                   {QStringLiteral("Crateon has detected that the 'Set Permissions' feature will most likely NOT work."),
                    QStringLiteral("This is due to one or more of the following reasons:"),
                    QStringLiteral("- Permissions cannot be modified for files/folders residing on a FAT32 partition"),
                    QStringLiteral("- You do not have proper privileges on the machine where this application resides")},
                   parent) {}

frmQuickExtract::frmQuickExtract(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Crateon"));
    // 4680 / 15 = 312 by 2430 / 15 = 162 pixels; a longer status text does not widen the window.
    setFixedSize(4680 / 15, 2430 / 15);
    auto* l = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("Preparing to extract tar package, please wait..."));
    lblStatus->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    // A hidden widget takes no room in the layout, so the bar needs space only once it is shown.
    ProgressBar1->hide();
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    l->addWidget(lblStatus);
    l->addWidget(ProgressBar1);
    l->addWidget(cmdCancel, 0, Qt::AlignCenter);
    // Cancel ends the program at once.
    connect(cmdCancel, &QPushButton::clicked, this, [] { platform::terminateProgram(0); });
}

void frmQuickExtract::setStatus(const QString& text) { lblStatus->setText(text); }

} // namespace crateon
