#pragma once
// The file pane's popup menu and its two submenus ("  View" and
// "  Show Files"). Each opening builds the menu afresh from the selection.
#include <QMenu>
#include <QVector>
#include <functional>

namespace crateon {

class frmMain;

class frmRightClick : public QMenu {
    Q_OBJECT
public:
    explicit frmRightClick(frmMain& main);
    // The items by their index: 0 Properties, 1 Serial, 2 Network, 3 Show
    // Files, 4 Refresh, 5 Cancel (never shown), 6 Open Containing Folder, 7 View.
    QVector<QAction*> mnuRightClick;
    QMenu* frmView = nullptr;        // rows "     Icons", "     List", "     Details"
    QMenu* frmShowFiles = nullptr;   // "     Hidden Files", "     System Files"
    QVector<QAction*> viewRows;
    QVector<QAction*> showFilesRows;
    // Closes the menu and runs the item's command on the main window once
    // the menu's own handlers have returned (frmMain::runPopupItem).
    void runItem(int index);

private:
    void later(std::function<void(frmMain&)> command);
    frmMain& main_;
};

} // namespace crateon
