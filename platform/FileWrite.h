#pragma once
// Whole-file writes: the bytes go to a new file beside the target, which is
// then renamed over it, so a reader (or a failed write) only ever sees the
// old file or the complete new one.
#include <QByteArray>
#include <QString>

namespace platform {

// Writes the file whole; an existing file keeps its permissions. Returns
// false and leaves any old file untouched when the write fails; *error then
// says why.
bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
