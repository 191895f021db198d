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

// The most characters a box shows of one run without a blank or a line
// break (a name or a path), and of its whole text.
constexpr int kMaxShownRun = 300;
constexpr int kMaxShownText = 4000;
// The text as a box shows it: a longer run, and then a text longer than
// maxText, keep their start and their end with an ellipsis (U+2026) between
// them. Laying out a text of a million characters holds the window for a
// minute; whoever logs or files the text keeps it whole.
QString ShownText(const QString& text, int maxText = kMaxShownText);

class GuiMessageService : public MessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
    bool interactive() const override { return true; }
    void sound(Sound s) override;
};

} // namespace platform
