/*
 * Keeps one program-wide resolver, empty until set; each lookup calls the current one or gives an
 * empty text.
 */
#include "designer/files/DecompileStandIns.h"

namespace pw {
namespace {
StandInFontFileResolver& fontResolver() {
    static StandInFontFileResolver r;
    return r;
}
} // namespace

QString StandInFontFileOfFace(const QString& face) {
    return fontResolver() ? fontResolver()(face) : QString();
}
void SetStandInFontFileResolver(StandInFontFileResolver resolver) { fontResolver() = std::move(resolver); }

} // namespace pw
