/*
 * Answers message boxes without a user in batch mode once a log file is open, and otherwise leaves
 * them to the console service.
 */
#include "designer/core/BatchMessageService.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"

namespace pw {

int BatchMessageService::show(const QString& text, int flags, const QString& title) {
    const DesignerState& s = g();
    if (s.gbBatchMode && s.giLogFileNum > 0) {
        // If logging throws, control falls through to the console service below.
        try {
            WriteLog(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
            return platform::unattendedAnswer(flags);
        } catch (...) {
        }
    }
    return platform::ConsoleMessageService::show(text, flags, title);
}

} // namespace pw
