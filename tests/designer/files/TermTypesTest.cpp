// Terminal type table: names, codes, sizes, canvas and the first-line reader.
#include "FilesTestSupport.h"

#include "designer/files/modTermTypes.h"

using namespace pw;
using namespace pwtest;

namespace {

// The expected values for one terminal code. The two names differ only for code 7, where
// GetTermTypeName gives "JQ4xx" and GetTermTypeInfo gives "JQ4XX".
struct Row {
    int32_t code;
    const char* fileName;  // GetTermTypeName
    const char* model;     // GetTermTypeInfo
    int16_t w, h;
    int twW, twH;
};
// The table of terminal models.
const Row kRows[] = {
    {3, "JQ440", "JQ440", 320, 234, 6165, 4982}, {4, "JQ420", "JQ420", 320, 240, 6165, 4982},
    {5, "JQ410", "JQ410", 320, 240, 6165, 4982}, {6, "JQ430", "JQ430", 480, 272, 7500, 5500},
    {7, "JQ4xx", "JQ4XX", 320, 234, 6165, 4982}, {8, "JQ610", "JQ610", 480, 272, 7500, 5500},
    {9, "JQ620", "JQ620", 800, 480, 12000, 7800},
};

class TermTypes : public FilesTest {};

// Takes each row from code to name, back from name to code, and then through SetFormTermType into
// the form table and the canvas.
TEST_F(TermTypes, EveryRowMapsBothWaysAndSetsTheFormEntryAndCanvas) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.code);
        // A copy is passed because GetTermTypeName can write to its argument, as it does for code
        // 0, and the rows are const.
        int32_t code = r.code;
        EXPECT_EQ(GetTermTypeName(code), QString::fromLatin1(r.fileName));
        EXPECT_EQ(GetTermTypeEnum(QString::fromLatin1(r.model)), r.code);
        // Names as the writers put them map back, in any letter case.
        EXPECT_EQ(GetTermTypeEnum(QString::fromLatin1(r.fileName)), r.code);
        EXPECT_EQ(GetTermTypeEnum(QString::fromLatin1(r.model).toLower()), r.code);
        int16_t w = 0, h = 0;
        QString name;
        GetTermTypeInfo(r.code, w, h, name);
        EXPECT_EQ(w, r.w);
        EXPECT_EQ(h, r.h);
        EXPECT_EQ(name, QString::fromLatin1(r.model));

        // The same entry is reused for each row, so every call has to overwrite the values of the
        // row before. Codes 4 and 5 share the size 320 x 240, and there only TermType tells them
        // apart.
        int16_t form = 5;
        SetFormTermType(QString::fromLatin1(r.model), form);
        const FormEntry& e = g().gApp.Forms[5];
        EXPECT_EQ(e.TermType, r.code);
        EXPECT_EQ(e.MaxWidth, r.w);
        EXPECT_EQ(e.MaxHeight, r.h);
        EXPECT_EQ(g().win.canvasScaleWidth(), r.w);
        EXPECT_EQ(g().win.canvasScaleHeight(), r.h);
    }
}

TEST_F(TermTypes, UnknownCodesAndNames) {
    // Values below, above and between the known codes' neighbours; 0 is left out because it stands
    // for the application's default.
    for (int32_t bad : {1, 2, 10, 12, -1}) {
        int32_t code = bad;
        EXPECT_EQ(GetTermTypeName(code), QStringLiteral("JQ4xx"));
        // Unlike code 0, an unknown code is not replaced in the caller's variable.
        EXPECT_EQ(code, bad);
        int16_t w = 0, h = 0;
        QString name;
        GetTermTypeInfo(bad, w, h, name);
        // The fallback size and model are those of code 3, while the name from GetTermTypeName
        // falls back to that of code 7.
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 234);
        EXPECT_EQ(name, QStringLiteral("JQ440"));
    }
    // "JQ4" shows that the beginning of a known name is not enough for a match.
    for (const char* t : {"<UNKNOWN>", "", "JQ4", "Common (all JQ400 platforms)"})
        EXPECT_EQ(GetTermTypeEnum(QString::fromLatin1(t)), 0) << t;
}

TEST_F(TermTypes, CodeZeroTakesTheApplicationDefaultIntoTheCallersVariable) {
    g().gApp.TermType = 9;
    int32_t code = 0;
    EXPECT_EQ(GetTermTypeName(code), QStringLiteral("JQ620"));
    // The default 9 is written back through the reference, so the caller goes on with the resolved
    // code.
    EXPECT_EQ(code, 9);
    // With no default either, the lookup ends at the same fallback name as an unknown code.
    g().gApp.TermType = 0;
    code = 0;
    EXPECT_EQ(GetTermTypeName(code), QStringLiteral("JQ4xx"));
}

TEST_F(TermTypes, SetFormTermTypeWithAnUnknownNameKeepsTheEntryButScalesTheCanvas) {
    FormEntry& e = g().gApp.Forms[2];
    // Set by hand to the values of code 6, so that an entry left alone can be told from one that
    // was reset.
    e.TermType = 6;
    e.MaxWidth = 480;
    e.MaxHeight = 272;
    int16_t form = 2;
    SetFormTermType(QStringLiteral("Common (all JQ400 platforms)"), form);
    EXPECT_EQ(e.TermType, 6);
    // The canvas takes its size from the entry as it stands, here 480 x 272.
    EXPECT_EQ(g().win.canvasScaleWidth(), 480);
    EXPECT_EQ(g().win.canvasScaleHeight(), 272);
    // The lookup of the dialogs' names is exact.
    SetFormTermType(QStringLiteral("jq620"), form);
    // A lookup that ignored case, as GetTermTypeEnum does, would have changed the entry to 9.
    EXPECT_EQ(e.TermType, 6);
}

TEST_F(TermTypes, SetFormTermTypeRejectsFormNumbersOutsideTheTable) {
    // The number is checked on both sides of the table, and a bad one raises the subscript error
    // instead of reaching an entry.
    for (int16_t bad : {int16_t(-1), int16_t(513)}) {
        int16_t form = bad;
        EXPECT_EQ(ErrorNumberOf([&] { SetFormTermType(QStringLiteral("JQ440"), form); }), errSubscript);
    }
}

TEST_F(TermTypes, ReadSCRTermTypeFindsTheFileInTheNamedApplicationFolder) {
    writeFile(dir + "/MAIN.SCR", "TermType=JQ610\r\nBackgroundType=1\r\n");
    writeFile(dir + "/forms/lower.scr", "TermType=JQ4xx\r\n");
    writeFile(dir + "/NOEQ.SCR", "JQ440\r\n");
    writeFile(dir + "/EMPTY.SCR", "");
    struct Case { const char* name; const char* expected; } cases[] = {
        {"MAIN", "JQ610"},               // ".SCR" appended, application folder
        {"main.scr", "JQ610"},           // any case of the extension; file found without regard to case
        {".\\forms\\LOWER.SCR", "JQ4xx"},  // stored relative path with "\"
        {"./forms/lower.scr", "JQ4xx"},
        {"NOEQ", "<UNKNOWN>"},           // first line without "="
        {"EMPTY", "<UNKNOWN>"},          // empty file
    };
    // The open application names another folder: the named one counts, and
    // the process's current folder is left as it was.
    g().gApp.strAppFile = pwtest::freshDir(QStringLiteral("other")) + QStringLiteral("/OTHER.APP");
    // Taken before the reads and compared afterwards, because resolving the relative names must
    // not move the process to another folder.
    const QString cwd = QDir::currentPath();
    for (const auto& c : cases) {
        QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(ReadSCRTermType(name, dir), QString::fromLatin1(c.expected)) << c.name;
    }
    // A file that exists but holds no usable first line gives "<UNKNOWN>" silently; the message is
    // kept for a missing file.
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(QDir::currentPath(), cwd);
}

// Only the first line counts, its line end (LF, or CR LF) taken off, its
// bytes read as Windows-1252.
TEST_F(TermTypes, ReadSCRTermTypeReadsTheFirstLine) {
    struct Case { const char* file; QByteArray bytes; QString expected; } cases[] = {
        {"LF.SCR", "TermType=JQ430\nTermType=JQ440\n", QStringLiteral("JQ430")},
        {"BARE.SCR", "TermType=JQ420", QStringLiteral("JQ420")},
        {"TWOCR.SCR", "TermType=JQ620\r\r\n", QStringLiteral("JQ620\r")},
        {"MIDCR.SCR", "TermType=JQ\r620\r\n", QStringLiteral("JQ\r620")},
        {"CP.SCR", "T\xe9=JQ\x80=1\r\n", QStringLiteral("JQ\u20ac=1")},
        {"BLANK.SCR", "\r\nTermType=JQ440\r\n", QStringLiteral("<UNKNOWN>")},
        {"NUL.SCR", QByteArray("TermType=A\0B\r\n", 15), QStringLiteral("A") + QChar(0) + QStringLiteral("B")},
    };
    for (const auto& c : cases) {
        writeFile(dir + "/" + c.file, c.bytes);
        QString name = QString::fromLatin1(c.file);
        EXPECT_EQ(ReadSCRTermType(name, dir), c.expected) << c.file;
    }
}

// A missing file gives the same result as an unreadable first line, but also one message, which
// shows the name as passed, without the appended ".SCR".
TEST_F(TermTypes, ReadSCRTermTypeOfAMissingFileSaysSo) {
    QString name = QStringLiteral("NOPE");
    EXPECT_EQ(ReadSCRTermType(name, dir), QStringLiteral("<UNKNOWN>"));
    // An ASSERT, because the lines below index the first message.
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Form file NOPE does not exist!"));
    EXPECT_EQ(messages().shown()[0].flags, platform::vbExclamation);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
}

} // namespace
