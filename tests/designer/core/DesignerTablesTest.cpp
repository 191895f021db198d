// The designer's tables, identifiers and dictionaries.
#include "designer/core/DesignerTables.h"
#include "designer/core/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Starts each test from empty tables, a fresh trace state and no recorded message boxes, since all
// of these are global and would carry over from the test before.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        ResetTraceState();
        pwtest::resetMessages();
    }
    // Puts a control of a type into a slot with a canvas element and a record.
    void place(int slot, int32_t type, const QString& name = QString()) {
        DesignerState& s = g();
        ControlSlot& c = s.ControlArray[size_t(slot)];
        c.bInUse = kTrue;
        c.ctlType = type;
        c.iControlID = int16_t(slot);
        c.strName = name.isEmpty() ? QStringLiteral("C%1").arg(slot) : name;
        // Stays 0 for a type the switch does not list: such a control gets no property record, and
        // its canvas element is loaded at index 0.
        int16_t k = 0;
        switch (type) {
        case CTL_LABEL: k = s.LabelProps.TakeFreeRecord(); s.LabelProps[k].bInUse = kTrue; break;
        case CTL_BUTTON: k = s.ButtonProps.TakeFreeRecord(); s.ButtonProps[k].bInUse = kTrue; break;
        case CTL_FNKEYBTN: k = s.FnKeyBtnProps.TakeFreeRecord(); s.FnKeyBtnProps[k].bInUse = kTrue; break;
        case CTL_CHECKBOX: k = s.CheckBoxProps.TakeFreeRecord(); s.CheckBoxProps[k].bInUse = kTrue; break;
        case CTL_GROUPBOX: k = s.GroupBoxProps.TakeFreeRecord(); s.GroupBoxProps[k].bInUse = kTrue; break;
        case CTL_EDITFIELD: k = s.EditFieldProps.TakeFreeRecord(); s.EditFieldProps[k].bInUse = kTrue; break;
        case CTL_LINE: k = s.LineProps.TakeFreeRecord(); s.LineProps[k].bInUse = kTrue; break;
        case CTL_RADIOBUTTON:
            k = s.RadioButtonProps.TakeFreeRecord();
            s.RadioButtonProps[k].bInUse = kTrue;
            // A radio button has two canvas elements under one index: this one and the template
            // element loaded after the switch. The reset test checks that this one is unloaded
            // too.
            s.doc.Load(QStringLiteral("optRB"), k);
            break;
        case CTL_KEYPAD:
            k = s.KeyPadProps.TakeFreeRecord();
            s.KeyPadProps[k].bInUse = kTrue;
            // The keypad's text box shares the record's index, and its element is loaded beside
            // the keypad's own, so a reset has two elements to unload.
            s.KeyPadProps[k].iTextBoxIndex = k;
            s.doc.Load(QStringLiteral("kbdTextTemplate"), k);
            break;
        default: break;
        }
        // The record number also serves as the canvas index. Records are numbered per type, not
        // per slot: a label placed in slot 3 as the first label has record 1, which is why tests
        // below read LabelProps[1] for slot 3.
        c.iPropIndex = c.iCanvasIndex = k;
        c.ctlCanvas = s.doc.Load(TemplateArrayName(type), k);
    }
};

TEST_F(Tables, EmptyFormCounts) {
    EXPECT_EQ(GetNumControls(), 0);
    EXPECT_EQ(GetEmptyControlIndex(), 1);
}

TEST_F(Tables, FullTableAndReusedSlot) {
    // Slots 1 to 101 are the whole table. With all of them in use there is no free index, which is
    // reported as -1 and not as an error.
    for (int i = 1; i <= 101; ++i) g().ControlArray[size_t(i)].bInUse = kTrue;
    EXPECT_EQ(GetEmptyControlIndex(), -1);
    EXPECT_EQ(GetNumControls(), 101);
    ResetDesignerState();
    for (int i = 1; i <= 5; ++i) g().ControlArray[size_t(i)].bInUse = kTrue;
    // A gap is filled before the end of the used range: with 1, 2, 4 and 5 taken, the next free
    // slot is 3, not 6.
    g().ControlArray[3].bInUse = kFalse;
    EXPECT_EQ(GetEmptyControlIndex(), 3);
    EXPECT_EQ(GetNumControls(), 4);
}

// The function remembers its last tag, so the order of these calls matters: 15 gives hardkeypad
// only because that was the tag set just before.
TEST_F(Tables, ControlTypeTags) {
    EXPECT_EQ(SetControlTypeTag(CTL_LABEL), QStringLiteral("label"));
    EXPECT_EQ(SetControlTypeTag(CTL_HARDKEYPAD), QStringLiteral("hardkeypad"));
    // 15 keeps the previous tag but is stored as the current type.
    EXPECT_EQ(SetControlTypeTag(15), QStringLiteral("hardkeypad"));
    EXPECT_EQ(g().glCurrCtlType, 15);
    for (int32_t t : {16, 11, 0, 22}) EXPECT_EQ(SetControlTypeTag(t), QStringLiteral("<default>")) << t;
}

TEST_F(Tables, UnloadLogStaysBoundedOverManyUnloadsAndKeepsTheLatest) {
    FormDocument& doc = g().doc;
    // Goes well past the limit, five times over plus three, so the log has to be trimmed
    // repeatedly and not just once. The last two entries must still be the newest, in order.
    const int n = int(FormDocument::kUnloadLogMax) * 5 + 3;
    for (int k = 1; k <= n; ++k) doc.Unload(doc.Load(QStringLiteral("LabelTemplate"), k));
    EXPECT_LE(doc.unloadLog.size(), FormDocument::kUnloadLogMax);
    ASSERT_FALSE(doc.unloadLog.empty());
    EXPECT_EQ(doc.unloadLog.back(), QStringLiteral("LabelTemplate(%1)").arg(n));
    EXPECT_EQ(doc.unloadLog[doc.unloadLog.size() - 2], QStringLiteral("LabelTemplate(%1)").arg(n - 1));
}

TEST_F(Tables, ResetUnloadsGroupBoxesLastAndEmptiesEverything) {
    // The group box takes the lowest slot on purpose. Unloading in plain slot order would log it
    // first, so finding it last in the log proves that group boxes are held back until the other
    // controls are gone.
    place(1, CTL_GROUPBOX);
    place(2, CTL_LABEL);
    place(3, CTL_RADIOBUTTON);
    place(4, CTL_KEYPAD);
    g().win.SetHiddenCtl(QStringLiteral("ID=2,NAME=C2"), 2);
    // A selected group with index 3 differs from the cleared state of kFalse and -1, so the loop
    // after the reset shows that the entry was really cleared.
    g().gRadioGroups[2] = RadioGroup{kTrue, 3};
    GetNewHotSpotID(2);
    g().giNextCallbackIndex = 7;

    ResetFormInfo();

    const auto& log = g().doc.unloadLog;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), QStringLiteral("GroupBoxTemplate(1)"));
    EXPECT_NE(std::find(log.begin(), log.end(), QStringLiteral("optRB(1)")), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), QStringLiteral("kbdTextTemplate(1)")), log.end());
    EXPECT_EQ(g().doc.LoadedCount(), 0);
    EXPECT_EQ(GetNumControls(), 0);
    EXPECT_FALSE(bIsLabelPropsDimensioned());
    EXPECT_EQ(GetLabelPropsUBound(), 0);
    EXPECT_FALSE(bIsGroupBoxPropsDimensioned());
    for (const auto& rg : g().gRadioGroups) {
        EXPECT_EQ(rg.bSelected, kFalse);
        EXPECT_EQ(rg.iSelectedIndex, -1);
    }
    EXPECT_EQ(g().gdicHotSpotIDs.Count(), 0);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_EQ(g().giNextHotSpotID, 0);
    EXPECT_EQ(g().giNextCallbackIndex, 7);  // kept across forms
}

TEST_F(Tables, VisibleFlagByType) {
    place(1, CTL_EDITFIELD);
    // Bit 0 of an edit field's lFlags is its visible flag, while labels have a separate bVisible.
    // Hiding turns 0x0F into 0x0E and showing restores it; the other bits must survive both.
    g().EditFieldProps[1].lFlags = 0x0F;
    SetControlVisibleFlag(1, kFalse);
    EXPECT_EQ(g().EditFieldProps[1].lFlags, 0x0E);
    SetControlVisibleFlag(1, kTrue);
    EXPECT_EQ(g().EditFieldProps[1].lFlags, 0x0F);

    place(2, CTL_LINE);
    // Lines are left alone by SetControlVisibleFlag: the flag is kTrue before the call to hide and
    // must still be kTrue after it.
    g().LineProps[1].bVisible = kTrue;
    SetControlVisibleFlag(2, kFalse);
    EXPECT_EQ(g().LineProps[1].bVisible, kTrue);

    place(3, CTL_LABEL);
    SetControlVisibleFlag(3, kTrue);
    EXPECT_EQ(g().LabelProps[1].bVisible, kTrue);
    SetControlVisibleFlag(50, kTrue);  // a free slot: nothing happens
}

TEST_F(Tables, CurrentFormName) {
    struct Case { const char* stored; const char* name; };
    // The name starts after the last slash or backslash and ends at the first dot, so
    // Form1.old.SCR gives Form1 and not Form1.old. Without a dot the whole name is kept.
    const Case cases[] = {{"C:\\apps\\demo\\Form1.SCR", "Form1"},
                          {"Form1.old.SCR", "Form1"},
                          {"forms/Main.SCR", "Main"},
                          {"NoExtension", "NoExtension"}};
    g().giCurrFormIndex = 1;
    for (const Case& c : cases) {
        g().gApp.Forms[1].FormName = QString::fromLatin1(c.stored);
        EXPECT_EQ(GetCurrentFormName(), QString::fromLatin1(c.name)) << c.stored;
    }
    // An index past the form table raises an error instead of giving an empty name.
    g().giCurrFormIndex = 513;
    EXPECT_THROW(GetCurrentFormName(), VbError);
}

TEST_F(Tables, PropertyArrayLifeCycle) {
    auto& a = g().LabelProps;
    EXPECT_EQ(a.TakeFreeRecord(), 1);
    a[1].bInUse = kTrue;
    a[1].bBold = kTrue;
    EXPECT_EQ(a.TakeFreeRecord(), 2);  // grows by one
    a[2].bInUse = kTrue;
    a[1].bInUse = kFalse;              // freed
    EXPECT_EQ(a.TakeFreeRecord(), 1);  // taken again, and cleared
    EXPECT_EQ(a[1].bBold, kFalse);
    EXPECT_EQ(a.UBound(), 2);
    // The array ends at 2, so reading record 3 raises an error; access does not grow the array,
    // only TakeFreeRecord does here.
    EXPECT_THROW(a[3], VbError);
}

TEST_F(Tables, HotSpotIdsSkipIdsInUse) {
    place(1, CTL_BUTTON);
    place(2, CTL_BUTTON);
    EXPECT_EQ(GetNewHotSpotID(1), 1);
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists(QStringLiteral("1:1")));
    // Keys join control index and hot spot ID. With the counter at 1, the next candidate is 2, but
    // control 2 now holds it, so control 1 gets 3 and the counter stays there.
    g().gdicHotSpotIDs.Add(QStringLiteral("2:2"), QStringLiteral("2"));
    EXPECT_EQ(GetNewHotSpotID(1), 3);
    EXPECT_EQ(g().giNextHotSpotID, 3);
    SetHotSpotID(0);
    ResetFormInfo();
    place(1, CTL_LABEL);
    // The reset emptied the dictionary and set the counter back, so numbering starts again at 1
    // for the next form.
    EXPECT_EQ(GetNewHotSpotID(1), 1);
    for (int16_t id : {0, 1, 255}) EXPECT_FALSE(bIsHotSpotIDReserved(id));
}

TEST_F(Tables, HotSpotCheckWithMessages) {
    place(1, CTL_BUTTON, QStringLiteral("F_BTN_1"));
    place(2, CTL_CHECKBOX, QStringLiteral("F_CHK_1"));
    place(3, CTL_BUTTON, QStringLiteral("F_BTN_2"));
    g().gdicHotSpotIDs.Add(QStringLiteral("2:7"), QStringLiteral("7"));
    g().gdicHotSpotIDs.Add(QStringLiteral("3:8"), QStringLiteral("8"));
    // Control 1, a button, is the one being edited. ID 7 belongs to a check box and ID 8 to
    // another button, which gives one permitted and one refused clash.
    g().giCurrControlIndex = 1;
    int16_t id = 1;
    bool msg = true;
    QString h = QStringLiteral("7");
    EXPECT_TRUE(bIsHotSpotIDOK(id, h, msg));  // a button may share with a check box
    EXPECT_TRUE(pwtest::messages().shown().empty());
    h = QStringLiteral("8");
    EXPECT_FALSE(bIsHotSpotIDOK(id, h, msg));  // but not with another button
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("The HotSpot ID 8 is not unique within the form.\r\nIt is currently used by ControlID 3 [F_BTN_2]"));
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER) - ERROR"));
    EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbCritical);
    bool noMsg = false;
    h = QString();
    EXPECT_FALSE(bIsHotSpotIDOK(id, h, noMsg));  // blank: shown even without messages
    EXPECT_EQ(pwtest::messages().shown().back().text, QStringLiteral("The HotSpot ID cannot be blank!"));
    h = QStringLiteral("7");
    // The same ID 7 was accepted above with messages on. With messages off, the kind of control
    // that holds it no longer matters.
    EXPECT_FALSE(bIsHotSpotIDOK(id, h, noMsg));  // without messages any clash refuses
    h = QStringLiteral("x");
    // Text that is not a number raises an error and is not answered with false, so callers must be
    // ready for it.
    EXPECT_THROW(bIsHotSpotIDOK(id, h, noMsg), VbError);
}

TEST_F(Tables, FunctionKeyButtonClashesOnlyForButtons) {
    place(1, CTL_FNKEYBTN, QStringLiteral("F_FK_1"));
    place(2, CTL_CHECKBOX, QStringLiteral("F_CHK_1"));
    g().gdicHotSpotIDs.Add(QStringLiteral("1:4"), QStringLiteral("4"));
    int16_t id = 2;
    bool msg = true;
    QString h = QStringLiteral("4");
    g().giCurrControlIndex = 2;  // a check box may share with a function-key button
    EXPECT_TRUE(bIsHotSpotIDOK(id, h, msg));
}

TEST_F(Tables, CallbackAndFontIndices) {
    EXPECT_EQ(GetNewCallbackIndex(), 1);
    EXPECT_EQ(GetNewCallbackIndex(), 2);
    ResetFormInfo();
    // The callback counter belongs to the application, not to the form: after 1 and 2 the reset
    // leaves it alone and the next is 3.
    EXPECT_EQ(GetNewCallbackIndex(), 3);

    // Starting from -1 makes the next index 0, which goes to VeraMono.ttf, so the first font
    // looked up afterwards gets 1. An unknown name is added by the lookup itself, and a known one
    // returns its old index.
    SetFontDictionaryIndex(-1);
    g().gdicFontIndex.Add(QStringLiteral("VeraMono.ttf"), int(GetNewFontDictionaryIndex()));
    EXPECT_EQ(GetFontIndex(QStringLiteral("arial.ttf")), 1);
    EXPECT_EQ(GetFontIndex(QStringLiteral("cour.ttf")), 2);
    EXPECT_EQ(GetFontIndex(QStringLiteral("arial.ttf")), 1);
    EXPECT_EQ(GetFontIndex(QStringLiteral("ARIAL.TTF")), 3);  // keys as stored
    EXPECT_EQ(g().gdicFontIndex.Keys(),
              QStringList({"VeraMono.ttf", "arial.ttf", "cour.ttf", "ARIAL.TTF"}));  // insertion order
}

TEST_F(Tables, HotSpotCounterOverflowIsAnError) {
    // 32767 is the largest 16-bit signed value, so the next ID cannot be formed. The error must
    // leave the counter as it was, not wrapped to a negative number.
    g().giNextHotSpotID = 32767;
    EXPECT_THROW(GetNewHotSpotID(1), VbError);
    EXPECT_EQ(g().giNextHotSpotID, 32767);
}

TEST_F(Tables, ComboListIndex) {
    const QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Courier New")};
    // The search text may match any part of an entry, with case observed: Ari finds Arial, ari
    // finds nothing, and New finds Courier New at index 1. No match or an empty list gives -1.
    EXPECT_EQ(GetComboListIndex(QStringLiteral("Ari"), fonts), 0);
    EXPECT_EQ(GetComboListIndex(QStringLiteral("ari"), fonts), -1);
    EXPECT_EQ(GetComboListIndex(QStringLiteral("New"), fonts), 1);
    EXPECT_EQ(GetComboListIndex(QStringLiteral("x"), QStringList()), -1);
}

TEST_F(Tables, DictionaryKeepsInsertionOrderAndRefusesDuplicates) {
    Dictionary d;
    d.Add(QStringLiteral("b"), 1);
    d.Add(QStringLiteral("a"), 2);
    d.Add(QStringLiteral("c"), 3);
    // Removing from the middle must close the gap without disturbing the rest: b and c keep their
    // order, and c still maps to 3.
    d.Remove(QStringLiteral("a"));
    EXPECT_EQ(d.Keys(), QStringList({"b", "c"}));
    EXPECT_EQ(d.Value(QStringLiteral("c")).toInt(), 3);
    EXPECT_THROW(d.Add(QStringLiteral("b"), 9), VbError);
    EXPECT_THROW(d.Remove(QStringLiteral("zz")), VbError);
}

} // namespace

namespace {

TEST(StartWithoutForm, NoFormCurrentNothingArmedAndTheScreenOfTheTerminalType) {
    struct Case {
        int32_t termType;
        int32_t termTypeAfter;
        int16_t width, height;
    };
    // Types 4 and 5 have a 320 by 240 screen, 6 and 8 one of 480 by 272. The other types tried, 0,
    // 3 and 7, are changed to 9 and take its 800 by 480.
    const std::vector<Case> cases = {
        {4, 4, 320, 240}, {5, 5, 320, 240}, {6, 6, 480, 272}, {8, 8, 480, 272},
        {9, 9, 800, 480}, {0, 9, 800, 480}, {3, 9, 800, 480}, {7, 9, 800, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.termType);
        ResetDesignerState();
        DesignerState& s = g();
        s.gApp.TermType = c.termType;
        // The form index, saved flag and armed type are all set away from their expected end
        // values, so the checks below cannot pass on what the reset left behind.
        s.giCurrFormIndex = 2;
        s.gbFormSaved = kFalse;
        s.glCurrCtlType = CTL_BUTTON;
        int announced = 0;
        QObject::connect(&s.sel, &Selection::selectionChanged, [&] { ++announced; });
        StartWithoutForm();
        EXPECT_EQ(s.gApp.TermType, c.termTypeAfter);
        EXPECT_EQ(s.gApp.MaxWidth, c.width);
        EXPECT_EQ(s.gApp.MaxHeight, c.height);
        EXPECT_EQ(s.giCurrFormIndex, 0);
        EXPECT_EQ(s.gbFormSaved, kTrue);
        EXPECT_EQ(s.glCurrCtlType, 0);
        EXPECT_EQ(announced, 1);  // the armed type went, through the selection
    }
}

} // namespace
