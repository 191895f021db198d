#pragma once
// The XDLD window: the labels, progress bar and Cancel button of the XDLD
// exchange (XdldExchange), shown modally while the main window is visible.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fieldcast {

class MainModel;
class XdldExchange;

class frmXDLD : public QDialog {
    Q_OBJECT
public:
    frmXDLD(XdldExchange& exchange, MainModel& main, QWidget* parent = nullptr);
    QLabel *lblSent, *lblPort, *lblWait, *lblRestart;
    QProgressBar* pbTimeout;
    QPushButton* cmdCancel;
    void sync();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    XdldExchange& x_;
    MainModel& main_;
    bool loaded_ = false;
};

} // namespace fieldcast
