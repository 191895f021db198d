#pragma once
// The designer's log line writer as the font procedures call it. The log
// module installs its WriteLog here; until one is installed the lines go
// nowhere. Tests install a recorder.
#include <QString>
#include <cstdint>
#include <functional>

namespace pw {

using WriteLogFn = std::function<void(const QString& strText, int16_t bBold, int iConsoleAttr, int32_t lColor)>;

// Installs the writer and returns the previous one.
WriteLogFn SetWriteLogHook(WriteLogFn fn);
// Writes one log line through the installed writer.
void WriteLogLine(const QString& strText, int16_t bBold, int iConsoleAttr, int32_t lColor);

} // namespace pw
