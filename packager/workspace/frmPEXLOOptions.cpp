/*
 * Lets the user choose a COM port, baud rate and console option, then runs an external serial tool
 * on the model's download file. loadSerialSettings() fills toolPath and the buttons, so it belongs
 * before the dialog is shown. Send stores the choices, closes the dialog and calls DownloadFile(),
 * which checks the file and port and starts the tool. The running tool belongs to the model, so
 * its output and result can still reach the log after the dialog is gone. A second small dialog
 * offers a retry when the port test fails.
 */
#include "packager/workspace/frmPEXLOOptions.h"

#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/WorkspaceModel.h"
#include "packager/workspace_model/modPaths.h"
#include "platform/ExactNames.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

namespace crateon {

// The model is held by reference and must outlive the dialog.
frmPEXLOOptions::frmPEXLOOptions(WorkspaceModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("frmPEXLOOptions"));
    setWindowTitle(QStringLiteral("Download Options"));
    auto* top = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File to Send:")));
    txtfile = new QLineEdit;
    txtfile->setReadOnly(true);
    txtfile->setMinimumWidth(320);
    fileRow->addWidget(txtfile);
    top->addLayout(fileRow);

    auto* options = new QGroupBox(QStringLiteral("Serial Download Options"));
    auto* ol = new QHBoxLayout(options);
    auto* portBox = new QGroupBox(QStringLiteral("Com Port"));
    auto* pl = new QVBoxLayout(portBox);
    auto* portGroup = new QButtonGroup(this);
    // Ports count from 1 while the array counts from 0: optCom[0] is COM1. apply() and choices()
    // make the same shift.
    for (int i = 0; i < 3; ++i) {
        optCom[i] = new QRadioButton(QStringLiteral("COM") + QString::number(i + 1));
        portGroup->addButton(optCom[i]);
        pl->addWidget(optCom[i]);
    }
    ol->addWidget(portBox);
    auto* rateBox = new QGroupBox(QStringLiteral("Baud Rate"));
    auto* rl = new QVBoxLayout(rateBox);
    auto* rateGroup = new QButtonGroup(this);
    b9600 = new QRadioButton(QStringLiteral("9600"));
    b19200 = new QRadioButton(QStringLiteral("19200"));
    b115200 = new QRadioButton(QStringLiteral("115200"));
    for (QRadioButton* b : {b9600, b19200, b115200}) {
        rateGroup->addButton(b);
        rl->addWidget(b);
    }
    ol->addWidget(rateBox);
    top->addWidget(options);
    checkKeepOpen = new QCheckBox(QStringLiteral("Keep cmd Window Open"));
    top->addWidget(checkKeepOpen);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSend = new QPushButton(QStringLiteral("Send"));
    cmdExit = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdExit);
    top->addLayout(buttons);
    connect(cmdSend, &QPushButton::clicked, this, &frmPEXLOOptions::cmdSend_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // This text is set once for display. Sending asks the model for the path again rather than
    // reading this field.
    txtfile->setText(model.downloadFile());
}

// Moves stored choices into the buttons. A port outside 1 to 3 leaves the port buttons as they
// were, which also keeps the array index valid. The rate is compared with the button texts, so
// "19200" selects b19200 and an unlisted rate selects none.
void frmPEXLOOptions::apply(const SerialChoices& c) {
    if (c.comPort >= 1 && c.comPort <= 3) optCom[c.comPort - 1]->setChecked(true);
    QRadioButton* rates[] = {b9600, b19200, b115200};
    for (QRadioButton* b : rates) {
        b->setAutoExclusive(false);
        b->setChecked(b->text() == c.baudRate);
        b->setAutoExclusive(true);
    }
    checkKeepOpen->setChecked(c.keepOpen);
}

// The reverse of apply(). Port 0 and an empty rate mean that nothing is selected; both are set
// explicitly so that the defaults of SerialChoices cannot pass for a user's choice. DownloadFile()
// relies on these two markers.
SerialChoices frmPEXLOOptions::choices() const {
    SerialChoices c;
    c.comPort = 0;
    for (int i = 0; i < 3; ++i)
        if (optCom[i]->isChecked()) c.comPort = i + 1;
    c.baudRate.clear();
    for (QRadioButton* b : {b9600, b19200, b115200})
        if (b->isChecked()) c.baudRate = b->text();
    c.keepOpen = checkKeepOpen->isChecked();
    return c;
}

QString frmPEXLOOptions::toolFolderOverride;

// An empty override means the program's own folder. The result is used both for the automatic
// search and as the starting folder of the file dialog.
QString frmPEXLOOptions::toolFolder() {
    return toolFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath() : toolFolderOverride;
}

// Tries the tool folder first and reads the saved choices only if the tool is there. Otherwise the
// user is asked to find it. True means that toolPath is set; after false it is empty.
bool frmPEXLOOptions::loadSerialSettings() {
    toolPath = locateSerialTool(toolFolder());
    if (!toolPath.isEmpty()) {
        apply(readSavedSettings(savedSettingsPath()));
        return true;
    }
    const QString tool = kSerialToolName;
    if (platform::MsgBox(QStringLiteral("Unable to locate '") + tool + QStringLiteral("', press OK to manually locate"),
                         platform::vbOKCancel, QStringLiteral("Could Not Find ") + tool) != platform::vbOK)
        return false;  // this dialog closes; the program goes on
    // Repeats until the user cancels or picks an existing file whose name equals the tool's
    // exactly, letter case included. Picking another program simply opens the file dialog again.
    for (;;) {
        platform::FileDialogRequest r;
        r.title = QStringLiteral("Please locate ") + tool;
        r.fileName = tool;
        r.initialDir = toolFolder();
        const QString chosen = platform::fileDialogService().showOpen(r);
        if (chosen.isEmpty()) {
            apply(SerialChoices());
            return false;
        }
        if (GetFileName(chosen) == tool && FileClass::FileExists(chosen)) {
            toolPath = chosen;
            // A tool located by hand starts with default choices; the saved settings are not read
            // on this path.
            apply(SerialChoices());
            return true;
        }
    }
}

// The choices are saved before the download starts because a retry reads them back from the
// settings file. Closing comes next, so this dialog is out of the way before DownloadFile() shows
// any message.
void frmPEXLOOptions::cmdSend_Click() {
    writeSavedSettings(savedSettingsPath(), choices());  // a failed write is passed over
    const QString file = model_.downloadFile();
    accept();
    DownloadFile(file);
}

// Also works on a dialog that was never shown: if the tool, port or rate is missing, it loads them
// first. True means the tool was started, not that the transfer succeeded, which is known only
// when the finished signal arrives.
bool frmPEXLOOptions::DownloadFile(const QString& path) {
    SerialChoices c = choices();
    if (c.baudRate.isEmpty() || c.comPort == 0 || toolPath.isEmpty()) {
        if (!loadSerialSettings()) return false;
        // Read again because loadSerialSettings() may have changed the buttons since c was taken.
        c = choices();
    }
    // The path checks come before the port test, so a bad path is reported without touching the
    // port.
    if (platform::pathIsNotText(path)) {
        platform::MsgBox(platform::notTextMessage(path), platform::vbCritical, QStringLiteral("Download Error"));
        return false;
    }
    if (!FileClass::FileExists(path)) {
        platform::MsgBox(QStringLiteral("Invalid file: ") + path, platform::vbCritical, QStringLiteral("Download Error"));
        return false;
    }
    QString err;
    if (!testSerialPort(c.comPort, &err)) {
        frmPortErr notice(c.comPort, parentWidget());
        if (notice.exec() == QDialog::Accepted) {
            // Retry uses a fresh dialog that is never shown. It takes over toolPath, so the tool
            // need not be found again, but its choices come from the saved settings rather than
            // from this dialog's buttons. The nested call tests the port again, and each further
            // Retry goes one level deeper until the port test passes or the user cancels.
            frmPEXLOOptions again(model_, parentWidget());
            again.toolPath = toolPath;
            again.apply(readSavedSettings(savedSettingsPath()));
            return again.DownloadFile(path);
        }
        return false;
    }
    // The model is the parent, and the handlers below capture m instead of this, because the tool
    // can still be running after this dialog has been destroyed.
    auto* run = new SerialToolRun(&model_);
    WorkspaceModel* m = &model_;
    connect(run, &SerialToolRun::outputLine, m, [m](const QString& l) { m->appendLog(l); });
    const QString name = GetFileName(path);
    // A crash takes precedence over the exit code. Without one, code 0 logs success and code 2
    // logs a failure ending in "(exit code 2)". The object is still emitting its signal here, so
    // it is released with deleteLater() rather than deleted at once.
    connect(run, &SerialToolRun::finished, m, [m, run, name](int code, bool crashed) {
        if (crashed || code != 0)
            m->appendLogLine(QStringLiteral(" The serial download tool failed for ") + name +
                             (crashed ? QStringLiteral(" (it crashed)")
                                      : QStringLiteral(" (exit code ") + QString::number(code) + QLatin1Char(')')));
        else
            m->appendLogLine(QStringLiteral(" The serial download tool finished ") + name);
        run->deleteLater();
    });
    if (!run->start(toolPath, c, path)) {
        // The reason is copied out before run is given up for deletion, as both the message and
        // the log line need it.
        const QString why = run->process().errorString();
        run->deleteLater();
        platform::MsgBox(QStringLiteral("Error: Unable to send file to device.\r") + why, platform::vbCritical,
                         QStringLiteral("Crateon"));
        m->appendLogLine(QStringLiteral(" The serial download tool could not be started: ") + why);
        return false;
    }
    const QString when = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    // With a short time format of 14:05, a file named app.tgz sent on port 2 logs "14:05 Initiated
    // app.tgz download on COM port 2".
    m->appendLog(when + QStringLiteral(" Initiated ") + name + QStringLiteral(" download on COM port ") +
                 QString::number(c.comPort));
    return true;
}

// Retry ends the dialog as Accepted, the one result on which DownloadFile() tries again. Cancel or
// closing the window gives Rejected and abandons the download.
frmPortErr::frmPortErr(int comPort, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPortErr"));
    setWindowTitle(QStringLiteral("Serial Download Failed"));
    auto* top = new QVBoxLayout(this);
    lblerr = new QLabel(QStringLiteral("COM") + QString::number(comPort) + QStringLiteral(" is already open."));
    top->addWidget(lblerr);
    top->addWidget(new QLabel(QStringLiteral("Please close any open serial connections, then click Retry.")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdRetry = new QPushButton(QStringLiteral("Retry"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(cmdRetry);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
    connect(cmdRetry, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace crateon
