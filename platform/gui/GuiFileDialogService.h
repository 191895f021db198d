#pragma once
// The window form of the file dialog service: a modal QFileDialog.
#include "platform/FileDialogService.h"

namespace platform {

class GuiFileDialogService : public FileDialogService {
public:
    QString showOpen(const FileDialogRequest& request) override;
};

// "Form Files (*.FRM)|*.FRM|All (*.*)|*.*" -> "Form Files (*.FRM);;All (*.*)".
QString qtFilterOf(const QString& filter);

} // namespace platform
