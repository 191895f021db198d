/*
 * Declares a window that owns its model: handlers change the model, and sync() brings the widgets
 * into line with it.
 */
#pragma once
// The broadcast listener's window over its model (BcastListener).
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace fieldcast {

class BcastListener;
class frmmain;

class frmBcastListener : public QWidget {
    Q_OBJECT
public:
    explicit frmBcastListener(frmmain& main);
    ~frmBcastListener() override;
    BcastListener& model() { return *m_; }
    bool start();
    void sync();

    QTreeWidget* lvBcast;
    QPushButton *cmdRefresh, *cmdClear, *cmdRemoveDisconnected, *cmdViewLog;
    QCheckBox *chkSaveList, *chkAuto, *chkLog;
    QLabel *panel1, *panel2, *panel3;
    QProgressBar* pbBcastRefresh;
    QMenu* mnuItemContext;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    frmmain& main_;
    // Holds a type that is only declared here, so the destructor must stay in the source file.
    std::unique_ptr<BcastListener> m_;
    // syncing_ is true while sync() runs and mutes the selection handler; closed_ stays true after
    // the first close event.
    bool syncing_ = false, closed_ = false;
};

} // namespace fieldcast
