// A form holding one control of every registered type, written and read back
// through the real control factory and handlers.
#include "FilesTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/Identifiers.h"
#include "designer/core/FontTableOverride.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"

using namespace pw;
using namespace pwtest;

namespace {

class RealHandlers : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ResetFileLayerHooks();  // the real factory and overlap test
        ResetFontTableOverride();
        DesignerState& s = g();
        s.gApp.NumForms = 1;
        s.gApp.Forms[1].FormName = dir + "/FORM1.SCR";
        s.gApp.Forms[1].TermType = 9;
        s.gApp.Forms[1].BackgroundType = 1;
        s.gApp.Forms[1].BackgroundValue = QStringLiteral("16777215");
        s.giCurrFormIndex = 1;
        s.settings.SetDefFontName(QStringLiteral("F"));
        s.settings.SetDefFontSize(10);
        s.settings.SetGenerateUTF8Text(false);
        SetFontDictionaryIndex(-1);
    }
    void TearDown() override {
        ClearFontTableOverride();
        FilesTest::TearDown();
    }
    struct Placed { int16_t slot; int32_t type; int16_t l, t, w, h; };
    // One control of every type, each in its own 100 x 60 cell of the canvas;
    // the on-screen keypad, with its entry box above it, far from the others.
    std::vector<Placed> PlaceAll() {
        std::vector<Placed> out;
        int cell = 0;
        for (const ControlHandlerEntry& e : ControlHandlerTable()) {
            int16_t l = int16_t((cell % 8) * 100), t = int16_t((cell / 8) * 60), w = 80, h = 40;
            if (e.ctlType == CTL_KEYPAD) {
                l = 500;
                t = 300;
            } else {
                ++cell;
            }
            int16_t slot = GetEmptyControlIndex(), id = 0;
            GetUnusedControlID(id);
            QString tag = QString::fromLatin1(e.tag);
            bool autoIDs = true;
            EXPECT_TRUE(CreateControl(slot, id, tag, l, t, w, h, autoIDs)) << e.tag;
            const ControlSlot& c = g().ControlArray[size_t(slot)];
            out.push_back({slot, e.ctlType, c.iLeft, c.iTop, c.iWidth, c.iHeight});
        }
        return out;
    }
};

TEST_F(RealHandlers, EveryTypeRoundTripsByteForByte) {
    const std::vector<Placed> placed = PlaceAll();
    ASSERT_EQ(placed.size(), 17u);
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    ASSERT_TRUE(WriteFormFile(mode, name));
    EXPECT_TRUE(messages().shown().empty());
    const QByteArray first = readFile(dir + "/FORM1.SCR");

    // The frame: four header lines, then per control its seven common
    // fields (ControlID, name, type, rectangle; a hardware keypad at 0,0,0,0)
    // followed by the handler's own fields.
    const QList<QByteArray> lines = first.split('\n');
    ASSERT_EQ(lines.size(), int(placed.size()) + 5);  // + the empty piece after the last CR LF
    EXPECT_EQ(lines[0], QByteArray("TermType=JQ620\r"));
    EXPECT_EQ(lines[1], QByteArray("BackgroundType=1\r"));
    EXPECT_EQ(lines[2], QByteArray("BackgroundValue=16777215\r"));
    EXPECT_EQ(lines[3], "NumControls=" + QByteArray::number(qsizetype(placed.size())) + "\r");
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const ControlSlot& c = g().ControlArray[size_t(p.slot)];
        const bool hkp = p.type == CTL_HARDKEYPAD;
        const QList<QByteArray> f = lines[int(i) + 4].chopped(1).split('\x1C');
        ASSERT_GE(f.size(), 7);
        EXPECT_EQ(f[0], QByteArray::number(c.iControlID));
        EXPECT_EQ(f[1], c.strName.toLatin1());
        EXPECT_EQ(f[2], QByteArray::number(p.type));
        EXPECT_EQ(f[3], QByteArray::number(hkp ? 0 : p.l));
        EXPECT_EQ(f[4], QByteArray::number(hkp ? 0 : p.t));
        EXPECT_EQ(f[5], QByteArray::number(hkp ? 0 : p.w));
        EXPECT_EQ(f[6], QByteArray::number(hkp ? 0 : p.h));
    }

    // Read back into a cleared canvas: same controls in slots 1.. n.
    std::vector<std::pair<int16_t, QString>> before;
    for (const Placed& p : placed)
        before.emplace_back(g().ControlArray[size_t(p.slot)].iControlID, g().ControlArray[size_t(p.slot)].strName);
    ResetFormInfo();
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(GetNumControls(), int16_t(placed.size()));
    for (size_t i = 0; i < placed.size(); ++i) {
        const ControlSlot& c = g().ControlArray[i + 1];
        EXPECT_EQ(c.ctlType, placed[i].type);
        EXPECT_EQ(c.iControlID, before[i].first);
        EXPECT_EQ(c.strName, before[i].second);
        ASSERT_TRUE(c.objHandler);
        EXPECT_EQ(c.objHandler->GetTag(), ControlTypeTag(placed[i].type));
    }
    EXPECT_EQ(g().gbFormSaved, kTrue);
    EXPECT_TRUE(messages().shown().empty());

    QString copy = dir + "/COPY.SCR";
    ASSERT_TRUE(WriteFormFile(mode, copy));
    const QByteArray second = readFile(copy);
    // Every line comes back unchanged but the keypad's: a true border adds
    // bit 0x10 to its flag word when it is read, 0x4040 (16448) becoming
    // 0x4050 (16464).
    QByteArray expected = first;
    const QByteArray kbdBefore = "\x1C" "F\x1C" "10\x1C" "False\x1C" "False\x1C" "False\x1C" "16448\x1C";
    const QByteArray kbdAfter = "\x1C" "F\x1C" "10\x1C" "False\x1C" "False\x1C" "False\x1C" "16464\x1C";
    ASSERT_EQ(expected.count(kbdBefore), 1);
    expected.replace(kbdBefore, kbdAfter);
    EXPECT_EQ(second, expected);

    // From then on the source is stable.
    ResetFormInfo();
    ASSERT_TRUE(ReadFormFile(copy, pw::GetApplPath()));
    QString third = dir + "/THIRD.SCR";
    ASSERT_TRUE(WriteFormFile(mode, third));
    EXPECT_EQ(readFile(third), second);
    EXPECT_TRUE(messages().shown().empty());
}

// Reading a form packs its records, so a record number may already name a
// control: a new control takes the next number its prefix leaves free.
TEST_F(RealHandlers, ANewControlNeverTakesTheNameOfAnother) {
    auto names = [] {
        QStringList out;
        for (int i = 1; i <= kMaxControlSlot; ++i)
            if (g().ControlArray[size_t(i)].bInUse) out << g().ControlArray[size_t(i)].strName;
        return out.join(QLatin1Char(','));
    };
    ASSERT_EQ(PlaceControl(QStringLiteral("label"), 10, 10, 100, 30), 1);
    ASSERT_EQ(PlaceControl(QStringLiteral("label"), 10, 50, 100, 30), 2);
    ASSERT_EQ(PlaceControl(QStringLiteral("button"), 10, 90, 100, 30), 3);
    EXPECT_EQ(names(), QStringLiteral("FORM1_LBL_1,FORM1_LBL_2,FORM1_BTN_1"));
    g().sel.SetCurrent(1);
    ASSERT_TRUE(bDeleteControl());
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    ASSERT_TRUE(WriteFormFile(mode, name));
    ResetFormInfo();
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(names(), QStringLiteral("FORM1_LBL_2,FORM1_BTN_1"));

    ASSERT_EQ(PlaceControl(QStringLiteral("label"), 150, 10, 100, 30), 3);
    ASSERT_EQ(PlaceControl(QStringLiteral("label"), 150, 50, 100, 30), 4);
    ASSERT_EQ(PlaceControl(QStringLiteral("button"), 150, 90, 100, 30), 5);
    EXPECT_EQ(names(), QStringLiteral("FORM1_LBL_2,FORM1_BTN_1,FORM1_LBL_3,FORM1_LBL_4,FORM1_BTN_2"));
    // Their callbacks follow their names.
    const ControlSlot& b = g().ControlArray[5];
    EXPECT_EQ(g().ButtonProps[b.iPropIndex].strCallbackFunction, QStringLiteral("FORM1_BTN_2_OnClick"));
}

TEST_F(RealHandlers, TheRealOverlapTestAsksBeforeSaving) {
    for (int16_t left : {int16_t(0), int16_t(20)}) {
        int16_t slot = GetEmptyControlIndex(), id = 0, t = 0, w = 80, h = 40, l = left;
        GetUnusedControlID(id);
        QString tag = QStringLiteral("label");
        bool autoIDs = true;
        ASSERT_TRUE(CreateControl(slot, id, tag, l, t, w, h, autoIDs));
    }
    messages().queueAnswer(platform::vbNo);
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    EXPECT_FALSE(WriteFormFile(mode, name));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.startsWith("WARNING:\r\nThe following controls overlap on the form:"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/FORM1.SCR"));
}

} // namespace
