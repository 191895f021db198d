// The file dialog service: unattended by default, scripted for tests, and the
// NUL-separated answer for several files.
#include "platform/FileDialogService.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Passing null brings back the unattended form, which opens no dialog and answers with an empty
// string, the sign for cancelled.
TEST(FileDialogService, UnattendedFormAnswersCancelled) {
    platform::setFileDialogService(nullptr);
    platform::FileDialogRequest r;
    r.title = QStringLiteral("t");
    EXPECT_EQ(platform::fileDialogService().showOpen(r), QString());
}

TEST(FileDialogService, ScriptedFormRecordsAndAnswersInOrder) {
    auto s = std::make_unique<platform::ScriptedFileDialogService>();
    // The raw pointer is taken before the move, since the test still has to queue answers and read
    // requests afterwards; it is not used once the last line replaces the service.
    auto* scripted = s.get();
    platform::setFileDialogService(std::move(s));
    scripted->queueAnswer(QStringLiteral("/a/b.FRM"));
    platform::FileDialogRequest r;
    r.title = QStringLiteral("Pick");
    EXPECT_EQ(platform::fileDialogService().showOpen(r), QStringLiteral("/a/b.FRM"));
    // The one queued answer is spent, so this reads as cancelled, yet the request is still
    // recorded.
    EXPECT_EQ(platform::fileDialogService().showOpen(r), QString());
    ASSERT_EQ(scripted->requests().size(), 2u);
    EXPECT_EQ(scripted->requests()[0].title, QStringLiteral("Pick"));
    platform::setFileDialogService(nullptr);
}

TEST(FileDialogService, SeveralFilesAreTheFolderAndNamesBetweenNuls) {
    const QString a = platform::multiSelectAnswer(QStringLiteral("/forms"), {QStringLiteral("A.FRM"), QStringLiteral("B.FRM")});
    EXPECT_EQ(a, QStringLiteral("/forms") + QChar(0) + QStringLiteral("A.FRM") + QChar(0) + QStringLiteral("B.FRM"));
    // Folder plus two names gives three parts; a trailing NUL would add a fourth, empty one.
    EXPECT_EQ(a.split(QChar(0)).size(), 3);
}

} // namespace
