/*
 * Offers the picture file picker; a cancelled choice comes back empty, so BrowsePicture then
 * leaves the field's text as it was.
 */
#include "designer/dialogs/PropsDialogFields.h"

#include "designer/dialogs/DialogSupport.h"

namespace pw {

QString ChoosePicture(const QString& title) {
    return ChooseFileToOpen(title, QStringLiteral("Image Files (*.jpg;*.png)|*.jpg;*.png"), QStringLiteral(".PNG"));
}

void BrowsePicture(QLineEdit* field, const QString& title) {
    const QString chosen = ChoosePicture(title);
    if (!chosen.isEmpty()) field->setText(chosen);
}

} // namespace pw
