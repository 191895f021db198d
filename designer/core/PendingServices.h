#pragma once
// Stand-ins for services that other parts of the designer own and that the
// control handlers need now: the settings globals, the log line, the path and
// copy procedures and the font file lookup. Each is the smallest form that
// keeps the handlers' behaviour; the owning modules replace them.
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

// The text before the last "\" or "/" (without it); the argument keeps the
// text after it. Without a separator the result is "" and the argument stays.
QString StripPathName(QString& strFileName);
// The text after the last "\" (else the last "/").
QString GetFileName(const QString& strFileName);
// Copies the source into the folder under its own file name, through a
// temporary file and a rename, so a failed copy never destroys an older copy.
// A bare source name is resolved against the current folder and replaced by
// its full path. A missing source is reported (log line, message box, and
// during generation the error counter); the destination is then left alone.
void CopyFile(const QString& strDestFolderName, QString& strFullSourceFileName);

// File of a face in a style (2 bold, 1 italic). The stand-in answers from a
// table that tests fill; without an entry it names the face and style.
bool GetFontFileName(const QString& strFace, QString& strFileName, uint8_t style);
void SetPendingFontFile(const QString& strFace, uint8_t style, const QString& strFileName);

} // namespace pw
