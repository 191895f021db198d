#include "designer/files/DecompileStandIns.h"

namespace pw {
namespace {
StandInLogSink& logSink() {
    static StandInLogSink s;
    return s;
}
std::function<void()>& restartHook() {
    static std::function<void()> h;
    return h;
}
StandInFontFileResolver& fontResolver() {
    static StandInFontFileResolver r;
    return r;
}
QString& defaultFont() {
    static QString f = QStringLiteral("Bitstream Vera Sans Mono");
    return f;
}
} // namespace

void StandInWriteLog(const QString& strText, bool bBold, int32_t lColour) {
    if (logSink()) logSink()(strText, bBold, lColour);
}
void SetStandInLogSink(StandInLogSink sink) { logSink() = std::move(sink); }

void StandInRestartLog() {
    if (restartHook()) restartHook()();
}
void SetStandInRestartLogHook(std::function<void()> hook) { restartHook() = std::move(hook); }

QString StandInFontFileOfFace(const QString& face) {
    return fontResolver() ? fontResolver()(face) : QString();
}
void SetStandInFontFileResolver(StandInFontFileResolver resolver) { fontResolver() = std::move(resolver); }

QString StandInDefaultFontName() { return defaultFont(); }
void SetStandInDefaultFontName(const QString& name) { defaultFont() = name; }

} // namespace pw
