#pragma once
// The engine's windows as Qt dialogs (IEngineDialogs for a real window),
// and a proxy that gives the member tree its colours and icons for a view.
#include "packager/engine/IEngineDialogs.h"

#include <QIdentityProxyModel>
#include <QIcon>
#include <QPointer>
#include <functional>

class QWidget;

namespace crateon {

class frmQuickExtract;

class EngineDialogs : public IEngineDialogs {
public:
    // parent: the main window that owns the dialogs (may be null).
    explicit EngineDialogs(QWidget* parent = nullptr);
    ~EngineDialogs() override;
    // The window that owns the dialogs (set once the main window exists).
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    void showTarDialog(ArchiveEngine& engine, TarOptions& options) override;
    int askOverwrite(const QString& curFileToReplace, const QString& curFileInTar) override;
    bool askReplacePackage(const QString& shown, const QString& path) override;
    void showPermissionsDialog(ArchiveEngine& engine, PermissionsModel& model, const QString& caption) override;
    void showOwnerDialog(ArchiveEngine& engine) override;
    bool showAdminNotice() override;
    bool showPermsErrorNotice() override;
    void showQuickExtract(const QString& status) override;
    void hideQuickExtract() override;
    bool quickExtractShowing() const override;
    void setQuickExtractProgress(int percent, bool visible) override;
    void showCommandInputBox(const QString& title, const QString& prompt, const QString& commandLine) override;
    bool copyFileToClipboard(const QString& path) override;

private:
    QWidget* parent_;
    QPointer<frmQuickExtract> quick_;
};

// tarTree's look: red text for RedTextRole, black otherwise; the icon of
// the node's icon key from `icon` (the workspace's getImageIndex pictures).
class ArchiveTreeLook : public QIdentityProxyModel {
    Q_OBJECT
public:
    using IconLookup = std::function<QIcon(const QString& key)>;
    explicit ArchiveTreeLook(IconLookup icon = {}, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    IconLookup icon_;
};

} // namespace crateon
