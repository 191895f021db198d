#pragma once
// The port-busy dialog: the serial port is held by another program; Retry
// tries again.
#include <QDialog>

class QLabel;
class QPushButton;

namespace fieldcast {

class frmPortErr : public QDialog {
    Q_OBJECT
public:
    explicit frmPortErr(int port, QWidget* parent = nullptr);
    bool retry() const { return retry_; }
    QLabel *Label1, *lblerr;
    QPushButton *cmdRetry, *cmdCancel;

private:
    bool retry_ = false;
};

} // namespace fieldcast
