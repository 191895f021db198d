#pragma once
// frmMessage: the plain message window (caption and one label lblMessage),
// shown without being modal while a long command runs.
#include "designer/files/MessageWindow.h"

#include <QPointer>

class QLabel;
class QWidget;

namespace pw {

class frmMessage : public MessageWindow {
public:
    ~frmMessage() override;
    void SetCaption(const QString& caption) override;
    void ShowMessage(const QString& message) override;
    void Unload() override;
    // The window while loaded (for tests).
    QWidget* window() const { return window_; }
    QLabel* lblMessage() const { return lblMessage_; }

private:
    void Load();
    QPointer<QWidget> window_;
    QLabel* lblMessage_ = nullptr;
};

} // namespace pw
