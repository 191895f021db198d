#pragma once
// The folder picker: a modal folder dialog opened on a start folder.
#include <QString>

class QWidget;

namespace platform {

// The folder the user picks, or "" when the user cancels.
QString pickFolder(QWidget* owner, const QString& title, const QString& startDir);

} // namespace platform
