/*
 * Runs the dialog that sends one file over the network, from load to close. The constructor builds
 * the widgets, connects sender_ to the status widgets, then loads the workspace's file name and
 * the last address and decides whether the file is a package. Send checks the input and hands it
 * to sender_; its signals move the status widgets until its finished signal either closes the
 * dialog or resets it for another try. Every close goes through done(), which stops a running
 * transfer and stores the address.
 */
#include "packager/workspace/frmQuaylink.h"

#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/WorkspaceModel.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace crateon {

frmQuaylink::frmQuaylink(WorkspaceModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("frmQuaylink"));
    setWindowTitle(QStringLiteral("Download to Jq400 (Network)"));
    auto* top = new QVBoxLayout(this);

    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(new QLabel(QStringLiteral("Destination IP:")));
    for (int i = 0; i < 4; ++i) {
        txtIP[i] = new QLineEdit;
        txtIP[i]->setMaxLength(3);
        txtIP[i]->setFixedWidth(44);
        txtIP[i]->installEventFilter(this);
        ipRow->addWidget(txtIP[i]);
        if (i < 3) ipRow->addWidget(new QLabel(QStringLiteral(".")));
    }
    lblPort = new QLabel(QStringLiteral("Port:"));
    // The field starts hidden but still counts: cmdSend_Click reads its text either way, so 5142
    // is used unless the user shows the field with Ctrl+Shift+F10 and changes it.
    txtPort = new QLineEdit(QStringLiteral("5142"));
    txtPort->setFixedWidth(60);
    txtPort->installEventFilter(this);
    lblPort->setVisible(false);
    txtPort->setVisible(false);
    ipRow->addWidget(lblPort);
    ipRow->addWidget(txtPort);
    ipRow->addStretch();
    top->addLayout(ipRow);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File to Send:")));
    txtfile = new QLineEdit;
    txtfile->setReadOnly(true);
    txtfile->installEventFilter(this);
    fileRow->addWidget(txtfile);
    top->addLayout(fileRow);

    framePerms = new QGroupBox(QStringLiteral("Permissions:"));
    auto* pl = new QHBoxLayout(framePerms);
    auto triple = [&](const char* title, QCheckBox*& r, QCheckBox*& w, QCheckBox*& x) {
        auto* g = new QGroupBox(QString::fromLatin1(title));
        auto* l = new QVBoxLayout(g);
        r = new QCheckBox(QStringLiteral("Read"));
        w = new QCheckBox(QStringLiteral("Write"));
        x = new QCheckBox(QStringLiteral("Execute"));
        l->addWidget(r);
        l->addWidget(w);
        l->addWidget(x);
        pl->addWidget(g);
    };
    triple("Owner", checkOR, checkOW, checkOE);
    triple("Users", checkUR, checkUW, checkUE);
    triple("Everyone", checkER, checkEW, checkEE);
    // Owner Read stays ticked: the box is locked here, and presetPermissions() leaves it out when
    // it clears the others, so a plain file is sent with it whatever its own mode is.
    checkOR->setChecked(true);
    checkOR->setEnabled(false);
    checkOR->setToolTip(QStringLiteral("Owner Read permissions is required"));
    auto* ownerBox = new QVBoxLayout;
    ownerBox->addWidget(new QLabel(QStringLiteral("Owner:")));
    listNetO = new QListWidget;
    for (int i = 1; i <= 8; ++i) listNetO->addItem(QStringLiteral("usr") + QString::number(i));
    listNetO->setCurrentRow(0);
    // One row high. The items have to be added first, as sizeHintForRow() gives -1 for a row that
    // does not exist.
    listNetO->setFixedHeight(listNetO->sizeHintForRow(0) + 2 * listNetO->frameWidth());
    listNetO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listNetO->installEventFilter(this);
    ownerBox->addWidget(listNetO);
    ownerBox->addStretch();
    pl->addLayout(ownerBox);
    top->addWidget(framePerms);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("Status:")));
    lblStatus = new QLabel(QStringLiteral("Disconnected"));
    statusRow->addWidget(lblStatus, 1);
    lbletl = new QLabel(QStringLiteral("Estimated Time Left:"));
    lblTime = new QLabel(QStringLiteral("0 s"));
    lbletl->setVisible(false);
    lblTime->setVisible(false);
    statusRow->addWidget(lbletl);
    statusRow->addWidget(lblTime);
    top->addLayout(statusRow);
    ProgBar = new QProgressBar;
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    top->addWidget(ProgBar);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    cmdSend = new QPushButton(QStringLiteral("Send"));
    cmdExit = new QPushButton(QStringLiteral("Cancel"));
    cmdSend->installEventFilter(this);
    cmdExit->installEventFilter(this);
    bottom->addWidget(cmdSend);
    bottom->addWidget(cmdExit);
    top->addLayout(bottom);

    connect(cmdSend, &QPushButton::clicked, this, &frmQuaylink::cmdSend_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmQuaylink::cmdExit_Click);
    connect(&sender_, &QuaylinkSender::statusChanged, lblStatus, &QLabel::setText);
    connect(&sender_, &QuaylinkSender::progress, ProgBar, &QProgressBar::setValue);
    connect(&sender_, &QuaylinkSender::timeLeft, lblTime, &QLabel::setText);
    connect(&sender_, &QuaylinkSender::transferStarted, this, [this] {
        lbletl->setVisible(true);
        lblTime->setVisible(true);
    });
    connect(&sender_, &QuaylinkSender::logLine, this, [this](const QString& l) { model_.appendLogLine(l); });
    connect(&sender_, &QuaylinkSender::finished, this, [this](bool, bool closeDialog) {
        if (closeDialog) accept();
        else resetAll();
    });

    // Load.
    txtfile->setText(model.downloadFile());
    QCoreApplication::processEvents();
    const QString last = platform::GetSetting(QStringLiteral("Talvoren"), QStringLiteral("Crateon"),
                                              QStringLiteral("lastIP"));
    if (!last.isEmpty()) {
        const QStringList parts = last.split(QLatin1Char('.'));
        for (int i = 0; i < 4 && i < parts.size(); ++i) txtIP[i]->setText(parts.at(i));
    }
    // Has to follow the setText() above, as does presetPermissions(), which reads the same field.
    // One decision is enough because the user cannot edit txtfile.
    package_ = fieldcast::isPackageName(txtfile->text());
    if (package_) {
        framePerms->setVisible(false);
        heightTw_ = 3210;
    } else {
        presetPermissions();
        heightTw_ = 5355;
    }
    adjustSize();
}

frmQuaylink::~frmQuaylink() = default;

// Ticks the boxes from the file's mode on disk. stat() follows links, so a link shows its target's
// permissions; when it fails, all but Owner Read stay clear.
void frmQuaylink::presetPermissions() {
    for (QCheckBox* c : {checkOW, checkOE, checkUR, checkUW, checkUE, checkER, checkEW, checkEE}) c->setChecked(false);
    struct stat st;
    if (::stat(QFile::encodeName(txtfile->text()).constData(), &st) != 0) return;
    const QString m = modeString(st.st_mode);
    QCheckBox* rows[3][3] = {{checkOR, checkOW, checkOE}, {checkUR, checkUW, checkUE}, {checkER, checkEW, checkEE}};
    for (int r = 0; r < 3; ++r) {
        // The first of the ten letters is the type, so the triples begin at 1, 4 and 7.
        // "-rw-r--r--" gives "rw-", "r--" and "r--": read and write for the owner, read for the
        // other two.
        const QString triple = m.mid(1 + r * 3, 3);
        if (triple.contains(QLatin1Char('r'))) rows[r][0]->setChecked(true);
        if (triple.contains(QLatin1Char('w'))) rows[r][1]->setChecked(true);
        if (triple.contains(QLatin1Char('x'))) rows[r][2]->setChecked(true);
    }
}

// The flags run owner, users, everyone, each as read, write, execute, which is the order of the
// letters in modeString().
QString frmQuaylink::modeText() const {
    const bool bits[9] = {checkOR->isChecked(), checkOW->isChecked(), checkOE->isChecked(),
                          checkUR->isChecked(), checkUW->isChecked(), checkUE->isChecked(),
                          checkER->isChecked(), checkEW->isChecked(), checkEE->isChecked()};
    return modeDigits(bits);
}

QString frmQuaylink::owner() const {
    return listNetO->currentItem() ? listNetO->currentItem()->text() : QStringLiteral("usr1");
}

// Joins the boxes as they stand. cmdSend_Click calls it only once all four are filled, but done()
// may not: with 10 in the first box alone it gives "10...".
QString frmQuaylink::address() const {
    return txtIP[0]->text() + QLatin1Char('.') + txtIP[1]->text() + QLatin1Char('.') + txtIP[2]->text() +
           QLatin1Char('.') + txtIP[3]->text();
}

void frmQuaylink::cmdSend_Click() {
    const QString file = txtfile->text();
    if (file.isEmpty() || !FileClass::FileExists(file)) {
        platform::MsgBox(QStringLiteral("Please Select A Valid File to Send"), platform::vbCritical,
                         QStringLiteral("Unable to Send"));
        return;
    }
    for (QLineEdit* e : txtIP) {
        if (e->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Please Enter A Valid Destination IP Address"), platform::vbCritical,
                             QStringLiteral("Unable to Send"));
            return;
        }
    }
    bool portOk = false;
    const uint port = txtPort->text().toUInt(&portOk);
    // The upper bound protects the cast to quint16 below, where 65536 would wrap to 0. Text that
    // is no number leaves portOk false.
    if (txtPort->text().isEmpty() || !portOk || port == 0 || port > 65535) {
        platform::MsgBox(QStringLiteral("Please Enter A Valid Destination Port"), platform::vbCritical,
                         QStringLiteral("Unable to Send"));
        return;
    }
    // Stays off until resetAll(), so that a second click cannot start another transfer on the same
    // sender.
    cmdSend->setEnabled(false);
    const QString mode = package_ ? QStringLiteral("400") : modeText();
    const QString own = package_ ? QStringLiteral("usr1") : owner();
    sender_.start(address(), quint16(port), file, mode, own);
}

// Without a transfer this ends in accept() although nothing was sent, so the dialog's result does
// not tell a caller whether the file went out.
void frmQuaylink::cmdExit_Click() {
    if (sender_.running()) sender_.cancel();  // its end closes the dialog
    else accept();
}

// Takes back what a transfer changed but keeps the address, port, owner and permissions, so the
// user can send again at once.
void frmQuaylink::resetAll() {
    lbletl->setVisible(false);
    lblTime->setVisible(false);
    lblStatus->setText(QStringLiteral("Disconnected"));
    cmdSend->setEnabled(true);
    ProgBar->setValue(0);
}

void frmQuaylink::done(int r) {
    if (sender_.running()) {
        // Drops the handlers tied to this dialog first: a finished signal caused by cancel() would
        // otherwise call accept() and enter done() again, or run resetAll() during the close.
        sender_.disconnect(this);
        sender_.cancel();
    }
    // With all four boxes empty the address saved earlier is kept, not overwritten with "...".
    bool any = false;
    for (QLineEdit* e : txtIP) any = any || !e->text().isEmpty();
    if (any)
        platform::SaveSetting(QStringLiteral("Talvoren"), QStringLiteral("Crateon"), QStringLiteral("lastIP"), address());
    QDialog::done(r);
}

// Sees the keys of the widgets it was installed on before they do; returning true keeps the key
// from them.
bool frmQuaylink::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_F10 && ke->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
            portFieldShown = !portFieldShown;
            lblPort->setVisible(portFieldShown);
            txtPort->setVisible(portFieldShown);
            return true;
        }
        if (ke->key() == Qt::Key_Period) {
            for (int i = 0; i < 4; ++i) {
                if (o != txtIP[i]) continue;
                QString t = txtIP[i]->text();
                // A period closes the box and moves on, and an empty box becomes 0: typing
                // "10...5" into empty boxes gives 10, 0, 0 and 5. In the fourth box the focus
                // stays.
                t.remove(QLatin1Char('.'));
                if (t.isEmpty()) t = QStringLiteral("0");
                txtIP[i]->setText(t);
                if (i < 3) {
                    txtIP[i + 1]->setFocus();
                    txtIP[i + 1]->selectAll();
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace crateon
