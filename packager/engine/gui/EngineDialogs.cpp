/*
 * Shows the engine's questions and notices as windows, and adapts the archive tree's colours and
 * icons for display. Most dialogs live on the stack and block in exec, after which any answer is
 * read from the dialog object. The quick-extract window is different: it is created on first show,
 * stays open while the caller works on, and is kept for reuse until the destructor deletes it.
 * ArchiveTreeLook sits between model and view and changes only two display roles.
 */
#include "packager/engine/gui/EngineDialogs.h"

#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ArchiveTree.h"
#include "packager/engine/gui/SmallWindows.h"
#include "packager/engine/gui/frmOverwriteFile.h"
#include "packager/engine/gui/frmPermissions.h"
#include "packager/engine/gui/frmTar.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QMimeData>
#include <QProgressBar>
#include <QStyle>
#include <QUrl>

namespace crateon {

EngineDialogs::EngineDialogs(QWidget* parent) : parent_(parent) {}
// The pointer is null when no quick-extract window was ever shown, and deleting null does nothing.
EngineDialogs::~EngineDialogs() { delete quick_.data(); }

void EngineDialogs::showTarDialog(ArchiveEngine& engine, TarOptions& options) {
    frmTar dlg(engine, options, parent_);
    dlg.exec();
}

int EngineDialogs::askOverwrite(const QString& curFileToReplace, const QString& curFileInTar) {
    frmOverwriteFile dlg(curFileToReplace, curFileInTar, parent_);
    dlg.exec();
    // The answer is held by the dialog, so it is read before dlg goes out of scope.
    return dlg.doOverwrite();
}

bool EngineDialogs::askReplacePackage(const QString& shown, const QString&) {
    return ArchiveEngine::replacePackageBox(shown);
}

void EngineDialogs::showPermissionsDialog(ArchiveEngine& engine, PermissionsModel& model, const QString& caption) {
    frmPermissions dlg(engine, model, parent_);
    dlg.setWindowTitle(caption);
    dlg.exec();
}

void EngineDialogs::showOwnerDialog(ArchiveEngine& engine) {
    frmOwner dlg(engine, parent_);
    dlg.exec();
}

bool EngineDialogs::showAdminNotice() {
    Dialog dlg(parent_);
    dlg.exec();
    // The box's state is returned however the dialog was closed, because the result of exec is not
    // looked at.
    return dlg.checkNoShow->isChecked();
}

bool EngineDialogs::showPermsErrorNotice() {
    frmPermsError dlg(parent_);
    dlg.exec();
    return dlg.checkNoShow->isChecked();
}

void EngineDialogs::showQuickExtract(const QString& status) {
    // Later calls reuse the window and only change its status text. It is shown with show, not
    // exec, so control returns to the caller at once.
    if (!quick_) quick_ = new frmQuickExtract(parent_);
    quick_->setStatus(status);
    quick_->show();
}

void EngineDialogs::hideQuickExtract() {
    if (quick_) quick_->hide();
}

bool EngineDialogs::quickExtractShowing() const { return quick_ && quick_->isVisible(); }

void EngineDialogs::setQuickExtractProgress(int percent, bool visible) {
    // Progress reported before the first showQuickExtract is dropped and does not create the
    // window.
    if (!quick_) return;
    quick_->ProgressBar1->setVisible(visible);
    quick_->ProgressBar1->setValue(percent);
}

void EngineDialogs::showCommandInputBox(const QString& title, const QString& prompt, const QString& commandLine) {
    QInputDialog box(parent_);
    box.setWindowTitle(title);
    // Works on a copy, as replace changes the text in place. Each carriage return becomes a line
    // feed, so the label breaks there.
    box.setLabelText(QString(prompt).replace(QChar(13), QLatin1Char('\n')));
    box.setTextValue(commandLine);
    // The result is ignored: the box only presents the command line for reading or copying, and
    // edits go nowhere.
    box.exec();
}

bool EngineDialogs::copyFileToClipboard(const QString& path) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    auto* mime = new QMimeData;
    // The URL lets a file manager paste the file itself, while the text gives its path to a text
    // field.
    mime->setUrls({QUrl::fromLocalFile(path)});
    mime->setText(path);
    // The clipboard takes ownership of mime, so it must not be deleted here.
    cb->setMimeData(mime);
    return true;
}

ArchiveTreeLook::ArchiveTreeLook(IconLookup icon, QObject* parent)
    : QIdentityProxyModel(parent), icon_(std::move(icon)) {}

QVariant ArchiveTreeLook::data(const QModelIndex& index, int role) const {
    // The base class is called by name, since calling data here would come back into this
    // override.
    if (role == Qt::ForegroundRole)
        return QBrush(QIdentityProxyModel::data(index, ArchiveTreeModel::RedTextRole).toBool() ? Qt::red : Qt::black);
    if (role == Qt::DecorationRole) {
        const QString key = QIdentityProxyModel::data(index, ArchiveTreeModel::IconKeyRole).toString();
        // A supplied lookup decides alone, even for an empty key; the style icons below serve only
        // when none was given.
        if (icon_) return icon_(key);
        // A row with neither icon key nor check state gets no icon. One with a check state but no
        // key falls through to the plain file icon.
        if (key.isEmpty() && !QIdentityProxyModel::data(index, Qt::CheckStateRole).isValid()) return {};
        QStyle* s = QApplication::style();
        if (key == QLatin1String("fldr")) return s->standardIcon(QStyle::SP_DirClosedIcon);
        if (key == QLatin1String("fldrOpen")) return s->standardIcon(QStyle::SP_DirOpenIcon);
        if (key == QLatin1String("shortcut")) return s->standardIcon(QStyle::SP_FileLinkIcon);
        return s->standardIcon(QStyle::SP_FileIcon);
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace crateon
