// The plain main window: start-up loads the settings and starts the log, log
// lines reach its progress box, closing saves the settings and closes the log.
#include "designer/canvas/frmMain.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

TEST(MainShell, LoadsShowsLogAndSavesOnClose) {
    ResetDesignerState();
    pwtest::resetMessages();
    platform::DeleteSetting(kSettingsAppName, kSettingsSection);
    platform::SaveSetting(kSettingsAppName, kSettingsSection, QStringLiteral("ShowGrid"), QStringLiteral("True"));
    {
        frmMain w;
        EXPECT_EQ(g().settings.gbShowGrid(), kTrue);
        EXPECT_GT(g().giLogFileNum, 0);
        EXPECT_EQ(g().gstrLogFile, DefaultLogFilePath());
        WriteLog(QStringLiteral("shown in the box"));
        // The box takes the lines in batches, every 50 ms.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return w.rtxtProgress->toPlainText().contains(QStringLiteral(" shown in the box")); },
                            2000));
        EXPECT_TRUE(w.rtxtProgress->toPlainText().contains(QStringLiteral(" Running on OS: ")));
        g().settings.SetGridSize(6);
        w.close();
        EXPECT_EQ(g().giLogFileNum, 0);
    }
    EXPECT_EQ(platform::GetAllSettingKeys(kSettingsAppName, kSettingsSection).size(), 21);
    EXPECT_EQ(platform::GetSetting(kSettingsAppName, kSettingsSection, QStringLiteral("GridSize")),
              QStringLiteral("6"));
    EXPECT_TRUE(pwtest::readFile(DefaultLogFilePath()).contains(" shown in the box\r\n"));
    EXPECT_TRUE(pwtest::messages().shown().empty());
    platform::DeleteSetting(kSettingsAppName, kSettingsSection);
}
