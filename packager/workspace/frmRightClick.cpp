#include "packager/workspace/frmRightClick.h"

#include "packager/workspace_model/WorkspaceModel.h"

#include <QActionGroup>
#include <QTimer>

namespace crateon {

frmRightClick::frmRightClick(WorkspaceModel& model, QWidget* parent) : QMenu(parent), model_(model) {
    setObjectName(QStringLiteral("frmRightClick"));
    // Closing (also Escape or a click elsewhere) deletes the menu once the
    // handler that hid it has returned; no command of the menu runs inside
    // the menu's own handlers (see runItem).
    connect(this, &QMenu::aboutToHide, this, &QObject::deleteLater);
    model.getDirPaneSelected();
    mnuRightClick.resize(8);
    auto item = [&](int index, const char* caption) {
        QAction* a = addAction(QString::fromLatin1(caption));
        mnuRightClick[index] = a;
        connect(a, &QAction::triggered, this, [this, index] { runItem(index); });
        return a;
    };
    item(1, "  Download to Jq400 (Serial)");
    item(2, "  Download to Jq400 (Network)");
    addSeparator();
    item(4, "  Refresh");
    item(6, "  Open Containing Folder...");
    addSeparator();

    frmView = new QMenu(QStringLiteral("  View"), this);
    frmView->setObjectName(QStringLiteral("frmView"));
    auto* group = new QActionGroup(frmView);
    const std::pair<const char*, int> views[] = {{"     Icons", 0}, {"     List", 2}, {"     Details", 3}};
    for (const auto& [caption, mode] : views) {
        QAction* a = frmView->addAction(QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setChecked(model.viewMode() == mode);
        group->addAction(a);
        viewRows << a;
        connect(a, &QAction::triggered, this, [this, m = mode] {
            close();
            later([m](WorkspaceModel& ws) {
                ws.setViewMode(m);
                ws.refreshKeepList();
            });
        });
    }
    mnuRightClick[7] = addMenu(frmView);

    frmShowFiles = new QMenu(QStringLiteral("  Show Files"), this);
    frmShowFiles->setObjectName(QStringLiteral("frmShowFiles"));
    QAction* hidden = frmShowFiles->addAction(QStringLiteral("     Hidden Files"));
    hidden->setCheckable(true);
    hidden->setChecked(model.showHidden());
    connect(hidden, &QAction::triggered, this, [this](bool on) {
        close();
        later([on](WorkspaceModel& ws) { ws.setShowHidden(on); });
    });
    QAction* system = frmShowFiles->addAction(QStringLiteral("     System Files"));
    system->setCheckable(true);
    system->setChecked(model.showSystem());
    connect(system, &QAction::triggered, this, [this](bool on) {
        close();
        later([on](WorkspaceModel& ws) { ws.setShowSystem(on); });
    });
    showFilesRows << hidden << system;
    mnuRightClick[3] = addMenu(frmShowFiles);

    addSeparator();
    item(0, "  Properties");
    mnuRightClick[5] = new QAction(QStringLiteral("  Cancel"), this);  // never shown
    connect(mnuRightClick[5], &QAction::triggered, this, &QMenu::close);

    // The download items need exactly one existing file.
    const bool oneFile = model.downloadMenuEnabled();
    mnuRightClick[1]->setEnabled(oneFile);
    mnuRightClick[2]->setEnabled(oneFile);
}

void frmRightClick::runItem(int index) {
    close();
    // The command may open dialogs or let events run, and the menu deletes
    // itself on hiding: the window runs it from a queued connection.
    emit itemChosen(index);
}

void frmRightClick::later(std::function<void(WorkspaceModel&)> command) {
    // Dropped when the workspace goes first.
    QTimer::singleShot(0, &model_, [&ws = model_, command = std::move(command)] { command(ws); });
}

} // namespace crateon
