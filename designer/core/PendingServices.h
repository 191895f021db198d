#pragma once
// Stand-ins for services that other parts of the designer own and that the
// control handlers need now: the settings globals, the log line, the path and
// copy procedures and the font file lookup. Each is the smallest form that
// keeps the handlers' behaviour; the owning modules replace them.
#include "designer/core/modPaths.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pw {

// Settings globals that the handlers read.
struct PendingSettings {
    bool gbGenerateUTF8Text = false;
    QString gstrDefFontName = QStringLiteral("Bitstream Vera Sans Mono");
    int16_t giDefFontSize = 10;
    int32_t glDefFontAttribs = 0;  // 2 bold, 1 italic
};
PendingSettings& pendingSettings();
void ResetPendingServices();

// Log line (bold flag, console attribute and colour as the log takes them).
void WriteLog(const QString& strText, bool bBold = false, int iConsoleAttr = 0, int32_t lColor = 0);
// Lines written since the last reset (for tests).
const QStringList& PendingLogLines();

// StripPathName, GetFileName and CopyFile: designer/core/modPaths.h.

// File of a face in a style (2 bold, 1 italic). The stand-in answers from a
// table that tests fill; without an entry it names the face and style.
bool GetFontFileName(const QString& strFace, QString& strFileName, uint8_t style);
void SetPendingFontFile(const QString& strFace, uint8_t style, const QString& strFileName);

} // namespace pw
