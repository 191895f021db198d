#pragma once
// STAND-IN used by the decompile command until the designer core's font
// registry lookup is on this branch: GetFontFileFromRegistry (face to the
// TrueType file registered for it). The program (or a test) sets a resolver;
// fold it into GetFontFileFromRegistry when that lands.
#include <QString>
#include <functional>

namespace pw {

// The TrueType file registered for an installed face ("" when none). Without
// a resolver every face gives "".
using StandInFontFileResolver = std::function<QString(const QString& face)>;
QString StandInFontFileOfFace(const QString& face);
void SetStandInFontFileResolver(StandInFontFileResolver resolver);

} // namespace pw
