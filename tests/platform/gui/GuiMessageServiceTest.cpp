// The window form of the message service: a box is at least as wide as its
// title in the title bar (a short text does not cut the title).
#include "platform/gui/GuiMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a box through the service and measures it once it is on the screen;
// the box is then answered with its first button.
int shownWidth(const QString& text, const QString& title, int flags) {
    int width = -1;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        width = box->frameGeometry().width();
        box->buttons().first()->click();
    });
    poll.start();
    platform::GuiMessageService service;
    service.show(text, flags, title);
    return width;
}

TEST(GuiMessageService, ABoxIsAtLeastAsWideAsItsTitle) {
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const struct {
        const char* text;
        const char* title;
        int flags;
    } cases[] = {
        {"OK", "Panelwright - (DESIGNER)", platform::vbExclamation},
        {"Saved.", "Panelwright - (DESIGNER) - ERROR", platform::vbCritical},
        {"?", "Crateon: a rather long title for a very short question", platform::vbYesNo | platform::vbQuestion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const int width = shownWidth(QString::fromLatin1(c.text), title, c.flags);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + platform::kTitleBarRoom);
    }
}

} // namespace
