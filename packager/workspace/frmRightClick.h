#pragma once
// The file pane's popup menu and its two submenus ("  View" and
// "  Show Files"). Each opening builds the menu afresh from the workspace's
// selection; the view and show-files rows change the workspace, the other
// items are the window's commands (itemChosen).
#include <QMenu>
#include <QVector>
#include <functional>

namespace crateon {

class WorkspaceModel;

class frmRightClick : public QMenu {
    Q_OBJECT
public:
    frmRightClick(WorkspaceModel& model, QWidget* parent);
    // The items by their index: 0 Properties, 1 Serial, 2 Network, 3 Show
    // Files, 4 Refresh, 5 Cancel (never shown), 6 Open Containing Folder, 7 View.
    QVector<QAction*> mnuRightClick;
    QMenu* frmView = nullptr;        // rows "     Icons", "     List", "     Details"
    QMenu* frmShowFiles = nullptr;   // "     Hidden Files", "     System Files"
    QVector<QAction*> viewRows;
    QVector<QAction*> showFilesRows;
    // Closes the menu and sends itemChosen; the window connects it queued,
    // so the command runs once the menu's own handlers have returned
    // (frmMain::runPopupItem).
    void runItem(int index);

signals:
    void itemChosen(int index);

private:
    // Runs a change of the workspace once the menu's handlers have returned.
    void later(std::function<void(WorkspaceModel&)> command);
    WorkspaceModel& model_;
};

} // namespace crateon
