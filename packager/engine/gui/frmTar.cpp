/*
 * Lets the user edit a set of tar options and starts the packing from the same window. The
 * constructor copies the options into the controls; the output path is written back on each
 * change, because it decides whether appending is possible, while the rest is collected when
 * packing starts. The engine call is made directly from the button handler, and its result decides
 * whether the dialog closes or stays open for another try. While it runs, Cancel and Escape stop
 * the engine instead of closing the window, which works only if events are handled during the
 * call.
 */
#include "packager/engine/gui/frmTar.h"

#include "packager/engine/ArchiveEngine.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace crateon {

// Engine and options are held by reference and must outlive the dialog. The start values are set
// before the signals are connected, so filling the controls does not run the handlers below.
frmTar::frmTar(ArchiveEngine& engine, TarOptions& options, QWidget* parent)
    : QDialog(parent), engine_(engine), o_(options) {
    setWindowTitle(QStringLiteral("Create Tar File"));
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* outRow = new QHBoxLayout;
    outRow->addWidget(new QLabel(QStringLiteral("Output File:")));
    txtFileOut = new QLineEdit(o_.outputFile);
    txtFileOut->setObjectName(QStringLiteral("txtFileOut"));
    txtFileOut->setMinimumWidth(360);
    outRow->addWidget(txtFileOut, 1);
    cmdGetOut = new QPushButton(QStringLiteral("..."));
    cmdGetOut->setToolTip(QStringLiteral("Click to select an output file name & destination"));
    cmdGetOut->setFixedWidth(32);
    outRow->addWidget(cmdGetOut);
    top->addLayout(outRow);

    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("Add:")));
    lblAdd = new QLabel(o_.selectionSummary);
    addRow->addWidget(lblAdd, 1);
    top->addLayout(addRow);

    auto* middle = new QHBoxLayout;
    auto* outputOptions = new QGroupBox(QStringLiteral("Output Options"));
    outputOptions->setToolTip(QStringLiteral("Output file must be a '.tar' archive in order to append"));
    auto* oo = new QVBoxLayout(outputOptions);
    checkContentsOnly = new QCheckBox(QStringLiteral("Only Tar Contents of Selected Folder"));
    checkContentsOnly->setToolTip(QStringLiteral(
        "If unchecked, the selected folder will be tarred. If checked, just the contents of the selected folder "
        "will be placed in a tar file"));
    checkFolderContents = new QCheckBox(QStringLiteral("Include Parent Folder In Archive"));
    checkFolderContents->setToolTip(QStringLiteral(
        "If checked, the parent folder will be included in the tar archive, otherwise just the contents will be "
        "tarred"));
    oo->addWidget(checkContentsOnly);
    oo->addWidget(checkFolderContents);
    auto* mode = new QGroupBox(QStringLiteral("Output Mode"));
    mode->setToolTip(QStringLiteral("Output file must be a '.tar' archive in order to append"));
    auto* ml = new QHBoxLayout(mode);
    optNew = new QRadioButton(QStringLiteral("New file"));
    optNew->setToolTip(QStringLiteral("This option creates a new tar file"));
    optAppend = new QRadioButton(QStringLiteral("Append to file"));
    optAppend->setToolTip(QStringLiteral("This option appends the selected file to the desired tar file"));
    ml->addWidget(optNew);
    ml->addWidget(optAppend);
    oo->addWidget(mode);
    middle->addWidget(outputOptions);

    auto* attrs = new QGroupBox(QStringLiteral("File Attributes"));
    attrs->setToolTip(QStringLiteral("This will only set the owner/group for the files in the tar archive"));
    auto* al = new QVBoxLayout(attrs);
    checkOwner = new QCheckBox(QStringLiteral("Set Owner"));
    checkOwner->setToolTip(QStringLiteral("This option sets the Owner for all files in the created archive"));
    listOwner = new QListWidget;
    listOwner->setToolTip(QStringLiteral("Select the desired Owner"));
    // Row i stands for kTerminalOwners[i], which is why a row number is enough to name an owner.
    // ownerCount must be at least 1, for the height and the start row below, and no more than the
    // table's length.
    for (int i = 0; i < o_.ownerCount; ++i) {
        auto* item = new QListWidgetItem(QLatin1String(kTerminalOwners[i].name), listOwner);
        item->setData(Qt::UserRole, kTerminalOwners[i].uid);
    }
    listOwner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Makes the list one row high, so the row in view is the choice. A row of 17 pixels with a
    // frame of 1 gives 19.
    listOwner->setFixedHeight(listOwner->sizeHintForRow(0) + 2 * listOwner->frameWidth());
    // Scrolling by whole items keeps a row aligned with the top edge, where ownerTopIndex looks;
    // scrolling by pixels could leave half of one row and half of the next.
    listOwner->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    checkGroup = new QCheckBox(QStringLiteral("Set Group"));
    checkGroup->setToolTip(QStringLiteral("This option sets the Group for all files in the created archive"));
    al->addWidget(checkOwner);
    al->addWidget(listOwner);
    al->addWidget(checkGroup);
    middle->addWidget(attrs);
    top->addLayout(middle);

    auto* post = new QGroupBox(QStringLiteral("Post-Tar Archive Operation"));
    auto* pl = new QHBoxLayout(post);
    checkNetworkDownload = new QCheckBox(QStringLiteral("Download to Jq400 (network)"));
    checkNetworkDownload->setToolTip(QStringLiteral("Download archive to Jq400 series unit via network"));
    checkCopyToClipboard = new QCheckBox(QStringLiteral("Copy to Clipboard"));
    checkCopyToClipboard->setToolTip(QStringLiteral("Copy archive file to Windows clipboard"));
    checkSerialDownload = new QCheckBox(QStringLiteral("Download to Jq400 (serial)"));
    checkSerialDownload->setToolTip(QStringLiteral("Download archive to Jq400 series unit via serial cable"));
    pl->addWidget(checkNetworkDownload);
    pl->addWidget(checkCopyToClipboard);
    pl->addWidget(checkSerialDownload);
    top->addWidget(post);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdTar = new QPushButton(QStringLiteral("Create Tar"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    // Keeps Enter from pressing either of these buttons as the dialog's default; keyPressEvent
    // handles Enter in the path field itself.
    cmdTar->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdTar);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);

    // Start values.
    optNew->setChecked(!o_.appendMode);
    optAppend->setChecked(o_.appendMode);
    optAppend->setEnabled(o_.appendEnabled);
    checkOwner->setChecked(o_.setOwner);
    checkGroup->setChecked(o_.setGroup);
    // Set by hand because the connection that ties the list to checkOwner is made further down.
    listOwner->setEnabled(o_.setOwner);
    checkFolderContents->setChecked(o_.includeParent);
    // A hidden box keeps its tick, so readBack still returns the value the options came with.
    checkFolderContents->setVisible(o_.includeParentVisible);
    checkContentsOnly->setChecked(o_.contentsOnly);
    checkContentsOnly->setVisible(o_.contentsOnlyVisible);
    checkCopyToClipboard->setChecked(o_.copyToClipboard);
    checkSerialDownload->setChecked(o_.serialDownload);
    checkNetworkDownload->setChecked(o_.networkDownload);
    // The index is forced into the list's range so that item() finds a row: with four owners, 9
    // becomes 3 and -1 becomes 0. Placing the row at the top makes it the one ownerTopIndex
    // reports.
    listOwner->scrollToItem(listOwner->item(qBound(0, o_.ownerTopIndex, listOwner->count() - 1)),
                            QAbstractItemView::PositionAtTop);

    // Runs for typed text and for a path set by cmdGetOut_Click alike. The new path must be stored
    // before outputFileChanged is called, and appendEnabled is read only after it.
    connect(txtFileOut, &QLineEdit::textChanged, this, [this](const QString& t) {
        o_.outputFile = t;
        o_.outputFileChanged();
        optAppend->setEnabled(o_.appendEnabled);
        // Disabling a radio button does not uncheck it, so without this line "Append to file"
        // would stay chosen while greyed out.
        if (!o_.appendEnabled) optNew->setChecked(true);
    });
    connect(checkOwner, &QCheckBox::toggled, listOwner, &QWidget::setEnabled);
    connect(cmdTar, &QPushButton::clicked, this, &frmTar::cmdTar_Click);
    // Cancel while tar runs stops tar (the old package stays as it was).
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (running_) engine_.cancel();
        else reject();
    });
    connect(cmdGetOut, &QPushButton::clicked, this, &frmTar::cmdGetOut_Click);
    // The path was put in the field before textChanged was connected, so the check for it is made
    // once here.
    o_.outputFileChanged();
    optAppend->setEnabled(o_.appendEnabled);
}

// Takes the row at the top of the view, not the selected one, and falls back to row 0 when there
// is no item at that point.
int frmTar::ownerTopIndex() const {
    const QModelIndex top = listOwner->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
}

// Collects the whole state of the controls in the options. The owner row is stored even when "Set
// Owner" is off, so the choice in view is not lost.
void frmTar::readBack() {
    o_.outputFile = txtFileOut->text();
    o_.appendMode = optAppend->isChecked();
    o_.setOwner = checkOwner->isChecked();
    o_.setGroup = checkGroup->isChecked();
    o_.ownerTopIndex = ownerTopIndex();
    o_.includeParent = checkFolderContents->isChecked();
    o_.contentsOnly = checkContentsOnly->isChecked();
    o_.copyToClipboard = checkCopyToClipboard->isChecked();
    o_.serialDownload = checkSerialDownload->isChecked();
    o_.networkDownload = checkNetworkDownload->isChecked();
}

// Stores the controls first, as packTar sees only the options. running_ is true just around the
// call, and during that time Cancel and Escape mean "stop tar".
void frmTar::cmdTar_Click() {
    readBack();
    cmdTar->setEnabled(false);
    running_ = true;
    const bool close = engine_.packTar(o_);
    running_ = false;
    cmdTar->setEnabled(true);
    // The options are read again after the run, so the mode shown follows appendMode as packTar
    // left it.
    optNew->setChecked(!o_.appendMode);
    if (close) {
        accept();
        return;
    }
    // The dialog stays open here; with the old name selected, the user can type a new one straight
    // over it.
    if (o_.selectOutputText) {
        txtFileOut->setFocus();
        txtFileOut->selectAll();
    }
}

void frmTar::cmdGetOut_Click() {
    platform::FileDialogRequest r;
    r.title = QStringLiteral("Create Tar File");
    // Descriptions and pattern lists alternate, separated by '|', and the patterns within a list
    // are separated by semicolons.
    r.filter = QStringLiteral(
        "GZIP Compressed (*.tgz, *.gz, *.z, *.taz)|*.tgz; *.tar.gz;  *.z; *.taz|TAR File (*.tar)|*.tar|BZIP2 "
        "Compressed (*.bz2, *.bz, *.tbz2, *.tbz)|*.bz2; *.bz; *.tbz2; *.tbz|");
    r.initialDir = o_.saveDialogFolder;
    // Repeats until the user leaves the file dialog or settles on a name. An empty result means no
    // choice, and the path field keeps its text.
    for (;;) {
        const QString chosen = platform::fileDialogService().showSave(r);
        if (chosen.isEmpty()) return;
        // A link at that name is there even when it leads nowhere.
        const QFileInfo there(chosen);
        // The question is asked only when something is there already. Any answer but OK goes round
        // the loop and opens the file dialog again.
        if ((there.exists() || there.isSymLink()) &&
            platform::MsgBox(QLatin1Char('\'') + chosen + QStringLiteral("' already exists"), platform::vbOKCancel,
                             QStringLiteral("Select Anyway?")) != platform::vbOK)
            continue;
        // Setting the text fires textChanged, which stores the path and updates the append option,
        // so neither is done here.
        txtFileOut->setText(chosen);
        return;
    }
}

// Escape is caught only during a run; otherwise it goes to QDialog, which closes the window. Enter
// in the path field starts packing, and the early return keeps QDialog from also pressing a
// default button for the same key.
void frmTar::keyPressEvent(QKeyEvent* e) {
    if (running_ && e->key() == Qt::Key_Escape) {
        engine_.cancel();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && txtFileOut->hasFocus()) {
        cmdTar_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace crateon
