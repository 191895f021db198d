#include "designer/dialogs/PropsDialogFields.h"

#include "platform/FileDialogService.h"

namespace pw {

void BrowsePicture(QLineEdit* field, const QString& title) {
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("Image Files (*.jpg;*.png)|*.jpg;*.png");
    request.defaultExt = QStringLiteral(".PNG");
    const QString chosen = platform::fileDialogService().showOpen(request);
    if (!chosen.isEmpty()) field->setText(chosen);
}

} // namespace pw
