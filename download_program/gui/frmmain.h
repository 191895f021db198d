#pragma once
// Fieldcast's main window: the Serial and Network tabs over the download
// program's model (MainModel), whose control values it mirrors.
#include <QMainWindow>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace fieldcast {

class MainModel;
class frmBcastListener;
class frmDebug;
class frmLog;

class frmmain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmmain(MainModel& model, QWidget* parent = nullptr);
    // "Fieldcast" and the program version's major, minor and revision.
    static QString mainCaption(const QString& version);
    ~frmmain() override;

    MainModel& model() { return m_; }
    // Puts every control in line with the model.
    void syncFromModel();
    frmBcastListener* listener() const;
    frmDebug* debugConsole() const;
    // The debug console, opened through its init.
    void openDebug(const QString& ip, const QString& msg, bool send);
    // The broadcast listener's start (chkListener ticked); false on failure.
    bool startBcastListener();
    void listenerClosed();

    // The controls (named as the program names them).
    QTabWidget* STab;
    QLabel *lblTalvoren, *lblStatus, *lbletl, *lblTime;
    QProgressBar* ProgBar;
    QGroupBox *Frame1, *Frame2, *frameMode, *frameSFLSOptions, *framePerms;
    QRadioButton *optCom1, *optCom2, *optComOther, *b115200, *b19200, *b9600, *bOther;
    QComboBox *comboCom, *comboBaud, *comboXDLDBaud, *comboSFLBlockSizeS, *comboIP, *comboSFLBlockSizeN;
    QCheckBox *checkSendXDLD, *chkSFLS, *checkSerialRestartApp, *checkSerialRestartDevice, *chkSFLStreamS, *chkSFLXDATS;
    QRadioButton *optSerialFull, *optSerialPartial, *optNetworkFull, *optNetworkPartial;
    QLabel *lblXDLDBaud, *lblSFLBlockSizeS, *lblSFLPort, *lblSFLBlockSizeN, *lblPort, *cmdMore, *Label13;
    QLineEdit *txtfile, *txtfilen, *txtSFLPort, *txtPort;
    QPushButton *cmdfile, *cmdDownload, *cmdExit, *cmdBrowse, *cmdSend, *cmdExitN;
    QCheckBox *chkSFLN, *chkSFLStreamN, *chkSFLXDATN, *chkSetRTC, *chkKillApps, *chkReboot, *chkRunApp, *chkListener;
    QListWidget* listNetP[3];
    QListWidget* listNetO;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void wire();
    void cmdfile_Click(bool network);
    void cmdMore_Click();
    void tabChanged(int index);
    void listNetP_Scroll(int i);
    void listNetO_Scroll();
    void chkListener_Click(bool on);
    void Form_Unload();
    void showLog();

    MainModel& m_;
    bool syncing_ = false;
    bool unloaded_ = false;
    int previousTab_ = 0;
    int panelShown_ = 0;  // cmdMore's Appearance: 1 the permissions panel is shown
    QPointer<frmBcastListener> listener_;
    QPointer<frmDebug> debug_;
    QPointer<frmLog> log_;
};

} // namespace fieldcast
