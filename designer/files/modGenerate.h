#pragma once
// The Generate command: compiled forms, C fragments, download list, font
// table, generation log and packages of an application.
#include "designer/core/DialogEdit.h"

#include <QString>

namespace pw {

// What one generation run is asked to make.
struct GenerateOptions {
    bool jq4xx = true;    // the Jq4xx form deck (and, in batch runs, its package)
    bool jq6xx = true;    // the Jq6xx form deck and package
    bool zipFile = true;  // build the packages after a run without errors
    // Batch runs: the series switches alone decide which packages are made.
    bool packagesFromSwitches = false;
    QString pkgName, pkgVersion, pkgUser;  // the Jq6xx package's control file
    // How long to wait for another run on the same application folder.
    int lockTimeoutMs = 120000;
};

// The Jq6xx package is made by this run: batch runs follow the series
// switch, the menu command also the zip switch.
bool Jq6xxPackageWanted(const GenerateOptions& options);
// A package control file needs a name and a version: with the Jq6xx package
// wanted, the first of the two that is empty, as the form deck options
// dialog refuses it (field and message); nothing otherwise.
FieldCheck CheckJq6xxPackageTexts(const GenerateOptions& options);

// The outcome of a run.
struct GenerateResult {
    bool started = false;   // the preconditions held and the run began
    bool finished = false;  // it ran to its end (no error ended it)
    int errors = 0;         // problems counted on the way
    int packageResult = 0;  // 1 when the last package step succeeded
    QString failedPackage;  // "Jq4xx" or "Jq6xx" when a package failed
    bool ok() const { return started && finished && errors == 0; }
};

// The generation entry: generates the application held in the designer's
// record (read from appFile), writing every output beside appFile. appFile
// must be the path of the file that was read (absolute or relative to the
// current folder); the outputs take its file name.
GenerateResult GenerateApplication(const QString& appFile, const GenerateOptions& options);

// The generation options the saved settings give (the menu command's).
GenerateOptions GenerateOptionsFromSettings();

namespace modGenerate {
// The menu command "&Generate!": generates the open application with the
// saved settings. True when it ran to its end without a counted problem
// (giGenerateErrorCount holds the count). Afterwards the log is the one that
// was in use before.
bool mnuGenerate_Click();
} // namespace modGenerate

// The application name: the .APP file name without folder, cut before its
// first ".".
QString GenerationAppName(const QString& strAppFile);

} // namespace pw
