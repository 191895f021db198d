#pragma once
// STAND-INS used by the decompile command until the designer core's log,
// font lookup and default-font setting are on this branch. Each forwards to a
// hook that the program (or a test) sets; fold them into WriteLog,
// OpenLogFile, GetFontFileFromRegistry and gstrDefFontName when those land.
#include <QString>
#include <cstdint>
#include <functional>

namespace pw {

// Stand-in for WriteLog(text, bold, , colour): colour is a Windows colour
// value (red 255, black 0).
using StandInLogSink = std::function<void(const QString& text, bool bold, int32_t colour)>;
void StandInWriteLog(const QString& strText, bool bBold = false, int32_t lColour = 0);
void SetStandInLogSink(StandInLogSink sink);
// Stand-in for emptying and reopening the designer's log.
void StandInRestartLog();
void SetStandInRestartLogHook(std::function<void()> hook);

// Stand-in for GetFontFileFromRegistry: the TrueType file registered for an
// installed face ("" when none). Without a resolver every face gives "".
using StandInFontFileResolver = std::function<QString(const QString& face)>;
QString StandInFontFileOfFace(const QString& face);
void SetStandInFontFileResolver(StandInFontFileResolver resolver);

// Stand-in for the default font name setting.
QString StandInDefaultFontName();
void SetStandInDefaultFontName(const QString& name);

constexpr int32_t kLogRed = 255;   // Windows colour value of red
constexpr int32_t kLogBlack = 0;

} // namespace pw
