// The files the control property edits copy before anything is written.
#include "designer/core/DesignerTables.h"
#include "designer/core/PropsEdits.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class PropsEditsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
    }
};

// Without an open application there is no folder to copy into: a picture a
// button or check box names is copied nowhere (not into the root folder).
TEST_F(PropsEditsCopy, PicturesAreNotCopiedWithoutAnApplicationFolder) {
    ASSERT_TRUE(g().gApp.strAppFile.isEmpty());
    const QString name = QStringLiteral("pw-no-app-%1.png").arg(QCoreApplication::applicationPid());
    const QString source = pwtest::freshDir(QStringLiteral("nofolder")) + QLatin1Char('/') + name;
    pwtest::writeFile(source, "picture");
    const QString stray = QStringLiteral("/") + name;

    ButtonEdit button;
    button.imageFile = source;
    button.CopyFiles();
    const bool buttonCopied = QFileInfo::exists(stray);
    QFile::remove(stray);

    CheckBoxEdit box;
    box.checkedImageFile = source;
    box.CopyFiles();
    const bool boxCopied = QFileInfo::exists(stray);
    QFile::remove(stray);

    EXPECT_FALSE(buttonCopied);
    EXPECT_FALSE(boxCopied);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

} // namespace
