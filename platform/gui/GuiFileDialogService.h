#pragma once
// The window form of the file dialog service: a modal QFileDialog.
#include "platform/FileDialogService.h"

namespace platform {

class GuiFileDialogService : public FileDialogService {
public:
    QString showOpen(const FileDialogRequest& request) override;
    QString showSave(const FileDialogRequest& request) override;
};

// The filter of a request as Qt reads it: each caption with the patterns of
// its pair separated by blanks (Qt's separator; the request separates them
// with ";"), "*.*" as "*" (every name, also one without a dot), the pairs
// joined by ";;". "Image Files (*.jpg;*.png)|*.jpg;*.png|All (*.*)|*.*" ->
// "Image Files (*.jpg *.png);;All (*)".
QString qtFilterOf(const QString& filter);

} // namespace platform
