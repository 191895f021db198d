#pragma once
// The Properties window: location, size, modification and permissions of
// one item, or the counts and total size of several.
#include "packager/workspace_model/modProperties.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QFrame;
class QLabel;
class QPushButton;

namespace crateon {

class frmProperties : public QDialog {
    Q_OBJECT
public:
    // paths: the items whose sizes are added up.
    frmProperties(const PropertiesInput& input, const QStringList& paths, QWidget* parent = nullptr);
    void doLayout();
    // Twips of the layout (15 a pixel), for checks of the placement.
    int widthTw() const { return widthTw_; }
    int rowTopTw(const QLabel* valueLabel) const;
    bool stopSizing = false;
    bool sizingDone() const { return done_; }

    QLabel* lblInfo = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* lblLocationTitle = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblSizeTitle = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblModifiedTitle = nullptr;
    QLabel* lblModified = nullptr;
    QLabel* lblPermissionsTitle = nullptr;
    QLabel* lblPermissions = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer tmrSize;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void tmrSize_Timer();
    QStringList paths_;
    int widthTw_ = 4350;
    bool done_ = false;
};

} // namespace crateon
