#include "packager/workspace/frmRightClick.h"

#include "packager/workspace/FileClass.h"
#include "packager/workspace/frmMain.h"
#include "platform/MessageService.h"

#include <QActionGroup>
#include <QTimer>

namespace crateon {

frmRightClick::frmRightClick(frmMain& main) : QMenu(&main), main_(main) {
    setObjectName(QStringLiteral("frmRightClick"));
    main.getDirPaneSelected();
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
        a->setChecked(main.viewMode == mode);
        group->addAction(a);
        viewRows << a;
        connect(a, &QAction::triggered, this, [this, m = mode] {
            main_.setViewMode(m);
            main_.refreshKeepList();
        });
    }
    mnuRightClick[7] = addMenu(frmView);

    frmShowFiles = new QMenu(QStringLiteral("  Show Files"), this);
    frmShowFiles->setObjectName(QStringLiteral("frmShowFiles"));
    QAction* hidden = frmShowFiles->addAction(QStringLiteral("     Hidden Files"));
    hidden->setCheckable(true);
    hidden->setChecked(main.showHidden());
    connect(hidden, &QAction::triggered, this, [this](bool on) { main_.setShowHidden(on); });
    QAction* system = frmShowFiles->addAction(QStringLiteral("     System Files"));
    system->setCheckable(true);
    system->setChecked(main.showSystem());
    connect(system, &QAction::triggered, this, [this](bool on) { main_.setShowSystem(on); });
    showFilesRows << hidden << system;
    mnuRightClick[3] = addMenu(frmShowFiles);

    addSeparator();
    item(0, "  Properties");
    mnuRightClick[5] = new QAction(QStringLiteral("  Cancel"), this);  // never shown
    connect(mnuRightClick[5], &QAction::triggered, this, &QMenu::close);

    const bool oneFile = main.selectionList.size() == 1 && FileClass::FileExists(main.selectionList.first());
    mnuRightClick[1]->setEnabled(oneFile);
    mnuRightClick[2]->setEnabled(oneFile);
}

void frmRightClick::runItem(int index) {
    auto countOk = [this] {
        const qsizetype n = main_.selectionList.size();
        if (n > 1) {
            platform::MsgBox(QStringLiteral("Error: Too many files selected.\rPlease select only one file to download."),
                             platform::vbCritical, QStringLiteral("Can't Download"));
            return false;
        }
        if (n == 0) {
            platform::MsgBox(QStringLiteral("Error: No files selected.\rPlease select a file to download first."),
                             platform::vbCritical, QStringLiteral("Can't Download"));
            return false;
        }
        return true;
    };
    frmMain& m = main_;
    close();
    // The actions run after the menu has closed.
    switch (index) {
    case 0: QTimer::singleShot(0, &m, [&m] { m.showProperties(); }); break;
    case 1:
        if (countOk()) QTimer::singleShot(0, &m, [&m] { m.mnuSerial_Click(); });
        break;
    case 2:
        if (countOk()) {
            m.downloadFile = m.selectionList.first();
            QTimer::singleShot(0, &m, [&m] { m.showQuaylink(); });
        }
        break;
    case 4: m.refreshKeepList(); break;
    case 6: m.openContainingFolder(); break;
    default: break;
    }
}

} // namespace crateon
