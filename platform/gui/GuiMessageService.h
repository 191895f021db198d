#pragma once
// The window form of the message service: a modal QMessageBox.
#include "platform/MessageService.h"

namespace platform {

class GuiMessageService : public MessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
    bool interactive() const override { return true; }
    void sound(Sound s) override;
};

} // namespace platform
