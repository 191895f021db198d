#pragma once
// frmMessage: the plain message window (caption and one label lblMessage),
// shown without being modal while a long command runs. Laid out in
// frmMessage.ui.
#include "designer/core/ProgressPacer.h"
#include "designer/files/MessageWindow.h"

#include <QPointer>
#include <memory>

class QDialog;
class QLabel;
class QWidget;

namespace Ui {
class frmMessage;
}

namespace pw {

class frmMessage : public MessageWindow {
public:
    frmMessage();
    ~frmMessage() override;
    void SetCaption(const QString& caption) override;
    void ShowMessage(const QString& message) override;
    void Unload() override;
    // The window while loaded (for tests).
    QWidget* window() const;
    QLabel* lblMessage() const;

private:
    void Load();
    QPointer<QDialog> window_;
    std::unique_ptr<Ui::frmMessage> ui_;
    ProgressPacer pacer_;  // how often the shown message is painted
};

} // namespace pw
