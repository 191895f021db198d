#pragma once
// The Generate command: compiled forms, C fragments, download list, font
// table, generation log and packages of the open application.
#include <QString>

namespace pw {

namespace modGenerate {
// Runs the whole generation of the open application. True when it ran to its
// end without a counted problem (giGenerateErrorCount holds the count). The
// start-up and the main window reach it through pw::mnuGenerate_Click.
bool mnuGenerate_Click();
} // namespace modGenerate

// The application name: the .APP file name without folder, cut before its
// first ".".
QString GenerationAppName(const QString& strAppFile);

} // namespace pw
