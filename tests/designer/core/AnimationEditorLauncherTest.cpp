// Flipbook is started by its absolute path beside the designer, without a
// shell and without arguments; a missing program is logged, not run.
#include "designer/core/AnimationEditorLauncher.h"
#include "designer/core/DesignerTables.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace pw;

TEST(AnimationEditorLauncher, StartsTheProgramBesideTheDesignerWithoutArguments) {
    ResetDesignerState();
    const QString dir = pwtest::freshDir(QStringLiteral("bin with blank"));
    const QString marker = dir + QStringLiteral("/started");
    // A stand-in that records its arguments; the blank in the folder name
    // would split a shell command line.
    pwtest::writeFile(dir + QStringLiteral("/flipbook"),
                      QByteArray("#!/bin/sh\necho \"args:$#\" > \"$(dirname \"$0\")/started\"\n"));
    QFile::setPermissions(dir + QStringLiteral("/flipbook"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(AnimationEditorPath(dir), dir + QStringLiteral("/flipbook"));
    ASSERT_TRUE(StartAnimationEditor(dir));
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(marker) && t.elapsed() < 5000) QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(pwtest::readFile(marker), QByteArray("args:0\n"));
}

TEST(AnimationEditorLauncher, AMissingProgramIsLoggedAndNotRun) {
    ResetDesignerState();
    const QString dir = pwtest::freshDir(QStringLiteral("empty"));
    EXPECT_FALSE(StartAnimationEditor(dir));
    pwtest::writeFile(dir + QStringLiteral("/flipbook"), QByteArray("not a program"));  // not executable
    EXPECT_FALSE(StartAnimationEditor(dir));
}
