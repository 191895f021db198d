#include "platform/gui/GuiFileDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

// One pair's patterns, separated by ";" (blanks around them allowed), as Qt
// reads them: separated by blanks. "*.*" matches every name, also one
// without a dot.
QStringList patternsOf(const QString& text) {
    QStringList out;
    for (const QString& p : text.split(QLatin1Char(';'))) {
        const QString t = p.trimmed();
        if (t.isEmpty()) continue;
        out << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    return out;
}

// A caption without the pattern list it may end in: "Image Files (*.jpg)"
// -> "Image Files".
QString captionWithoutPatterns(const QString& caption) {
    static const QRegularExpression tail(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString c = caption;
    c.remove(tail);
    return c.trimmed();
}

} // namespace

QString qtFilterOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size()) {
            patterns = patternsOf(parts[i + 1]);
        } else {
            // A caption without its pattern (or the empty text after a final
            // "|"): the patterns it names itself.
            if (caption.isEmpty()) continue;
            static const QRegularExpression named(QStringLiteral("\\(([^()]*)\\)\\s*$"));
            const QRegularExpressionMatch m = named.match(caption);
            patterns = patternsOf(m.hasMatch() ? QString(m.captured(1)).replace(QLatin1Char(','), QLatin1Char(';'))
                                               : caption);
        }
        if (caption.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString name = captionWithoutPatterns(caption);
        const QString list = patterns.join(QLatin1Char(' '));
        out << (name.isEmpty() ? list : name + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// The dialog of a request: its title, folder and filters; names are matched
// without regard to letter case, as the stored file names are.
void prepare(QFileDialog& dlg, const FileDialogRequest& request) {
    dlg.setWindowTitle(request.title);
    if (!request.initialDir.isEmpty()) dlg.setDirectory(request.initialDir);
    const QString filters = qtFilterOf(request.filter);
    dlg.setNameFilter(filters);
    const QStringList list = filters.split(QStringLiteral(";;"));
    if (request.filterIndex >= 1 && request.filterIndex <= list.size())
        dlg.selectNameFilter(list[request.filterIndex - 1]);
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    if (!request.defaultExt.isEmpty())
        dlg.setDefaultSuffix(request.defaultExt.mid(request.defaultExt.startsWith('.') ? 1 : 0));
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
}

} // namespace

QString GuiFileDialogService::showOpen(const FileDialogRequest& request) {
    QFileDialog dlg(QApplication::activeWindow());
    prepare(dlg, request);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(request.allowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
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
    QFileDialog dlg(QApplication::activeWindow());
    prepare(dlg, request);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Replacing a file is asked by the caller, with its own words.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace platform
