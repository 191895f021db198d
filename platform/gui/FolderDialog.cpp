/*
 * Blocks in Qt's directory dialog, which shows folders but no files, until it closes.
 */
#include "platform/gui/FolderDialog.h"

#include <QFileDialog>

namespace platform {

QString pickFolder(QWidget* owner, const QString& title, const QString& startDir) {
    return QFileDialog::getExistingDirectory(owner, title, startDir, QFileDialog::ShowDirsOnly);
}

} // namespace platform
