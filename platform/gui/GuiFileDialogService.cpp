#include "platform/gui/GuiFileDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

QString qtFilterOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Pairs of caption and pattern; the caption already names the pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    if (parts.size() % 2) out << parts.last();
    return out.join(QStringLiteral(";;"));
}

QString GuiFileDialogService::showOpen(const FileDialogRequest& request) {
    QFileDialog dlg(QApplication::activeWindow(), request.title, request.initialDir, qtFilterOf(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(request.allowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.defaultExt.isEmpty()) dlg.setDefaultSuffix(request.defaultExt.mid(request.defaultExt.startsWith('.') ? 1 : 0));
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return QString();
    // The chosen paths are whole: the process's current folder (shared by
    // every thread) is left as it was.
    const QString folder = QFileInfo(files.first()).absolutePath();
    if (files.size() == 1) return files.first();
    QStringList names;
    for (const QString& f : files) names << QFileInfo(f).fileName();
    return multiSelectAnswer(folder, names);
}

QString GuiFileDialogService::showSave(const FileDialogRequest& request) {
    QFileDialog dlg(QApplication::activeWindow(), request.title, request.initialDir, qtFilterOf(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Replacing a file is asked by the caller, with its own words.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExt.isEmpty()) dlg.setDefaultSuffix(request.defaultExt.mid(request.defaultExt.startsWith('.') ? 1 : 0));
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace platform
