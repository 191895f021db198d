#pragma once
// Services of the media and keypad code: the folder of installed pictures,
// the lookup of stored media names, the report of a missing file and the
// video preview's playing flag.
#include <QString>
#include <cstdint>

namespace pw {

// True when the name (double quotes removed) is an existing file; a relative
// name is taken from the application folder.
bool MediaFileExists(const QString& name);

// A stored path (either separator, maybe relative to the application folder,
// CurrentApplFolder) as a native path, looked up without regard to case when
// absent; "" for a relative name while no application folder is known (the
// process's current folder is never asked).
QString ResolveMediaPath(const QString& name);

// The folder of installed data (default.png, keypad pictures): the
// executable's folder + "/../share/panelwright", overridable for tests.
QString ProgramDataFolder();
void SetProgramDataFolder(const QString& folder);

// A missing file met while drawing or reading: bold red log line, one
// generation error while generating, an exclamation box in every mode.
void ReportMissingFile(const QString& text);

// The video preview's playing flag (-1 playing, 0 not).
int16_t& gbVideoPlaying();

} // namespace pw
