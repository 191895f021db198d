#pragma once
// The form deck options dialog ("Form Deck Options"): which decks the
// generation makes and the texts of the Jq6xx package. Laid out in
// frmFormDeckOptions.ui; its edit, checks and write-back are in
// designer/files/InfoDialogModels.h.
#include "designer/files/InfoDialogModels.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmFormDeckOptions;
}

namespace pw {

class frmFormDeckOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmFormDeckOptions(QWidget* parent = nullptr);
    ~frmFormDeckOptions() override;
    FormDeckOptionsEdit Edit() const;
    // OK: the Jq4xx switch first; then the checks (a refusal keeps the dialog
    // open); then the rest is written back and the dialog closes.
    void accept() override;
    // Puts the focus on the field of this object name (a package text that
    // is asked for).
    void FocusField(const QString& field);

private:
    std::unique_ptr<Ui::frmFormDeckOptions> ui_;
};

} // namespace pw
