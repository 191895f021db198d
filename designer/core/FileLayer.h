#pragma once
// What the start-up needs of the form and application file layer: reading an
// application file and the generation command. The file layer registers its
// procedures here at start; until it does, ReadApplicationFile answers False
// and the generation reports that it did not run.
#include <QString>
#include <functional>

namespace pw {

struct FileLayerProcs {
    // Reads the .APP file into gApp and the file-order form table; False,
    // without a message, when the file does not exist.
    std::function<bool(QString& strApplName)> readApplicationFile;
    // The generation command of the main window (mnuGenerate_Click). Answers
    // True when it ran to its end; problems it counted are in
    // giGenerateErrorCount.
    std::function<bool()> generate;
};

// Installs the file layer's procedures (either may be empty).
void RegisterFileLayer(FileLayerProcs procs);
const FileLayerProcs& fileLayer();

bool ReadApplicationFile(QString& strApplName);
// Runs the generation; False when no generation is registered or it did not
// run to its end. Afterwards the log is the one that was in use before (the
// designer's log, reopened for appending when it was open).
bool mnuGenerate_Click();

} // namespace pw
