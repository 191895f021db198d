// The type fields that a default control of each captioned type writes into
// its form-source line (record 1 in slot 1 of FORM1, default font F at 10
// without attributes, the first hotspot ID 1).
#include "HandlerFixture.h"

using namespace pw;

namespace {

// Fixes the exact text fields that a new control of seven types writes to its form-source line,
// and checks two rules of creation: controls placed in mode 2 stay hidden, and a freed record is
// reset before it is used again. The expected fields are joined with the source separator and
// compared with Scr as one string, so a change in order, count or spelling fails. The table
// depends on a fresh form, because names and captions contain the record number.
class DefaultSourceFieldsTest : public pwtest::HandlerTest {};

TEST_F(DefaultSourceFieldsTest, EachTypeWritesItsDefaults) {
    struct Case {
        const char* tag;
        QStringList fields;
    } cases[] = {
        {"label", {"Label1", "F", "10", "False", "False", "False", "True", "0", "False", "False", "True", "16777215",
                   "0"}},
        {"button", {"F", "10", "False", "False", "False", "FORM1_BTN_1_OnClick", "0", "1", "72", "Button1", "", "",
                    "True", "False", "True", "True", "True", "16777215", "0"}},
        {"checkbox", {"FORM1_CHK_1_OnSelect", "0", "1", "F", "10", "False", "False", "False", "CheckBox1", "", "",
                      "False", "True", "True", "True", "0"}},
        {"groupbox", {"GroupBox1", "F", "10", "False", "False", "False", "True"}},
        {"marquee", {"Marquee1", "F", "10", "False", "False", "False", "True", "False", "True", "16777215", "0",
                     "20"}},
        {"fnkeybtn", {"F", "10", "False", "False", "False", "FORM1_FK_1_OnClick", "0", "1", "0", "FnKeyBtn1", "", "",
                      "True", "False", "True", "True", "True", "16777215", "0", "True", "<UNASSIGNED>", "72"}},
        {"radiobutton", {"FORM1_OPT_1_OnSelect", "0", "F", "10", "False", "False", "False", "Option1", "False",
                         "False", "True", "True", "16777215", "0", "0"}},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so it is repeated here for a new form. Otherwise
        // the second type would land in slot 2.
        SetUp();
        const int16_t slot = Place(c.tag, 0, 0, 60, 20);
        ASSERT_EQ(slot, 1) << c.tag;
        EXPECT_EQ(Scr(slot), c.fields.join(pwtest::Sep())) << c.tag;
        EXPECT_EQ(g().ControlArray[1].ctlType, ControlTypeByTag(c.tag)->ctlType);
        EXPECT_EQ(H(slot).GetTag(), c.tag);
    }
}

TEST_F(DefaultSourceFieldsTest, ControlsReadFromASourceStayHiddenUntilDrawn) {
    // The mode has to be set before Place, since visibility is checked straight after creation.
    g().glProcessingMode = 2;
    for (const char* tag : {"label", "button", "checkbox", "groupbox", "marquee", "fnkeybtn", "radiobutton"}) {
        const int16_t slot = Place(tag, 0, 0, 60, 20);
        ASSERT_NE(slot, 0) << tag;
        EXPECT_FALSE(g().ControlArray[size_t(slot)].ctlCanvas->visible) << tag;
    }
}

TEST_F(DefaultSourceFieldsTest, AReusedRecordKeepsNothingOfTheDeletedControl) {
    const int16_t a = Place("checkbox", 0, 0, 60, 20);
    g().CheckBoxProps[1].strCheckedImageFile = "old.png";
    g().CheckBoxProps[1].lForeColor = 0x55;
    int16_t k = 1;
    // Frees record 1. The canvas is unloaded next, while the slot still holds its pointer, and the
    // slot is cleared last.
    H(a).DeleteArraySlot(k);
    g().doc.Unload(g().ControlArray[size_t(a)].ctlCanvas);
    g().ControlArray[size_t(a)] = ControlSlot{};
    const int16_t b = Place("checkbox", 0, 0, 60, 20);
    // Confirms that the new control got the freed record; without that the two checks below would
    // prove nothing.
    EXPECT_EQ(K(b), 1);
    EXPECT_TRUE(g().CheckBoxProps[1].strCheckedImageFile.isEmpty());
    EXPECT_EQ(g().CheckBoxProps[1].lForeColor, 0);
}

} // namespace
