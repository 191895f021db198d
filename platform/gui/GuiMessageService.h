#pragma once
// The window form of the message service: a modal QMessageBox.
#include "platform/MessageService.h"

class QMessageBox;

namespace platform {

// Room in a title bar beside its text: the window's icon and its buttons.
constexpr int kTitleBarRoom = 120;
// Widens a box to at least its title's width in the title bar (bold) and
// the title bar's room, so that the title shows whole.
void keepTitleWhole(QMessageBox& box);

class GuiMessageService : public MessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
    bool interactive() const override { return true; }
    void sound(Sound s) override;
};

} // namespace platform
