// A form holding one control of every registered type, written and read back
// through the real control factory and handlers.
#include "FilesTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/Identifiers.h"
#include "designer/core/FontTableOverride.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modValidation.h"
#include "designer/files/modFormFile.h"

#include <functional>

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

// Which characters a source line can carry: every control character (and
// DEL), at the start, inside and at the end of a caption (a field inside the
// line) and of a hardware keypad's active keys (the last field of its line),
// written through the real writer and read back through the real reader.
// A character the check of the source's texts lets through reads back as
// written, with every other field of the line; one it refuses the writer
// refuses too, leaving the old source as it was.
TEST_F(RealHandlers, EveryCharacterTheChecksLetThroughReadsBackAndTheOthersAreNotWritten) {
    std::vector<char16_t> controls;
    for (char16_t c = 0; c < 32; ++c) controls.push_back(c);
    controls.push_back(0x7F);
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    for (char16_t code : controls) {
        const QChar c(code);
        for (const QString& text : {QString(c), QStringLiteral("A") + c, c + QStringLiteral("A"),
                                    QStringLiteral("A") + c + QStringLiteral("B")}) {
            SCOPED_TRACE("U+" + QString::number(code, 16).toStdString() + " in \"" +
                         ShownSourceText(text).toStdString() + "\"");
            ResetFormInfo();
            const int16_t label = PlaceControl(QStringLiteral("label"), 10, 10, 100, 30);
            const int16_t keys = PlaceControl(QStringLiteral("hardkeypad"), 10, 60, 40, 40);
            ASSERT_GT(label, 0);
            ASSERT_GT(keys, 0);
            TLabelProps& lr = g().LabelProps[g().ControlArray[size_t(label)].iPropIndex];
            THardKeyPadProps& kr = g().HardKeyPadProps[g().ControlArray[size_t(keys)].iPropIndex];
            lr.strCaption = text;
            kr.strActiveKeys = text;
            const TLabelProps labelBefore = lr;
            const THardKeyPadProps keysBefore = kr;
            writeFile(name, "old source");
            messages().clear();
            const bool refused = !SourceTextProblem(text).isEmpty();
            if (refused) {
                EXPECT_NE(ErrorNumberOf([&] { WriteFormFile(mode, name); }), 0);
                EXPECT_EQ(readFile(name), QByteArray("old source"));
                continue;
            }
            ASSERT_TRUE(WriteFormFile(mode, name));
            ResetFormInfo();
            ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
            ASSERT_EQ(GetNumControls(), 2);
            const TLabelProps& la = g().LabelProps[g().ControlArray[1].iPropIndex];
            const THardKeyPadProps& ka = g().HardKeyPadProps[g().ControlArray[2].iPropIndex];
            EXPECT_EQ(la.strCaption, text);
            EXPECT_EQ(la.strFontName, labelBefore.strFontName);
            EXPECT_EQ(la.lForeColor, labelBefore.lForeColor);
            EXPECT_EQ(la.bVisible, labelBefore.bVisible);
            EXPECT_EQ(ka.strActiveKeys, text);
            EXPECT_EQ(ka.strCallbackFunction, keysBefore.strCallbackFunction);
            EXPECT_EQ(ka.lFlags, keysBefore.lFlags);
            EXPECT_TRUE(messages().shown().empty());
        }
    }
}

// The source writer's backstop, whatever put the text into the tables (a
// dialog of another version, a setting, a pasted control): a text of any
// kind that would end its line or split its fields is not written, the old
// source stays byte for byte and the error names the text and the
// character.
TEST_F(RealHandlers, ATextThatWouldBreakItsLineIsNeverWrittenAndTheOldSourceStays) {
    struct Case {
        const char* what;
        const char* tag;
        std::function<void(int16_t slot)> put; // puts the text into the tables
        QString named;                         // the text as the error shows it
        const char* bad;                       // the character as it shows it
    };
    auto k = [](int16_t slot) { return g().ControlArray[size_t(slot)].iPropIndex; };
    const std::vector<Case> cases = {
        {"label caption", "label", [&](int16_t s) { g().LabelProps[k(s)].strCaption = "Total\nX"; }, "Total<LF>X",
         "<LF> (U+000A)"},
        {"label caption, separator", "label",
         [&](int16_t s) { g().LabelProps[k(s)].strCaption = QString("A") + QChar(28) + "B\tC\rD\nE"; },
         "A<FS>B<HT>C<CR>D<LF>E", "<FS> (U+001C)"},
        {"marquee text", "marquee", [&](int16_t s) { g().MarqueeProps[k(s)].strText = "News\r"; }, "News<CR>",
         "<CR> (U+000D)"},
        {"button picture", "button", [&](int16_t s) { g().ButtonProps[k(s)].strImageFile = "a\nb.png"; }, "a<LF>b.png",
         "<LF> (U+000A)"},
        {"button callback", "button",
         [&](int16_t s) { g().ButtonProps[k(s)].strCallbackFunction = QString("on") + QChar(28) + "Press"; },
         "on<FS>Press", "<FS> (U+001C)"},
        {"font name", "checkbox", [&](int16_t s) { g().CheckBoxProps[k(s)].strFontName = "Sans\nBold"; },
         "Sans<LF>Bold", "<LF> (U+000A)"},
        {"keypad hotspot file", "keypad", [&](int16_t s) { g().KeyPadProps[k(s)].strMHSFile = "pad\r\n.mhs"; },
         "pad<CR><LF>.mhs", "<CR> (U+000D)"},
        {"edit field format", "editfield",
         [&](int16_t s) { g().EditFieldProps[k(s)].strFormatString = QString("NN") + QChar(28); }, "NN<FS>",
         "<FS> (U+001C)"},
        {"video file", "video", [&](int16_t s) { g().VideoProps[k(s)].strVideoFile = "clip\n.avi"; }, "clip<LF>.avi",
         "<LF> (U+000A)"},
        {"control name", "label", [&](int16_t s) { g().ControlArray[size_t(s)].strName = "FORM1_LBL\n1"; },
         "FORM1_LBL<LF>1", "<LF> (U+000A)"},
        {"form background", "label", [&](int16_t) { g().gApp.Forms[1].BackgroundValue = "back\nground.png"; },
         "back<LF>ground.png", "<LF> (U+000A)"},
    };
    int32_t mode = 1;
    QString name = g().gApp.Forms[1].FormName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFormInfo();
        g().gApp.Forms[1].BackgroundValue = QStringLiteral("16777215");
        const int16_t slot = PlaceControl(QLatin1String(c.tag), 10, 10, 100, 60);
        ASSERT_GT(slot, 0);
        c.put(slot);
        writeFile(name, "old source");
        messages().clear();
        EXPECT_EQ(ErrorNumberOf([&] { WriteFormFile(mode, name); }), errPathFileAccess);
        const QString report = traceState().gstrErrReport;
        EXPECT_TRUE(report.contains(QStringLiteral("The text \"") + c.named + QStringLiteral("\" holds ") +
                                    QLatin1String(c.bad)))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("modGeneral.WriteFormFile(eSaveMode,strFileName)")) ||
                    report.contains(QStringLiteral("WriteFormFile")))
            << report.toStdString();
        EXPECT_EQ(readFile(name), QByteArray("old source"));
        // Nothing asked the user to go on with a half record.
        EXPECT_TRUE(messages().shown().empty());
    }
}

} // namespace
