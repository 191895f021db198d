/*
 * Holds the state of the send form: the widgets with the user's input, the sender and the package
 * flag. The constructor fills all of it, so the widget pointers are valid for any later call.
 * cmdSend_Click() passes the input to the sender, and the end of a transfer leads to resetAll() or
 * to closing through done().
 */
#pragma once
// "Download to Jq400 (Network)": sends one file to a terminal's quaylinkd.
#include "packager/workspace_model/modNetDownload.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace crateon {

class WorkspaceModel;

class frmQuaylink : public QDialog {
    Q_OBJECT
public:
    // Sends the workspace's download file; the transfer's lines go to its log.
    frmQuaylink(WorkspaceModel& model, QWidget* parent = nullptr);
    ~frmQuaylink() override;

    void cmdSend_Click();
    void cmdExit_Click();
    void presetPermissions();
    void resetAll();
    QString modeText() const;
    QString owner() const;
    QString address() const;
    bool isPackage() const { return package_; }
    int heightTw() const { return heightTw_; }
    QuaylinkSender& sender() { return sender_; }

    // The widgets belong to the dialog through its layouts and are deleted with it; these pointers
    // own nothing.
    QLineEdit* txtIP[4] = {};
    QLabel* lblPort = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtfile = nullptr;
    QGroupBox* framePerms = nullptr;
    QCheckBox* checkOR = nullptr;
    QCheckBox* checkOW = nullptr;
    QCheckBox* checkOE = nullptr;
    QCheckBox* checkUR = nullptr;
    QCheckBox* checkUW = nullptr;
    QCheckBox* checkUE = nullptr;
    QCheckBox* checkER = nullptr;
    QCheckBox* checkEW = nullptr;
    QCheckBox* checkEE = nullptr;
    QListWidget* listNetO = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lbletl = nullptr;
    QLabel* lblTime = nullptr;
    QProgressBar* ProgBar = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdExit = nullptr;
    bool portFieldShown = false;

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Has to outlive the dialog, since the sender's log lines are written to it.
    WorkspaceModel& model_;
    // A member by value, so it is destroyed before the base class deletes the child widgets that
    // its signals update.
    QuaylinkSender sender_;
    bool package_ = false;
    int heightTw_ = 5355;
};

} // namespace crateon
