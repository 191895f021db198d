/*
 * Builds the main window with its Serial and Network tabs and keeps it in step with MainModel. A
 * user action reaches the model through the connections made in wire(), which call a model method
 * or write a field of m_.ui; syncFromModel() copies the model's fields back into the widgets, also
 * when the model emits changed. While syncing_ is set, value-change handlers do not write to the
 * model. build() has to run first, because wiring and syncing use the widgets it creates. The
 * window also opens the listener, debug and log windows, and Form_Unload() closes them.
 */
#include "download_program/gui/frmmain.h"

#include "download_program/BcastListener.h"
#include "download_program/MainModel.h"
#include "download_program/Quaylink.h"
#include "download_program/XdldExchange.h"
#include "download_program/gui/frmAbout.h"
#include "download_program/gui/frmBcastListener.h"
#include "download_program/gui/frmDebug.h"
#include "download_program/gui/frmLog.h"
#include "download_program/gui/frmPortErr.h"
#include "download_program/gui/frmXDLD.h"
#include "download_program/modLog.h"
#include "download_program/modShared.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::MsgBox;

namespace fieldcast {
namespace {

// Shared by comboBaud and comboXDLDBaud. Neither box is editable, so setCurrentText() can select a
// rate only if it stands in this list.
const QStringList kBaudRates{"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
// Suggestions for the two block size boxes, which are editable and take other digits as well.
const QStringList kBlockSizes{"256", "480", "512", "1024", "2048", "4000"};

// A list box one item high: the item at its top is its value.
QListWidget* oneItemList(const QStringList& items, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->addItems(items);
    // Scrolling by item makes the scroll bar count in rows; the valueChanged handler in wire()
    // uses its value as a row number.
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // sizeHintForRow() gives -1 for an empty list, and the font height plus 4 takes over then.
    // With a row of 18 pixels and a frame of 1 the box becomes 18 + 2 * 1 + 2 = 22 pixels high.
    const int h = std::max(l->sizeHintForRow(0), l->fontMetrics().height() + 4);
    l->setFixedHeight(h + 2 * l->frameWidth() + 2);
    // The width comes from a sample text, the scroll bar and 16 spare pixels, not from the items,
    // so an entry added later does not widen the box.
    l->setFixedWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("usr8 ")) +
                     l->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
    return l;
}

// A port field shows the longest port number whole in its own font, however
// narrow the window: it is at least as wide as the style's line edit around
// that text, the line edit's own margin on either side (2 pixels) and the
// cursor.
void fitPortField(QLineEdit* e) {
    // Applies the style and its font now, before the first show, so that the metrics read below
    // are the ones the field will be drawn with.
    e->ensurePolished();
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    const QMargins margins = e->textMargins();
    const int cursor = e->style()->pixelMetric(QStyle::PM_TextCursorWidth, &opt, e);
    // A cursor width of 0 still counts as 1. With a text 35 pixels wide, no text margins and a
    // cursor of 1, the contents need 35 + 4 + 1 = 40 pixels, and the style adds its frame to that.
    const int text = e->fontMetrics().horizontalAdvance(QStringLiteral("65535")) + 2 * 2 + margins.left() +
                     margins.right() + std::max(cursor, 1);
    const int width =
        e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e->sizeHint().height()), e).width();
    // The limits are raised, never lowered: a minimum of 60 and a maximum of 80 both become 90 if
    // 90 pixels are needed. The maximum is worked out second so that it cannot end up below the
    // new minimum.
    e->setMinimumWidth(std::max(e->minimumWidth(), width));
    e->setMaximumWidth(std::max(e->maximumWidth(), e->minimumWidth()));
}

// The item at the top is the list's current item; scrolling moves both.
void setTop(QListWidget* l, int index) {
    // The scroll is done even when the row is already current, since the list may have been hidden
    // when the row was chosen. item() returns null for an index outside the list, and then nothing
    // is scrolled.
    if (l->currentRow() != index) l->setCurrentRow(index);
    if (QListWidgetItem* item = l->item(index)) l->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// currentRow() is -1 when no item is current, as after clear(); that is read as the first row.
int topOf(QListWidget* l) { return std::max(0, l->currentRow()); }

// Words of one permission digit.
QString permissionWords(int d) {
    // The digit is the sum of read 4, write 2 and execute 1: 5 gives "read & execute", 6 gives
    // "read & write", and 0 gives an empty string.
    QStringList w;
    if (d >= 4) w << QStringLiteral("read");
    if (d == 2 || d == 3 || d == 6 || d == 7) w << QStringLiteral("write");
    if (d % 2) w << QStringLiteral("execute");
    return w.join(QStringLiteral(" & "));
}

// QLabel has no clicked signal, so the hand cursor is only the look of a link. The click itself is
// the mouse release caught in eventFilter(), for which the filter has to be installed on the label
// separately.
QLabel* clickableLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

QString frmmain::mainCaption(const QString& version) {
    // Major, minor and revision: 2.8.0.3 is shown as 2.8.3.
    const QStringList parts = version.split(QLatin1Char('.'));
    // Without a version the title stands alone, with no row of zeros after it.
    if (version.isEmpty()) return QLatin1String(kProgramTitle);
    // Four parts take the last one as revision, fewer take the third. value() gives an empty
    // string past the end and toInt() turns that into 0, so 2.8 is shown as 2.8.0, and 2.08.3
    // loses its leading zero and becomes 2.8.3.
    QStringList shown{QString::number(parts.value(0).toInt()), QString::number(parts.value(1).toInt()),
                      QString::number(parts.value(parts.size() >= 4 ? 3 : 2).toInt())};
    return QLatin1String(kProgramTitle) + QLatin1Char(' ') + shown.join(QLatin1Char('.'));
}

// The order matters: the widgets must exist before they are wired, searched for event filters and
// filled. The closing sync replaces the start values that build() gave them with those of the
// model.
frmmain::frmmain(MainModel& model, QWidget* parent) : QMainWindow(parent), m_(model) {
    setWindowTitle(mainCaption(QCoreApplication::applicationVersion()));
    build();
    wire();
    // The window's keys reach it from every text box too.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    // Some of these fields already got the filter in build(). Installing the same filter again
    // only moves it to the front, so an event is still seen once.
    for (QComboBox* c : findChildren<QComboBox*>()) c->installEventFilter(this);
    // The model opens this dialog and the next through hooks. Each dialog lives on the stack and
    // blocks in exec(), so control returns to the model after it has been closed. The hooks
    // capture this window, which is why the destructor clears them.
    m_.showXdldModal = [this] {
        frmXDLD dlg(m_.xdld(), m_, this);
        dlg.exec();
    };
    m_.portBusyDialog = [this] {
        frmPortErr dlg(m_.st.port, this);
        dlg.exec();
        return dlg.retry();
    };
    syncFromModel();
}

frmBcastListener* frmmain::listener() const { return listener_; }
frmDebug* frmmain::debugConsole() const { return debug_; }

// The model is held by reference and can outlive the window; a hook left in place would then call
// into a destroyed object.
frmmain::~frmmain() {
    m_.showXdldModal = nullptr;
    m_.portBusyDialog = nullptr;
}

// Creates the widgets tab by tab with captions, tool tips and layouts. Apart from a few event
// filters it attaches no behaviour, and texts such as "Disconnected" stand until the first sync.
void frmmain::build() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setSizeConstraint(QLayout::SetMinimumSize);  // the window grows with the permissions panel
    lblTalvoren = clickableLabel(QStringLiteral("Talvoren"), central);
    lblTalvoren->setToolTip(QStringLiteral("About"));
    lblTalvoren->setStyleSheet(QStringLiteral("color: palette(highlight); font-weight: bold;"));
    lblTalvoren->installEventFilter(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(lblTalvoren);
    outer->addLayout(top);

    STab = new QTabWidget(central);
    outer->addWidget(STab);

    // --- Serial tab ---
    auto* serial = new QWidget;
    auto* sl = new QVBoxLayout(serial);
    auto* portBaud = new QHBoxLayout;
    // Radio buttons exclude each other within one parent widget. The ports in Frame1, the rates in
    // Frame2 and the Full and Partial buttons in frameMode are therefore separate groups; moving a
    // button to another parent changes its group.
    Frame1 = new QGroupBox(QStringLiteral("Com Port"), serial);
    auto* f1 = new QGridLayout(Frame1);
    optCom1 = new QRadioButton(QStringLiteral("COM1"), Frame1);
    optCom2 = new QRadioButton(QStringLiteral("COM2"), Frame1);
    optComOther = new QRadioButton(QStringLiteral("COM3"), Frame1);
    comboCom = new QComboBox(Frame1);
    // Index i stands for COM(i + 3): index 0 is COM3 and index 252 is COM255. The model is handed
    // this index and gives it back as comboComIndex, so the order and the first number must stay
    // as they are.
    for (int n = 3; n <= 255; ++n) comboCom->addItem(QStringLiteral("COM") + QString::number(n));
    f1->addWidget(optCom1, 0, 0);
    f1->addWidget(optCom2, 1, 0);
    f1->addWidget(optComOther, 2, 0);
    f1->addWidget(comboCom, 2, 1);
    Frame2 = new QGroupBox(QStringLiteral("Baud Rate"), serial);
    Frame2->setToolTip(QStringLiteral("Set baud rate for serial file transfer"));
    auto* f2 = new QGridLayout(Frame2);
    b115200 = new QRadioButton(QStringLiteral("115200"), Frame2);
    b19200 = new QRadioButton(QStringLiteral("19200"), Frame2);
    b9600 = new QRadioButton(QStringLiteral("9600"), Frame2);
    // It has no caption because the box beside it shows the rate it stands for.
    bOther = new QRadioButton(QString(), Frame2);
    comboBaud = new QComboBox(Frame2);
    comboBaud->addItems(kBaudRates);
    f2->addWidget(b115200, 0, 0);
    f2->addWidget(b19200, 1, 0);
    f2->addWidget(b9600, 2, 0);
    f2->addWidget(bOther, 3, 0);
    f2->addWidget(comboBaud, 3, 1);
    portBaud->addWidget(Frame1);
    portBaud->addWidget(Frame2);
    sl->addLayout(portBaud);

    auto* checks = new QHBoxLayout;
    checkSendXDLD = new QCheckBox(QStringLiteral("Send XDLD Command"), serial);
    checkSendXDLD->setToolTip(
        QStringLiteral("Send the file using the XDLD command. Requires Screen Runner to be running on the device."));
    chkSFLS = new QCheckBox(QStringLiteral("Send SFL Command"), serial);
    checks->addWidget(checkSendXDLD);
    checks->addWidget(chkSFLS);
    checks->addStretch();
    sl->addLayout(checks);

    // Options of the XDLD and SFL commands share this frame. syncFromModel() shows the frame and
    // its parts separately, following the model's visibility flags.
    frameMode = new QGroupBox(serial);
    auto* fm = new QGridLayout(frameMode);
    lblXDLDBaud = new QLabel(QStringLiteral("Baud Rate:"), frameMode);
    comboXDLDBaud = new QComboBox(frameMode);
    comboXDLDBaud->addItems(kBaudRates);
    comboXDLDBaud->setToolTip(QStringLiteral("Set baud rate for XDLD command ONLY"));
    optSerialFull = new QRadioButton(QStringLiteral("Full"), frameMode);
    optSerialFull->setToolTip(QStringLiteral(
        "A 'full' download will erase all application files and config parameters on the device first"));
    optSerialPartial = new QRadioButton(QStringLiteral("Partial"), frameMode);
    optSerialPartial->setToolTip(QStringLiteral(
        "A 'partial' download leaves existing files on the device intact and dumps the new ones on top"));
    checkSerialRestartApp = new QCheckBox(QStringLiteral("Restart Application"), frameMode);
    checkSerialRestartApp->setToolTip(QStringLiteral("Restart the application after the download finishes"));
    checkSerialRestartDevice = new QCheckBox(QStringLiteral("Restart Device"), frameMode);
    checkSerialRestartDevice->setToolTip(QStringLiteral("Restart the device after the download finishes"));
    // A box of its own lets the model show, hide and disable the two SFL options together.
    frameSFLSOptions = new QGroupBox(frameMode);
    auto* fso = new QHBoxLayout(frameSFLSOptions);
    chkSFLStreamS = new QCheckBox(QStringLiteral("Stream"), frameSFLSOptions);
    chkSFLStreamS->setToolTip(QStringLiteral("Enable SFL streaming"));
    chkSFLXDATS = new QCheckBox(QStringLiteral("XDAT"), frameSFLSOptions);
    chkSFLXDATS->setToolTip(QStringLiteral("Enable SFL XDAT confirmation messages"));
    fso->addWidget(chkSFLStreamS);
    fso->addWidget(chkSFLXDATS);
    lblSFLBlockSizeS = new QLabel(QStringLiteral("Block Size:"), frameMode);
    comboSFLBlockSizeS = new QComboBox(frameMode);
    comboSFLBlockSizeS->setEditable(true);
    comboSFLBlockSizeS->addItems(kBlockSizes);
    // The pattern also matches an empty text, so the field can be cleared. It limits the
    // characters, not the size of the number. The Network tab's block size box uses the same
    // validator.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    comboSFLBlockSizeS->setValidator(digits);
    fm->addWidget(lblXDLDBaud, 0, 0);
    fm->addWidget(comboXDLDBaud, 0, 1);
    fm->addWidget(optSerialFull, 1, 0);
    fm->addWidget(optSerialPartial, 1, 1);
    fm->addWidget(checkSerialRestartApp, 2, 0);
    fm->addWidget(checkSerialRestartDevice, 2, 1);
    fm->addWidget(frameSFLSOptions, 3, 0, 1, 2);
    fm->addWidget(lblSFLBlockSizeS, 4, 0);
    fm->addWidget(comboSFLBlockSizeS, 4, 1);
    sl->addWidget(frameMode);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File to send:"), serial));
    txtfile = new QLineEdit(serial);
    txtfile->setAcceptDrops(true);
    // Double clicks and dropped files on this field are handled in eventFilter().
    txtfile->installEventFilter(this);
    cmdfile = new QPushButton(QStringLiteral("Browse"), serial);
    fileRow->addWidget(txtfile, 1);
    fileRow->addWidget(cmdfile);
    sl->addLayout(fileRow);
    auto* sButtons = new QHBoxLayout;
    sButtons->addStretch();
    cmdDownload = new QPushButton(QStringLiteral("Send"), serial);
    cmdExit = new QPushButton(QStringLiteral("Exit"), serial);
    sButtons->addWidget(cmdDownload);
    sButtons->addWidget(cmdExit);
    sl->addLayout(sButtons);
    sl->addStretch();
    STab->addTab(serial, QStringLiteral("Serial"));

    // --- Network tab ---
    auto* net = new QWidget;
    auto* nl = new QVBoxLayout(net);
    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(new QLabel(QStringLiteral("Destination IP:"), net));
    comboIP = new QComboBox(net);
    comboIP->setEditable(true);
    // Enter must not add the typed address as an item: syncFromModel() compares the item count
    // with the model's list and would refill the box.
    comboIP->setInsertPolicy(QComboBox::NoInsert);
    comboIP->installEventFilter(this);
    ipRow->addWidget(comboIP, 1);
    chkListener = new QCheckBox(QStringLiteral("Bcast Listener"), net);
    chkListener->setToolTip(QStringLiteral("Open Bcast Listener (JQL43+)"));
    ipRow->addWidget(chkListener);
    nl->addLayout(ipRow);
    auto* fileRowN = new QHBoxLayout;
    fileRowN->addWidget(new QLabel(QStringLiteral("File to send:"), net));
    txtfilen = new QLineEdit(net);
    txtfilen->setAcceptDrops(true);
    txtfilen->installEventFilter(this);
    cmdBrowse = new QPushButton(QStringLiteral("Browse"), net);
    fileRowN->addWidget(txtfilen, 1);
    fileRowN->addWidget(cmdBrowse);
    nl->addLayout(fileRowN);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Download Type:"), net));
    optNetworkFull = new QRadioButton(QStringLiteral("Full"), net);
    optNetworkFull->setToolTip(QStringLiteral("Erases /home/usr1 files and environment variables on Jq4 devices"));
    optNetworkPartial = new QRadioButton(QStringLiteral("Partial"), net);
    typeRow->addWidget(optNetworkFull);
    typeRow->addWidget(optNetworkPartial);
    typeRow->addStretch();
    nl->addLayout(typeRow);
    auto* sflRow = new QHBoxLayout;
    chkSFLN = new QCheckBox(QStringLiteral("Send SFL Command"), net);
    chkSFLN->setToolTip(
        QStringLiteral("Send the file using the SFL command. Requires Screen Runner to be running on the device."));
    lblSFLPort = new QLabel(QStringLiteral("Port:"), net);
    txtSFLPort = new QLineEdit(net);
    txtSFLPort->setToolTip(QStringLiteral("TCPIP port for sending SFL command to device (default: 9001)"));
    // The limit is set before fitPortField(), which raises it if the longest port number needs
    // more than 70 pixels. Set afterwards, it could cut the field down again.
    txtSFLPort->setMaximumWidth(70);
    fitPortField(txtSFLPort);
    chkSFLStreamN = new QCheckBox(QStringLiteral("Stream"), net);
    chkSFLStreamN->setToolTip(QStringLiteral("Enable SFL streaming"));
    chkSFLXDATN = new QCheckBox(QStringLiteral("XDAT"), net);
    chkSFLXDATN->setToolTip(QStringLiteral("Enable SFL XDAT confirmation messages"));
    lblSFLBlockSizeN = new QLabel(QStringLiteral("Block Size:"), net);
    comboSFLBlockSizeN = new QComboBox(net);
    comboSFLBlockSizeN->setEditable(true);
    comboSFLBlockSizeN->addItems(kBlockSizes);
    comboSFLBlockSizeN->setValidator(digits);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSFLN, lblSFLPort, txtSFLPort, chkSFLStreamN, chkSFLXDATN,
                                                      lblSFLBlockSizeN, comboSFLBlockSizeN})
        sflRow->addWidget(w);
    sflRow->addStretch();
    nl->addLayout(sflRow);
    auto* options = new QGroupBox(QStringLiteral("Download Options"), net);
    auto* ol = new QHBoxLayout(options);
    auto* pre = new QGroupBox(QStringLiteral("Pre-Download"), options);
    auto* prel = new QVBoxLayout(pre);
    chkSetRTC = new QCheckBox(QStringLiteral("Set Time/Date"), pre);
    chkSetRTC->setToolTip(QStringLiteral("Set the Time / Date on target device to that of your computer"));
    chkKillApps = new QCheckBox(QStringLiteral("Kill Running Apps"), pre);
    chkKillApps->setToolTip(QStringLiteral("Terminates any running 'usr' applications on target device (JQ4 only)"));
    prel->addWidget(chkSetRTC);
    prel->addWidget(chkKillApps);
    auto* post = new QGroupBox(QStringLiteral("Post-Download"), options);
    auto* postl = new QVBoxLayout(post);
    chkReboot = new QCheckBox(QStringLiteral("Reboot Jq"), post);
    chkReboot->setToolTip(QStringLiteral("Reboots target device"));
    chkRunApp = new QCheckBox(QStringLiteral("Run App"), post);
    chkRunApp->setToolTip(QStringLiteral("Launches the installed user application on the Jq device"));
    postl->addWidget(chkReboot);
    postl->addWidget(chkRunApp);
    ol->addWidget(pre);
    ol->addWidget(post);
    nl->addWidget(options);

    cmdMore = clickableLabel(QStringLiteral(" + "), net);
    Label13 = new QLabel(QStringLiteral("More"), net);
    // Label and text start hidden. The panel below is also opened by calls to cmdMore_Click() from
    // the key handler, from tabChanged() and from syncFromModel().
    cmdMore->hide();
    Label13->hide();
    framePerms = new QGroupBox(net);
    auto* pl = new QGridLayout(framePerms);
    lblPort = new QLabel(QStringLiteral("Port:"), framePerms);
    txtPort = new QLineEdit(framePerms);
    txtPort->setToolTip(QStringLiteral("Quaylink TCPIP Port (default: 5142)"));
    txtPort->setMinimumWidth(60);
    txtPort->setMaximumWidth(80);
    fitPortField(txtPort);
    pl->addWidget(lblPort, 0, 0);
    pl->addWidget(txtPort, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("Permissions:"), framePerms), 0, 2);
    const QStringList names{QStringLiteral("Owner"), QStringLiteral("Group"), QStringLiteral("Others")};
    for (int i = 0; i < 3; ++i) {
        // The owner's list ends at 4, so read permission cannot be taken from the owner here,
        // while group and others go down to 0. The digits fall from 7, so the row is 7 minus the
        // digit: row 2 is digit 5.
        listNetP[i] = oneItemList(i == 0 ? QStringList{"7", "6", "5", "4"} : QStringList{"7", "6", "5", "4", "3", "2", "1", "0"},
                                  framePerms);
        pl->addWidget(new QLabel(names[i], framePerms), 1, 3 + i);
        pl->addWidget(listNetP[i], 0, 3 + i);
    }
    pl->addWidget(new QLabel(QStringLiteral("Owner:"), framePerms), 0, 6);
    // Filled from the model's own list so that a row number here means the same name as
    // listNetOTop there. Ctrl+Shift+F10 adds a name to the model's list later, and the sync then
    // refills this one.
    listNetO = oneItemList(m_.ui.listNetO, framePerms);
    listNetO->setToolTip(QStringLiteral("Sets the owner of the downloaded files on the target device when the "
                                        "network loader was not started by a user"));
    pl->addWidget(listNetO, 0, 7);
    framePerms->hide();
    auto* moreRow = new QHBoxLayout;
    moreRow->addWidget(cmdMore);
    moreRow->addWidget(Label13);
    moreRow->addStretch();
    nl->addLayout(moreRow);
    nl->addWidget(framePerms);
    auto* nButtons = new QHBoxLayout;
    nButtons->addStretch();
    cmdSend = new QPushButton(QStringLiteral("Send"), net);
    cmdExitN = new QPushButton(QStringLiteral("Exit"), net);
    nButtons->addWidget(cmdSend);
    nButtons->addWidget(cmdExitN);
    nl->addLayout(nButtons);
    nl->addStretch();
    STab->addTab(net, QStringLiteral("Network"));

    // --- status ---
    auto* statusBox = new QGroupBox(central);
    auto* stl = new QGridLayout(statusBox);
    ProgBar = new QProgressBar(statusBox);
    // The model's progress is taken as a percentage; syncFromModel() clamps it to this range.
    ProgBar->setRange(0, 100);
    lblStatus = new QLabel(QStringLiteral("Disconnected"), statusBox);
    lbletl = new QLabel(QStringLiteral("Estimated Time Left:"), statusBox);
    lblTime = new QLabel(QStringLiteral("0 s"), statusBox);
    stl->addWidget(lblStatus, 0, 0, 1, 3);
    stl->addWidget(ProgBar, 1, 0);
    stl->addWidget(lbletl, 1, 1);
    stl->addWidget(lblTime, 1, 2);
    outer->addWidget(statusBox);
    setCentralWidget(central);
    // Files are dropped on the two file fields, not on the window as a whole.
    setAcceptDrops(false);
}

// Buttons are connected by clicked, which setChecked() does not emit, so a sync does not run these
// handlers. Text and combo box signals such as textChanged are emitted for changes made by the
// program too; their handlers test syncing_ instead.
void frmmain::wire() {
    // Run after a model call, because the model may have changed other controls in answer to the
    // click.
    auto after = [this] { syncFromModel(); };
    connect(&m_, &MainModel::changed, this, [this] { syncFromModel(); });
    connect(optCom1, &QRadioButton::clicked, this, [this, after] { m_.optCom1_Click(); after(); });
    connect(optCom2, &QRadioButton::clicked, this, [this, after] { m_.optCom2_Click(); after(); });
    connect(optComOther, &QRadioButton::clicked, this, [this, after] { m_.optComOther_Click(); after(); });
    // activated comes from a choice made by the user, not from setCurrentIndex() in a sync, so no
    // test of syncing_ is needed.
    connect(comboCom, &QComboBox::activated, this, [this, after](int i) { m_.selectComboCom(i); after(); });
    for (auto [button, rate] : {std::pair{b115200, "115200"}, std::pair{b19200, "19200"}, std::pair{b9600, "9600"}})
        connect(button, &QRadioButton::clicked, this, [this, after, r = QString::fromLatin1(rate)] {
            m_.selectBaudOption(r);
            after();
        });
    // Shared by the button and the box, so picking 38400 in the box also selects bOther. The four
    // flags are written together to leave exactly one set, and the rate goes into both the control
    // state and st.baud.
    auto otherBaud = [this, after] {
        m_.ui.b115200 = m_.ui.b19200 = m_.ui.b9600 = false;
        m_.ui.bOther = true;
        m_.ui.comboBaud = comboBaud->currentText();
        m_.st.baud = m_.ui.comboBaud;
        after();
    };
    connect(bOther, &QRadioButton::clicked, this, otherBaud);
    connect(comboBaud, &QComboBox::activated, this, otherBaud);
    connect(checkSendXDLD, &QCheckBox::clicked, this, [this, after](bool on) { m_.setCheckSendXDLD(on); after(); });
    connect(chkSFLS, &QCheckBox::clicked, this, [this, after](bool on) { m_.setChkSFLS(on); after(); });
    connect(checkSerialRestartApp, &QCheckBox::clicked, this, [this, after](bool on) { m_.setCheckSerialRestartApp(on); after(); });
    connect(checkSerialRestartDevice, &QCheckBox::clicked, this,
            [this, after](bool on) { m_.setCheckSerialRestartDevice(on); after(); });
    // The model holds the choice as two flags. They are always written as a pair, because
    // syncFromModel() sets each button from its own flag.
    connect(optSerialFull, &QRadioButton::clicked, this, [this, after] {
        m_.ui.optSerialFull = true;
        m_.ui.optSerialPartial = false;
        after();
    });
    connect(optSerialPartial, &QRadioButton::clicked, this, [this, after] {
        m_.ui.optSerialFull = false;
        m_.ui.optSerialPartial = true;
        after();
    });
    // Written straight into the model with no sync, since the check box already shows its new
    // state.
    connect(chkSFLStreamS, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkSFLStreamS = on; });
    connect(chkSFLXDATS, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkSFLXDATS = on; });
    // setCurrentText() in a sync emits this signal as well. The test keeps such a change from
    // being written back as if the user had made it.
    connect(comboXDLDBaud, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.comboXDLDBaud = t;
    });
    connect(comboSFLBlockSizeS, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.comboSFLBlockSizeS = t;
    });
    // Each typed character passes through setTxtfile(), and the sync then shows what the model
    // made of it. During a sync the handler has to return early, or setText() would call into the
    // model halfway through the copy.
    connect(txtfile, &QLineEdit::textChanged, this, [this, after](const QString& t) {
        if (syncing_) return;
        m_.setTxtfile(t);
        after();
    });
    connect(txtfilen, &QLineEdit::textChanged, this, [this, after](const QString& t) {
        if (syncing_) return;
        m_.setTxtfilen(t);
        after();
    });
    connect(cmdfile, &QPushButton::clicked, this, [this] { cmdfile_Click(false); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdfile_Click(true); });
    connect(cmdDownload, &QPushButton::clicked, this, [this] { m_.runGuarded([this] { m_.cmdDownload_Click(); }); });
    // The caption decides what the button does: "Exit" closes the window, any other text hands the
    // click to the model. The caption is set from cmdExitCaption in a sync, so changing the word
    // there or here means changing both.
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (cmdExit->text() == QLatin1String("Exit")) close();
        else m_.cmdExit_Click();
    });
    connect(cmdSend, &QPushButton::clicked, this, [this] { m_.runNetworkSend(false); });
    // Works like cmdExit, with the Network tab's own caption and its own model method.
    connect(cmdExitN, &QPushButton::clicked, this, [this] {
        if (cmdExitN->text() == QLatin1String("Exit")) close();
        else m_.cmdExitN_Click();
    });
    // Emitted for typing and for picking an address from the list, so the model follows both.
    connect(comboIP, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.comboIP = t;
    });
    connect(optNetworkFull, &QRadioButton::clicked, this, [this] {
        m_.ui.optNetworkFull = true;
        m_.ui.optNetworkPartial = false;
    });
    connect(optNetworkPartial, &QRadioButton::clicked, this, [this] {
        m_.ui.optNetworkFull = false;
        m_.ui.optNetworkPartial = true;
    });
    // This one needs the sync: the flag decides whether the SFL fields are visible and whether
    // Full, Partial and Kill Running Apps can be used.
    connect(chkSFLN, &QCheckBox::clicked, this, [this, after](bool on) { m_.ui.chkSFLN = on; after(); });
    connect(chkSFLStreamN, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkSFLStreamN = on; });
    connect(chkSFLXDATN, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkSFLXDATN = on; });
    connect(txtSFLPort, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.txtSFLPort = t;
    });
    connect(txtPort, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.txtPort = t;
    });
    connect(comboSFLBlockSizeN, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!syncing_) m_.ui.comboSFLBlockSizeN = t;
    });
    connect(chkSetRTC, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkSetRTC = on; });
    connect(chkKillApps, &QCheckBox::clicked, this, [this](bool on) { m_.ui.chkKillApps = on; });
    connect(chkReboot, &QCheckBox::clicked, this, [this, after](bool on) { m_.setChkReboot(on); after(); });
    connect(chkRunApp, &QCheckBox::clicked, this, [this, after](bool on) { m_.setChkRunApp(on); after(); });
    // Turns scrolling into a choice: the scroll bar's value is the top row, it becomes the current
    // row, and currentRowChanged then runs the handlers below. Values of a list that is not
    // visible are ignored, so a change of layout while the panel is closed cannot alter the
    // selection.
    for (QListWidget* l : {listNetP[0], listNetP[1], listNetP[2], listNetO})
        connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l, [l](int v) {
            if (l->isVisible() && v != l->currentRow()) l->setCurrentRow(v);
        });
    for (int i = 0; i < 3; ++i)
        connect(listNetP[i], &QListWidget::currentRowChanged, this, [this, i] { listNetP_Scroll(i); });
    connect(listNetO, &QListWidget::currentRowChanged, this, [this] { listNetO_Scroll(); });
    connect(chkListener, &QCheckBox::clicked, this, [this](bool on) { chkListener_Click(on); });
    // Also emitted when a sync switches the tab; tabChanged() returns at once in that case.
    connect(STab, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
    // A label, so its click arrives in eventFilter() as a mouse release.
    cmdMore->installEventFilter(this);
}

// Copies the model's control state into the widgets. syncing_ stops a nested call, as setting a
// widget can emit signals that lead back here, and it tells the handlers that the change is not
// the user's. It is cleared on the last line, so a return added in between would block every later
// sync.
void frmmain::syncFromModel() {
    if (syncing_) return;
    syncing_ = true;
    const Controls& u = m_.ui;
    if (STab->currentIndex() != u.STab) {
        STab->setCurrentIndex(u.STab);
        // Set by hand because tabChanged() does nothing during a sync; the next switch by the user
        // is judged against this value.
        previousTab_ = u.STab;
    }
    lblStatus->setText(u.lblStatus);
    // A value outside the bar's range would be ignored and leave the old one standing; 104 is
    // shown as 100.
    ProgBar->setValue(qBound(0, u.ProgBar, 100));
    lbletl->setVisible(u.lbletlVisible);
    lblTime->setVisible(u.lblTimeVisible);
    lblTime->setText(u.lblTime);
    lblTalvoren->setEnabled(u.lblTalvorenEnabled);

    optCom1->setChecked(u.optCom1);
    optCom2->setChecked(u.optCom2);
    optComOther->setChecked(u.optComOther);
    comboCom->setCurrentIndex(u.comboComIndex);
    b115200->setChecked(u.b115200);
    b19200->setChecked(u.b19200);
    b9600->setChecked(u.b9600);
    bOther->setChecked(u.bOther);
    // The checked button of an exclusive group cannot be unchecked by setChecked(false). When the
    // model has no rate selected, exclusivity is lifted for each button while it is cleared;
    // otherwise the last rate would stay marked.
    if (!(u.b115200 || u.b19200 || u.b9600 || u.bOther)) {
        for (QRadioButton* b : {b115200, b19200, b9600, bOther}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    comboBaud->setCurrentText(u.comboBaud);
    checkSendXDLD->setChecked(u.checkSendXDLD);
    chkSFLS->setChecked(u.chkSFLS);
    frameMode->setVisible(u.frameModeVisible);
    frameSFLSOptions->setVisible(u.frameSFLSOptionsVisible);
    lblXDLDBaud->setVisible(u.xdldBaudVisible);
    comboXDLDBaud->setVisible(u.xdldBaudVisible);
    lblSFLBlockSizeS->setVisible(u.sflBlockSizeSVisible);
    comboSFLBlockSizeS->setVisible(u.sflBlockSizeSVisible);
    if (comboXDLDBaud->currentText() != u.comboXDLDBaud) comboXDLDBaud->setCurrentText(u.comboXDLDBaud);
    optSerialFull->setChecked(u.optSerialFull);
    optSerialPartial->setChecked(u.optSerialPartial);
    checkSerialRestartApp->setChecked(u.checkSerialRestartApp);
    checkSerialRestartDevice->setChecked(u.checkSerialRestartDevice);
    chkSFLStreamS->setChecked(u.chkSFLStreamS);
    chkSFLXDATS->setChecked(u.chkSFLXDATS);
    if (comboSFLBlockSizeS->currentText() != u.comboSFLBlockSizeS) comboSFLBlockSizeS->setCurrentText(u.comboSFLBlockSizeS);
    // The comparison matters while the user types: each change leads to a sync, and setText()
    // would move the cursor to the end of the field even if the text were the same. The other
    // editable fields are compared for the same reason.
    if (txtfile->text() != u.txtfile) txtfile->setText(u.txtfile);

    // clear() empties the edit field as well, and the first item added to an empty box becomes its
    // text. The address therefore has to be put back after the refill, which the next comparison
    // does. syncing_ keeps the texts passing through the field out of the model.
    if (comboIP->count() != u.comboIPList.size()) {
        comboIP->clear();
        comboIP->addItems(u.comboIPList);
    }
    if (comboIP->currentText() != u.comboIP) comboIP->setEditText(u.comboIP);
    if (txtfilen->text() != u.txtfilen) txtfilen->setText(u.txtfilen);
    optNetworkFull->setChecked(u.optNetworkFull);
    optNetworkPartial->setChecked(u.optNetworkPartial);
    chkSFLN->setChecked(u.chkSFLN);
    // The SFL fields are shown only while the SFL command is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{chkSFLStreamN, chkSFLXDATN, lblSFLPort, txtSFLPort, lblSFLBlockSizeN,
                                                      comboSFLBlockSizeN})
        w->setVisible(u.chkSFLN);
    // These three do not apply to an SFL send. They are disabled but not cleared, so the earlier
    // choice is there again when the SFL box is unticked.
    chkKillApps->setEnabled(!u.chkSFLN);
    optNetworkPartial->setEnabled(!u.chkSFLN);
    optNetworkFull->setEnabled(!u.chkSFLN);
    if (txtSFLPort->text() != u.txtSFLPort) txtSFLPort->setText(u.txtSFLPort);
    chkSFLStreamN->setChecked(u.chkSFLStreamN);
    chkSFLXDATN->setChecked(u.chkSFLXDATN);
    if (comboSFLBlockSizeN->currentText() != u.comboSFLBlockSizeN) comboSFLBlockSizeN->setCurrentText(u.comboSFLBlockSizeN);
    chkSetRTC->setChecked(u.chkSetRTC);
    chkKillApps->setChecked(u.chkKillApps);
    chkReboot->setChecked(u.chkReboot);
    chkRunApp->setChecked(u.chkRunApp);
    if (txtPort->text() != u.txtPort) txtPort->setText(u.txtPort);
    // Moving a list emits currentRowChanged, but listNetP_Scroll() returns at once here, so the
    // model's values are read and not overwritten.
    for (int i = 0; i < 3; ++i) {
        setTop(listNetP[i], u.listNetPTop[i]);
        listNetP[i]->setEnabled(u.listNetPEnabled);
    }
    // Happens when a name has been added to the model's list. The refill has to come before
    // setTop(), since clear() leaves the list without a current row.
    if (listNetO->count() != u.listNetO.size()) {
        listNetO->clear();
        listNetO->addItems(u.listNetO);
    }
    setTop(listNetO, u.listNetOTop);
    // The hidden owner stands out while it is the chosen one.
    const bool root = u.owner() == QLatin1String("root");
    listNetO->setStyleSheet(root ? QStringLiteral("color: red; font-weight: bold;") : QString());
    // Opens the panel so that a chosen owner "root" is not out of sight. isVisible() alone would
    // not do: it is also false while the Serial tab is in front or the window is not shown yet.
    // cmdMore_Click() toggles, so calling it with panelShown_ set would close the panel.
    if (root && !framePerms->isVisible() && panelShown_ == 0) cmdMore_Click();

    cmdSend->setEnabled(u.cmdSendEnabled);
    cmdExitN->setText(u.cmdExitNCaption);
    cmdExit->setText(u.cmdExitCaption);
    chkSFLN->setEnabled(u.frameSFLNEnabled);
    cmdBrowse->setEnabled(u.cmdBrowseEnabled);
    cmdDownload->setEnabled(u.cmdDownloadEnabled);
    checkSendXDLD->setEnabled(u.checkSendXDLDEnabled);
    chkSFLS->setEnabled(u.chkSFLSEnabled);
    Frame1->setEnabled(u.frame1Enabled);
    Frame2->setEnabled(u.frame2Enabled);
    frameSFLSOptions->setEnabled(u.frameSFLSOptionsEnabled);
    cmdfile->setEnabled(u.cmdfileEnabled);
    syncing_ = false;
}

// Runs when the current row of a permission list changes, by scrolling, by keyboard or by a click.
// It brings that row to the top, stores it in the model and puts the meaning of the digit in the
// tool tip, such as "read & execute" for 5.
void frmmain::listNetP_Scroll(int i) {
    if (syncing_) return;
    const int top = topOf(listNetP[i]);
    setTop(listNetP[i], top);
    m_.ui.listNetPTop[i] = top;
    listNetP[i]->setToolTip(permissionWords(m_.ui.permissionDigit(i).digitValue()));
}

// Unlike listNetP_Scroll() this also runs during a sync, to keep the tool tip on the model's
// owner. Only a change by the user is stored and followed by a sync, which colours the list for
// "root" and opens the panel if needed.
void frmmain::listNetO_Scroll() {
    if (!syncing_) m_.ui.listNetOTop = topOf(listNetO);
    setTop(listNetO, topOf(listNetO));
    optNetworkFull->setToolTip(QStringLiteral("Cleans /home/") + m_.ui.owner() + QStringLiteral("/* and environment variables"));
    if (!syncing_) syncFromModel();
}

// Asks for a file on behalf of either tab. Both store it through setTxtfile(); the network variant
// also resets the permissions.
void frmmain::cmdfile_Click(bool network) {
    platform::FileDialogRequest r;
    r.title = QStringLiteral("Select File to Download");
    r.filter = QStringLiteral("All Files (*.*)|*.*|JQ Packages (*.tgz, *.tar, *.gz, *.ipk, *.ram)|"
                              "*.tgz; *.tar; *.gz; *.bz2; *.ipk; *.ram|");
    r.initialDir = GetFieldcastSetting(QStringLiteral("lastDir"));
    // The last file is offered again only if it still exists.
    if (!m_.ui.txtfile.isEmpty() && QFileInfo::exists(m_.ui.txtfile)) r.fileName = m_.ui.txtfile;
    const QString chosen = platform::fileDialogService().showOpen(r);
    // An empty answer means that the dialog was cancelled, and the model stays as it is.
    if (chosen.isEmpty()) return;
    m_.setTxtfile(chosen);
    if (network) {
        // The default permissions depend on whether the file is executable. They are set before
        // the sync so that the lists show them along with the file name.
        m_.setDefaultPermissions(isExecutableFile(chosen));
        syncFromModel();
        // Puts the focus on the tab's send button, so that the transfer can be started from the
        // keyboard.
        cmdSend->setFocus();
    } else {
        syncFromModel();
        cmdDownload->setFocus();
    }
}

// Toggles the permissions panel. panelShown_ records whether it is meant to be open, which
// isVisible() cannot tell while the other tab is in front; the two have to be changed together.
void frmmain::cmdMore_Click() {
    if (panelShown_ != 0) {
        panelShown_ = 0;
        framePerms->hide();
    } else {
        panelShown_ = 1;
        framePerms->show();
        // Repeats the positions from the model, because scrolling a list while it is hidden may
        // not have taken effect.
        for (int i = 0; i < 3; ++i) setTop(listNetP[i], m_.ui.listNetPTop[i]);
        setTop(listNetO, m_.ui.listNetOTop);
    }
}

// Index 0 is the Serial tab and 1 the Network tab. previousTab_ holds the tab being left, since
// the signal delivers only the new one.
void frmmain::tabChanged(int index) {
    if (syncing_) return;
    const int previous = previousTab_;
    if (previous == 1 && index == 0 && m_.ui.cmdExitNCaption != QLatin1String("Exit")) {
        // Going back emits currentChanged again and enters this method a second time with index 1.
        // previousTab_ is still 1 then, so that call just stores the same tab once more.
        STab->setCurrentIndex(1);  // a network transfer runs
        return;
    }
    previousTab_ = index;
    m_.ui.STab = index;
    // The permissions panel closes on the Serial tab, unless it shows the
    // hidden owner "root" as the chosen one.
    if (previous == 1 && index == 0 && panelShown_ != 0 && m_.ui.owner() != QLatin1String("root")) cmdMore_Click();
    else if (previous == 0 && index == 1 && m_.st.hiddenOptions == 1 && panelShown_ == 0) cmdMore_Click();
    // An open debug window is told of the switch; its IP frame belongs to the Network tab.
    if (debug_ && debug_->isVisible()) debug_->showIPFrame(index == 1);
}

void frmmain::chkListener_Click(bool on) {
    if (!on) {
        if (listener_) listener_->close();
        return;
    }
    // On success the box stays ticked, as the user's click has left it.
    if (startBcastListener()) return;
    // Asked before the listener is closed below, because the window deletes itself on closing and
    // its model cannot be counted on afterwards.
    const bool inUse = listener_ && listener_->model().addressInUse();
    if (inUse) {
        MsgBox(QStringLiteral("Another instance of Fieldcast is already listening for Bcasts.\r"
                              "Close that one first and then try again."),
               platform::vbInformation, QStringLiteral("Unable to Start Bcast Listener"));
    } else {
        // The UDP port named is one above the number in the port field: 5142 gives 5143. Text that
        // is not a number counts as 0.
        MsgBox(QStringLiteral("The Bcast Listener failed to start. Verify that you are connected to the internet and "
                              "that UDP port ") +
                   QString::number(m_.ui.txtPort.trimmed().toInt() + 1) + QStringLiteral(" is not already open."),
               platform::vbOKOnly, QLatin1String(kProgramTitle));
    }
    // A listener that did not start is not kept. setChecked() does not emit clicked, so unticking
    // the box does not run this method again.
    if (listener_) listener_->close();
    chkListener->setChecked(false);
}

// Creates the listener window if there is none, then starts it and returns whether that worked.
// The window is deleted when it is closed, so listener_ has to read as null after that for a new
// one to be made.
bool frmmain::startBcastListener() {
    if (!listener_) {
        listener_ = new frmBcastListener(*this);
        listener_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return listener_->start();
}

void frmmain::listenerClosed() {
    // Changes the box without emitting clicked, so chkListener_Click() does not try to close the
    // listener a second time. A main window that is not visible is left alone.
    if (isVisible()) chkListener->setChecked(false);
}

// One debug window serves all calls: if it is already open, init() just gives it the new address
// and message.
void frmmain::openDebug(const QString& ip, const QString& msg, bool send) {
    if (!debug_) {
        debug_ = new frmDebug(*this);
        debug_->setAttribute(Qt::WA_DeleteOnClose);
    }
    debug_->init(ip, msg, send);
}

void frmmain::showLog() {
    // Switched on again at each call, because closing the log window switches logging off.
    logSettings().loggingOn = true;
    if (!log_) {
        log_ = new frmLog(this);
        log_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Placed before it is first shown, the log window's position is that of
    // its frame, which the window manager draws only once it is shown.
    log_->updatePosition(this);
    log_->show();
}

// The log window hangs from the bottom edge, which a move shifts and so does
// a change of height (a box that shows more controls, a drag of the frame).
void frmmain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Skipped while no log window is on screen; showLog() places it when it is opened again.
    if (log_ && log_->isVisible()) log_->updatePosition(this);
}

void frmmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (log_ && log_->isVisible()) log_->updatePosition(this);
}

void frmmain::keyPressEvent(QKeyEvent* event) {
    // Other modifier bits, such as the one for the keypad, are masked out so that the exact
    // comparisons below do not fail because of them.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F10 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Works once: a second press finds hiddenOptions set and does nothing, so "root" is not
        // added twice. The longer list in the model no longer matches the widget's count, and the
        // sync refills the widget from it.
        if (m_.st.hiddenOptions == 0) {
            m_.st.hiddenOptions = 1;
            m_.ui.listNetO << QStringLiteral("root");
            if (panelShown_ == 0) cmdMore_Click();
            syncFromModel();
        }
        return;
    }
    // Both keys open the same window. The message offered depends on the tab: "XVER" on Serial, a
    // "MSG:" text on Network.
    if ((event->key() == Qt::Key_M || event->key() == Qt::Key_D) && mods == Qt::ControlModifier) {
        openDebug(isValidIP(m_.ui.comboIP),
                  m_.ui.STab == 0 ? QStringLiteral("XVER") : QStringLiteral("MSG:enter a message here"), false);
        return;
    }
    if (event->key() == Qt::Key_L && mods == Qt::ControlModifier) {
        showLog();
        return;
    }
    // Keys not used here go to the base class for their normal handling.
    QMainWindow::keyPressEvent(event);
}

// Sees the events of the line edits, the combo boxes and the two clickable labels before they do.
// Returning true ends the event here; what no branch claims goes on to its widget through the last
// line.
bool frmmain::eventFilter(QObject* watched, QEvent* event) {
    // The window sees its keys before its controls do.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(event);
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((k->key() == Qt::Key_F10 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) ||
            (mods == Qt::ControlModifier && (k->key() == Qt::Key_M || k->key() == Qt::Key_D || k->key() == Qt::Key_L))) {
            // A text box would take Ctrl+D (delete) for itself.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the override tells Qt to deliver the combination as an ordinary key
                // press and not as a shortcut. That press comes through this filter next and
                // reaches the call below.
                event->accept();
                return true;
            }
            // Called directly, and the event is then swallowed, so the field does not act on the
            // key as well and the window does not get it twice.
            keyPressEvent(k);
            return true;
        }
    }
    // isEnabled() has to be tested here because the filter runs ahead of the widget's own
    // handling, which is where Qt drops the mouse events of a disabled widget.
    if (watched == lblTalvoren && event->type() == QEvent::MouseButtonRelease && lblTalvoren->isEnabled()) {
        frmAbout about(this);
        about.exec();
        return true;
    }
    if (watched == cmdMore && event->type() == QEvent::MouseButtonRelease) {
        cmdMore_Click();
        return true;
    }
    if (watched == comboIP && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Stored first so that the send works with the address now in the field.
            m_.ui.comboIP = comboIP->currentText();
            m_.runNetworkSend(false);
            return true;
        }
    }
    if ((watched == txtfile || watched == txtfilen) && event->type() == QEvent::MouseButtonDblClick) {
        // Selects the whole path where a line edit would select one word.
        static_cast<QLineEdit*>(watched)->selectAll();
        return true;
    }
    if ((watched == txtfile || watched == txtfilen) &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves for
        // them. A drag without URLs is not accepted, yet true is returned, which keeps the line
        // edit from offering to take plain text itself.
        auto* d = static_cast<QDropEvent*>(event);
        if (d->mimeData()->hasUrls()) d->acceptProposedAction();
        return true;
    }
    if ((watched == txtfile || watched == txtfilen) && event->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = d->mimeData()->urls();
        // Of several dropped files the first is used. A URL that is not a local file is swallowed
        // without effect.
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
            const QString path = urls.first().toLocalFile();
            m_.setTxtfile(path);
            // Only a drop on the Network tab's field resets the permissions, just as in
            // cmdfile_Click().
            if (watched == txtfilen) m_.setDefaultPermissions(isExecutableFile(path));
            syncFromModel();
            d->acceptProposedAction();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing is never refused; Form_Unload() stops what is running before the event is accepted.
void frmmain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmmain::Form_Unload() {
    // Set at once because processEvents() and the message box below run the event loop, from which
    // a second close can arrive before the first is done.
    if (unloaded_) return;
    unloaded_ = true;
    // Read before cmdExitN_Click(), since the click may change the caption that shows whether a
    // transfer runs.
    const bool networkRunning = m_.ui.cmdExitNCaption == QLatin1String("Cancel");
    // The flag is set before events are processed, so work that resumes from the event loop
    // already finds it.
    m_.st.cancelled = true;
    m_.cmdExitN_Click();
    QCoreApplication::processEvents();
    // Silent mode skips the message, which would hold up the exit until somebody answers it.
    if (networkRunning && !m_.st.silent)
        MsgBox(QStringLiteral("File Transfer Aborted"), platform::vbOKOnly, QStringLiteral("Exiting.."));
    // Saved before the child windows go, as closing the log window also clears loggingOn.
    m_.saveSettings();
    if (listener_) listener_->close();
    if (debug_) debug_->close();
    if (log_) log_->close();
    QCoreApplication::processEvents();
}

} // namespace fieldcast
