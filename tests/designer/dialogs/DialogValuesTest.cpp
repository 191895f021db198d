// What the property dialogs show, check and write back through the window
// with real keys and clicks: stored and computed values longer than a
// field's typing limit are shown and checked whole and never cut; the font
// size filter takes the keys the combo box gets; the number fields take the
// Ctrl shortcuts and refuse letters; the fit test keeps the focus
// where Enter was pressed; the hotspot clash check and the hotspot keys use
// one key; a custom keypad is fitted with the size its picture gives it; a
// hidden hotspot stored out of range passes OK as stored.
#include "PropsDialogFixture.h"
#include "designer/controls/ControlCommon.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/modPlacement.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmBoxProps.h"
#include "designer/dialogs/frmButtonProps.h"
#include "designer/dialogs/frmImageProps.h"
#include "designer/dialogs/frmKeyPadProps.h"
#include "designer/dialogs/frmLabelProps.h"
#include "support/EetFiles.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Every type with a property dialog.
const char* const kAllTags[] = {"label",   "button",  "fnkeybtn", "checkbox",   "radiobutton", "groupbox",
                                "marquee", "listbox", "textbox",  "keypad",     "editfield",   "hardkeypad",
                                "image",   "line",    "box",      "animation",  "video"};

class DialogValuesTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        g().gdicFixedPitchFonts.Add(QStringLiteral("F"), QStringLiteral("F (TrueType)"));
        InstallPropertyDialogWindows();
    }

    // A fresh form holding one control of the tag whose stored files are
    // there (an animation's Eet file, a video), so that OK has nothing else
    // to refuse.
    int16_t PlaceReady(const char* tag) {
        ResetFormInfo();
        const int16_t slot = Place(tag, 10, 10, 60, 30);
        EXPECT_GT(slot, 0) << tag;
        if (QLatin1String(tag) == QLatin1String("animation")) {
            writeFile(appDir + "/walk.eet", OneFrameEet(PngBytes(8, 8)));
            g().AnimationProps[K(slot)].strEETFile = "walk.eet";
        }
        if (QLatin1String(tag) == QLatin1String("image")) {
            WritePng(appDir + "/pic.png", 60, 30);
            g().ImageProps[K(slot)].strImageFile = "pic.png";
        }
        // What OK always writes: an edit field's fixed flag bit, a keypad's
        // border flag beside its border Boolean, a hardware keypad's key list
        // in full.
        if (QLatin1String(tag) == QLatin1String("editfield")) g().EditFieldProps[K(slot)].lFlags |= 512;
        if (QLatin1String(tag) == QLatin1String("keypad")) g().KeyPadProps[K(slot)].lFlags |= 16; // border visible
        if (QLatin1String(tag) == QLatin1String("hardkeypad"))
            g().HardKeyPadProps[K(slot)].strActiveKeys = QString(HardKeyNames().size(), QLatin1Char('0'));
        if (QLatin1String(tag) == QLatin1String("video")) {
            writeFile(appDir + "/clip.avi", "RIFF");
            g().VideoProps[K(slot)].strVideoFile = "clip.avi";
        }
        g().gbFormSaved = kTrue;
        return slot;
    }

    // Opens the slot's window as a right-click does, checks what the field
    // shows, clicks OK and closes the window when OK left it open. Returns
    // the messages OK showed.
    QStringList OpenAndConfirm(int16_t slot, const char* field, const QString& shown) {
        resetMessages();
        DisplayPropsDriving(slot, [&](QWidget* dlg) {
            EXPECT_EQ(Text(dlg, field)->text(), shown) << field;
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
            if (dlg->isVisible()) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
        });
        return Shown();
    }
};

// A value stored longer than the field's typing limit (a hand-made or older
// form) is shown whole; OK without a change checks the whole value and writes
// back what was stored.
TEST_F(DialogValuesTest, StoredValuesLongerThanTheirFieldsAreShownCheckedAndKeptWhole) {
    struct Case {
        const char* tag;
        const char* what;
        std::function<void(int16_t)> store;
        const char* field;
        QString shown;
        QStringList messages; // what OK shows
        bool refused = false; // else OK accepts
    };
    std::vector<Case> cases;
    // The warning a function-key button without a key gives on every OK.
    const QString unassigned = "WARNING: Control has AssociatedFunctionKey set to '<UNASSIGNED>'!";
    for (const char* tag : kAllTags) {
        const bool fnKey = QLatin1String(tag) == QLatin1String("fnkeybtn");
        // ControlID 100 in a field of two characters.
        cases.push_back({tag, "ControlID 100", [](int16_t s) { g().ControlArray[size_t(s)].iControlID = 100; },
                         "txtControlID", "100", fnKey ? QStringList{unassigned} : QStringList{}});
        if (QLatin1String(tag) == QLatin1String("hardkeypad")) continue; // no position fields
        if (QLatin1String(tag) == QLatin1String("line")) {
            // A line may leave the screen: its whole end point is kept.
            cases.push_back({tag, "width 1000", [](int16_t s) { g().ControlArray[size_t(s)].iWidth = 1000; },
                             "txtWidth", "1000", {}});
            continue;
        }
        // Left 1000 in a field of three characters: off the 320-pixel screen.
        cases.push_back({tag, "left 1000", [](int16_t s) { g().ControlArray[size_t(s)].iLeft = 1000; }, "txtLeft",
                         "1000", {kFit}, true});
    }
    // Hotspot 123 in a field of two characters (its key moves with it).
    const auto hotSpot123 = [this](auto& record) {
        return [this, &record](int16_t s) {
            auto& r = record[K(s)];
            g().gdicHotSpotIDs.Remove(QString::number(s) + ":" + QString::number(r.iHotSpotID));
            r.iHotSpotID = 123;
            g().gdicHotSpotIDs.Add(QString::number(s) + ":123", "123");
        };
    };
    cases.push_back({"button", "hotspot 123", hotSpot123(g().ButtonProps), "txtHotSpotID", "123", {}});
    cases.push_back({"fnkeybtn", "hotspot 123", hotSpot123(g().FnKeyBtnProps), "txtHotSpotID", "123", {unassigned}});
    cases.push_back({"checkbox", "hotspot 123", hotSpot123(g().CheckBoxProps), "txtHotSpotID", "123", {}});
    cases.push_back({"keypad", "hotspot 123", hotSpot123(g().KeyPadProps), "txtHotSpotID", "123", {}});
    // A name longer than the name field's 32 characters.
    const QString longName = "FORM1_LBL_" + QString(30, QLatin1Char('X'));
    cases.push_back({"label", "name of 40 characters",
                     [longName](int16_t s) { g().ControlArray[size_t(s)].strName = longName; }, "mtxtName", longName,
                     {}});
    // A marquee interval of five digits in a field of four: checked whole.
    cases.push_back({"marquee", "interval 10000",
                     [this](int16_t s) { g().MarqueeProps[K(s)].iTimerInterval = 10000; }, "txtTimerInterval", "10000",
                     {"Timer interval should be between 1 and 1000 milliseconds!"}, true});
    // A scroll jump value of three digits in a field of two: the text box
    // shows it and checks it whole; the list box's field is never shown, so
    // it is not checked and stays as stored.
    const QString scrollRange = "The Scroll jump value field must hold a whole number from 0 to 99!";
    cases.push_back({"textbox",
                     "scroll jump 150",
                     [this](int16_t s) { g().TextBoxProps[K(s)].iScrollJumpValue = 150; },
                     "mtxtScrollValue",
                     "150",
                     {scrollRange},
                     true});
    cases.push_back({"listbox",
                     "hidden scroll jump 150",
                     [this](int16_t s) { g().ListBoxProps[K(s)].iScrollJumpValue = 150; },
                     "mtxtScrollValue",
                     "150",
                     {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + ": " + c.what);
        const int16_t slot = PlaceReady(c.tag);
        c.store(slot);
        const QString before = SourceLine(slot).join("|");
        EXPECT_EQ(OpenAndConfirm(slot, c.field, c.shown).join("|").toStdString(), c.messages.join("|").toStdString());
        EXPECT_EQ(SourceLine(slot).join("|").toStdString(), before.toStdString());
        // Accepted: the form counts as changed; refused: nothing happened.
        EXPECT_EQ(g().gbFormSaved, c.refused ? kTrue : kFalse);
    }
}

// The check box, radio button, image, animation and video dialogs fill the
// callback index and hotspot ID but never show them. A hotspot stored below
// the field's range (a hand-made source) cannot be mended there, so OK takes
// it without a word and writes it back as stored.
TEST_F(DialogValuesTest, AHiddenHotspotOutOfRangeDoesNotBlockOkAndIsKept) {
    using HotSpotOf = std::function<int16_t&(int16_t)>;
    const std::vector<std::pair<const char*, HotSpotOf>> types = {
        {"checkbox", [this](int16_t s) -> int16_t& { return g().CheckBoxProps[K(s)].iHotSpotID; }},
        {"radiobutton", [this](int16_t s) -> int16_t& { return g().RadioButtonProps[K(s)].iHotSpotID; }},
        {"image", [this](int16_t s) -> int16_t& { return g().ImageProps[K(s)].iHotSpotID; }},
        {"animation", [this](int16_t s) -> int16_t& { return g().AnimationProps[K(s)].iHotSpotID; }},
        {"video", [this](int16_t s) -> int16_t& { return g().VideoProps[K(s)].iHotSpotID; }},
    };
    for (const auto& [tag, hotSpotOf] : types)
        for (const int16_t stored : {int16_t(-5), int16_t(-32768)}) {
            SCOPED_TRACE(std::string(tag) + ": hotspot " + std::to_string(stored));
            const int16_t slot = PlaceReady(tag);
            RemoveHotSpotKey(slot, hotSpotOf(slot));
            hotSpotOf(slot) = stored;
            RegisterHotSpotKey(slot, stored);
            const QString before = SourceLine(slot).join("|");
            resetMessages();
            bool hidden = false, closed = false;
            DisplayPropsDriving(slot, [&](QWidget* dlg) {
                QLineEdit* field = Text(dlg, "txtHotSpotID");
                hidden = !field->isVisible();
                EXPECT_EQ(field->text(), QString::number(stored));
                QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
                closed = !dlg->isVisible();
                if (!closed) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
            });
            EXPECT_TRUE(hidden);
            EXPECT_EQ(Shown().join("|").toStdString(), "");
            EXPECT_TRUE(closed);
            EXPECT_EQ(hotSpotOf(slot), stored);
            EXPECT_EQ(SourceLine(slot).join("|").toStdString(), before.toStdString());
            EXPECT_EQ(g().gbFormSaved, kFalse); // accepted: the form counts as changed
        }
}

// A picture 1000 pixels wide chosen without scaling puts its whole width into
// the field, so the fit test refuses it on an 800-pixel screen.
TEST_F(DialogValuesTest, AWidePictureChosenWithoutScalingIsRefusedByTheFitTest) {
    g().gApp.Forms[1].MaxWidth = 800;
    g().gApp.Forms[1].MaxHeight = 480;
    const int16_t image = PlaceReady("image");
    g().ImageProps[K(image)].lScaleFlags = 0; // "No scaling"
    const QString picked = freshDir(QStringLiteral("picked"));
    const QString wide = WritePng(picked + "/wide.png", 1000, 200);
    platform::ScriptedFileDialogService* files = ScriptFileDialogs();
    files->queueAnswer(wide);
    const QStringList before = SourceLine(image);
    resetMessages();
    DisplayPropsDriving(image, [&](QWidget* dlg) {
        QTest::mouseClick(W<QPushButton>(dlg, "btnBrowseImageFilename"), Qt::LeftButton);
        EXPECT_EQ(Text(dlg, "txtWidth")->text(), "1000");
        EXPECT_EQ(Text(dlg, "txtHeight")->text(), "200");
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(Shown(), QStringList{"Control will not fit on screen.\r\nScreen dimensions are (0,0)-(800,480)."});
    EXPECT_EQ(SourceLine(image), before);
    EXPECT_FALSE(QFileInfo::exists(appDir + "/wide.png"));
}

// The font size takes digits only, two at most, typed into the combo box as a
// person types (the keys reach the combo box, not its editor).
TEST_F(DialogValuesTest, TheFontSizeFilterTakesTheKeysTheComboBoxGets) {
    const int16_t label = PlaceReady("label");
    frmLabelProps dlg(*EditOf<LabelEdit>(label));
    ShowAndActivate(&dlg);
    QComboBox* size = W<QComboBox>(&dlg, "cboFontSize");
    size->setFocus();
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, "1x23");
    EXPECT_EQ(size->currentText(), "12");
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClicks(size, "4");
    EXPECT_EQ(size->currentText(), "14");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().LabelProps[K(label)].iFontSize, 14);
}

// A stored size longer than the combo box's two digits is shown whole, and
// keys typed into the combo box cannot make it longer: End then "5" leaves
// it as it was; once shortened, the two-digit limit holds.
TEST_F(DialogValuesTest, TypingCannotMakeAStoredFontSizeLonger) {
    const int16_t label = PlaceReady("label");
    g().LabelProps[K(label)].iFontSize = 100;
    frmLabelProps dlg(*EditOf<LabelEdit>(label));
    ShowAndActivate(&dlg);
    QComboBox* size = W<QComboBox>(&dlg, "cboFontSize");
    EXPECT_EQ(size->currentText(), "100");
    size->setFocus();
    QTest::keyClick(size, Qt::Key_End);
    QTest::keyClicks(size, "5");
    EXPECT_EQ(size->currentText(), "100");
    QTest::keyClick(size, Qt::Key_Home);
    QTest::keyClicks(size, "5x");
    EXPECT_EQ(size->currentText(), "100");
    QTest::keyClick(size, Qt::Key_End);
    QTest::keyClick(size, Qt::Key_Backspace);
    EXPECT_EQ(size->currentText(), "10");
    QTest::keyClicks(size, "5");
    EXPECT_EQ(size->currentText(), "10");
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClicks(size, "6");
    EXPECT_EQ(size->currentText(), "16");
    // A selection typed over is replaced within the limit.
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, "2a47");
    EXPECT_EQ(size->currentText(), "24");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().LabelProps[K(label)].iFontSize, 24);
}

// The number fields take the Ctrl shortcuts as a person uses them: select
// all and copy in one field, paste into another, cut and undo; a paste of
// digits is cut to the field's length. Typed letters are still refused, and
// so is a paste holding anything but digits (Ctrl+V or Shift+Insert).
TEST_F(DialogValuesTest, NumberFieldsTakeTheCtrlShortcutsAndStillRefuseLetters) {
    const int16_t box = PlaceReady("box"); // 10,10 60x30 on 320x240
    frmBoxProps dlg(*EditOf<BoxEdit>(box));
    ShowAndActivate(&dlg);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QLineEdit* width = Text(&dlg, "txtWidth");
    QLineEdit* height = Text(&dlg, "txtHeight");
    QLineEdit* left = Text(&dlg, "txtLeft");
    width->setFocus();
    QTest::keyClick(width, Qt::Key_End);
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(width->selectedText(), "60");
    QTest::keyClick(width, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "60");
    height->setFocus();
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(height, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(height->text(), "60");
    QTest::keyClick(height, Qt::Key_Backspace);
    QTest::keyClicks(height, "x1y");
    EXPECT_EQ(height->text(), "61");
    for (const QString& clip : {QStringLiteral("4x"), QStringLiteral(" 45"), QStringLiteral("-4")}) {
        SCOPED_TRACE(clip.toStdString());
        clipboard->setText(clip);
        QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(height, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(height, Qt::Key_End);
        QTest::keyClick(height, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(height->text(), "61");
    }
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(height, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(height->text(), "");
    EXPECT_EQ(clipboard->text(), "61");
    QTest::keyClick(height, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(height->text(), "61");
    clipboard->setText("12345");
    left->setFocus();
    QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(left->text(), "123");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    const ControlSlot& c = g().ControlArray[size_t(box)];
    EXPECT_EQ((QList<int>{c.iLeft, c.iTop, c.iWidth, c.iHeight}), (QList<int>{123, 10, 60, 61}));
}

// A refused fit leaves the focus in the position field where Enter was
// pressed (its own test fails first); a click on OK runs the tests in the
// order Left, Top, Width, Height, so the focus goes to Left or Top.
TEST_F(DialogValuesTest, TheFitTestKeepsTheFocusWhereEnterWasPressed) {
    struct Case {
        const char* typedInto;
        const char* value;
        bool clickOK; // else Enter in the field
        const char* focus;
    } cases[] = {
        {"txtWidth", "311", false, "txtWidth"},   {"txtHeight", "231", false, "txtHeight"},
        {"txtLeft", "300", false, "txtLeft"},     {"txtTop", "220", false, "txtTop"},
        {"txtWidth", "311", true, "txtLeft"},     {"txtHeight", "231", true, "txtTop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typedInto) + (c.clickOK ? " then OK clicked" : " then Enter"));
        const int16_t box = PlaceReady("box"); // 10,10 60x30 on 320x240
        frmBoxProps dlg(*EditOf<BoxEdit>(box));
        ShowAndActivate(&dlg);
        resetMessages();
        QLineEdit* field = Text(&dlg, c.typedInto);
        Retype(field, c.value);
        if (c.clickOK) QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
        else QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Shown(), QStringList{kFit});
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_EQ(Text(&dlg, c.focus)->selectedText(), Text(&dlg, c.focus)->text());
        EXPECT_EQ(g().gbFormSaved, kTrue);
    }
}

// Two buttons with the same hotspot, on a form whose ControlIDs are not the
// slot numbers: the check finds the other button under the key it was
// registered with, and OK moves a button's key under that same key.
TEST_F(DialogValuesTest, AHotspotClashIsFoundWhenControlIDsAreNotSlotNumbers) {
    ASSERT_EQ(Place("label", 200, 100, 50, 20), 1);
    const int16_t first = Place("button", 10, 10, 60, 30);
    const int16_t second = Place("button", 10, 60, 60, 30);
    ASSERT_EQ(first, 2);
    ASSERT_EQ(second, 3);
    g().ControlArray[size_t(first)].iControlID = 20;
    g().ControlArray[size_t(second)].iControlID = 30;
    // Both hold hotspot 5, each registered under its slot (as reading a form does).
    g().gdicHotSpotIDs = Dictionary();
    for (int16_t s : {first, second}) {
        g().ButtonProps[K(s)].iHotSpotID = 5;
        g().gdicHotSpotIDs.Add(QString::number(s) + ":5", "5");
    }
    const QString firstName = g().ControlArray[size_t(first)].strName;
    const QStringList before = SourceLine(second);
    g().gbFormSaved = kTrue;
    resetMessages();
    DisplayPropsDriving(second, [&](QWidget* dlg) {
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        if (dlg->isVisible()) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(Shown(), QStringList{"The HotSpot ID 5 is not unique within the form.\r\nIt is currently used by "
                                   "ControlID 20 [" + firstName + "]"});
    EXPECT_EQ(SourceLine(second), before);
    EXPECT_EQ(g().gbFormSaved, kTrue);

    // A new hotspot for the second button: its key moves under its slot.
    auto e = EditOf<ButtonEdit>(second);
    e->callback.hotSpot = "42";
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(second, *e);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists("3:5"));
    EXPECT_EQ(g().gdicHotSpotIDs.Value("3:42").toString(), "42");
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists("30:42"));
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("2:5"));
}

// A custom keypad takes its picture's size: the fit test checks that size,
// read through the chosen .MHS file, before anything is copied.
TEST_F(DialogValuesTest, ACustomKeypadIsFittedWithItsPicturesSize) {
    g().gApp.Forms[1].MaxWidth = 800;
    g().gApp.Forms[1].MaxHeight = 480;
    const int16_t pad = PlaceReady("keypad");
    g().KeyPadProps[K(pad)].iKeyPadType = KP_CUSTOM;
    g().ControlArray[size_t(pad)].iLeft = 400;
    const QString dir = freshDir(QStringLiteral("mhs source"));
    WritePng(dir + "/wide.png", 1000, 100);
    WritePng(dir + "/wide_p.png", 1000, 100);
    writeFile(dir + "/wide.mhs", "; a keypad wider than the form\r\nImageFile=wide.png\r\n"
                                 "PressedImageFile=wide_p.png\r\nPosition=0,0,1000,100\r\nNumHotSpots=0\r\n");
    writeFile(dir + "/narrow.mhs", "ImageFile=narrow.png\r\nPressedImageFile=narrow.png\r\n"
                                   "Position=0,0,400,100\r\nNumHotSpots=0\r\n");
    WritePng(dir + "/narrow.png", 400, 100);
    const QString fit800 = "Control will not fit on screen.\r\nScreen dimensions are (0,0)-(800,480).";

    struct Case {
        const char* mhs;
        const char* left;
        const char* field; // nullptr: accepted
    } cases[] = {
        {"wide.mhs", "400", "txtLeft"}, // 400 + 1000 > 800, although the fields say 60
        {"wide.mhs", "0", "txtLeft"},   // wider than the form wherever it stands
        {"narrow.mhs", "400", nullptr}, // ends exactly at the edge
        {"narrow.mhs", "401", "txtLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mhs) + " at " + c.left);
        auto e = EditOf<KeyPadEdit>(pad);
        e->mhsFile = dir + "/" + c.mhs;
        e->left = c.left;
        const DialogOutcome o = e->Validate();
        ASSERT_EQ(o.Accepted(), c.field == nullptr);
        if (c.field) {
            EXPECT_EQ(o.refusal->field, c.field);
            EXPECT_EQ(o.refusal->message, fit800);
        }
    }

    // Through the window: Browse, OK; refused, nothing copied or stored.
    platform::ScriptedFileDialogService* files = ScriptFileDialogs();
    files->queueAnswer(dir + "/wide.mhs");
    const QStringList before = SourceLine(pad);
    resetMessages();
    DisplayPropsDriving(pad, [&](QWidget* dlg) {
        QTest::mouseClick(W<QPushButton>(dlg, "btnBrowseKeypadFilename"), Qt::LeftButton);
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        if (dlg->isVisible()) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(Shown(), QStringList{fit800});
    EXPECT_EQ(SourceLine(pad), before);
    for (const char* f : {"wide.mhs", "wide.png", "wide_p.png"}) EXPECT_FALSE(QFileInfo::exists(appDir + "/" + f)) << f;
}

} // namespace

namespace {

// A keypad placed at the top of the form has its text box above the form's
// edge; OK keeps it there instead of refusing a position nobody typed.
TEST_F(DialogValuesTest, AKeypadAtTheTopKeepsItsTextBoxAboveTheEdge) {
    const int16_t pad = PlaceReady("keypad"); // at 10,10: the text box is above it
    const int16_t storedTop = g().KeyPadProps[K(pad)].iTBTop;
    ASSERT_LT(storedTop, 0);
    const QString before = SourceLine(pad).join("|");
    resetMessages();
    DisplayPropsDriving(pad, [&](QWidget* dlg) {
        EXPECT_EQ(Text(dlg, "txtTBTop")->text(), QString::number(storedTop));
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        if (dlg->isVisible()) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(SourceLine(pad).join("|").toStdString(), before.toStdString());
    RunCheckCases<KeyPadEdit>(pad, {
        {"text box far left", [](KeyPadEdit& e) { e.tbLeft = "-40"; }, nullptr, {}},
        {"negative text box width", [](KeyPadEdit& e) { e.tbWidth = "-1"; }, "txtTBWidth",
         "The Textbox Width field must hold a whole number from 0 to 32767!"},
        {"text box top no number", [](KeyPadEdit& e) { e.tbTop = "x"; }, "txtTBTop",
         "The Textbox Top field must hold a whole number from -32768 to 32767!"},
    });
}

} // namespace
