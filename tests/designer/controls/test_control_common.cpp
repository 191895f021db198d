// The shared handler pattern: factory, ControlIDs, the C lines, the
// source-field conversions, media copies and hotspot keys.
#include "HandlerFixture.h"
#include "designer/core/RecordBuilders.h"

#include <QFile>

using namespace pw;

namespace {

// Checks the helpers that the control handlers share rather than one control type. The tests cover
// creating a handler from its tag, handing out control IDs up to the limit, and turning record
// values into bytes, C source lines and source fields. The byte helpers write at a given position
// in a buffer sized beforehand and return the next position, so calls can be chained. Several
// helpers also change shared state in g(), such as the callback counter, the media dictionary and
// the hotspot dictionary, and the tests check that along with the returned value.
class CommonTest : public pwtest::HandlerTest {};

TEST_F(CommonTest, FactoryKnowsTheTagsAndRefusesOthers) {
    // Starts at -1 so that the 0 expected after the unknown tag proves the factory wrote it.
    int32_t code = -1;
    EXPECT_EQ(NewControlHandler("msr", code), nullptr);
    EXPECT_EQ(code, 0);
    // Going through the table itself means a newly added entry is checked too: tag to handler,
    // handler back to tag, and tag to type must agree.
    for (const ControlHandlerEntry& e : ControlHandlerTable()) {
        auto h = NewControlHandler(QString::fromLatin1(e.tag), code);
        ASSERT_NE(h, nullptr) << e.tag;
        EXPECT_EQ(code, e.ctlType);
        EXPECT_EQ(h->SetTag(), QString::fromLatin1(e.tag));
        EXPECT_EQ(h->GetTag(), h->SetTag());
        EXPECT_EQ(ControlTypeByTag(h->GetTag())->ctlType, e.ctlType);
    }
}

TEST_F(CommonTest, UnknownTagCreatesNothing) {
    int16_t slot = 1, id = 0, l = 0, t = 0, w = 20, h = 20;
    QString tag = "msr";
    bool autoIDs = true;
    EXPECT_FALSE(CreateControl(slot, id, tag, l, t, w, h, autoIDs));
    EXPECT_EQ(g().ControlArray[1].bInUse, 0);
}

TEST_F(CommonTest, NewControlGetsTheLowestUnusedIdNotItsSlot) {
    // A form read from a source whose IDs differ from the slots.
    Place("label", 0, 0, 20, 20);
    Place("label", 0, 30, 20, 20);
    // With IDs 2 and 5 taken, the lowest free one is 1, although the new control sits in slot 3.
    // The next gets 3, since 1 and 2 are then in use.
    g().ControlArray[1].iControlID = 2;
    g().ControlArray[2].iControlID = 5;
    const int16_t slot = Place("label", 0, 60, 20, 20);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(g().ControlArray[3].iControlID, 1);
    const int16_t next = Place("label", 0, 90, 20, 20);
    EXPECT_EQ(g().ControlArray[size_t(next)].iControlID, 3);
    // Placing a control marks the form as having unsaved changes.
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(CommonTest, TheHundredAndFirstControlIsRefused) {
    // A form holds 100 controls. Place returns 0 when it refuses, so 0 is not a usable slot.
    for (int i = 0; i < 100; ++i) ASSERT_NE(Place("label", 0, int16_t(i), 20, 20), 0) << i;
    int16_t id = 0;
    EXPECT_FALSE(GetUnusedControlID(id));
    // Drops earlier messages so that the count of one below belongs to the refused control.
    pwtest::messages().clear();
    EXPECT_EQ(Place("label", 0, 0, 20, 20), 0);
    EXPECT_EQ(g().ControlArray[101].bInUse, 0);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Cannot add more controls to the form!");
}

// The name is padded to 33 characters: FORM1_LBL_3 has 11, so 22 blanks follow, and a name of 32
// gets one. Longer names push the ID to the right instead of being cut.
TEST_F(CommonTest, CtrlIdsLinePadsToThirtyThreeColumns) {
    struct Case {
        QString name;
        int16_t id;
        QString line;
    } cases[] = {
        {"FORM1_LBL_3", 3, "#define FORM1_LBL_3" + QString(22, ' ') + "3"},
        {"FORM1_MRQ_1", 12, "#define FORM1_MRQ_1" + QString(22, ' ') + "12"},
        {QString(32, 'N'), 7, "#define " + QString(32, 'N') + " 7"},
        // 33 or more characters keep one blank before the ID.
        {QString(33, 'N'), 7, "#define " + QString(33, 'N') + " 7"},
        {QString(40, 'N'), 100, "#define " + QString(40, 'N') + " 100"},
    };
    for (const Case& c : cases) EXPECT_EQ(CtrlIdsLine(c.name, c.id), c.line) << c.name.toStdString();
}

TEST_F(CommonTest, CallbackPairCountsAndWritesOneLineEach) {
    // Room for two pairs of two 16-bit values, which the calls fill in place.
    QByteArray buf(8, '\0');
    g().giCallbackCounter = 4;
    int16_t pos = AppendCallbackPair(buf, 0, "FORM1_BTN_1_OnClick", 9, cbH, cbC);
    // An empty name yields four zero bytes even though hotspot 9 is passed. It uses up no callback
    // index and adds no line to either C file.
    pos = AppendCallbackPair(buf, pos, "", 9, cbH, cbC);
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(buf, pwtest::hex("04 00 09 00 00 00 00 00"));
    EXPECT_EQ(g().giCallbackCounter, 5);
    EXPECT_EQ(cbH.text(), "void FORM1_BTN_1_OnClick(char* strFormName, int iControlID, void* pData);\r\n");
    EXPECT_EQ(cbC.text(), "    FORM1_BTN_1_OnClick,\r\n");
}

TEST_F(CommonTest, SourceFieldConversions) {
    EXPECT_EQ(ScrToInt16("12"), 12);
    EXPECT_EQ(ScrToInt16(" -7 "), -7);
    // 2.5 goes down to 2 and 3.5 up to 4, because a half is rounded to the even neighbour.
    EXPECT_EQ(ScrToInt16("2.5"), 2);  // half to even
    EXPECT_EQ(ScrToLong("16777215"), 16777215);
    // Plain digits and every other way of writing a number give one value.
    struct Good {
        const char* text;
        int32_t value;
    } good[] = {{"0", 0},         {"-0", 0},        {"32767", 32767},   {"-32768", -32768}, {"007", 7},
                {"+5", 5},        {"\t9 ", 9},      {"1e2", 100},       {"-2.5", -2},       {"3.5", 4},
                {"0032767", 32767}, {"-000000000000000001", -1}};
    for (const Good& c : good) {
        EXPECT_EQ(ScrToInt16(c.text), c.value) << c.text;
        EXPECT_EQ(ScrToLong(c.text), c.value) << c.text;
    }
    EXPECT_EQ(ScrToLong("-2147483648"), INT32_MIN);
    // One above the largest 32-bit value, 2147483647, must throw and not wrap round.
    EXPECT_THROW(ScrToLong("2147483648"), VbError);
    EXPECT_THROW(ScrToLong("-9999999999999999999"), VbError);
    EXPECT_EQ(ScrToBool("True"), kTrue);
    EXPECT_EQ(ScrToBool("false"), kFalse);
    // Booleans are accepted as words in either case or as numbers.
    EXPECT_EQ(ScrToBool("-1"), kTrue);
    EXPECT_EQ(ScrToBool("0"), kFalse);
    // Text that is not a number gives a type mismatch, while a well-formed number outside -32768
    // to 32767 gives an overflow.
    struct Bad {
        const char* text;
        int32_t err;
    } bad[] = {{"abc", errTypeMismatch}, {"", errTypeMismatch}, {"-", errTypeMismatch},
               {"1-2", errTypeMismatch}, {"12a", errTypeMismatch}, {"40000", errOverflow},
               {"-32769", errOverflow},  {"32768", errOverflow},   {"123456789012345678901", errOverflow}};
    for (const Bad& b : bad) {
        try {
            ScrToInt16(b.text);
            // Reached only when the conversion did not throw.
            ADD_FAILURE() << b.text;
        } catch (const VbError& e) {
            EXPECT_EQ(e.err().number, b.err) << b.text;
        }
    }
    EXPECT_THROW(ScrToBool("yes"), VbError);
    // The list has one field, so index 1 lies past its end.
    EXPECT_THROW(ScrField(QStringList{"a"}, 1), VbError);
}

TEST_F(CommonTest, MediaFieldWritesTheBareNameAndCopiesIntoTheApplicationFolder) {
    const QString pics = pwtest::freshDir("pics");
    pwtest::writeFile(pics + "/ok.png", "PNGDATA");
    QByteArray buf(40, '\0');
    const QString stored = pics + "/ok.png";
    const int16_t pos = AppendMediaFileField(buf, 0, stored, appDir, "BMP", "Image");
    // The field has a fixed width of 33 bytes, whatever the length of the name. The rest of the
    // 40-byte buffer lies beyond it.
    EXPECT_EQ(pos, 33);
    EXPECT_EQ(buf.left(33), pwtest::Bytes().text("ok.png", 33).bytes());
    EXPECT_EQ(pwtest::readFile(appDir + "/ok.png"), "PNGDATA");
    // The dictionary key is the bare name and its value the kind of media passed in.
    EXPECT_EQ(g().gdicMediaFiles.Keys(), QStringList{"ok.png"});
    EXPECT_EQ(g().gdicMediaFiles.Value("ok.png").toString(), "BMP");
    // The same file again: one dictionary entry.
    AppendMediaFileField(buf, 0, stored, appDir, "BMP", "Image");
    EXPECT_EQ(g().gdicMediaFiles.Count(), 1);
    // An empty name: 33 NUL bytes, nothing copied.
    QByteArray z(33, 'x');
    AppendMediaFileField(z, 0, "", appDir, "BMP", "Image");
    EXPECT_EQ(z, QByteArray(33, '\0'));
    EXPECT_EQ(g().gdicMediaFiles.Count(), 1);
}

TEST_F(CommonTest, MediaNamesResolveAgainstTheApplicationFolder) {
    pwtest::writeFile(appDir + "/img/Logo.PNG", "L");
    pwtest::writeFile(appDir + "/bare.png", "B");
    // Relative with "\" and another case; a Windows path of another machine
    // falls back to the bare name in the application folder.
    EXPECT_EQ(ResolveMediaPath("img\\logo.png", appDir), appDir + "/img/Logo.PNG");
    EXPECT_EQ(ResolveMediaPath("C:\\pictures\\bare.png", appDir), appDir + "/bare.png");
    // A missing file is reported once and never copied outside the folder.
    pwtest::messages().clear();
    // Set before the copy, which is expected to raise the error count to 1.
    g().glProcessingMode = 3;
    CopyMediaFile("..\\..\\missing.png", appDir, "BMP");
    EXPECT_EQ(g().giGenerateErrorCount, 1);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.endsWith(" does not exist!"));
    // The name is entered in the dictionary without its folders, even though the file was not
    // found.
    EXPECT_EQ(g().gdicMediaFiles.Keys(), QStringList{"missing.png"});
}

TEST_F(CommonTest, HotspotKeysUseTheSlotAndAReplacedKeyGoes) {
    const int16_t id = GetNewHotSpotID(4);
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists(HotSpotKey(4, QString::number(id))));
    // Replacing must drop the old key and register the new one in a single call, otherwise the old
    // ID would stay taken for slot 4.
    const int16_t nid = ReplaceHotSpotID(4, id);
    EXPECT_NE(nid, id);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists(HotSpotKey(4, QString::number(id))));
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists(HotSpotKey(4, QString::number(nid))));
    RemoveHotSpotKey(4, nid);
    EXPECT_EQ(g().gdicHotSpotIDs.Count(), 0);
}

// Visible adds 1, border adds 2 and a missing effect adds 0x8000. For 72 = 64 + 8 with both set
// this gives 0x4B, or 0x804B without the effect. When several position bits of a group are set the
// first wins: 4 + 16 + 32 drops 16 and leaves 0x25 with the visible bit.
TEST_F(CommonTest, ButtonOptionWordTakesTheFirstBitOfEachGroup) {
    struct Case {
        int32_t flags;
        bool visible, border, effect;
        uint16_t word;
        const char* code;
    } cases[] = {
        {72, true, true, true, 0x004B, "MC"},
        {72, true, true, false, 0x804B, "MC"},
        {4 | 16 | 32, true, false, true, 0x0025, "UL"},  // left wins over right
        {16 | 128 | 512, false, false, true, 0x0290, "DR"},
        {0, true, false, true, 0x0001, "MC"},             // no position bits: centre, middle
        {-4097, true, true, true, 0x0227, "UL"},          // every bit but 4096
    };
    for (const Case& c : cases) {
        const int16_t w = ButtonOptionWord(c.flags, c.visible, c.border, c.effect);
        // The word comes back as a signed 16-bit value, so 0x804B would be negative and has to be
        // cast before it is compared.
        EXPECT_EQ(static_cast<uint16_t>(w), c.word) << c.flags;
        // The first letter is the vertical position, from 32, 64 or 128, and the second the
        // horizontal one, from 4, 8 or 16.
        EXPECT_EQ(CaptionAlignCode(w), c.code) << c.flags;
    }
}

// The texts are compared letter for letter, including the lower-case i in the BuildFRMRecord text
// and the missing parentheses after SetTag.
TEST_F(CommonTest, TraceTextsFollowTheInterfaceTable) {
    EXPECT_EQ(BrevoTraceText("CLabel", BrevoOp::bVisible), "CLabel.IBrevoControl_bVisible(iControlIndex,iPropertyIndex)");
    EXPECT_EQ(BrevoTraceText("CButton", BrevoOp::BuildFRMRecord),
              "CButton.iBrevoControl_BuildFRMRecord(iControlIndex,iPropertyIndex,byRecord,tsCB_FNS_H,"
              "tsCB_FNS_C,tsCTRLIDS_H,strApplFolderName)");
    EXPECT_EQ(BrevoTraceText("CMarquee", BrevoOp::SetTag), "CMarquee.IBrevoControl_SetTag");
}

} // namespace
