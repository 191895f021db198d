#pragma once
// The length of a video file (module modGeneral).
#include <QString>
#include <cstdint>

namespace pw {

// The video's length in whole seconds (half to even) times 1000 (a relative
// name is a file of the application folder, CurrentApplFolder); 0 for a file
// that is missing or cannot be read (with a log line). Never waits longer
// than a few seconds.
int32_t GetMediaDuration(const QString& strOrigFileName);
// Chooses Qt Multimedia's FFmpeg backend unless QT_MEDIA_BACKEND is set; takes
// effect when called before the first media object of the process exists.
void PreferMediaBackend();

} // namespace pw
