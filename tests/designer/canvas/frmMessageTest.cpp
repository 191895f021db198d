// frmMessage, the plain message window of long commands, shown headless.
#include "designer/dialogs/frmMessage.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(frmMessage, LoadsShowsAndUnloads) {
    pw::frmMessage m;
    m.SetCaption(QStringLiteral("Panelwright - (DESIGNER) - FORM DECOMPILATION"));
    ASSERT_NE(m.window(), nullptr);
    EXPECT_EQ(m.window()->windowTitle(), QStringLiteral("Panelwright - (DESIGNER) - FORM DECOMPILATION"));
    EXPECT_FALSE(m.window()->isVisible());
    m.ShowMessage(QStringLiteral("Processing filename: [MAIN.SCR]"));
    EXPECT_TRUE(m.window()->isVisible());
    EXPECT_FALSE(m.window()->isModal());
    EXPECT_EQ(m.lblMessage()->text(), QStringLiteral("Processing filename: [MAIN.SCR]"));
    m.Unload();
    EXPECT_EQ(m.window(), nullptr);
    // Showing again loads a new window with the program's title.
    m.ShowMessage(QStringLiteral("again"));
    ASSERT_NE(m.window(), nullptr);
    EXPECT_EQ(m.window()->windowTitle(), QStringLiteral("Panelwright - (DESIGNER)"));
    m.Unload();
}

} // namespace
