// Hidden-controls list and the property field checks.
#include "CoreFixture.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/modValidation.h"

using namespace pw;

namespace {

class HiddenListTest : public pwtest::CoreTest {};

TEST_F(HiddenListTest, EntriesBySlotInOrderOfAdding) {
    Put(7, CTL_LABEL, 0, 0, 10, 10);
    Put(2, CTL_LABEL, 0, 0, 10, 10);
    g().ControlArray[7].strName = "FORM1_LBL_3";
    AddHiddenCtlListItem(7, CTL_LABEL, 3);
    AddHiddenCtlListItem(2);
    EXPECT_EQ(g().doc.lstHiddenCtls, (QStringList{"ID=7,NAME=FORM1_LBL_3", "ID=2,NAME=FORM1_C_2"}));
    // Adding again refreshes the text in place.
    g().ControlArray[7].strName = "FORM1_TOTAL";
    AddHiddenCtlListItem(7);
    EXPECT_EQ(g().doc.lstHiddenCtls, (QStringList{"ID=7,NAME=FORM1_TOTAL", "ID=2,NAME=FORM1_C_2"}));
    // Removing a slot without an entry does nothing.
    RemoveHiddenCtlListItem(5);
    EXPECT_EQ(g().doc.lstHiddenCtls.size(), 2);
    // Hidden, shown, hidden again: last.
    RemoveHiddenCtlListItem(7);
    AddHiddenCtlListItem(7);
    EXPECT_EQ(g().doc.lstHiddenCtls, (QStringList{"ID=2,NAME=FORM1_C_2", "ID=7,NAME=FORM1_TOTAL"}));
    EXPECT_EQ(g().doc.lstHiddenCtlsItemData, (QList<int>{2, 7}));
    ResetFormInfo();
    EXPECT_TRUE(g().doc.lstHiddenCtls.isEmpty());
    EXPECT_TRUE(g().doc.lstHiddenCtlsItemData.isEmpty());
}

class ValidationTest : public pwtest::CoreTest {
protected:
    // A label dialog for slot 1 at 10,10 100x20.
    DialogForm Dialog(const char* id, const char* name, const char* l, const char* t, const char* w, const char* h) {
        DialogForm f;
        f.Field("txtControlID").text = id;
        f.Field("mtxtName").kind = FieldBox::MaskEdBox;
        f.Field("mtxtName").text = name;
        f.Field("txtLeft").text = l;
        f.Field("txtTop").text = t;
        f.Field("txtWidth").text = w;
        f.Field("txtHeight").text = h;
        f.Field("chkVisible").kind = FieldBox::CheckBox;
        f.Field("chkVisible").value = 1;
        f.activeControl = "btnOK";
        f.Field("btnOK").kind = FieldBox::Other;
        return f;
    }
    QStringList Shown() {
        QStringList t;
        for (const auto& m : pwtest::messages().shown()) t << m.text;
        return t;
    }
    void SetUp() override {
        CoreTest::SetUp();
        Put(1, CTL_LABEL, 10, 10, 100, 20);
        g().giCurrControlIndex = 1;
        g().glCurrCtlType = CTL_LABEL;
    }
};

TEST_F(ValidationTest, CommonFieldsInTheirOrder) {
    const QString fit = "Control will not fit on screen.\r\nScreen dimensions are (0,0)-(320,240).";
    struct Case {
        const char *id, *name, *l, *t, *w, *h;
        const char* message;  // nullptr: accepted
        const char* focus;
    } cases[] = {
        {"", "", "0", "0", "1", "1", "ControlID value cannot be blank!", "txtControlID"},
        {"0", "", "0", "0", "1", "1", "ControlID value cannot be 0, which is a reserved value for the Form!",
         "txtControlID"},
        {"00", "X", "0", "0", "1", "1", "ControlID value cannot be 0, which is a reserved value for the Form!",
         "txtControlID"},
        {"007", "", "0", "0", "1", "1", "ControlName value cannot be blank!", "mtxtName"},
        {"1", "X", "300", "0", "30", "20", nullptr, "txtLeft"},
        {"1", "X", "0", "230", "30", "20", nullptr, "txtTop"},
        {"1", "X", "290", "220", "30", "20", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        pwtest::messages().clear();
        DialogForm f = Dialog(c.id, c.name, c.l, c.t, c.w, c.h);
        const bool ok = bValidateFieldValues(f);
        if (c.message) {
            EXPECT_FALSE(ok) << c.message;
            EXPECT_EQ(Shown(), QStringList{c.message});
            EXPECT_EQ(f.focused, c.focus);
        } else if (c.focus) {
            EXPECT_FALSE(ok) << c.focus;
            EXPECT_EQ(Shown(), QStringList{fit});
            EXPECT_EQ(f.focused, c.focus);
            EXPECT_EQ(f.Field(c.focus).selLength, f.Field(c.focus).text.size());
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Shown().isEmpty());
        }
    }
}

TEST_F(ValidationTest, OnlyTheActiveFieldIsFitted) {
    DialogForm f = Dialog("1", "X", "300", "0", "30", "20");
    f.activeControl = "txtWidth";
    EXPECT_FALSE(bValidateFieldValues(f));
    EXPECT_EQ(f.focused, "txtWidth");
    // Another text box is active: no fit check at all.
    pwtest::messages().clear();
    DialogForm g2 = Dialog("1", "X", "300", "0", "30", "20");
    g2.Field("txtCaption").text = "c";
    g2.activeControl = "txtCaption";
    EXPECT_TRUE(bValidateFieldValues(g2));
    // A line may leave the screen.
    g().glCurrCtlType = CTL_LINE;
    DialogForm line = Dialog("1", "X", "300", "0", "30", "20");
    EXPECT_TRUE(bValidateFieldValues(line));
    int16_t l = 300, w = 30;
    EXPECT_FALSE(bExceedsScreenWidth(l, w));
    g().glCurrCtlType = CTL_LABEL;
    EXPECT_FALSE(bExceedsScreenWidth(l, w));
    l = 290;
    EXPECT_TRUE(bExceedsScreenWidth(l, w));
}

TEST_F(ValidationTest, OverlapWarningWhenAHiddenControlIsShown) {
    Put(2, CTL_LABEL, 200, 100, 50, 50);
    g().LabelProps[1].bVisible = kFalse;
    DialogForm f = Dialog("1", "X", "210", "110", "10", "10");
    EXPECT_TRUE(bValidateFieldValues(f));  // a warning, not a refusal
    EXPECT_EQ(Shown(), QStringList{"Control's new coordinates overlap another control with ControlID:2 (FORM1_C_2)!"});
    EXPECT_EQ(g().LabelProps[1].bVisible, kFalse);  // restored
    // A control that stays visible gets no warning.
    pwtest::messages().clear();
    g().LabelProps[1].bVisible = kTrue;
    DialogForm v = Dialog("1", "X", "210", "110", "10", "10");
    EXPECT_TRUE(bValidateFieldValues(v));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(g().LabelProps[1].bVisible, kTrue);
}

TEST_F(ValidationTest, ControlNames) {
    struct Case {
        const char* value;
        const char* message;
        const char* after;
    } cases[] = {
        {"", "The Control Name field cannot be empty!", ""},
        {"1ABC", "The Control Name field cannot have leading digit(s)!", "1ABC"},
        {"MY NAME", "The Control Name field cannot have embedded blanks!", "MY NAME"},
        {"  TOTAL  ", nullptr, "TOTAL"},
    };
    for (const Case& c : cases) {
        pwtest::messages().clear();
        FieldBox box;
        box.text = c.value;
        bool cancel = false;
        bValidateControlName(box, cancel);
        EXPECT_EQ(cancel, c.message != nullptr) << c.value;
        EXPECT_EQ(Shown(), c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(box.text, c.after);
    }
}

TEST_F(ValidationTest, CallbackNamesAndFileNames) {
    DialogForm f;
    struct CB {
        const char* text;
        const char* message;
    } cbs[] = {{"", "Callback Function Name value cannot be blank!"},
               {"9go", "The Callback Function Name field cannot have leading digit(s)!"},
               {"on click", "The Callback Function Name field cannot have embedded blanks!"},
               {"  OnClick  ", nullptr}};
    for (const CB& c : cbs) {
        pwtest::messages().clear();
        f.Field("txtCallbackFunction").text = c.text;
        EXPECT_EQ(bValidateCallbackFuncName(f, "txtCallbackFunction"), c.message == nullptr) << c.text;
        EXPECT_EQ(Shown(), c.message ? QStringList{c.message} : QStringList{});
    }
    EXPECT_EQ(f.Field("txtCallbackFunction").text, "  OnClick  ");  // left as it was
    const QString msg = "Image filename must be a JPG/PNG file!";
    struct FN {
        const char* name;
        bool allowBlank, ok;
    } fns[] = {{"logo.png", false, true}, {"LOGO.JPG", false, true}, {"logo.png.bak", false, false},
               {"", true, true},          {"", false, false}};
    for (const FN& c : fns) {
        pwtest::messages().clear();
        f.Field("txtImageFilename").text = c.name;
        QString ext = ".jpg|.png";
        EXPECT_EQ(bValidateFileName(f, "txtImageFilename", ext, msg, c.allowBlank), c.ok) << c.name;
        EXPECT_EQ(ext, ".JPG|.PNG");
        EXPECT_EQ(Shown(), c.ok ? QStringList{} : QStringList{"Filename error:\r\n" + msg});
    }
}

TEST_F(ValidationTest, UniqueIdAndName) {
    Put(2, CTL_LABEL, 0, 0, 10, 10);
    g().ControlArray[2].strName = "FORM1_LBL_2";
    DialogForm f;
    f.Field("mtxtName").tag = "F\\O\\R\\M\\1\\_\\L\\B\\L\\_";
    f.Field("txtControlID").text = "2";
    f.Field("mtxtName").text = "9";
    EXPECT_FALSE(bValidateUniqueControlInfo(f));
    EXPECT_EQ(Shown(), QStringList{"The Control ID is not unique within the form.\r\nIt is currently assigned to "
                                   "FORM1_LBL_2.\r\nPlease assign a unique Control ID."});
    EXPECT_EQ(f.focused, "txtControlID");
    pwtest::messages().clear();
    f.Field("txtControlID").text = "5";
    f.Field("mtxtName").text = "2";
    EXPECT_FALSE(bValidateUniqueControlInfo(f));
    EXPECT_EQ(Shown(), QStringList{"The Control Name is not unique within the form.\r\nIt is currently assigned to "
                                   "ControlID 2.\r\nPlease assign a unique Control Name."});
    f.Field("mtxtName").text = "TOTAL";
    EXPECT_TRUE(bValidateUniqueControlInfo(f));
    EXPECT_EQ(g().ControlArray[1].iControlID, 5);
}

TEST_F(ValidationTest, AssociatedFunctionKeys) {
    g().FnKeyBtnProps.Create();
    g().FnKeyBtnProps.Grow();
    g().FnKeyBtnProps.Grow();
    for (int s : {2, 3}) {
        Put(s, CTL_FNKEYBTN, 0, 0, 10, 10);
        g().ControlArray[size_t(s)].iPropIndex = int16_t(s - 1);
    }
    g().FnKeyBtnProps[1].strAssocFunctionKey = "F1";
    g().FnKeyBtnProps[2].strAssocFunctionKey = "F1";
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "F1"), 2);
    EXPECT_EQ(bIsAssocFuncKeyUnique(2, 0, "F1"), 3);
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "f1"), 0);
    g().FnKeyBtnProps[1].strAssocFunctionKey = "<UNASSIGNED>";
    g().FnKeyBtnProps[2].strAssocFunctionKey = "<UNASSIGNED>";
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "<UNASSIGNED>"), 0);
}

TEST_F(ValidationTest, KeyFiltersAndHelpers) {
    FieldBox box;
    box.text = "123";
    int16_t k = '4';
    ValidateNumericKeyPress(box, k);
    EXPECT_EQ(k, '4');
    box.text = "1234";
    k = '5';
    ValidateNumericKeyPress(box, k);
    EXPECT_EQ(k, 0);
    k = 8;
    ValidateNumericKeyPress(box, k);
    EXPECT_EQ(k, 8);
    box.text = "";
    k = 'a';
    ValidateNumericKeyPress(box, k);
    EXPECT_EQ(k, 0);
    box.text = "12";
    k = '3';
    ValidateNumericComboKeyPress(box, k);
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(bCharsInString("abc", "cba"));
    EXPECT_FALSE(bCharsInString("abd", "cba"));
    EXPECT_FALSE(bCharsInString("", "a"));
    EXPECT_EQ(ReplaceControlPrefix("FORM2.SCR", "FORM1_BTN_1_OnClick"), "FORM1_BTN_1_OnClick");
    EXPECT_EQ(Val("007"), 7);
    EXPECT_EQ(Val("12ab"), 12);
    EXPECT_EQ(Val("x"), 0);
    DialogForm f;
    f.Field("txtControlID");
    f.Field("mtxtName");
    f.Field("txtLeft");
    GrayOutCommonControls(f);
    EXPECT_FALSE(f.Field("txtControlID").enabled);
    EXPECT_FALSE(f.Field("mtxtName").tabStop);
    EXPECT_EQ(f.focused, "txtLeft");
}

TEST_F(ValidationTest, ColourDialogWithoutAWindowIsCancelled) {
    int32_t owner = 0, colour = 0x123456;
    EXPECT_EQ(ShowColorDialog(owner, colour), -1);
    g().gApp.CustomColors[3] = 77;
    SetColorChooser([](int32_t initial, bool preselect, std::array<int32_t, 16>& custom) {
        custom[0] = 5;
        return preselect ? initial : 1;
    });
    EXPECT_EQ(ShowColorDialog(owner, colour), 0x123456);
    EXPECT_EQ(g().gApp.CustomColors[0], 5);
    EXPECT_EQ(g().gApp.CustomColors[3], 77);
    SetColorChooser(nullptr);
}

} // namespace
