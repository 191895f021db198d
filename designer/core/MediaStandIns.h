#pragma once
// Minimal stand-ins for designer-wide services that the media and keypad
// code needs and that other parts of the designer will own: the folder of
// installed pictures, the file test of stored names, the report of a missing
// file and the video preview's playing flag. Each follows what the rest of
// the designer expects and is to be folded into its owner's module.
#include <QString>
#include <cstdint>

namespace pw::standin {

// True when the name (double quotes removed) is an existing file; a name
// without folder is taken relative to the process's current folder.
bool FileExists(const QString& name);

// A stored path (either separator, maybe relative to the current folder) as
// a native path, looked up without regard to case when absent.
QString ResolvePath(const QString& name);

// The folder of installed data (default.png, keypad pictures): the
// executable's folder + "/../share/panelwright", overridable for tests.
QString ProgramDataFolder();
void SetProgramDataFolder(const QString& folder);

// A missing file met while drawing or reading: bold red log line, one
// generation error while generating, an exclamation box in every mode.
void ReportMissingFile(const QString& text);

// The video preview's playing flag (-1 playing, 0 not).
int16_t& gbVideoPlaying();

} // namespace pw::standin
