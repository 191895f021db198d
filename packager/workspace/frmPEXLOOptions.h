#pragma once
// "Download Options": the serial port, rate and console choice for the
// serial download tool, and the start of the tool; "Serial Download Failed"
// when the port is busy.
#include "packager/workspace_model/modSerialDownload.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace crateon {

class WorkspaceModel;

class frmPEXLOOptions : public QDialog {
    Q_OBJECT
public:
    // Sends the workspace's download file; the tool's output goes to its log.
    frmPEXLOOptions(WorkspaceModel& model, QWidget* parent = nullptr);
    // Locates the tool and sets the choices. False when the user gave up
    // looking for the tool: the dialog is not to be shown.
    bool loadSerialSettings();
    void cmdSend_Click();
    // Checks the file and the port and starts the tool; its output goes to
    // the log pane. False when nothing was started.
    bool DownloadFile(const QString& path);
    SerialChoices choices() const;
    QString toolPath;
    // Where the tool is looked for: the program's folder (tests point it
    // elsewhere).
    static QString toolFolder();
    static QString toolFolderOverride;

    QLineEdit* txtfile = nullptr;
    QRadioButton* optCom[3] = {};
    QRadioButton* b9600 = nullptr;
    QRadioButton* b19200 = nullptr;
    QRadioButton* b115200 = nullptr;
    QCheckBox* checkKeepOpen = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void apply(const SerialChoices& c);
    WorkspaceModel& model_;
};

class frmPortErr : public QDialog {
    Q_OBJECT
public:
    frmPortErr(int comPort, QWidget* parent = nullptr);
    QLabel* lblerr = nullptr;
    QPushButton* cmdRetry = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace crateon
