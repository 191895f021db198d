#pragma once
// The facts of the Properties window: sizes and their display text, and the
// five texts the popup's "Properties" item gathers.
#include <QString>
#include <QStringList>

namespace crateon {

// Size in bytes of a file, or of a folder with everything below it (links
// are counted as themselves, never followed). A path that does not exist
// gives 0. *partial is set when some folder below could not be read, so the
// sum leaves part of it out.
double getFSOSize(const QString& path, bool* partial = nullptr);

// "512 bytes", "1.50 KB (1,536 bytes)", "1.00 MB (1,048,576 bytes)", ...
// An empty format is set to the default for the size's range.
QString formatFSOSize(double size, QString& format);
QString formatFSOSize(double size);

// The window's input texts.
struct PropertiesInput {
    QString propTitle;
    QString propInfo;
    QString propLocation;
    QString propModified;
    QString propPermissions;
};
// selection: full paths of the selected items; folderPath: the current
// folder with its "/"; paneRows: the names in the pane (used when nothing
// is selected).
PropertiesInput prepareProperties(const QStringList& selection, const QString& folderPath,
                                  const QStringList& paneRows);

} // namespace crateon
