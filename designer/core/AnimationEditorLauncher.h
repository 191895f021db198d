#pragma once
// Starts Flipbook, the animation editor, as a program of its own without
// arguments: our own flipbook binary in the designer's program folder, by
// its absolute path and never through a shell.
#include <QString>
#include <functional>

namespace pw {

// The editor's program: <program folder>/flipbook.
QString AnimationEditorPath(const QString& programFolder);
// Starts it detached. False, after the bold red log line "Failed to launch
// Flipbook!" with the reason and the path (no message box), when it is
// missing or cannot be started.
bool StartAnimationEditor(const QString& programFolder);
// The same from the running program's own folder.
bool StartAnimationEditor();

// What starts the program (absolute path, no arguments, detached): true when
// it started. Tests put a fake in place; nullptr restores the real one.
using AnimationEditorStarter = std::function<bool(const QString& program)>;
void SetAnimationEditorStarter(AnimationEditorStarter starter);

} // namespace pw
