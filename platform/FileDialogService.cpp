/*
 * One process-wide dialog service, created on first use as the unattended form, is reached through
 * fileDialogService and swapped by setFileDialogService.
 */
#include "platform/FileDialogService.h"

#include <QStringList>

namespace platform {
namespace {
std::unique_ptr<FileDialogService>& currentFileDialogService() {
    static std::unique_ptr<FileDialogService> s = std::make_unique<UnattendedFileDialogService>();
    return s;
}
} // namespace

QString ScriptedFileDialogService::showOpen(const FileDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return QString();
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

QString multiSelectAnswer(const QString& folder, const QStringList& names) {
    QStringList parts{folder};
    parts += names;
    return parts.join(QChar(0));
}

FileDialogService& fileDialogService() { return *currentFileDialogService(); }

std::unique_ptr<FileDialogService> setFileDialogService(std::unique_ptr<FileDialogService> service) {
    // Ownership of the old service passes to the caller, so a reference taken earlier from
    // fileDialogService stays good just while the caller keeps that object.
    auto old = std::move(currentFileDialogService());
    currentFileDialogService() = service ? std::move(service) : std::make_unique<UnattendedFileDialogService>();
    return old;
}

} // namespace platform
