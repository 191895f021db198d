// Frame names of a save and an open, the list file of an unpack, the small
// path procedures and the file name dialog's check.
#include "animation_editor/FileInfoModel.h"
#include "animation_editor/FrameImport.h"
#include "animation_editor/FrameNames.h"
#include "animation_editor/modBitmap.h"
#include "animation_editor/modGeneral.h"
#include "designer/shared/HuntERR31.h"
#include "platform/FileDialogService.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace flipbook;

// Pins down the text and path rules around frames with worked values, without running the Eet
// tool. A save turns a picture path into a numbered staged name; an open reads the names from the
// tool's list, sorts them and drops the numbers for display, so the tests of those steps share one
// numbering rule. The rest covers folder clearing, file name checks, error reports, drawing and
// the save dialog. Report style and dialog service are set globally, so the tests that change them
// set them again before they end.
TEST(FrameNames, StagedNames) {
    // The number is padded to three digits, or to four when the count is 1000, so position 7 of
    // 1000 gives "0007_". An old number at the front goes before the new one is added: "-12_x.png"
    // becomes "001_x.png", but "12_x.png" keeps its text. PNG and JPG keep their extension, while
    // the other formats here are staged as PNG.
    struct Case {
        const char* path;
        int position, count;
        const char* want;
    } cases[] = {
        {"C:\\img\\001_walk.png", 1, 2, "001_walk.png"},  // prefix dropped and added again
        {"C:\\img\\run.gif", 2, 2, "002_run.png"},        // converted
        {"C:\\img\\12_x.png", 1, 1, "001_12_x.png"},      // "12_" is not a number
        {"C:\\img\\-12_x.png", 1, 1, "001_x.png"},        // "-12" is
        {"/home/u/pics/logo.BMP", 3, 9, "003_logo.png"},
        {"/t/a.ico", 1, 1, "001_a.png"},
        {"/t/a.cur", 1, 1, "001_a.png"},
        {"/t/a.tiff", 1, 1, "001_a.png"},
        {"/t/a.jpg", 1, 1, "001_a.jpg"},
        {"C:\\\\img\\\\b.png", 1, 1, "001_b.png"},        // doubled separators
        {"/t/a.png", 7, 1000, "0007_a.png"},
        {"/t/0007_a.png", 8, 1000, "0008_a.png"},
        {"/t/a.png", 1000, 1000, "1000_a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StagedFrameName(QString::fromUtf8(c.path), c.position, c.count), QString::fromUtf8(c.want)) << c.path;
}

TEST(FrameNames, ThousandFramesKeepTheirOrderInBothSorts) {
    // With 1200 frames the padding must be four digits wide: "0999_f.png" sorts before
    // "1000_f.png", whereas "999_f.png" would sort after it and the frames would play out of
    // order.
    QStringList names;
    for (int i = 1; i <= 1200; ++i) names << StagedFrameName(QStringLiteral("/t/f.png"), i, 1200);
    QStringList exact = names, folded = names;
    // Both copies start in reverse, so a sort that did nothing would fail the checks.
    std::reverse(exact.begin(), exact.end());
    std::reverse(folded.begin(), folded.end());
    SortFrameNames(exact);
    std::stable_sort(folded.begin(), folded.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(exact, names);
    EXPECT_EQ(folded, names);
}

TEST(FrameNames, ListFileWorkedValues) {
    QStringList names;
    QString bad;
    // The accepted folder prefix comes with doubled, single and mixed separators, and only the
    // file name is kept. The x.png entry after the summary line must not turn up among the names.
    ASSERT_TRUE(ParseEetList(QStringLiteral("exported: \\\\TEMP\\\\EET\\\\002_b.png\r\nexported: 001_a.png\r\n"
                                            "exported: \\TEMP\\EET\\/003_c.png\r\nsummary line\r\nexported: x.png\r\n"),
                             &names, &bad));
    // Parsing keeps the order of the list file; putting frames in playing order is a separate
    // step.
    EXPECT_EQ(names, (QStringList{"002_b.png", "001_a.png", "003_c.png"}));
    SortFrameNames(names);
    EXPECT_EQ(names, (QStringList{"001_a.png", "002_b.png", "003_c.png"}));
    // The index counts from zero, so index 0 expects "001_". A number that doesn't match its place
    // stays visible: "005_c.png" at index 2 would need "003_" to be shortened.
    EXPECT_EQ(OpenedEntryText(names[0], 0, 3), "a.png");
    EXPECT_EQ(OpenedEntryText(names[1], 1, 3), "b.png");
    EXPECT_EQ(OpenedEntryText(QStringLiteral("005_c.png"), 2, 3), "005_c.png");
    EXPECT_EQ(OpenedEntryText(QStringLiteral("1001_z.png"), 1000, 1001), "z.png");
}

TEST(FrameNames, ListNamingOtherFoldersIsRefused) {
    for (const char* line : {"exported: ../../etc/passwd", "exported: /etc/passwd", "exported: C:\\x\\a.png",
                             "exported: ..", "exported: sub/a.png"}) {
        // Fresh variables for each line keep a name accepted earlier from hiding or faking a
        // result. A refusal must also leave the list empty, so no part of it can be used.
        QStringList names;
        QString bad;
        EXPECT_FALSE(ParseEetList(QString::fromUtf8(line), &names, &bad)) << line;
        EXPECT_TRUE(names.isEmpty());
    }
}

TEST(FrameNames, NumericLikeTheRuntime) {
    // Signs, a leading blank, decimals, exponents and &H hex count as numbers, which is wider than
    // digits alone. That is why a name starting with "-12" loses its front part when staged.
    for (const char* s : {"-12", "123", " 12", "1.5", "1e2", "&H1", "+3"}) EXPECT_TRUE(IsNumericText(QString::fromUtf8(s))) << s;
    for (const char* s : {"12_", "abc", "", "1-2", "--1"}) EXPECT_FALSE(IsNumericText(QString::fromUtf8(s))) << s;
}

TEST(ModGeneral, GetDrive) {
    // A path without a drive letter falls back to "C", be it a network share, a rooted path or
    // empty text.
    EXPECT_EQ(GetDrive(QStringLiteral("\\\\server\\share")), "C");
    EXPECT_EQ(GetDrive(QStringLiteral("\\TEMP\\EET\\x.png")), "C");
    EXPECT_EQ(GetDrive(QStringLiteral("D:\\a")), "D");
    EXPECT_EQ(GetDrive(QString()), "C");
}

TEST(ModGeneral, EmptyFolderDeletesReadOnlyFilesAndSubfoldersButNeverFollowsLinks) {
    const QString root = pwtest::freshDir(QStringLiteral("empty"));
    const QString outside = pwtest::freshDir(QStringLiteral("outside"));
    pwtest::writeFile(outside + "/keep.txt", "keep");
    pwtest::writeFile(root + "/t/ro.txt", "x");
    QFile::setPermissions(root + "/t/ro.txt", QFile::ReadOwner);
    pwtest::writeFile(root + "/t/sub/deep.txt", "y");
    // The link points out of the folder being cleared. Following it would delete keep.txt, so the
    // link itself has to go while its target stays.
    QFile::link(outside, root + "/t/link");
    QString folder = root + "/t";
    EmptyFolder(folder, false);
    EXPECT_TRUE(QFileInfo(root + "/t").isDir());
    // Hidden and System are in the filter so that leftover hidden files or a dangling link also
    // count as not empty.
    EXPECT_TRUE(QDir(root + "/t").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_EQ(pwtest::readFile(outside + "/keep.txt"), QByteArray("keep"));
    folder = root + "/t";
    // The flag decides the fate of the folder itself: false only empties it, true removes it too.
    EmptyFolder(folder, true);
    EXPECT_FALSE(QFileInfo::exists(root + "/t"));
}

TEST(FrameImport, ValidExtensions) {
    EXPECT_TRUE(IsValidImageFile(QStringLiteral("LOGO.Gif")));
    for (const char* ok : {"a.tif", "a.TIFF", "a.bmp", "a.ani", "a.jpeg", "a.png", "a.JPG"})
        EXPECT_TRUE(IsValidImageFile(QString::fromUtf8(ok))) << ok;
    // A dot in a folder name, as in "data.v2", must not pass for the start of an extension.
    for (const char* bad : {"C:\\data.v2\\frame", "C:\\x\\README", "", "a.ico", "a.eet"})
        EXPECT_FALSE(IsValidImageFile(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(InvalidImageFileMessage(QStringLiteral("C:\\x\\README")), "Filename [C:\\x\\README] is invalid!");
    // The base name ends at the first dot, not the last.
    EXPECT_EQ(SplitBaseName(QStringLiteral("C:\\art\\walk.cycle.gif")), "walk");
}

TEST(FileInfoModel, NamesAndPaths) {
    EXPECT_TRUE(bIsValidEetFileName(QStringLiteral("ANIM")));
    EXPECT_TRUE(bIsValidEetFileName(QStringLiteral("ANIM.EET")));
    EXPECT_TRUE(bIsValidEetFileName(QStringLiteral("12345678.eet")));
    // The base may have at most eight characters: "12345678" passes and "LONGNAME9", with nine,
    // fails with or without the extension. A second dot fails as well.
    for (const char* bad : {"ANIM.GIF", "a.b.eet", "LONGNAME9.eet", "LONGNAME9", "C:\\x\\toolongname.eet"})
        EXPECT_FALSE(bIsValidEetFileName(QString::fromUtf8(bad))) << bad;
    // The separator follows the style of the folder, and a missing extension is not added. A name
    // that already holds a full path ignores the folder.
    EXPECT_EQ(EetFilePathOf(QStringLiteral("ANIM"), QStringLiteral("C:\\Work")), "C:\\Work\\ANIM");
    EXPECT_EQ(EetFilePathOf(QStringLiteral("ANIM.EET"), QStringLiteral("C:\\Work")), "C:\\Work\\ANIM.EET");
    EXPECT_EQ(EetFilePathOf(QStringLiteral("ANIM"), QStringLiteral("/home/u")), "/home/u/ANIM");
    EXPECT_EQ(EetFilePathOf(QStringLiteral("ANIM"), QString()), "/ANIM");
    EXPECT_EQ(EetFilePathOf(QStringLiteral("D:\\x\\ANIM.eet"), QStringLiteral("C:\\Work")), "D:\\x\\ANIM.eet");
}

TEST(ErrorTrace, OlderReportNamesEachProcedureOnATraceLine) {
    pw::ResetTraceState();
    pw::SetReportStyle(pw::ReportStyle::Older);
    QString report;
    try {
        try {
            try {
                pw::RaiseError(pw::errFileNotFound);
            } catch (...) {
                // ErrorIn throws again after adding its trace line, which is how the outer
                // handlers get to run. It pairs the parameter names in the signature text with the
                // listed values, giving "bSaveAs=True".
                pw::ErrorIn(QStringLiteral("frmCreateEET.SaveFile(bSaveAs)"), {true}, 11);
            }
        } catch (...) {
            pw::ErrorIn(QStringLiteral("frmCreateEET.mnuFileSave_Click"), {}, 11);
        }
    } catch (const pw::VbError& e) {
        report = e.err().description;
    }
    // The style outlives this test, so it is put back before the checks.
    pw::SetReportStyle(pw::ReportStyle::Designer);
    pw::ResetTraceState();
    EXPECT_TRUE(report.startsWith("File not found \r\n    Time='")) << report.toStdString();
    EXPECT_TRUE(report.contains("' Server='")) << report.toStdString();
    EXPECT_TRUE(report.contains(" InTrans=False \r\n    Method: frmCreateEET.SaveFile \r\n    Number: 53 = &H35"));
    // Trace lines run from the innermost procedure outwards.
    EXPECT_TRUE(report.endsWith("    Description: File not found\r\n  Trace: frmCreateEET.SaveFile(bSaveAs=True)\r\n"
                                "  Trace: frmCreateEET.mnuFileSave_Click()\r\n"))
        << report.toStdString();
}

TEST(ModBitmap, ColourKeyedCopyAndFittedRectangle) {
    QImage dest(4, 1, QImage::Format_ARGB32);
    // A fill other than black shows whether a keyed pixel was skipped or drawn as black.
    dest.fill(qRgb(9, 9, 9));
    QImage src(3, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(200, 0, 0));
    src.setPixel(2, 0, qRgb(0, 0, 1));
    // Drawn at x = 2, source pixels 0 and 1 land on 2 and 3; pixel 2 would land on 4, outside the
    // 4-pixel target.
    DrawTransparentPicture(dest, src, 2, 0, qRgb(0, 0, 0));
    EXPECT_EQ(dest.pixel(2, 0), qRgb(9, 9, 9));    // black is left out
    EXPECT_EQ(dest.pixel(3, 0), qRgb(200, 0, 0));  // the last pixel is cut at the edge
    // The smaller ratio wins: 100/320 = 0.3125 gives 100 x 75, centred with (100 - 75) / 2 = 12.5
    // above. Small pictures are enlarged by the same rule.
    EXPECT_EQ(FitPreviewRect(320, 240, 100, 100), QRectF(0, 12.5, 100, 75));
    EXPECT_EQ(FitPreviewRect(10, 40, 100, 100), QRectF(37.5, 0, 25, 100));
}

TEST(ModGeneral, ByteHelpers) {
    QByteArray b("xx");
    CopyToByteArray(b, 1, QStringLiteral("\u00e9A"));
    // Writing two characters at offset 1 grows the two-byte array to three. The literal is split
    // because "A" would otherwise be read as part of the hex escape.
    EXPECT_EQ(b, QByteArray("x\xe9" "A"));
    // Conversion stops at the first zero byte, and each byte is one Latin-1 character, not UTF-8.
    EXPECT_EQ(ByteArrayToString(QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(ByteArrayToString(QByteArray("\xe9")), QStringLiteral("\u00e9"));
}

TEST(ModGeneral, SaveDialogStartsWhereTheLastChoiceWas) {
    auto d = std::make_unique<platform::ScriptedFileDialogService>();
    // The service takes ownership in the next step, so this plain pointer is good only while that
    // service stays installed.
    auto* dialogs = d.get();
    platform::setFileDialogService(std::move(d));
    const QString dir = pwtest::freshDir(QStringLiteral("dialog"));
    dialogs->queueAnswer(dir + "/a.eet");
    EXPECT_EQ(ShowFileDialog(false, QStringLiteral("eet Files"), QStringLiteral("*.eet")), dir + "/a.eet");
    EXPECT_EQ(platform::GetSetting("Flipbook", "General Settings", "Last Command File"), dir + "/a.eet");
    // Only one answer was queued, so this second call acts as a cancel and returns empty text.
    EXPECT_EQ(ShowFileDialog(false, QStringLiteral("eet Files"), QStringLiteral("*.eet")), QString());
    ASSERT_EQ(dialogs->requests().size(), 2u);
    const platform::FileDialogRequest& r = dialogs->requests()[1];
    EXPECT_EQ(r.title, "Save As");
    EXPECT_EQ(r.filter, "eet Files|*.eet|All Files|*.*");
    EXPECT_EQ(r.defaultExt, ".eet");
    EXPECT_EQ(r.initialDir, dir);
    // A cancel keeps the stored choice.
    EXPECT_EQ(platform::GetSetting("Flipbook", "General Settings", "Last Command File"), dir + "/a.eet");
    platform::setFileDialogService(nullptr);
}
