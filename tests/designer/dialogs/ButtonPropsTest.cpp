// The button and function-key button dialogs: their checks in order, the
// style words, the pictures copied into the application folder by bare name
// (case kept), the hotspot key, and the function-key rules.
#include "PropsDialogFixture.h"
#include "designer/dialogs/frmButtonProps.h"
#include "designer/dialogs/frmFnKeyBtnProps.h"

#include <QFile>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Exercises the button and function-key button dialogs at two levels: through edit objects alone
// and through the real windows. The fixtures place controls in the global designer state, EditOf
// gives an edit holding a slot's stored values, and a test changes some of them. Validate then
// reports a refusal or warnings, while ApplyControlEdit or the OK button carries the edit into the
// stored record, the canvas element and the hotspot dictionary. The base SetUp has to run before
// anything is placed, and the expected texts depend on the order of placement.
class ButtonPropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        slot = Place("button", 10, 10, 80, 30);
        other = Place("button", 200, 100, 80, 30);
        // The tests spell out names and keys such as "FORM1_BTN_2" and "1:42", which hold only
        // while the two buttons sit in slots 1 and 2. An assertion here stops a test before it
        // compares against the wrong control.
        ASSERT_EQ(slot, 1);
        ASSERT_EQ(other, 2);
    }
    // A small picture outside the application folder.
    QString Picture(const QString& name) { return WritePng(picDir + QLatin1Char('/') + name, 4, 3); }
    int16_t slot = 0, other = 0;
    // Set when the fixture object is built, so the path is ready before SetUp runs. GoogleTest
    // builds a new fixture object for each test.
    QString picDir = freshDir(QStringLiteral("pictures"));
};

TEST_F(ButtonPropsTest, ChecksRunInTheirOrder) {
    const QString existing = Picture("Ok.png");
    // Read from the record instead of being written as a number, so the clash case below follows
    // whatever hotspot ID the second button was given.
    const QString hotSpotOfOther = g().ButtonProps[K(other)].iHotSpotID == 0
                                       ? QString()
                                       : QString::number(g().ButtonProps[K(other)].iHotSpotID);
    // Each case changes an edit of this slot and names the field and message expected. A null
    // field means the edit is accepted; an empty one means a refusal that points at no control, as
    // for a missing picture.
    RunCheckCases<ButtonEdit>(slot, {
        {"a hidden button still has its ID checked",
         [](ButtonEdit& e) {
             e.visible = false;
             e.controlID = "";
         },
         "txtControlID", kBlankID},
        {"a hidden button still has a zero ID refused",
         [](ButtonEdit& e) {
             e.visible = false;
             e.controlID = "0";
         },
         "txtControlID", kIDZero},
        {"a hidden button still has to fit",
         [](ButtonEdit& e) {
             e.visible = false;
             // 310 + 50 puts the right edge at 360, which has to be refused even though the button
             // is hidden.
             e.left = "310";
             e.width = "50";
         },
         "txtLeft", kFit},
        {"caption before pictures",
         [](ButtonEdit& e) {
             // Two faults at once: a caption of 65 characters, one over the limit, and a GIF name.
             // Only the first failed check is reported, so getting the caption message proves the
             // order.
             e.caption = QString(65, QLatin1Char('x'));
             e.imageFile = "a.gif";
         },
         "txtCaption", kCaption64},
        {"a GIF picture", [](ButtonEdit& e) { e.imageFile = "a.gif"; }, "txtImageFilename", kNotJpgPng},
        {"both names before existence",
         [](ButtonEdit& e) {
             // The regular picture has a good extension but no file, and the pressed one has a bad
             // extension. The refusal names the pressed field, so both extensions are checked
             // before either file is looked for.
             e.imageFile = "/nowhere/a.png";
             e.imageFilePressed = "b.bmp";
         },
         "txtImageFilenamePressed", kNotJpgPng},
        {"a missing picture", [](ButtonEdit& e) { e.imageFilePressed = "/nowhere/Pressed.PNG"; }, "",
         "Image file /nowhere/Pressed.PNG does not exist!\r\nPlease check the filename as try again."},
        {"a lower-case png that exists", [existing](ButtonEdit& e) { e.imageFile = existing; }, nullptr, {}},
        {"an empty callback", [](ButtonEdit& e) { e.callback.function = ""; }, "txtCallbackFunction", kBlankCallback},
        {"the control's own name", [](ButtonEdit& e) { e.callback.function = "FORM1_BTN_1"; }, "txtCallbackFunction",
         kSameName},
        {"uniqueness after the callback", [](ButtonEdit& e) { e.controlID = "2"; }, "txtControlID",
         IDTaken("FORM1_BTN_2")},
        {"a blank hotspot", [](ButtonEdit& e) { e.callback.hotSpot = ""; }, "txtHotSpotID",
         "The HotSpot ID cannot be blank!"},
        {"the hotspot of another button",
         [hotSpotOfOther](ButtonEdit& e) { e.callback.hotSpot = hotSpotOfOther; }, "txtHotSpotID",
         "The HotSpot ID " + hotSpotOfOther + " is not unique within the form.\r\nIt is currently used by "
                                              "ControlID 2 [FORM1_BTN_2]"},
        {"an empty font size", [](ButtonEdit& e) { e.font.size = ""; }, "cboFontSize", kFontSize},
    });
}

// A stored callback that a locked field cannot change never blocks OK.
TEST_F(ButtonPropsTest, AStoredCallbackEqualToTheNameStillPasses) {
    // The same name is refused in the table above when an edit brings it in. Here the edit starts
    // out with it, so nothing has changed and the check lets it pass.
    g().ButtonProps[K(slot)].strCallbackFunction = "FORM1_BTN_1";
    EXPECT_TRUE(EditOf<ButtonEdit>(slot)->Validate().Accepted());
    // An empty callback follows the same rule: refused as a change, accepted as the stored value.
    // A new edit is taken because the record has just been altered.
    g().ButtonProps[K(slot)].strCallbackFunction = "";
    EXPECT_TRUE(EditOf<ButtonEdit>(slot)->Validate().Accepted());
}

TEST_F(ButtonPropsTest, StyleWords) {
    // The word is the two alignment values combined, plus 0x200 for auto-fit: 0x4 + 0x20 + 0x200 =
    // 0x224. When both alignments are 0, centre (0x8) and middle (0x40) stand in, giving 0x48.
    struct Case {
        bool autoFit;
        int h, v, want;
    } cases[] = {
        {true, 0x4, 0x20, 0x224}, {false, 0, 0, 0x48},       {false, 0x10, 0x80, 0x90},
        {true, 0x8, 0x40, 0x248}, {false, 0x4, 0x80, 0x84},
    };
    for (const Case& c : cases) {
        ButtonEdit e;
        e.autoFit = c.autoFit;
        e.hAlign = c.h;
        e.vAlign = c.v;
        EXPECT_EQ(e.StyleWord(), c.want) << c.h << "/" << c.v;
    }
    // Function-key buttons build their word the same way, but being active when invisible adds
    // 0x1000: 0x4 + 0x80 + 0x1000 = 0x1084.
    FnKeyBtnEdit f;
    f.hAlign = 0x4;
    f.vAlign = 0x80;
    f.activeWhenInvisible = true;
    EXPECT_EQ(f.StyleWord(), 0x1084);
}

TEST_F(ButtonPropsTest, AFullEditCopiesThePicturesAndMovesTheHotSpotKey) {
    const QString pressed = Picture("Pressed Key.PNG");
    const QString regular = Picture("Ok.png");
    auto e = EditOf<ButtonEdit>(slot);
    // Dictionary keys have the form control ID, colon, hotspot ID. This one has to be built before
    // the edit's hotspot is changed, or it would name the new entry.
    const QString oldKey = e->controlID + ":" + e->callback.hotSpot;
    // Without this the later check that the old key is gone could pass for a key that was never
    // there.
    ASSERT_TRUE(g().gdicHotSpotIDs.Exists(oldKey));
    e->caption = "Pay & go";
    e->imageFile = regular;
    e->imageFilePressed = pressed;
    e->autoFit = true;
    e->hAlign = 0x4;
    e->vAlign = 0x20;
    e->callback.hotSpot = "42";
    e->beepOnPress = true;
    e->stayPressed = true;
    e->borderVisible = true;
    e->backColor = 0x0000FF;
    ASSERT_TRUE(e->Validate().Accepted());
    // The spy has to be connected before the edit is applied, since it records only signals sent
    // after that.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    g().doc.ApplyControlEdit(slot, *e);
    EXPECT_EQ(changed.count(), 1);
    const TButtonProps& r = g().ButtonProps[K(slot)];
    EXPECT_EQ(r.strCaption, "Pay & go");
    EXPECT_EQ(r.strImageFile, "Ok.png");
    EXPECT_EQ(r.strImageFilePressed, "Pressed Key.PNG");
    EXPECT_TRUE(QFile::exists(appDir + "/Ok.png"));
    EXPECT_TRUE(QFile::exists(appDir + "/Pressed Key.PNG"));
    // Left 0x4, top 0x20 and auto-fit 0x200 add up to 0x224; the canvas shows the same choice as
    // "UL".
    EXPECT_EQ(r.iAlignFlags, 0x224);
    EXPECT_EQ(r.iHotSpotID, 42);
    EXPECT_EQ(r.bBeepOnPress, kTrue);
    EXPECT_EQ(r.bStayPressed, kTrue);
    EXPECT_EQ(r.lBackColor, 0x0000FF);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists(oldKey));
    EXPECT_EQ(g().gdicHotSpotIDs.Value("1:42").toString(), "42");
    const CanvasElement* el = g().ControlArray[size_t(slot)].ctlCanvas;
    EXPECT_EQ(el->captionAlign, "UL");
    EXPECT_EQ(el->backColor, 0x0000FF);
    EXPECT_FALSE(el->picture.isNull());
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

// The hotspot key follows a changed hotspot ID even when the old key was lost.
TEST_F(ButtonPropsTest, AMissingHotSpotKeyIsAdded) {
    auto e = EditOf<ButtonEdit>(slot);
    // Removing the key by hand leaves the apply step no old entry to replace; it still has to add
    // "1:77".
    g().gdicHotSpotIDs.Remove(e->controlID + ":" + e->callback.hotSpot);
    e->callback.hotSpot = "77";
    g().doc.ApplyControlEdit(slot, *e);
    EXPECT_EQ(g().gdicHotSpotIDs.Value("1:77").toString(), "77");
}

TEST_F(ButtonPropsTest, TheWindowBrowsesForPicturesAndLocksTheCallback) {
    platform::ScriptedFileDialogService* files = ScriptFileDialogs();
    // The answer is queued before the click, so the Browse button gets this path from the scripted
    // service and no real file dialog has to be operated.
    files->queueAnswer(picDir + "/Chosen.png");
    frmButtonProps dlg(*EditOf<ButtonEdit>(slot));
    ShowAndActivate(&dlg);
    EXPECT_TRUE(Text(&dlg, "txtCallbackFunction")->isReadOnly());
    EXPECT_TRUE(Text(&dlg, "txtHotSpotID")->isReadOnly());
    EXPECT_FALSE(Text(&dlg, "txtCallbackIndex")->isVisible());
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseImageFilename"), Qt::LeftButton);
    EXPECT_EQ(Text(&dlg, "txtImageFilename")->text(), picDir + "/Chosen.png");
    ASSERT_EQ(files->requests().size(), 1u);
    EXPECT_EQ(files->requests()[0].title, "Please select an image file for the regular button image");
    EXPECT_EQ(files->requests()[0].filter, "Image Files (*.jpg;*.png)|*.jpg;*.png");
    EXPECT_EQ(files->requests()[0].defaultExt, ".PNG");
    // With no alignment chosen the stored word gets Center and Middle.
    for (const char* opt : {"optAlignLeft", "optAlignCenter", "optAlignRight", "optAlignTop", "optAlignMiddle",
                            "optAlignBottom"}) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // switched off first. Only then can the window reach OK with no alignment chosen.
        W<QRadioButton>(&dlg, opt)->setAutoExclusive(false);
        W<QRadioButton>(&dlg, opt)->setChecked(false);
    }
    // Chosen.png was never written to disk, so leaving its path in the field would make OK refuse
    // it as a missing picture.
    Text(&dlg, "txtImageFilename")->clear();
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().ButtonProps[K(slot)].iAlignFlags, 0x48);
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->captionAlign, "MC");
}

class FnKeyBtnPropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        // Placed first, so it gets ID 1 and the name FORM1_FK_1 that the refusal message quotes.
        holder = Place("fnkeybtn", 10, 10, 60, 30);
        slot = Place("fnkeybtn", 100, 10, 60, 30);
        // The keys are written straight into the records, so F3 is already held before any check
        // runs.
        g().FnKeyBtnProps[K(holder)].strAssocFunctionKey = "F3";
        g().FnKeyBtnProps[K(slot)].strAssocFunctionKey = "<UNASSIGNED>";
    }
    int16_t holder = 0, slot = 0;
};

TEST_F(FnKeyBtnPropsTest, ASecondF3IsRefusedNamingItsHolder) {
    auto e = EditOf<FnKeyBtnEdit>(slot);
    e->assocFunctionKey = "F3";
    const DialogOutcome o = e->Validate();
    ASSERT_FALSE(o.Accepted());
    EXPECT_EQ(o.refusal->field, "cboAssocFunctionKey");
    EXPECT_EQ(o.refusal->message, "Function Key [F3] is already assigned to Control [FORM1_FK_1, ID=1]");
    EXPECT_TRUE(o.warnings.empty());
    // "<UNASSIGNED>" warns and goes on, for any number of buttons.
    e->assocFunctionKey = "<UNASSIGNED>";
    const DialogOutcome w = e->Validate();
    EXPECT_TRUE(w.Accepted());
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_EQ(w.warnings[0].message, "WARNING: Control has AssociatedFunctionKey set to '<UNASSIGNED>'!");
    EXPECT_FALSE(w.warnings[0].beep);
}

TEST_F(FnKeyBtnPropsTest, TheWindowStoresKeyFlagsAndActiveWhenInvisible) {
    frmFnKeyBtnProps dlg(*EditOf<FnKeyBtnEdit>(slot));
    ShowAndActivate(&dlg);
    auto* keys = W<QComboBox>(&dlg, "cboAssocFunctionKey");
    EXPECT_EQ(keys->count(), 22);
    EXPECT_EQ(keys->itemText(11), "BACKSPACE");
    EXPECT_EQ(keys->itemText(21), "F8");
    auto* active = W<QCheckBox>(&dlg, "chkActiveWhenInvisible");
    auto* visible = W<QCheckBox>(&dlg, "chkVisible");
    EXPECT_FALSE(active->isEnabled());  // visible: no meaning
    // A key press goes through the same click handling as a user's action, which setChecked would
    // not fully do: it emits no clicked signal. The box must be enabled to take the key, so the
    // visible box is toggled before the active one.
    const auto toggle = [](QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    toggle(visible);
    EXPECT_TRUE(active->isEnabled());
    toggle(active);
    toggle(visible);  // visible again: disabled, tick kept
    EXPECT_FALSE(active->isEnabled());
    EXPECT_TRUE(active->isChecked());
    keys->setCurrentText("ENTER");
    W<QRadioButton>(&dlg, "optAlignLeft")->setChecked(true);
    W<QRadioButton>(&dlg, "optAlignBottom")->setChecked(true);
    W<QCheckBox>(&dlg, "chkCaptionAreaIsActive")->setChecked(true);
    QLineEdit* hotSpot = Text(&dlg, "txtHotSpotID");
    EXPECT_TRUE(hotSpot->isReadOnly());
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    const TFnKeyBtnProps& r = g().FnKeyBtnProps[K(slot)];
    EXPECT_EQ(r.strAssocFunctionKey, "ENTER");
    // Left 0x4 + bottom 0x80 + 0x1000. The last part shows that the kept tick is stored although
    // the button is visible again and its check box disabled.
    EXPECT_EQ(r.lAlignFlags, 0x1084);
    EXPECT_EQ(r.bCaptionAreaIsActive, kTrue);
}

} // namespace
