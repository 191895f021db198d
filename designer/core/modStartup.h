#pragma once
// The designer's start-up: the command line, its options and the batch run.
//
// Words of the command line (the arguments after the program's path; an empty
// argument is an empty word):
//   none, or only blanks   the main window, modeless
//   one or two             the main window, modal (options read, not used)
//   three or more          batch mode: the whole generation of the
//                          application without a window
#include "designer/core/modSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pw {

// Values read from the command line, held until the batch run uses them.
struct CommandLineState {
    QString gstrCmdAppName;  // as typed (the messages name it so)
    // The same file as an absolute path, taken against the current folder
    // when the line is read: the window opens it and the batch run reads it.
    QString gstrCmdAppPath;
    int16_t gbCmdJq4xx = 0;
    int16_t gbCmdJq6xx = 0;
    QString gstrCmdPkgName;
    QString gstrCmdPkgVer;
    QString gstrCmdPkgUser;
};

enum class StartMode { Window, Modal, Batch };
StartMode StartModeOf(const QStringList& words);

// Exit codes of a batch run and of a refused command line.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;       // application not read, or generation failed
constexpr int kExitCommandLine = 2;  // a refused option or a missing value

// Title of the command-line refusal boxes (the program's title).
inline const QString kProgramName = QStringLiteral("Panelwright");

void ShowUsage();
// Reads the options into c (emptied first); False when the start-up must stop
// (a refused value or a missing one), after the messages and the usage text.
bool ReadCommandLineOptions(const QStringList& words, CommandLineState& c);
// A package name or version: letters, digits and ". _ + -".
bool IsValidPackageToken(const QString& value);
// A package user: "usr" or "sys" followed by a number 1 to 16.
bool IsValidPackageUser(const QString& value);

// The main window as the settings know it when no window is shown.
WindowInfo DefaultMainWindowInfo();
// The designer's part of the main window's start-up: a new log, the settings,
// the operating system line, the processing mode, the separator, the
// dictionaries, the grid size and the default font name.
void LoadDesignerCore(const WindowInfo& frm);
// The designer's part of the main window's unload: settings saved,
// dictionaries released, log closed.
void UnloadDesignerCore(const WindowInfo& frm);

// What the batch run calls to load the main window without showing it
// (LoadDesignerCore with the default window until one is registered).
void SetMainWindowLoader(std::function<void()> loader);

// Loads the main window without showing it, as the batch run does first.
void LoadMainWindowHidden();

// A batch line that asks for the Jq6xx package names its package name and
// version: the option missing first ("PKGNAME", then "PKGVER"), or "" when
// nothing is missing.
QString MissingBatchPackageOption(const CommandLineState& c);

// The start-up. showMainWindow(modal, options) shows the main window and
// returns the program's exit code when the window's event loop ends; options
// are those read from a modal line (empty for a modeless start), read once.
// runBatch(options) is the batch run after the options were read (the file
// layer's RunBatch) and returns the exit code. Without runBatch a batch line
// fails. A batch line that asks for the Jq6xx package without its name or
// version is refused like a bad option (kExitCommandLine).
int Startup(const QStringList& words,
            const std::function<int(bool modal, const CommandLineState& options)>& showMainWindow,
            const std::function<int(const CommandLineState&)>& runBatch = {});

} // namespace pw
