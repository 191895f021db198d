// The form source file: exact lines written, read back through the control
// factory and the handlers, overlap question, bad files.
#include "FilesTestSupport.h"

#include "designer/files/FileLayerUtil.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"

using namespace pw;
using namespace pwtest;

namespace {

// Checks WriteFormFile and ReadFormFile against real files in a fresh application folder,
// comparing exact bytes, control slots, form entry, processing mode and messages. PlaceControl
// fills slots for the writer, while the reader goes through the fake factory, whose handlers keep
// what they were given and hand it back on the next write. Both directions share the global
// designer state, so a test that reads back what it wrote first clears or alters that state. S is
// kept as a literal of its own because "\x1C" directly followed by a letter such as the A of
// "Arial" would be read as a longer hex escape.
#define S "\x1C"

// Makes form 1 the current form, with known header values that the tests either expect in the
// output or overwrite before a read.
class FormFile : public FilesTest {
protected:
    // The base set-up has to run first: it resets the designer state, which would wipe the entry
    // filled here, and it sets dir, which FormName uses.
    void SetUp() override {
        FilesTest::SetUp();
        g().giCurrFormIndex = 1;
        FormEntry& e = g().gApp.Forms[1];
        e.FormName = dir + "/MAIN.SCR";
        // Model 9 is written as "JQ620" and gives a form of 800 by 480, as the tests below expect.
        e.TermType = 9;
        e.BackgroundType = 2;
        e.BackgroundValue = QStringLiteral("bg.png");
    }
    // One control of every type, in slots 1-17 and 20 (18 and 19 free).
    void PlaceEveryType() {
        // The fields text is what the fake handler returns as its type fields, already joined by
        // S; an empty text adds nothing after the height.
        struct C { int slot; int16_t id; const char* name; int32_t type; int16_t l, t, w, h; const char* fields; };
        // Slot and ControlID agree except in the last row, slot 20 with ControlID 18, which shows
        // that free slots are skipped and that the ControlID is written, not the slot. The keypad
        // row has the rectangle 5, 6, 7, 8 so that its zeroing can be seen.
        const C cs[] = {
            {1, 1, "MAIN_LBL_1", 1, 10, 20, 100, 30, "Hello" S "Arial" S "10" S "True" S "False"},
            {2, 2, "MAIN_BTN_1", 2, 120, 20, 80, 40, "OK" S "True"},
            {3, 3, "MAIN_IMG_1", 3, 0, 60, 64, 64, "logo.png"},
            {4, 4, "MAIN_LIN_1", 4, 0, 130, 200, 130, ""},
            {5, 5, "MAIN_BOX_1", 5, 0, 140, 50, 50, "False"},
            {6, 6, "MAIN_CHK_1", 6, 60, 140, 90, 20, "Check" S "False"},
            {7, 7, "MAIN_LST_1", 7, 160, 140, 100, 80, "MAIN_LST_1_OnSelect"},
            {8, 8, "MAIN_KBD_1", 8, 300, 0, 200, 200, "2" S "numkeypad.mhs"},
            {9, 9, "MAIN_ANI_1", 9, 520, 0, 64, 64, "spin.eet" S "100"},
            {10, 10, "MAIN_TXT_1", 10, 520, 70, 100, 60, "True"},
            {11, 11, "MAIN_GRP_1", 13, 0, 250, 300, 100, "Group"},
            {12, 12, "MAIN_OPT_1", 14, 10, 270, 80, 20, "One" S "1"},
            {13, 13, "MAIN_MRQ_1", 17, 0, 360, 800, 20, "News"},
            {14, 14, "MAIN_VID_1", 18, 320, 240, 160, 128, "clip.avi" S "True"},
            {15, 15, "MAIN_EDT_1", 19, 500, 300, 120, 24, "99999" S "#####"},
            {16, 16, "MAIN_FK_1", 20, 640, 400, 60, 40, "F1" S "F1" S "0"},
            {17, 17, "MAIN_HKP_1", 21, 5, 6, 7, 8, "11111111111111111" S "3"},
            {20, 18, "MAIN_LBL_2", 1, 700, 440, 90, 30, "Last" S "Arial" S "8" S "False" S "True"},
        };
        // PlaceControl sets the slot directly without calling the factory, so InitProps does not
        // run and the names and rectangles stay as listed.
        for (const C& c : cs)
            PlaceControl(c.slot, c.id, QString::fromLatin1(c.name), c.type, c.l, c.t, c.w, c.h,
                         QString::fromLatin1(c.fields));
    }
};

// The source of the form above: the header from the entry (type 9 is
// "JQ620"; background 2 "bg.png"; 18 controls), then per used slot
// ControlID, name, type, left, top, width, height and the handler's fields,
// all joined by FS (0x1C); the line has no type fields (seven fields only);
// the hardware keypad's rectangle is written as 0,0,0,0.
const char kExpectedScr[] =
    "TermType=JQ620\r\n"
    "BackgroundType=2\r\n"
    "BackgroundValue=bg.png\r\n"
    "NumControls=18\r\n"
    "1" S "MAIN_LBL_1" S "1" S "10" S "20" S "100" S "30" S "Hello" S "Arial" S "10" S "True" S "False\r\n"
    "2" S "MAIN_BTN_1" S "2" S "120" S "20" S "80" S "40" S "OK" S "True\r\n"
    "3" S "MAIN_IMG_1" S "3" S "0" S "60" S "64" S "64" S "logo.png\r\n"
    "4" S "MAIN_LIN_1" S "4" S "0" S "130" S "200" S "130\r\n"
    "5" S "MAIN_BOX_1" S "5" S "0" S "140" S "50" S "50" S "False\r\n"
    "6" S "MAIN_CHK_1" S "6" S "60" S "140" S "90" S "20" S "Check" S "False\r\n"
    "7" S "MAIN_LST_1" S "7" S "160" S "140" S "100" S "80" S "MAIN_LST_1_OnSelect\r\n"
    "8" S "MAIN_KBD_1" S "8" S "300" S "0" S "200" S "200" S "2" S "numkeypad.mhs\r\n"
    "9" S "MAIN_ANI_1" S "9" S "520" S "0" S "64" S "64" S "spin.eet" S "100\r\n"
    "10" S "MAIN_TXT_1" S "10" S "520" S "70" S "100" S "60" S "True\r\n"
    "11" S "MAIN_GRP_1" S "13" S "0" S "250" S "300" S "100" S "Group\r\n"
    "12" S "MAIN_OPT_1" S "14" S "10" S "270" S "80" S "20" S "One" S "1\r\n"
    "13" S "MAIN_MRQ_1" S "17" S "0" S "360" S "800" S "20" S "News\r\n"
    "14" S "MAIN_VID_1" S "18" S "320" S "240" S "160" S "128" S "clip.avi" S "True\r\n"
    "15" S "MAIN_EDT_1" S "19" S "500" S "300" S "120" S "24" S "99999" S "#####\r\n"
    "16" S "MAIN_FK_1" S "20" S "640" S "400" S "60" S "40" S "F1" S "F1" S "0\r\n"
    "17" S "MAIN_HKP_1" S "21" S "0" S "0" S "0" S "0" S "11111111111111111" S "3\r\n"
    "18" S "MAIN_LBL_2" S "1" S "700" S "440" S "90" S "30" S "Last" S "Arial" S "8" S "False" S "True\r\n";

// The writer is compared byte for byte, so field order, CR LF line ends and the spelling of True
// and False are all fixed by this test.
TEST_F(FormFile, WritesEveryControlTypeExactly) {
    PlaceEveryType();
    int32_t mode = 1;
    // A variable is needed here because WriteFormFile puts the completed file name back into it,
    // as later tests check.
    QString name = g().gApp.Forms[1].FormName;
    ASSERT_TRUE(WriteFormFile(mode, name));
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray(kExpectedScr));
    EXPECT_EQ(g().ControlArray[17].iWidth, 0);  // the keypad's slot is zeroed too
}

// Reads the expected text, checks what reached the slots and handlers, then writes it again. The
// second half works because the fake handler joins the fields from index 7 on into the text it
// returns when a record is built.
TEST_F(FormFile, ReadsEveryControlTypeBackThroughTheFactoryAndWritesTheSameBytes) {
    writeFile(dir + "/MAIN.SCR", kExpectedScr);
    // The entry is given values that differ from the file's, so the checks below can pass only if
    // the read replaced them.
    g().gApp.Forms[1].TermType = 3;
    g().gApp.Forms[1].BackgroundType = 0;
    g().gApp.Forms[1].BackgroundValue.clear();
    g().gbFormSaved = kFalse;
    QString name = dir + "/MAIN.SCR";
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));

    const FormEntry& e = g().gApp.Forms[1];
    EXPECT_EQ(e.TermType, 9);
    // The model read from the form also becomes the application's current model, together with its
    // maximum size.
    EXPECT_EQ(g().gApp.TermType, 9);
    EXPECT_EQ(g().gApp.MaxWidth, 800);
    EXPECT_EQ(g().gApp.MaxHeight, 480);
    EXPECT_EQ(e.MaxWidth, 800);
    EXPECT_EQ(e.MaxHeight, 480);
    EXPECT_EQ(e.BackgroundType, 2);
    EXPECT_EQ(e.BackgroundValue, QStringLiteral("bg.png"));
    EXPECT_EQ(g().win.canvasScaleWidth(), 800);
    // The fake factory clears gbFormSaved for each control it creates, so the reader has to set it
    // after the last control.
    EXPECT_EQ(g().gbFormSaved, kTrue);
    // The mode is back at 0 after the read although the handlers saw 2 while loading, which the
    // loop checks.
    EXPECT_EQ(g().glProcessingMode, 0);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));
    EXPECT_EQ(GetNumControls(), 18);

    // The leading 0 is padding so that types[k] belongs to slot k; for example types[11] is 13,
    // the group in slot 11.
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 17, 18, 19, 20, 21, 1};
    for (int k = 1; k <= 18; ++k) {
        SCOPED_TRACE(k);
        const ControlSlot& c = g().ControlArray[size_t(k)];
        EXPECT_TRUE(c.bInUse);
        EXPECT_EQ(c.iControlID, k);
        EXPECT_EQ(c.ctlType, types[k]);
        FakeHandler* h = HandlerOf(k);
        // HandlerOf gives null when the slot holds no fake handler; the assertion ends the test
        // before h is used.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->initSlot, k);
        // Automatic IDs must be off while loading, since the ControlIDs come from the file.
        EXPECT_FALSE(h->initAutoIDs);
        EXPECT_EQ(h->modeWhileLoading, 2);
        ASSERT_GE(h->loaded.size(), 7);
        // InitProps of the fake sets the name "init-name", so a match with field 1 also shows that
        // the reader stored the file's name afterwards.
        EXPECT_EQ(h->loaded[1], c.strName);  // the whole split line
    }
    // Packed into slots 1-18; the keypad is at 0,0,0,0 and the label after
    // it keeps its own rectangle.
    const ControlSlot& hkp = g().ControlArray[17];
    EXPECT_EQ(hkp.iLeft + hkp.iTop + hkp.iWidth + hkp.iHeight, 0);
    const ControlSlot& last = g().ControlArray[18];
    EXPECT_EQ(last.strName, QStringLiteral("MAIN_LBL_2"));
    EXPECT_EQ(last.iLeft, 700);
    EXPECT_EQ(last.iTop, 440);
    EXPECT_EQ(last.iWidth, 90);
    EXPECT_EQ(last.iHeight, 30);
    EXPECT_EQ(HandlerOf(18)->loaded,
              QStringList({"18", "MAIN_LBL_2", "1", "700", "440", "90", "30", "Last", "Arial", "8", "False", "True"}));
    // The line control has no type fields, so its handler gets the seven common fields and nothing
    // more.
    EXPECT_EQ(HandlerOf(4)->loaded.size(), 7);

    // The controls now sit in slots 1 to 18 instead of 1 to 17 and 20. The bytes are still the
    // same because slot numbers are not part of the source.
    int32_t mode = 2;
    QString other = QStringLiteral("COPY");
    ASSERT_TRUE(WriteFormFile(mode, other));
    EXPECT_EQ(other, dir + "/COPY.SCR");
    EXPECT_EQ(readFile(dir + "/COPY.SCR"), QByteArray(kExpectedScr));
}

// A read that starts in mode 0 switches to 2 while loading; one that starts in mode 3 must leave
// it at 3, for the handlers as well as afterwards.
TEST_F(FormFile, GenerationKeepsItsProcessingMode) {
    writeFile(dir + "/MAIN.SCR", kExpectedScr);
    g().glProcessingMode = 3;
    QString name = QStringLiteral("MAIN");
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(HandlerOf(1)->modeWhileLoading, 3);
    EXPECT_EQ(g().glProcessingMode, 3);
}

// A form without a model of its own takes the application's: 4 is written as "JQ420" and is also
// stored in the entry, which held 0.
TEST_F(FormFile, AnEmptyFormIsTheHeaderOnly) {
    g().gApp.TermType = 4;
    g().gApp.Forms[1].TermType = 0;  // the application's default
    g().gApp.Forms[1].BackgroundType = 1;
    g().gApp.Forms[1].BackgroundValue = QStringLiteral("16777215");
    int32_t mode = 1;
    QString name = QStringLiteral("EMPTY");
    ASSERT_TRUE(WriteFormFile(mode, name));
    EXPECT_EQ(readFile(dir + "/EMPTY.SCR"),
              QByteArray("TermType=JQ420\r\nBackgroundType=1\r\nBackgroundValue=16777215\r\nNumControls=0\r\n"));
    EXPECT_EQ(g().gApp.Forms[1].TermType, 4);
    ResetFormInfo();
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(GetNumControls(), 0);
}

// The numbers of a control line are read as the platform reads numbers,
// whichever way they are written.
TEST_F(FormFile, NumbersWrittenOtherwiseReadAsTheirValue) {
    // Fields run ControlID, name, type, left, top, width, height. Signs, leading zeros, an
    // exponent, blanks and a tab around the digits are accepted in them.
    writeFile(dir + "/NUMS.SCR", "TermType=JQ620\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=2\r\n"
                                 "+7" S "NUMS_LIN_1" S " 4 " S "-0" S "0010" S "1e2" S "30.5\r\n"
                                 "8.4" S "NUMS_LIN_2" S "4.0" S "\t5" S "-12" S "2.5" S "-3.5\r\n");
    QString name = dir + "/NUMS.SCR";
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    // Halves round to the even neighbour: 30.5 gives 30, 2.5 gives 2 and -3.5 gives -4. Cutting
    // off the fraction would give -3 for the last, and rounding halves away from zero would give
    // 31 and 3 for the first two.
    struct Want { int16_t id, l, t, w, h; } want[] = {{7, 0, 10, 100, 30}, {8, 5, -12, 2, -4}};
    for (int k = 0; k < 2; ++k) {
        // The controls are packed from slot 1, while k counts from 0.
        const ControlSlot& c = g().ControlArray[size_t(k + 1)];
        SCOPED_TRACE(k);
        EXPECT_EQ(c.ctlType, CTL_LINE);
        EXPECT_EQ(c.iControlID, want[k].id);
        EXPECT_EQ(c.iLeft, want[k].l);
        EXPECT_EQ(c.iTop, want[k].t);
        EXPECT_EQ(c.iWidth, want[k].w);
        EXPECT_EQ(c.iHeight, want[k].h);
    }
}

// Fields are cut at every separator; empty fields are kept.
TEST(SplitFields, CutsAsStringSplitDoes) {
    // Covers an empty line, separators at the start, at the end and next to each other, and
    // characters outside ASCII.
    const QString cases[] = {"", "a", S, S S, "a" S "b", S "a" S S "b" S, "\xe9" S "\xe8"};
    for (const QString& line : cases) {
        // One-character, two-character and empty separators are tried on each line; QString::split
        // supplies the expected list.
        for (const QString& sep : {QStringLiteral(S), QStringLiteral("ab"), QString()}) {
            const QStringList got = files::SplitFields(line, sep), want = line.split(sep);
            EXPECT_EQ(got, want) << line.toStdString();
            // Comparing the lists does not tell a null QString from an empty one, so that is
            // checked separately.
            for (const QString& f : got) EXPECT_FALSE(f.isNull());
        }
    }
    // The two adjacent separators before "z" give the empty third field.
    EXPECT_EQ(files::SplitFields("xabyababz", "ab"), QStringList({"x", "y", "", "z"}));
    EXPECT_EQ(files::SplitFields("a" S "b", S), QStringList({"a", "b"}));
}

// "JQ4xx" names a series, yet it has to come back as model 7 with its own height of 234 and
// without a message.
TEST_F(FormFile, TheSeriesModelWrittenJQ4xxReadsBack) {
    g().gApp.Forms[1].TermType = 7;
    PlaceControl(1, 1, "MAIN_LBL_1", CTL_LABEL, 1, 2, 3, 4, "x");
    int32_t mode = 1;
    QString name = QStringLiteral("MAIN");
    ASSERT_TRUE(WriteFormFile(mode, name));
    EXPECT_TRUE(readFile(dir + "/MAIN.SCR").startsWith("TermType=JQ4xx\r\n"));
    ResetFormInfo();
    // Model 3 is put in the entry so that the 7 checked below can only come from the file.
    g().gApp.Forms[1].TermType = 3;
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(g().gApp.Forms[1].TermType, 7);
    EXPECT_EQ(g().gApp.Forms[1].MaxHeight, 234);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(FormFile, NamesAreCompletedAndFoundWithoutRegardToCase) {
    // This file exists before the write, so the third case has to find and overwrite it instead of
    // creating a second one under the given spelling.
    writeFile(dir + "/sub/lower.scr", "old");
    struct Case { const char* given; const char* completed; } cases[] = {
        {"PLAIN", "/PLAIN.SCR"},          // application folder, ".SCR" added
        {"Named.scr", "/Named.scr"},      // extension kept in its case
        {"sub\\LOWER.SCR", "/sub/lower.scr"},  // "\" path, existing file in another case
    };
    for (const auto& c : cases) {
        int32_t mode = 1;
        QString name = QString::fromLatin1(c.given);
        ASSERT_TRUE(WriteFormFile(mode, name)) << c.given;
        EXPECT_EQ(name, dir + c.completed);
        EXPECT_TRUE(readFile(dir + c.completed).startsWith("TermType=JQ620")) << c.given;
    }
    // Where the file system tells case apart, a file of this name would mean that the lookup had
    // missed the existing one.
    EXPECT_FALSE(QFileInfo::exists(dir + "/sub/LOWER.SCR"));
}

// The overlap hook is replaced so that controls 1 and 2 each report the other. The pair is
// therefore asked about twice, once from each side, and a single No stops the save.
TEST_F(FormFile, OverlappingControlsAreSavedOnlyWhenTheUserAgrees) {
    PlaceControl(1, 1, "MAIN_LBL_1", CTL_LABEL, 0, 0, 50, 50, "a");
    PlaceControl(2, 2, "MAIN_BTN_1", CTL_BUTTON, 10, 10, 50, 50, "b");
    // The rectangle sums to 36 here, so the sum of 0 recorded further down shows that it is zeroed
    // before the overlap is tested.
    PlaceControl(3, 3, "MAIN_HKP_1", CTL_HARDKEYPAD, 9, 9, 9, 9, "c");
    std::vector<std::pair<int, int>> asked;  // slot asked, rectangle sum
    fileLayerHooks().bControlOverlap = [&](int16_t slot, bool, int16_t l, int16_t t, int16_t w, int16_t h) -> int16_t {
        asked.emplace_back(slot, l + t + w + h);
        if (slot == 1) return 2;
        if (slot == 2) return 1;
        return 0;
    };
    writeFile(dir + "/MAIN.SCR", "old source");
    // Answers are used up in order: Yes to the question from slot 1, No to the one from slot 2.
    messages().queueAnswer(platform::vbYes);
    messages().queueAnswer(platform::vbNo);
    int32_t mode = 1;
    QString name = dir + "/MAIN.SCR";
    EXPECT_FALSE(WriteFormFile(mode, name));
    // A refused save leaves the earlier source as it was.
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray("old source"));
    ASSERT_EQ(messages().shown().size(), 2u);
    // "WARNING:", the two controls, the question; lines joined by CR LF.
    EXPECT_EQ(messages().shown()[0].text,
              QStringLiteral("WARNING:\r\nThe following controls overlap on the form:\r\n"
                             "ControlID:1 (MAIN_LBL_1) and\r\nControlID:2 (MAIN_BTN_1)\r\n"
                             "*** DO YOU WANT TO CONTINUE? ***"));
    EXPECT_EQ(messages().shown()[0].flags, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
    // Sections 2 and 3 are the third and fourth lines of the message, where the two controls now
    // appear in the opposite order.
    EXPECT_EQ(messages().shown()[1].text.section("\r\n", 2, 3),
              QStringLiteral("ControlID:2 (MAIN_BTN_1) and\r\nControlID:1 (MAIN_LBL_1)"));
    // Slot 3 is not tested, because the No at slot 2 already ended the save.
    ASSERT_EQ(asked.size(), 2u);

    // Yes to every warning: written; the keypad was asked with a zero rectangle.
    messages().clear();
    // The hook keeps adding to the same list, so it is emptied before the second attempt.
    asked.clear();
    messages().queueAnswer(platform::vbYes);
    messages().queueAnswer(platform::vbYes);
    EXPECT_TRUE(WriteFormFile(mode, name));
    EXPECT_TRUE(readFile(dir + "/MAIN.SCR").startsWith("TermType="));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], std::make_pair(3, 0));
}

TEST_F(FormFile, AFailureWhileWritingLeavesTheOldFileWhole) {
    PlaceControl(1, 1, "MAIN_LBL_1", CTL_LABEL, 0, 0, 50, 50, "a");
    // The failure comes at the second control, after the record of the first has been built, so a
    // writer that wrote straight into the target would have damaged it by then.
    PlaceControl(2, 2, "MAIN_BTN_1", CTL_BUTTON, 60, 0, 50, 50, "b")->throwOnBuild = true;
    writeFile(dir + "/MAIN.SCR", "old source");
    int32_t mode = 1;
    QString name = dir + "/MAIN.SCR";
    EXPECT_EQ(ErrorNumberOf([&] { WriteFormFile(mode, name); }), errDeviceIO);
    // The error is still raised to the caller, and the trace report names the routine it passed
    // through.
    EXPECT_TRUE(traceState().gstrErrReport.contains("modGeneral.WriteFormFile(eSaveMode="));
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray("old source"));
}

// Without an extension the folder part is dropped: the name is cut down to "MAIN", handed back
// that way, and MAIN.SCR is read from the application folder.
TEST_F(FormFile, ANameWithoutExtensionIsLookedForInTheApplicationFolder) {
    writeFile(dir + "/MAIN.SCR", "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
    QString name = QStringLiteral("C:\\somewhere\\else\\MAIN");
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(name, QStringLiteral("MAIN"));
    EXPECT_EQ(g().gApp.Forms[1].TermType, 3);
}

// With an extension the relative path is kept and resolved from the application folder, and the
// caller's spelling is not changed to that of the file on disk.
TEST_F(FormFile, AStoredPathWithBackslashesAndAnotherCaseIsFound) {
    writeFile(dir + "/Forms/Main.SCR", "TermType=JQ430\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
    QString name = QStringLiteral(".\\FORMS\\main.scr");
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(name, QStringLiteral(".\\FORMS\\main.scr"));
    EXPECT_EQ(g().gApp.Forms[1].TermType, 6);
    EXPECT_TRUE(messages().shown().empty());
}

// The model line counts in lower case, key and value alike, and gives 8. "Background" and the
// lower-case "backgroundvalue" leave the entry at the 2 and "bg.png" from SetUp.
TEST_F(FormFile, OtherHeaderKeysAreReadAndIgnored) {
    writeFile(dir + "/MAIN.SCR", "termtype=jq610\r\nBackground=5\r\nbackgroundvalue=x\r\nNumControls=0\r\n");
    QString name = QStringLiteral("MAIN.SCR");
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(g().gApp.Forms[1].TermType, 8);
    EXPECT_EQ(g().gApp.Forms[1].BackgroundType, 2);
    EXPECT_EQ(g().gApp.Forms[1].BackgroundValue, QStringLiteral("bg.png"));
}

// An unknown model is answered with a message and false, not with a raised error, and the entry
// keeps its model 9.
TEST_F(FormFile, AnUnknownModelIsRefused) {
    writeFile(dir + "/MAIN.SCR", "TermType=BREVO250\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
    QString name = QStringLiteral("MAIN");
    EXPECT_FALSE(ReadFormFile(name, pw::GetApplPath()));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Invalid TermType:[BREVO250]!"));
    EXPECT_EQ(messages().shown()[0].flags, platform::vbExclamation);
    EXPECT_EQ(g().gApp.Forms[1].TermType, 9);
}

// A missing file gives false in both modes, but the generation error count goes up only in mode 3.
TEST_F(FormFile, AMissingSourceIsFalseAndCountsWhileGenerating) {
    QString name = QStringLiteral("GONE");
    EXPECT_FALSE(ReadFormFile(name, pw::GetApplPath()));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Form file GONE does not exist!"));
    EXPECT_EQ(g().giGenerateErrorCount, 0);
    g().glProcessingMode = 3;
    EXPECT_FALSE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    EXPECT_EQ(g().glProcessingMode, 3);
}

TEST_F(FormFile, MalformedSourcesRaiseAClearErrorAndRestoreTheMode) {
    const QByteArray head = "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\n";
    // 102 is one more than the most controls a form may have; the count alone is refused, with no
    // control lines following.
    QByteArray tooMany = head + "NumControls=102\r\n";
    // The says text is the part of the error report to look for, with %1 standing for the test
    // folder. Numbers must fit 16 bits, so 40000 and -32769 overflow. Type 99 is a valid number,
    // but CodeOfTag tries only codes 1 to 21, so the fake factory creates no control for it.
    struct Case { const char* what; QByteArray text; int32_t error; const char* says; } cases[] = {
        {"empty file", "", errInputPastEnd, "TermType line missing"},
        {"no control count", head, errInputPastEnd, "NumControls line missing"},
        {"fewer lines than controls", head + "NumControls=2\r\n1" S "A" S "1" S "0" S "0" S "9" S "9\r\n",
         errInputPastEnd, "control line 2 missing"},
        {"six fields", head + "NumControls=1\r\n1" S "A" S "1" S "0" S "0" S "9\r\n", errSubscript, "control line (line 5 of"},
        {"ControlID not a number", head + "NumControls=1\r\nx" S "A" S "1" S "0" S "0" S "9" S "9\r\n",
         errTypeMismatch, "\"x\" is not a number"},
        {"left out of range", head + "NumControls=1\r\n1" S "A" S "1" S "40000" S "0" S "9" S "9\r\n", errOverflow,
         "Overflow: control line (line 5 of %1/BAD.SCR) left \"40000\""},
        {"type not a number", head + "NumControls=1\r\n1" S "A" S "label" S "0" S "0" S "9" S "9\r\n",
         errTypeMismatch, "Type mismatch: control line (line 5 of %1/BAD.SCR) type \"label\" is not a number"},
        {"height below the range", head + "NumControls=1\r\n1" S "A" S "1" S "0" S "0" S "9" S "-32769\r\n",
         errOverflow, "control line (line 5 of %1/BAD.SCR) height \"-32769\""},
        {"count not a number", head + "NumControls=many\r\n", errTypeMismatch, "NumControls"},
        {"BackgroundType not a number", "TermType=JQ440\r\nBackgroundType=blue\r\n", errTypeMismatch,
         "BackgroundType"},
        {"more than 101 controls", tooMany, errSubscript, "more than 101"},
        {"no control of type 99", head + "NumControls=1\r\n1" S "A" S "99" S "0" S "0" S "9" S "9\r\n",
         errObjectRequired, "type 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFormInfo();
        // The report is cleared for each case; otherwise text left by an earlier case could
        // satisfy the checks below.
        ResetTraceState();
        g().glProcessingMode = 0;
        writeFile(dir + "/BAD.SCR", c.text);
        QString name = dir + "/BAD.SCR";
        EXPECT_EQ(ErrorNumberOf([&] { ReadFormFile(name, pw::GetApplPath()); }), c.error);
        EXPECT_TRUE(traceState().gstrErrReport.contains(QString::fromLatin1(c.says).replace("%1", dir)))
            << traceState().gstrErrReport.toStdString();
        EXPECT_TRUE(traceState().gstrErrReport.contains("modGeneral.ReadFormFile(strCurrFormFileName="));
        // The mode is restored on the error path too, so a failed read does not leave the designer
        // in loading mode.
        EXPECT_EQ(g().glProcessingMode, 0);
        EXPECT_EQ(readFile(dir + "/BAD.SCR"), c.text);
    }
}

} // namespace
