// The ten input and media tags in the factory table; the trace texts of the
// handlers' error exits; hotspot renewal.
#include "HandlerFixture.h"

using namespace pw;

namespace {

// Runs ten input and media types through what they have in common, and two error and hotspot cases
// through single handlers. The table tests take one tag per round and call ResetFormInfo at its
// end, so that each type starts on an empty form. In the other two tests the result depends on
// global state that is prepared just before the handler is called.
class InputMediaFactoryTest : public pwtest::HandlerTest {};

TEST_F(InputMediaFactoryTest, EveryTagCreatesItsTypeAndAnswersItsTag) {
    struct Case { const char* tag; int32_t type; const char* templ; const char* name; } cases[] = {
        {"image", CTL_IMAGE, "ImageTemplate", "FORM1_IMG_1"},
        {"line", CTL_LINE, "LineTemplate", "FORM1_LIN_1"},
        {"box", CTL_BOX, "BoxTemplate", "FORM1_BOX_1"},
        {"listbox", CTL_LISTBOX, "ListBoxTemplate", "FORM1_LST_1"},
        {"keypad", CTL_KEYPAD, "NumKeyPadTemplate", "FORM1_KBD_1"},
        {"animation", CTL_ANIMATION, "AnimationTemplate", "FORM1_ANI_1"},
        {"textbox", CTL_TEXTBOX, "TextBoxTemplate", "FORM1_TXT_1"},
        {"video", CTL_VIDEO, "VideoTemplate", "FORM1_VID_1"},
        {"editfield", CTL_EDITFIELD, "EditFieldTemplate", "FORM1_EDT_1"},
        {"hardkeypad", CTL_HARDKEYPAD, "HardKeyPadTemplate", "FORM1_HKP_1"},
    };
    for (const Case& c : cases) {
        const int16_t slot = Place(c.tag, 0, 100, 32, 16);
        // Without a valid slot the lookups below would not reach the control, so the test stops
        // here and names the tag.
        ASSERT_GT(slot, 0) << c.tag;
        const ControlSlot& s = g().ControlArray[size_t(slot)];
        EXPECT_EQ(s.ctlType, c.type) << c.tag;
        EXPECT_EQ(s.strName, c.name) << c.tag;
        ASSERT_NE(s.ctlCanvas, nullptr) << c.tag;
        EXPECT_EQ(s.ctlCanvas->arrayName, c.templ) << c.tag;
        // SetTag returns the tag too, and GetTag must then give the same text that the factory was
        // asked for.
        EXPECT_EQ(H(slot).SetTag(), c.tag);
        EXPECT_EQ(H(slot).GetTag(), c.tag);
        ResetFormInfo();  // one control per form: some types allow no second one
    }
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(InputMediaFactoryTest, DisplayPropsOpensTheTypesDialogForTheClickedElement) {
    struct Case { const char* tag; const char* dialog; } cases[] = {
        {"image", "frmImageProps"},         {"line", "frmLineProps"},
        {"box", "frmBoxProps"},             {"listbox", "frmListBoxProps"},
        {"keypad", "frmKeyPadProps"},       {"animation", "frmAnimationProps"},
        {"textbox", "frmTextBoxProps"},     {"video", "frmVideoProps"},
        {"editfield", "frmEditFieldProps"}, {"hardkeypad", "frmHardKeyPadProps"},
    };
    for (const Case& c : cases) {
        // A second control of the type, so that record and slot differ from 1.
        Place("label", 0, 0, 20, 10);
        const int16_t slot = Place(c.tag, 0, 100, 32, 16);
        ASSERT_GT(slot, 0) << c.tag;
        // DisplayProps gets the index of the clicked canvas element, not the slot. The label has
        // taken a slot before this control, so the handler must find the slot itself and cannot
        // use the index for it.
        int16_t index = g().ControlArray[size_t(slot)].iCanvasIndex;
        // Cleared so that the later check passes only if DisplayProps sets the current control
        // itself.
        g().giCurrControlIndex = 0;
        H(slot).DisplayProps(index);
        const ControlSlot& ctl = g().ControlArray[size_t(slot)];
        EXPECT_EQ(ControlType(ctl.ctlType).DialogName(), c.dialog);
        // Every type's dialog takes its typed edit.
        ASSERT_TRUE(ControlType(ctl.ctlType).makeEdit) << c.tag;
        ASSERT_FALSE(dialogs->edits.empty()) << c.tag;
        // The last edit is the one just made, even if those of earlier rounds are still in the
        // list.
        const ControlEdit& e = *dialogs->edits.back();
        EXPECT_EQ(e.slot, slot) << c.tag;
        EXPECT_EQ(e.controlID, QString::number(ctl.iControlID));
        EXPECT_EQ(e.name, ctl.strName);
        EXPECT_EQ(g().giCurrControlIndex, slot) << c.tag;
        EXPECT_EQ(e.propIndex, index) << c.tag;
        ResetFormInfo();
    }
}

TEST_F(InputMediaFactoryTest, ErrorExitsNameTheOperation) {
    const int16_t slot = Place("video", 16, 32, 64, 64);
    int16_t bad = 9;  // no such record
    QString out;
    QString file = "FORM1.SCR";
    // The Yes must be queued before the call, because the error exit asks a question.
    pwtest::messages().queueAnswer(platform::vbYes);
    H(slot).BuildSCRRecord(bad, file, out);
    EXPECT_TRUE(out.isEmpty());
    const QString report = traceState().gstrErrReport;
    // The text is matched in one piece, so it depends on the names, the order and the values of
    // the traced arguments.
    EXPECT_TRUE(report.contains("Call Stack: CVideo.IBrevoControl_BuildSCRRecord(iPropertyIndex=9, "
                                "strFileName='FORM1.SCR', strSpecificRec='')"))
        << report.toStdString();
}

TEST_F(InputMediaFactoryTest, RenumberingGivesNewHotspotIDsUnderTheSlot) {
    const int16_t img = Place("image", 0, 0, 40, 40);
    const int16_t lst = Place("listbox", 100, 0, 60, 60);
    // Old keys are removed so that Keys() lists just the renewed ones. With the counter at 0 the
    // next ID is 1.
    g().gdicHotSpotIDs.RemoveAll();
    g().giNextHotSpotID = 0;
    int16_t a = img, b = lst;
    // The order of the two calls fixes the numbers: the image takes 1, then the list box takes 2,
    // 3 and 4 for select, up and down.
    H(img).RegenerateControlHotSpot(a);
    H(lst).RegenerateControlHotSpot(b);
    EXPECT_EQ(g().ImageProps[1].iHotSpotID, 1);
    EXPECT_EQ(g().ListBoxProps[1].iHotSpotID_OnDown, 4);
    // The IDs run on from control to control, while the part before the colon is the owner's slot.
    EXPECT_EQ(g().gdicHotSpotIDs.Keys(),
              QStringList({QString("%1:1").arg(img), QString("%1:2").arg(lst), QString("%1:3").arg(lst),
                           QString("%1:4").arg(lst)}));
}

} // namespace
