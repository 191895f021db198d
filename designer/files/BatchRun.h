#pragma once
// The batch run of the start-up (three or more words on the command line):
// load the main window without showing it, read the application file named
// by -APP and generate it with the command line's switches and package texts.
#include "designer/core/modStartup.h"
#include "designer/files/modGenerate.h"

namespace pw {

// The generation options of a batch run: the series switches and package
// texts of the command line; the switches alone decide which packages are
// made (whatever the saved zip switch says).
GenerateOptions BatchGenerateOptions(const CommandLineState& c);

// The batch run; returns the exit code (0 only when the application was read
// and the generation ran to its end without counted problems).
int RunBatch(const CommandLineState& c);

} // namespace pw
