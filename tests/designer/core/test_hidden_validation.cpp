// Hidden-controls list and the property field checks.
#include "CoreFixture.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/modValidation.h"
#include "support/HostilePictures.h"
#include "platform/WinCodec.h"

#include <QFile>

using namespace pw;

namespace {

// Covers the list of hidden controls, which the main window keeps as two parallel lists: the row
// texts and the slot numbers behind them. Adding, removing and resetting must change both
// together, or a row would point to the wrong control.
class HiddenListTest : public pwtest::CoreTest {};

TEST_F(HiddenListTest, EntriesBySlotInOrderOfAdding) {
    Put(7, CTL_LABEL, 0, 0, 10, 10);
    Put(2, CTL_LABEL, 0, 0, 10, 10);
    g().ControlArray[7].strName = "FORM1_LBL_3";
    AddHiddenCtlListItem(7, CTL_LABEL, 3);
    AddHiddenCtlListItem(2);
    // Slot 7 was added first and stays first, so the rows are not sorted by slot. The text takes
    // the control's current name from ControlArray.
    EXPECT_EQ(g().win.lstHiddenCtls(), (QStringList{"ID=7,NAME=FORM1_LBL_3", "ID=2,NAME=FORM1_C_2"}));
    // Adding again refreshes the text in place.
    g().ControlArray[7].strName = "FORM1_TOTAL";
    // The row is found by its slot, not by its text, since the name has just changed.
    AddHiddenCtlListItem(7);
    EXPECT_EQ(g().win.lstHiddenCtls(), (QStringList{"ID=7,NAME=FORM1_TOTAL", "ID=2,NAME=FORM1_C_2"}));
    // Removing a slot without an entry does nothing.
    RemoveHiddenCtlListItem(5);
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 2);
    // Hidden, shown, hidden again: last.
    RemoveHiddenCtlListItem(7);
    AddHiddenCtlListItem(7);
    EXPECT_EQ(g().win.lstHiddenCtls(), (QStringList{"ID=2,NAME=FORM1_C_2", "ID=7,NAME=FORM1_TOTAL"}));
    // The slot numbers have moved in step with the rows: 7 was taken out of the front and put back
    // at the end.
    EXPECT_EQ(g().win.lstHiddenCtlsItemData(), (QList<int>{2, 7}));
    ResetFormInfo();
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_TRUE(g().win.lstHiddenCtlsItemData().isEmpty());
}

// Places one label in slot 1 and builds the edit a dialog would hand over for it. The checks read
// the typed values from that edit and report through a DialogOutcome or a FieldCheck, while the
// stored control stays as it was.
class ValidationTest : public pwtest::CoreTest {
protected:
    // A label's edit for slot 1 at 10,10 100x20.
    CommonEdit Edit(const char* id, const char* name, const char* l, const char* t, const char* w, const char* h) {
        CommonEdit e;
        e.slot = 1;
        e.propIndex = 1;
        e.ctlType = CTL_LABEL;
        e.controlID = id;
        e.name = name;
        // The name the control has now, as opposed to the one typed in the dialog.
        e.storedName = "FORM1_C_1";
        e.left = l;
        e.top = t;
        e.width = w;
        e.height = h;
        // Both flags are set, so the overlap warning stays silent until a test clears wasVisible.
        e.visible = e.wasVisible = true;
        return e;
    }
    void SetUp() override {
        CoreTest::SetUp();
        Put(1, CTL_LABEL, 10, 10, 100, 20);
        // Some helpers, such as bExceedsScreenWidth, take the control type from these globals and
        // not from the edit, so they have to match the label in slot 1.
        g().giCurrControlIndex = 1;
        g().glCurrCtlType = CTL_LABEL;
    }
};

// The common checks in their order: the first that fails gives its message
// and the field to focus; every check runs whichever field has the focus.
TEST_F(ValidationTest, CommonFieldsInTheirOrder) {
    const QString fit = "Control will not fit on screen.\r\nScreen dimensions are (0,0)-(320,240).";
    // The rows follow the order of the checks. An ID that reads as 0, such as "00" or "ab", gets
    // the message about the reserved value, while "7x" gets past that and fails as not being a
    // whole number. For the fit, 300 + 21 = 321 is over 320 and 230 + 11 = 241 is over 240; when
    // both are too large the focus goes to Left.
    struct Case {
        const char *id, *name, *l, *t, *w, *h;
        const char* message; // nullptr: accepted; "fit": the fit message
        const char* focus;
    } cases[] = {
        {"", "", "0", "0", "1", "1", "ControlID value cannot be blank!", "txtControlID"},
        {"0", "", "0", "0", "1", "1", "ControlID value cannot be 0, which is a reserved value for the Form!",
         "txtControlID"},
        {"00", "X", "0", "0", "1", "1", "ControlID value cannot be 0, which is a reserved value for the Form!",
         "txtControlID"},
        {"ab", "X", "0", "0", "1", "1", "ControlID value cannot be 0, which is a reserved value for the Form!",
         "txtControlID"},
        {"7x", "X", "0", "0", "1", "1", "The Control ID field must hold a whole number from 1 to 32767!",
         "txtControlID"},
        {"007", "", "0", "0", "1", "1", "ControlName value cannot be blank!", "mtxtName"},
        {"1", "X", "", "0", "1", "1", "The Left field must hold a whole number from 0 to 32767!", "txtLeft"},
        {"1", "X", "0", "1a", "1", "1", "The Top field must hold a whole number from 0 to 32767!", "txtTop"},
        {"1", "X", "0", "0", "-1", "1", "The Width field must hold a whole number from 0 to 32767!", "txtWidth"},
        {"1", "X", "0", "0", "1", " ", "The Height field must hold a whole number from 0 to 32767!", "txtHeight"},
        {"1", "X", "300", "0", "21", "20", "fit", "txtLeft"},
        {"1", "X", "0", "230", "30", "11", "fit", "txtTop"},
        {"1", "X", "300", "230", "21", "11", "fit", "txtLeft"},
        {"1", "X", "300", "220", "20", "20", nullptr, nullptr}, // ends exactly at the edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.l + "/" + c.t + "/" + c.w + "/" + c.h);
        DialogOutcome o;
        // The result is true when the edit is refused, not when it is valid.
        const bool refused = ValidateFieldValues(Edit(c.id, c.name, c.l, c.t, c.w, c.h), o);
        EXPECT_EQ(refused, c.message != nullptr);
        EXPECT_TRUE(o.warnings.empty());
        if (!c.message) continue;
        // Asserted because the next lines read through the refusal.
        ASSERT_TRUE(o.refusal);
        EXPECT_EQ(o.refusal->message, QString(c.message) == "fit" ? fit : QString(c.message));
        EXPECT_EQ(o.refusal->field, c.focus);
    }
    // A line may leave the screen.
    CommonEdit line = Edit("1", "X", "300", "0", "30", "20");
    // As a label this would be refused, since 300 + 30 = 330. The type is taken from the edit
    // here, as glCurrCtlType is still CTL_LABEL.
    line.ctlType = CTL_LINE;
    DialogOutcome o;
    EXPECT_FALSE(ValidateFieldValues(line, o));
    g().glCurrCtlType = CTL_LINE;
    int16_t l = 300, w = 30;
    EXPECT_FALSE(bExceedsScreenWidth(l, w));
    g().glCurrCtlType = CTL_LABEL;
    EXPECT_FALSE(bExceedsScreenWidth(l, w));
    l = 290;
    // For a label, true goes with a control that ends within the screen: 290 + 30 = 320 gives
    // true, while 300 + 30 = 330 gave false above. For a line the same 300 and 30 also gave false.
    EXPECT_TRUE(bExceedsScreenWidth(l, w));
}

TEST_F(ValidationTest, OverlapWarningWhenAHiddenControlIsShown) {
    Put(2, CTL_LABEL, 200, 100, 50, 50);
    // The edit covers 210 to 220 across and 110 to 120 down, which lies inside slot 2 at 200 to
    // 250 and 100 to 150.
    CommonEdit e = Edit("1", "X", "210", "110", "10", "10");
    e.wasVisible = false; // hidden now, Visible ticked
    DialogOutcome o;
    EXPECT_FALSE(ValidateFieldValues(e, o)); // a warning, not a refusal
    ASSERT_EQ(o.warnings.size(), 1u);
    EXPECT_EQ(o.warnings[0].message, "Control's new coordinates overlap another control with ControlID:2 (FORM1_C_2)!");
    EXPECT_TRUE(o.warnings[0].beep);
    // Warnings do not count against acceptance: the caller may store the edit after showing them.
    EXPECT_TRUE(o.Accepted());
    // A control that was visible already, or stays hidden, gets no warning.
    for (auto [was, now] : {std::pair{true, true}, std::pair{false, false}}) {
        e.wasVisible = was;
        e.visible = now;
        DialogOutcome quiet;
        EXPECT_FALSE(ValidateFieldValues(e, quiet));
        EXPECT_TRUE(quiet.warnings.empty());
    }
    // The check wrote nothing.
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
        // A separate variable is needed because the check trims the text in place. "  TOTAL  "
        // comes back as "TOTAL", and since the trimming comes before the search for blanks, outer
        // blanks are not refused. A refused text comes back unchanged.
        QString text = c.value;
        const std::optional<QString> problem = ValidateControlName(text);
        EXPECT_EQ(problem.value_or(QString()), c.message ? QString(c.message) : QString()) << c.value;
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(ValidationTest, CallbackNamesAndFileNames) {
    struct CB {
        const char* text;
        const char* message;
    } cbs[] = {{"", "Callback Function Name value cannot be blank!"},
               {"9go", "The Callback Function Name field cannot have leading digit(s)!"},
               {"on click", "The Callback Function Name field cannot have embedded blanks!"},
               {"  OnClick  ", nullptr}};
    for (const CB& c : cbs) {
        // The field name is handed in by the caller and comes back in the result, so one check can
        // serve several text boxes. Outer blanks are accepted here too, as "  OnClick  " shows.
        const FieldCheck r = ValidateCallbackFuncName(c.text, "txtCallbackFunction");
        EXPECT_EQ(r.has_value(), c.message != nullptr) << c.text;
        if (r) {
            EXPECT_EQ(r->message, c.message);
        }
        if (r) {
            EXPECT_EQ(r->field, "txtCallbackFunction");
        }
    }
    const FieldCheck same = ValidateCallbackNotControlName("FORM1_C_1", "FORM1_C_1", "txtCallbackFunction");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->message, "Control cannot have same name as callback function.");
    // The comparison minds case, so a name that differs only in case is allowed.
    EXPECT_FALSE(ValidateCallbackNotControlName("form1_c_1", "FORM1_C_1", "txtCallbackFunction"));
    // A locked callback still holding its stored value passes whatever it is.
    EXPECT_FALSE(ValidateLockedCallback("", "", "FORM1_C_1", "txtCB_OnUp"));
    // The arguments are the typed text, the stored text and the control's name. The typed text
    // equals the control's name, which would normally be refused, but it was not changed from the
    // stored value.
    EXPECT_FALSE(ValidateLockedCallback("FORM1_C_1", "FORM1_C_1", "FORM1_C_1", "txtCB_OnUp"));
    // Changed from "Other", so the usual checks apply: this one clashes with the control's name,
    // and the next starts with a digit.
    EXPECT_TRUE(ValidateLockedCallback("FORM1_C_1", "Other", "FORM1_C_1", "txtCB_OnUp"));
    EXPECT_TRUE(ValidateLockedCallback("9x", "Other", "FORM1_C_1", "txtCB_OnUp"));
    // A locked callback may be emptied, although ValidateCallbackFuncName on its own refuses a
    // blank.
    EXPECT_FALSE(ValidateLockedCallback("", "Other", "FORM1_C_1", "txtCB_OnUp"));

    const QString msg = "Image filename must be a JPG/PNG file!";
    // The allowBlank flag matters for an empty name alone: "logo.gif" is refused even with it set.
    struct FN {
        const char* name;
        bool allowBlank, ok;
    } fns[] = {{"logo.png", false, true}, {"LOGO.JPG", false, true},
               {"Logo.Png", false, true}, {"logo.png.bak", false, false},
               {"logo.gif", true, false}, {"", true, true},
               {"", false, false}};
    for (const FN& c : fns) {
        // The extensions are separated by a bar, compared without regard to case and looked for at
        // the end of the name, which is why "logo.png.bak" fails.
        const FieldCheck r = ValidateFileName(c.name, ".JPG|.PNG", msg, c.allowBlank, "txtImageFilename");
        EXPECT_EQ(!r.has_value(), c.ok) << c.name;
        if (r) {
            EXPECT_EQ(r->message, "Filename error:\r\n" + msg);
        }
        if (r) {
            EXPECT_EQ(r->field, "txtImageFilename");
        }
    }
    // The short name is used in the message and the full path for the lookup. With an empty name
    // there is nothing to look up, and the check passes.
    const FieldCheck missing = ValidateImageExists("Pic.png", "/nonexistent/Pic.png", "txtImageFilename");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "Image file Pic.png does not exist!\r\nPlease check the filename as try again.");
    EXPECT_FALSE(ValidateImageExists("", "", "txtImageFilename"));
}

TEST_F(ValidationTest, OnlyReadablePicturesPassThePictureCheck) {
    const QString dir = pwtest::freshDir(QStringLiteral("pictures"));
    // Pictures are judged by their content: a JPEG named .png is one, and a
    // link is judged by the file it leads to.
    pwtest::writeFile(dir + "/Ok.png", pwtest::PictureBytes("PNG", 4, 3));
    pwtest::writeFile(dir + "/Ok.jpg", pwtest::PictureBytes("JPG", 4, 3));
    pwtest::writeFile(dir + "/Jpeg.png", pwtest::PictureBytes("JPG", 4, 3));
    // Asserted so that a link that could not be made is not mistaken for a picture that was
    // refused.
    ASSERT_TRUE(QFile::link(dir + "/Ok.png", dir + "/LinkOk.png"));
    for (const char* good : {"Ok.png", "Ok.jpg", "Jpeg.png", "LinkOk.png"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(IsReadablePicture(dir + "/" + good));
        EXPECT_FALSE(ValidateReadablePicture(good, dir + "/" + good, "txtImageFilename"));
    }
    // The helper writes its files into the same folder and returns the name and path of each, so
    // its pictures are tested without being listed here.
    for (const auto& [name, path] : pwtest::WriteHostilePictures(dir)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(IsReadablePicture(path));
        const FieldCheck r = ValidateReadablePicture(name, path, "txtImageFilename");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->field, "txtImageFilename");
        EXPECT_EQ(r->message, "Image file " + name + " cannot be read!\r\nThe file is not a readable picture.");
    }
    // A missing file is the existence check's; no name, no check.
    EXPECT_FALSE(IsReadablePicture(dir + "/None.png"));
    // Passes although the file cannot be read, so a missing file gets the one message from
    // ValidateImageExists and not a second one from here.
    EXPECT_FALSE(ValidateReadablePicture("None.png", dir + "/None.png", "txtImageFilename"));
    EXPECT_FALSE(ValidateReadablePicture("", "", "txtImageFilename"));
}

TEST_F(ValidationTest, UniqueIdAndName) {
    Put(2, CTL_LABEL, 0, 0, 10, 10);
    g().ControlArray[2].strName = "FORM1_LBL_2";
    CommonEdit e = Edit("2", "FORM1_X", "0", "0", "1", "1");
    // The typed ID 2 belongs to slot 2, while the edit is for slot 1. A clash of IDs is reported
    // with the other control's name, and a clash of names with its ID.
    FieldCheck r = ValidateUniqueControlInfo(e);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message,
              "The Control ID is not unique within the form.\r\nIt is currently assigned to "
              "FORM1_LBL_2.\r\nPlease assign a unique Control ID.");
    EXPECT_EQ(r->field, "txtControlID");
    // The name is the mask's prefix and the field's text.
    e.controlID = "5";
    e.namePrefix = "FORM1_LBL_";
    // Only prefix and text together clash: "FORM1_LBL_" and "2" give "FORM1_LBL_2", the name of
    // slot 2. The ID was changed to 5 first, so that the ID check lets the edit through to this
    // one.
    e.name = "2";
    r = ValidateUniqueControlInfo(e);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message,
              "The Control Name is not unique within the form.\r\nIt is currently assigned to "
              "ControlID 2.\r\nPlease assign a unique Control Name.");
    EXPECT_EQ(r->field, "mtxtName");
    e.name = "TOTAL";
    EXPECT_FALSE(ValidateUniqueControlInfo(e));
    EXPECT_EQ(g().ControlArray[1].iControlID, 1); // a check stores nothing
}

TEST_F(ValidationTest, Utf8LengthOfCaptions) {
    const QString ascii64(64, QLatin1Char('a'));
    // Exactly at the limit, which is still allowed.
    EXPECT_FALSE(ValidateUTF8Length(ascii64, 64, "txtCaption"));
    // 64 characters, but the accented letter takes two bytes: 63 + 2 = 65.
    const QString withAccent = QString(63, QLatin1Char('a')) + QChar(0x00E9); // 65 bytes
    const FieldCheck r = ValidateUTF8Length(withAccent, 64, "txtCaption");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "Field can only be 64 UTF-8 bytes long!\r\nPlease try again.");
    EXPECT_EQ(r->field, "txtCaption");
    EXPECT_EQ(Utf8Length(QString::fromUtf8("\xE2\x82\xAC")), 3);     // euro sign
    // The length is counted for each UTF-16 unit by itself, so a character outside the basic plane
    // counts 6, although it takes 4 bytes in real UTF-8. Such text reaches the limit sooner.
    EXPECT_EQ(Utf8Length(QString::fromUtf8("\xF0\x9F\x98\x80")), 6); // two surrogates, 3 each
    EXPECT_EQ(Utf8Length(QString()), 0);
}

// Text bound for the designer's Windows-1252 files: what the code page holds
// passes, and the refusal names the first character it has no byte for.
TEST_F(ValidationTest, TextTheDesignerFilesCannotHoldIsRefusedByItsFirstCharacter) {
    // The rows show that scanning stops at the first character without a byte: in the third row
    // the n with tilde passes, and the a with macron is reported before the omega. A character
    // made of two surrogates is reported whole, not as half a pair.
    struct Case {
        QString text;
        QString bad; // empty: passes
    } cases[] = {
        {QString::fromUtf8("Prix 5\xE2\x82\xAC \xC3\xB1 \xC3\x9F \xC3\xA9"), {}},
        {QString(), {}},
        {QString::fromUtf8("Prix \xC3\xB1 \xC4\x81 \xCE\xA9"), QString::fromUtf8("\xC4\x81")},
        {QString::fromUtf8("\xCE\xA9mega"), QString::fromUtf8("\xCE\xA9")},
        {QString::fromUtf8("ok \xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::firstOutsideWindows1252(c.text), c.bad) << c.text.toStdString();
        const FieldCheck r = ValidateSourceText(c.text, "txtCaption");
        ASSERT_EQ(bool(r), !c.bad.isEmpty()) << c.text.toStdString();
        if (!r) continue;
        EXPECT_EQ(r->field, "txtCaption");
        EXPECT_TRUE(r->message.contains(QStringLiteral("\"") + c.text + QStringLiteral("\""))) << r->message.toStdString();
        EXPECT_TRUE(r->message.contains(QStringLiteral("\"") + c.bad + QStringLiteral("\""))) << r->message.toStdString();
    }
    // The code point is written in hex with at least four digits, and a surrogate pair is joined
    // into one number first.
    EXPECT_TRUE(ValidateSourceText(QString::fromUtf8("\xCE\xA9"), "x")->message.contains("(U+03A9)"));
    EXPECT_TRUE(ValidateSourceText(QString::fromUtf8("\xF0\x9F\x98\x80"), "x")->message.contains("(U+1F600)"));
}

TEST_F(ValidationTest, HotSpotIDs) {
    Put(2, CTL_BUTTON, 0, 0, 10, 10);
    g().ControlArray[2].iControlID = 2;
    g().ControlArray[2].strName = "FORM1_BTN_2";
    Put(3, CTL_CHECKBOX, 0, 0, 10, 10);
    g().ControlArray[3].iControlID = 3;
    g().ControlArray[3].strName = "FORM1_CHK_3";
    // A key is the control ID, a colon and the hot spot ID, so "3:7" says that control 3 holds hot
    // spot 7.
    g().gdicHotSpotIDs.Add("3:7", "7");
    g().gdicHotSpotIDs.Add("2:5", "5");
    const FieldCheck blank = IsHotSpotIDOK(1, "", CTL_BUTTON, "FORM1_BTN_1", "txtHotSpotID");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->message, "The HotSpot ID cannot be blank!");
    EXPECT_TRUE(blank->stopIcon);
    EXPECT_EQ(blank->title, "Panelwright - (DESIGNER) - ERROR");
    // Whether a shared ID is refused depends on who holds it. Hot spot 5 belongs to a button and
    // is refused to control 1, while hot spot 7 belongs to a check box and may be used again by a
    // button or a function key button. Control 2 keeps its own 5.
    struct Case {
        int16_t id;
        const char* hotspot;
        int32_t type;
        bool ok;
    } cases[] = {
        {1, "5", CTL_CHECKBOX, false},                             // held by a button
        {1, "7", CTL_BUTTON, true},                                // held by a check box, this is a button
        {1, "7", CTL_FNKEYBTN, true},  {2, "5", CTL_BUTTON, true}, // its own entry
        {1, "9", CTL_BUTTON, true},                                // nobody's
    };
    for (const Case& c : cases) {
        const FieldCheck r = IsHotSpotIDOK(c.id, c.hotspot, c.type, "FORM1_X_1", "txtHotSpotID");
        EXPECT_EQ(!r.has_value(), c.ok) << c.hotspot;
        if (r) {
            EXPECT_EQ(r->message,
                      "The HotSpot ID 5 is not unique within the form.\r\nIt is currently used by "
                      "ControlID 2 [FORM1_BTN_2]");
        }
    }
}

TEST_F(ValidationTest, AssociatedFunctionKeys) {
    g().FnKeyBtnProps.Create();
    g().FnKeyBtnProps.Grow();
    g().FnKeyBtnProps.Grow();
    for (int s : {2, 3}) {
        Put(s, CTL_FNKEYBTN, 0, 0, 10, 10);
        // Slot and property index differ by one, slot 2 using entry 1 and slot 3 entry 2, so
        // mixing them up would show in the results below.
        g().ControlArray[size_t(s)].iPropIndex = int16_t(s - 1);
    }
    g().FnKeyBtnProps[1].strAssocFunctionKey = "F1";
    g().FnKeyBtnProps[2].strAssocFunctionKey = "F1";
    // The result is the control that already has the key, or 0 when the key is free. The first
    // argument is the control to leave out: 9 matches neither, so 2 is found first, and leaving
    // out 2 finds 3.
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "F1"), 2);
    EXPECT_EQ(bIsAssocFuncKeyUnique(2, 0, "F1"), 3);
    // The key name is compared with regard to case.
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "f1"), 0);
    g().FnKeyBtnProps[1].strAssocFunctionKey = "<UNASSIGNED>";
    g().FnKeyBtnProps[2].strAssocFunctionKey = "<UNASSIGNED>";
    // Many buttons may be unassigned at once, so this text is not treated as a clash even though
    // two controls hold it.
    EXPECT_EQ(bIsAssocFuncKeyUnique(9, 0, "<UNASSIGNED>"), 0);
}

TEST_F(ValidationTest, KeyFiltersAndHelpers) {
    // Key 8 is Backspace and must work in a full field, or the user could not correct it. Key 13
    // is Enter, which is refused. A digit is accepted while the text is shorter than the limit:
    // "1" with limit 2 takes another, "12" does not.
    struct Key {
        const char* text;
        int key, maxLength;
        bool accepted;
    } keys[] = {
        {"123", '4', 4, true}, {"1234", '5', 4, false}, {"1234", 8, 4, true}, {"", 'a', 4, false},
        {"", 13, 4, false},    {"12", '3', 2, false},   {"1", '2', 2, true},  {"", 8, 2, true},
    };
    for (const Key& k : keys) EXPECT_EQ(NumericKeyAccepted(k.text, k.key, k.maxLength), k.accepted) << k.text << k.key;
    // True when the characters of the first text all occur in the second, in whatever order. An
    // empty first text gives false.
    EXPECT_TRUE(bCharsInString("abc", "cba"));
    EXPECT_FALSE(bCharsInString("abd", "cba"));
    EXPECT_FALSE(bCharsInString("", "a"));
    EXPECT_EQ(ReplaceControlPrefix("FORM2.SCR", "FORM1_BTN_1_OnClick"), "FORM1_BTN_1_OnClick");
    EXPECT_EQ(Val("007"), 7);
    // Reads the digits at the front and stops at the first other character; with none at the front
    // the result is 0.
    EXPECT_EQ(Val("12ab"), 12);
    EXPECT_EQ(Val("x"), 0);
}

TEST_F(ValidationTest, ColourTooltips) {
    EXPECT_EQ(ColorTooltip(0xFF0000), "R,G,B = 00,00,FF = (16711680 decimal)"); // pure blue
    EXPECT_EQ(ColorTooltip(0x0000FF), "R,G,B = FF,00,00 = (255 decimal)");
    // Red is in the lowest byte and blue in the third, so 0x0A0B0C shows as 0C,0B,0A. In decimal
    // that is 10 * 65536 + 11 * 256 + 12 = 658188.
    EXPECT_EQ(ColorTooltip(0x00A0B0C), "R,G,B = 0C,0B,0A = (658188 decimal)");
    EXPECT_EQ(ColorTooltip(0), "R,G,B = 00,00,00 = (0 decimal)");
}

TEST_F(ValidationTest, ColourDialogWithoutAWindowIsCancelled) {
    int32_t owner = 0, colour = 0x123456;
    SetColorChooser(nullptr);
    // With no chooser set, the result is -1, the same as for a cancelled dialog.
    EXPECT_EQ(ShowColorDialog(owner, colour), -1);
    g().gApp.CustomColors[3] = 77;
    // The custom colors are passed by reference, so what the chooser writes ends up in
    // gApp.CustomColors. It returns the initial color only if preselect is set, so getting
    // 0x123456 back shows that both arguments arrived.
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
