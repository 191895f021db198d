// The key-entry dialogs (edit field, hardware keypad): their checks in
// order, the option words written back, the locked callback fields, Cancel,
// and the windows with real clicks.
#include "PropsDialogFixture.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/modSettings.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmEditFieldProps.h"
#include "designer/dialogs/frmHardKeyPadProps.h"
#include "designer/dialogs/frmKeyPadProps.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// The format-string refusal of a numeric keypad (the alphanumeric one adds A and X).
const QString kNumericFormat = "Invalid Format String!\r\nFormat String can only contain the following letters:\r\n"
                               "c = Display literal only if data is present to its left, otherwise display space\r\n"
                               "C = Corresponding character in Display String is literal which may not be changed\r\n"
                               "N = Entered character must be numeric (0..9)";
// Expected where both strings pass on their own but differ in length: the format AAXN has four
// letters, so a display string of "____" is accepted and "___" is refused with this text, reported
// on the display string's field.
const QString kLengths = "Display String and Format String lengths MUST match!";
// Both ways of missing the range are tried: the edit field test gives "x", which is no number, and
// the keypad test gives "100", one above the upper limit.
const QString kMinEntries = "The Minimum Entries field must hold a whole number from 0 to 99!";
// The refusal of a display or format string that its compiled field cannot hold.
const QString kChars64 = "Field can only be 64 characters long!\r\nPlease try again.";

// Places a label, an edit field and a hardware keypad on the form, in slots 1, 2 and 3. The tests
// open an edit on a slot's record, change it, then call Validate and ApplyControlEdit directly or
// work through the real window. KeyPadPropsTest builds on this fixture and adds a fourth slot.
class KeyEntryPropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        // Registers one fixed-pitch font, so that the window test for a numeric edit field can
        // expect a font list of exactly one entry.
        g().gdicFixedPitchFonts.Add(QStringLiteral("F"), QStringLiteral("F (TrueType)"));
        // The label exists to own an ID. Cases that set a control ID of "1" collide with this
        // slot, and the refusal then names FORM1_LBL_1. The order of the Place calls matters,
        // since tests also use the literal slots 2 and 3 and IDs built from them.
        ASSERT_EQ(Place("label", 200, 100, 50, 20), 1);
        field = Place("editfield", 10, 10, 120, 20);
        keys = Place("hardkeypad", 0, 0, 0, 0);
        ASSERT_EQ(field, 2);
        ASSERT_EQ(keys, 3);
        // Set after the controls are placed, so that a later kFalse comes from the edit under test
        // and a kTrue after Cancel shows that nothing was touched.
        g().gbFormSaved = kTrue;
    }
    // Slot numbers, not record numbers. ControlArray is indexed by the slot itself, while the
    // property records are reached through K(slot).
    int16_t field = 0, keys = 0;
};

// A case holds a name, a change to a freshly opened edit, the field expected to be refused and its
// message; nullptr means the edit is accepted. Cases named "before" break two rules at once, so
// the field reported proves which check runs first. A new check has to keep these positions or the
// pairs fail.
TEST_F(KeyEntryPropsTest, EditFieldChecksRunInTheirOrder) {
    RunCheckCases<EditFieldEdit>(field, {
        {"blank ID", [](EditFieldEdit& e) { e.controlID = ""; }, "txtControlID", kBlankID},
        {"too wide before a bad callback",
         [](EditFieldEdit& e) {
             // The field stands at left 10, so a width of 311 puts its right edge at 321. The
             // refusal goes to the Left field although the width was changed, and it wins over the
             // callback that starts with a digit.
             e.width = "311";
             e.callback.function = "1st";
         },
         "txtLeft", kFit},
        {"changed callback with a leading digit before a taken ID",
         [](EditFieldEdit& e) {
             // The callback is checked because it now differs from the stored one. Both this name
             // and the ID are bad, and the callback is reported.
             e.callback.function = "1st";
             e.controlID = "1";
         },
         "txtCallbackFunction", "The Callback Function Name field cannot have leading digit(s)!"},
        {"ID taken before a bad format",
         [](EditFieldEdit& e) {
             e.controlID = "1";
             e.formatString = "NNCnn";
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        // Each string fills a field of 65 bytes, one a character, in its
        // compiled record: after the unique ID and before the format checks.
        {"ID taken before a long display string",
         [](EditFieldEdit& e) {
             // Both strings would be refused after the ID: the display string is one character
             // over its limit, yet the ID in use by the label is reported first.
             e.controlID = "1";
             e.displayString = QString(65, QLatin1Char('_'));
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        {"display string of 65 before a bad format",
         [](EditFieldEdit& e) {
             // Sixty-five is the shortest length that is refused. The format holds a lower-case n
             // as well, so getting the length message shows that the length is tested before the
             // letters.
             e.displayString = QString(65, QLatin1Char('_'));
             e.formatString = "NNCnn";
         },
         "txtDisplayString", kChars64},
        {"display string before the format string",
         [](EditFieldEdit& e) {
             e.displayString = QString(100, QLatin1Char('_'));
             e.formatString = QString(100, QLatin1Char('N'));
         },
         "txtDisplayString", kChars64},
        {"format string of 65 before the format grammar",
         [](EditFieldEdit& e) {
             // The display string is exactly at its limit and passes, which lets the check reach
             // the format. That one is 64 letters plus an n, so it is both too long and badly
             // spelled, and the length is what gets reported.
             e.displayString = QString(64, QLatin1Char('_'));
             e.formatString = QString(64, QLatin1Char('N')) + "n";
         },
         "txtFormatString", kChars64},
        {"strings of 64 pass",
         [](EditFieldEdit& e) {
             // The two strings have to be equally long as well as within the limit, so both are
             // set to 64.
             e.displayString = QString(64, QLatin1Char('_'));
             e.formatString = QString(64, QLatin1Char('N'));
         },
         nullptr, {}},
        // Measured as the field holds them: a character beyond ASCII is one
        // byte there (its low byte), whatever its UTF-8 length; only a
        // character outside the basic plane (two 16-bit units) takes two.
        {"40 e acute pass",
         [](EditFieldEdit& e) {
             // These 40 characters take 80 bytes in UTF-8, so a check that measured UTF-8 against
             // 64 would refuse them. The format is also 40 long to satisfy the equal-length rule,
             // and C marks the positions as literals.
             e.displayString = QString(40, QChar(0xE9));
             e.formatString = QString(40, QLatin1Char('C'));
         },
         nullptr, {}},
        {"63 characters and an e acute pass",
         [](EditFieldEdit& e) {
             // The boundary for mixed text: 64 characters in the string, but 65 bytes in UTF-8. It
             // must pass, since the accented letter counts once.
             e.displayString = QString(63, QLatin1Char('_')) + QChar(0xE9);
             e.formatString = QString(64, QLatin1Char('C'));
         },
         nullptr, {}},
        {"64 euro signs pass",
         [](EditFieldEdit& e) {
             // A euro sign takes three bytes in UTF-8, 192 for the whole string, and its code does
             // not fit in one byte. It still counts as one character towards the limit of 64.
             e.displayString = QString(64, QChar(0x20AC));
             e.formatString = QString(64, QLatin1Char('C'));
         },
         nullptr, {}},
        {"65 e acute refused",
         [](EditFieldEdit& e) {
             e.displayString = QString(65, QChar(0xE9));
             e.formatString = QString(65, QLatin1Char('C'));
         },
         "txtDisplayString", kChars64},
        {"a format string of 65 euro signs refused",
         [](EditFieldEdit& e) {
             // The euro sign is not a format letter either, so this case would also fail the
             // grammar. The length message shows that the format is measured first, and in
             // characters.
             e.displayString = QString(64, QLatin1Char('_'));
             e.formatString = QString(65, QChar(0x20AC));
         },
         "txtFormatString", kChars64},
        {"63 characters and one outside the basic plane are 65",
         [](EditFieldEdit& e) {
             // fromUcs4 turns the one code point into a surrogate pair, so the string size is 63 +
             // 2 = 65. The format is given 65 letters to match; it is too long too, but the
             // display string is looked at first.
             e.displayString = QString(63, QLatin1Char('_')) + QString::fromUcs4(U"\U0001F600", 1);
             e.formatString = QString(65, QLatin1Char('C'));
         },
         "txtDisplayString", kChars64},
        {"App control leaves the greyed strings unchecked",
         [](EditFieldEdit& e) {
             // The display string is too long and no longer matches the format in length. Neither
             // is reported, because App control switches the string checks off as a group.
             e.options.appControl = true;
             e.displayString = QString(100, QLatin1Char('_'));
         },
         nullptr, {}},
        {"numeric NNCnn", [](EditFieldEdit& e) { e.formatString = "NNCnn"; }, "txtFormatString", kNumericFormat},
        {"empty format", [](EditFieldEdit& e) { e.formatString = ""; }, "txtFormatString", kNumericFormat},
        {"alphanumeric AAXN with four", [](EditFieldEdit& e) {
             // A and X are accepted only with the alphanumeric type, so the type is changed
             // together with the format. Four letters against four underscores satisfies the
             // length rule.
             e.keyPadType = KP_ALPHANUMERIC;
             e.formatString = "AAXN";
             e.displayString = "____";
         }, nullptr, {}},
        {"alphanumeric AAXN with three",
         [](EditFieldEdit& e) {
             e.keyPadType = KP_ALPHANUMERIC;
             e.formatString = "AAXN";
             e.displayString = "___";
         },
         "txtDisplayString", kLengths},
        {"App control skips both string checks",
         [](EditFieldEdit& e) {
             e.options.appControl = true;
             // The format holds letters that no type allows, and the display string is empty and
             // of another length, yet the edit passes while App control is on.
             e.formatString = "zz";
             e.displayString = "";
         },
         nullptr, {}},
        {"callback renamed to the control's name",
         [](EditFieldEdit& e) { e.callback.function = "FORM1_EDT_1"; }, "txtCallbackFunction", kSameName},
        {"minimum entries not a number", [](EditFieldEdit& e) { e.minEntries = "x"; }, "txtMinEntries",
         kMinEntries},
        {"empty font size", [](EditFieldEdit& e) { e.font.size = ""; }, "cboFontSize", kFontSize},
    });
}

// A stored callback that is empty or the control's own name is kept: the
// locked field passes while it holds the stored value.
TEST_F(KeyEntryPropsTest, AnUnchangedLockedCallbackPassesWhateverItHolds) {
    // The same values are refused when typed in: the check cases reject a callback changed to the
    // control's own name. Here the value is stored before the edit is opened, so it counts as
    // unchanged and is let through.
    for (const QString& stored : {QString(), QStringLiteral("FORM1_EDT_1")}) {
        g().EditFieldProps[K(field)].strCallbackFunction = stored;
        EXPECT_TRUE(EditOf<EditFieldEdit>(field)->Validate().Accepted()) << stored.toStdString();
        // Each control has its own name, so the second round needs FORM1_HKP_1 here where the edit
        // field used FORM1_EDT_1. The empty round uses the same empty string for both.
        g().HardKeyPadProps[K(keys)].strCallbackFunction = stored == "" ? stored : "FORM1_HKP_1";
        EXPECT_TRUE(EditOf<HardKeyPadEdit>(keys)->Validate().Accepted()) << stored.toStdString();
    }
}

// Checks how the tick boxes are packed into lFlags. The bit 512 is written even with nothing
// ticked, Visible adds 1, and App control adds -32768, which is bit 15 read as a signed 16-bit
// value. Visible with App control is therefore 512 + 1 - 32768 = -32255.
TEST_F(KeyEntryPropsTest, EditFieldOptionWords) {
    struct FlagCase {
        const char* what;
        std::function<void(EditFieldEdit&)> tick;
        int32_t flags;
    } cases[] = {
        {"nothing ticked", [](EditFieldEdit& e) { e.visible = false; }, 512},
        {"Visible only", [](EditFieldEdit&) {}, 513},
        {"Visible and App control", [](EditFieldEdit& e) { e.options.appControl = true; }, 512 + 1 - 32768},
        {"App control, right-to-left, show cursor",
         [](EditFieldEdit& e) {
             // Right-to-left contributes 128 and show cursor 1024. With Visible off there is no 1
             // in the sum, and the total stays negative because of App control: -32768 + 128 +
             // 1024 + 512 = -31104.
             e.visible = false;
             e.options.appControl = e.options.rightToLeft = e.options.showCursor = true;
         },
         -32768 + 128 + 1024 + 512},
        {"every box",
         [](EditFieldEdit& e) {
             // The members are filled by position, so reordering the options struct would change
             // what this case tests. The one left false is App control, which is why the expected
             // sum of 18417 is positive and has no 32768 in it.
             e.options = {true, true, true, true, true, true, true, true, false};
         },
         16 + 32 + 64 + 128 + 256 + 512 + 1024 + 16384 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = EditOf<EditFieldEdit>(field);
        // The record still holds what the previous case wrote. Clearing the options and setting
        // Visible before the case's own change makes the cases independent of their order.
        e->options = {};
        e->visible = true;
        c.tick(*e);
        ASSERT_TRUE(e->Validate().Accepted());
        g().doc.ApplyControlEdit(field, *e);
        EXPECT_EQ(g().EditFieldProps[K(field)].lFlags, c.flags);
    }
}

TEST_F(KeyEntryPropsTest, EditFieldWriteBackReachesRecordAndCanvas) {
    auto e = EditOf<EditFieldEdit>(field);
    // These first expectations pin what a newly placed edit field starts with: a numeric keypad,
    // ten underscores, visible, and border, beep and leading zero on. Other tests lean on them,
    // for example the ten letters N typed to match the display string.
    EXPECT_EQ(e->keyPadType, KP_NUMERIC);
    EXPECT_EQ(e->displayString, "__________");
    EXPECT_TRUE(e->visible);
    EXPECT_TRUE(e->options.borderVisible && e->options.beepOnPress && e->options.leadingZero);
    e->left = "20";
    e->top = "40";
    e->width = "150";
    e->height = "24";
    e->keyPadType = KP_ALPHANUMERIC;
    // The strings line up position by position: the slash in the third place stands over the C,
    // which marks a literal, and the blanks stand over N, N, A and X. A and X need the
    // alphanumeric type set above.
    e->displayString = "__/__";
    e->formatString = "NNCAX";
    e->minEntries = "3";
    // After the name and size the three switches are bold, italic and underline. Italic alone is
    // off, so a mix-up with either neighbour would show in the record.
    e->font = {"Serif", "12", true, false, true};
    e->options = {};
    e->options.rightToLeft = true;
    e->foreColor = 0x0000FF;
    e->visible = false;
    ASSERT_TRUE(e->Validate().Accepted());
    // The spy is created after Validate and just before the edit is applied, so it counts the
    // signals of the write alone. Position, font, colour and flags all change, yet one signal is
    // expected.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    g().doc.ApplyControlEdit(field, *e);
    EXPECT_EQ(changed.count(), 1);

    // A reference to the live record, read after the edit was applied. The values entered as text,
    // such as the minimum entries and the font size, are numbers here.
    const TEditFieldProps& r = g().EditFieldProps[K(field)];
    EXPECT_EQ(r.iKeyPadType, KP_ALPHANUMERIC);
    EXPECT_EQ(r.strDisplayString, "__/__");
    EXPECT_EQ(r.strFormatString, "NNCAX");
    EXPECT_EQ(r.iMinEntries, 3);
    EXPECT_EQ(r.strFontName, "Serif");
    EXPECT_EQ(r.iFontSize, 12);
    EXPECT_EQ(r.bBold, kTrue);
    EXPECT_EQ(r.bItalic, kFalse);
    EXPECT_EQ(r.bUnderline, kTrue);
    // Right-to-left gives 128 and 512 is the constant part. The bit for Visible is missing because
    // the edit switched it off.
    EXPECT_EQ(r.lFlags, 128 + 512);
    EXPECT_EQ(r.lColor, 0x0000FF);
    EXPECT_EQ(r.strCallbackFunction, "FORM1_EDT_1_OnKeyEntry");
    const ControlSlot& c = g().ControlArray[size_t(field)];
    EXPECT_EQ((QList<int>{c.iLeft, c.iTop, c.iWidth, c.iHeight}), (QList<int>{20, 40, 150, 24}));
    // The canvas element must agree with the slot, since the new geometry is kept in both places.
    // The rest of the record shows on it too: the display string as caption, right-to-left as
    // alignment 1 and the missing border as style 0.
    const CanvasElement* el = c.ctlCanvas;
    EXPECT_EQ((QList<int>{el->left, el->top, el->width, el->height}), (QList<int>{20, 40, 150, 24}));
    EXPECT_EQ(el->caption, "__/__");
    EXPECT_EQ(el->alignment, 1);
    EXPECT_EQ(el->borderStyle, 0);
    EXPECT_EQ(el->fontName, "Serif");
    EXPECT_EQ(el->foreColor, 0x0000FF);
    EXPECT_FALSE(el->visible);
    // A control made invisible is entered in the main window's list of hidden controls, under its
    // slot number and name.
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=2,NAME=FORM1_EDT_1"});
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(KeyEntryPropsTest, EditFieldWindowGreysStringsWithAppControlAndOffersFixedFontsWhenNumeric) {
    // Only bit 15 is added, so the stored value stays positive, unlike the -32768 form that
    // applying an edit writes. The window has to recognise App control by the bit and not by the
    // sign.
    g().EditFieldProps[K(field)].lFlags |= 0x8000;
    frmEditFieldProps dlg(*EditOf<EditFieldEdit>(field));
    ShowAndActivate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "EditField Properties");
    EXPECT_FALSE(Text(&dlg, "txtDisplayString")->isEnabled());
    EXPECT_FALSE(Text(&dlg, "txtFormatString")->isEnabled());
    QCheckBox* app = W<QCheckBox>(&dlg, "chkAppControl");
    // The click is aimed at the box itself, close to the left edge. The middle of the widget may
    // lie beyond the box and its text, where a click does not toggle it.
    QTest::mouseClick(app, Qt::LeftButton, {}, QPoint(5, app->height() / 2));
    EXPECT_FALSE(app->isChecked());
    EXPECT_TRUE(Text(&dlg, "txtDisplayString")->isEnabled());
    EXPECT_TRUE(W<QRadioButton>(&dlg, "optNumKeyPad")->isChecked());
    // The type is shown by its radio button, but its frame is disabled. The callback and the
    // hotspot ID are read-only in the same way, so the window displays these values without
    // letting them be edited.
    EXPECT_FALSE(W<QWidget>(&dlg, "fraKeyPadType")->isEnabled());
    EXPECT_TRUE(Text(&dlg, "txtCallbackFunction")->isReadOnly());
    EXPECT_TRUE(Text(&dlg, "txtHotSpotID")->isReadOnly());
    QComboBox* fonts = W<QComboBox>(&dlg, "cboFontName");
    EXPECT_EQ(fonts->count(), 1); // "F", the only fixed-pitch font
    EXPECT_EQ(fonts->currentText(), "F");
    EXPECT_EQ(W<QLabel>(&dlg, "lblFGColor")->toolTip(), "R,G,B = 00,00,00 = (0 decimal)");

    // With App control off again the format is checked, so OK must show the message, leave the
    // window open and put the focus on the faulty field.
    Text(&dlg, "txtFormatString")->setText("NNCnn");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith("Invalid Format String!\r\n"));
    EXPECT_EQ(QApplication::focusWidget(), Text(&dlg, "txtFormatString"));
    messages().clear();
    // Ten letters match the ten underscores of the default display string, so the second OK
    // passes.
    Text(&dlg, "txtFormatString")->setText("NNNNNNNNNN");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied());
    // The window wrote back 16, 64 and 16384 for the three options that are on by default, 512 as
    // the constant part and 1 for Visible. Bit 15 set at the start is gone after the click on App
    // control.
    EXPECT_EQ(g().EditFieldProps[K(field)].lFlags, 16 + 64 + 512 + 16384 + 1);
}

// Strings of 100 characters stored by a source: OK in the window a
// right-click opens refuses the display string with the caption's message and
// the focus on it, its text selected; shortened by keys, both pass.
TEST_F(KeyEntryPropsTest, EditFieldWindowRefusesStringsLongerThanTheirCompiledField) {
    // DisplayProps needs the real windows registered before it can open one, which the tests that
    // build a dialog directly do not.
    InstallPropertyDialogWindows();
    TEditFieldProps& stored = g().EditFieldProps[K(field)];
    stored.strDisplayString = QString(100, QLatin1Char('_'));
    stored.strFormatString = QString(100, QLatin1Char('N'));
    // What happens inside the window is noted here while it is open and judged after it has
    // closed, when its widgets can no longer be asked.
    QStringList firstOK;
    bool focusedAndSelected = false, stayedOpen = false, closed = false;
    DisplayPropsDriving(field, [&](QWidget* dlg) {
        // Focus is only reported for the active window, so without this the later comparison with
        // focusWidget would not be reliable.
        QApplication::setActiveWindow(dlg);
        QLineEdit* display = Text(dlg, "txtDisplayString");
        EXPECT_EQ(display->text().size(), 100);
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        // The messages are copied before they are cleared below, so that the second OK starts with
        // an empty list.
        firstOK = Shown();
        stayedOpen = dlg->isVisible();
        focusedAndSelected = QApplication::focusWidget() == display && display->selectedText() == display->text();
        messages().clear();
        // The refusal left the whole text selected, so typing replaces it. If the selection were
        // missing, the four underscores would be added to the text and the second OK would be
        // refused too.
        QTest::keyClicks(display, "____"); // typed over the selection
        Retype(Text(dlg, "txtFormatString"), "NNNN");
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        closed = !dlg->isVisible();
        // A fallback for a failing run: if OK was refused, Cancel closes the window so that the
        // call that opened it can return and the expectations below can report the failure.
        if (!closed) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(firstOK, QStringList{kChars64});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusedAndSelected);
    EXPECT_TRUE(closed) << Shown().join("|").toStdString();
    // The reference taken before the window opened still names the live record, so it shows the
    // strings that OK wrote.
    EXPECT_EQ(stored.strDisplayString, "____");
    EXPECT_EQ(stored.strFormatString, "NNNN");
}

// A display string of 40 e acute (40 bytes in its compiled field, 80 in
// UTF-8) stored by a source: the window a right-click opens takes OK through
// its button, closes and moves the field, the strings kept as they were.
TEST_F(KeyEntryPropsTest, EditFieldWindowTakesADisplayStringOfFortyAccentedCharacters) {
    InstallPropertyDialogWindows();
    TEditFieldProps& stored = g().EditFieldProps[K(field)];
    const QString display(40, QChar(0xE9));
    stored.strDisplayString = display;
    stored.strFormatString = QString(40, QLatin1Char('C'));
    bool closed = false;
    DisplayPropsDriving(field, [&](QWidget* dlg) {
        QApplication::setActiveWindow(dlg);
        EXPECT_EQ(Text(dlg, "txtDisplayString")->text(), display);
        // Left is changed so that there is something to see: 30 in the slot proves that OK applied
        // the edit and did not merely close the window.
        Retype(Text(dlg, "txtLeft"), "30");
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        closed = !dlg->isVisible();
        if (!closed) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(closed) << Shown().join("|").toStdString();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().ControlArray[size_t(field)].iLeft, 30);
    EXPECT_EQ(stored.strDisplayString, display);
    EXPECT_EQ(stored.strFormatString, QString(40, QLatin1Char('C')));
    // The accented text also has to arrive unchanged on the canvas, where the display string
    // serves as the caption.
    EXPECT_EQ(g().ControlArray[size_t(field)].ctlCanvas->caption, display);
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(KeyEntryPropsTest, CancelChangesNothingInEitherDialog) {
    // A copy and not a reference, so that the values from before the dialogs can be compared with
    // the record afterwards.
    const TEditFieldProps ef = g().EditFieldProps[K(field)];
    {
        frmEditFieldProps dlg(*EditOf<EditFieldEdit>(field));
        ShowAndActivate(&dlg);
        // Supplies the colour for the chooser that the next click opens. The colour is picked in a
        // dialog of its own, so this shows that even a confirmed choice there is dropped when the
        // properties window is cancelled.
        colours = {0x123456};
        QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseFGColor"), Qt::LeftButton);
        W<QCheckBox>(&dlg, "chkVisible")->setChecked(false);
        W<QCheckBox>(&dlg, "chkPwdFlag")->setChecked(true);
        Retype(Text(&dlg, "txtLeft"), "99");
        // Escape has to act as Cancel. The hardware keypad below is left through its button, so
        // both ways out are tried.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.applied());
    }
    const THardKeyPadProps hk = g().HardKeyPadProps[K(keys)];
    {
        frmHardKeyPadProps dlg(*EditOf<HardKeyPadEdit>(keys));
        ShowAndActivate(&dlg);
        W<QCheckBox>(&dlg, "chkEnabled")->setChecked(false);
        QTest::mouseClick(W<QPushButton>(&dlg, "btnCancel"), Qt::LeftButton);
        EXPECT_FALSE(dlg.applied());
    }
    const TEditFieldProps& r = g().EditFieldProps[K(field)];
    EXPECT_EQ(r.lFlags, ef.lFlags);
    EXPECT_EQ(r.lColor, ef.lColor);
    EXPECT_EQ(g().ControlArray[size_t(field)].iLeft, 10);
    // Unticking Visible must not hide the control before OK. The canvas element is still shown and
    // the list of hidden controls is still empty.
    EXPECT_TRUE(g().ControlArray[size_t(field)].ctlCanvas->visible);
    EXPECT_EQ(g().HardKeyPadProps[K(keys)].lFlags, hk.lFlags);
    EXPECT_EQ(g().HardKeyPadProps[1].strActiveKeys, hk.strActiveKeys);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(KeyEntryPropsTest, HardKeyPadChecksRunInTheirOrder) {
    // As for the edit field, a changed callback is judged before the ID. An emptied name is
    // refused here although a stored empty one passes, since only a change triggers the check. The
    // last case clears Left and is accepted, because a hardware keypad's position is not checked.
    RunCheckCases<HardKeyPadEdit>(keys, {
        {"callback emptied before a taken ID",
         [](HardKeyPadEdit& e) {
             e.callback.function = "";
             e.controlID = "1";
         },
         "txtCallbackFunction", kBlankCallback},
        {"callback renamed to the control's name before a taken ID",
         [](HardKeyPadEdit& e) {
             e.callback.function = "FORM1_HKP_1";
             e.controlID = "1";
         },
         "txtCallbackFunction", kSameName},
        {"ID taken", [](HardKeyPadEdit& e) { e.controlID = "1"; }, "txtControlID", IDTaken("FORM1_LBL_1")},
        {"no position checks", [](HardKeyPadEdit& e) { e.left = ""; }, nullptr, {}},
    });
}

TEST_F(KeyEntryPropsTest, HardKeyPadFlagsAndActiveKeys) {
    // One character for each row of the key list, 17 in all. The ten ones at the front are the
    // digits, six zeros follow, and the last one, at index 16, is ENTER.
    g().HardKeyPadProps[1].strActiveKeys = "11111111110000001"; // digits and ENTER
    g().HardKeyPadProps[1].lFlags = 1;
    // Enabled contributes 1 and the beep 2, so both together give 3. The four rows cover each
    // combination, and each round sets both boxes itself, so the flags left by the round before do
    // not matter.
    const struct {
        bool enabled, beep;
        int32_t flags;
    } cases[] = {{false, true, 2}, {true, true, 3}, {true, false, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        frmHardKeyPadProps dlg(*EditOf<HardKeyPadEdit>(keys));
        ShowAndActivate(&dlg);
        EXPECT_EQ(dlg.windowTitle(), "Hard KeyPad Properties");
        auto* list = W<QListWidget>(&dlg, "lstActiveKeys");
        ASSERT_EQ(list->count(), 17);
        EXPECT_EQ(list->item(16)->text(), "ENTER");
        // The list only displays the active keys. It is disabled, and the stored string has to
        // come through OK unchanged.
        EXPECT_FALSE(list->isEnabled());
        QStringList selected;
        for (QListWidgetItem* i : list->selectedItems()) selected << i->text();
        // Sorted because the order in which the list hands back its selected items is not
        // something to compare against.
        selected.sort();
        EXPECT_EQ(selected, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ENTER"}));
        EXPECT_TRUE(Text(&dlg, "txtCallbackFunction")->isReadOnly());
        W<QCheckBox>(&dlg, "chkEnabled")->setChecked(c.enabled);
        W<QCheckBox>(&dlg, "chkBeepOnPress")->setChecked(c.beep);
        QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg.applied());
        EXPECT_EQ(g().HardKeyPadProps[K(keys)].lFlags, c.flags);
        EXPECT_EQ(g().HardKeyPadProps[1].strActiveKeys, "11111111110000001");
        EXPECT_EQ(g().gbFormSaved, kFalse);
    }
}

TEST_F(KeyEntryPropsTest, DisplayPropsOpensEachWindow) {
    InstallPropertyDialogWindows();
    struct Case {
        int16_t slot;
        const char* name;
    } cases[] = {{2, "frmEditFieldProps"}, {3, "frmHardKeyPadProps"}};
    // OK is pressed without any change, so this also shows that the values of a newly placed
    // control pass their own checks: no message may appear.
    for (const Case& c : cases) {
        QString seen;
        DisplayPropsDriving(c.slot, [&](QWidget* dlg) {
            seen = dlg->objectName();
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        });
        EXPECT_EQ(seen, c.name);
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
}

// ---- Keypad ---------------------------------------------------------------------------------

class KeyPadPropsTest : public KeyEntryPropsTest {
protected:
    // The base class has to place its three controls first, as the keypad is expected in slot 4.
    // Placing it comes after the base set the saved flag, so the flag is set once more.
    void SetUp() override {
        KeyEntryPropsTest::SetUp();
        pad = Place("keypad", 10, 100, 50, 50);
        ASSERT_EQ(pad, 4);
        g().gbFormSaved = kTrue;
    }
    // A custom keypad's files in a folder of their own: a 60 x 40 picture,
    // its pressed twin and the .MHS file naming them.
    QString WriteMhs() {
        // The two pictures are named without a folder in the .MHS file and therefore have to lie
        // next to it. The caller gets the full path of the .MHS file, whose Position line covers
        // the same 60 x 40 as the pictures.
        const QString dir = pwtest::freshDir(QStringLiteral("mhs source"));
        WritePng(dir + "/kp.png", 60, 40);
        WritePng(dir + "/kp_p.png", 60, 40);
        pwtest::writeFile(dir + "/pad.mhs", "ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\n"
                                            "Position=0,0,60,40\r\nNumHotSpots=0\r\n");
        return dir + "/pad.mhs";
    }
    int16_t pad = 0;
};

TEST_F(KeyPadPropsTest, ChecksRunInTheirOrder) {
    const QString mhs = WriteMhs();
    const QString alpha =
        kNumericFormat + "\r\nA = Entered character must be alpha (A..Z)\r\nX = Entered character may be any character";
    // The order matches the other two dialogs: position, callback, ID, and only then the type's
    // own checks. A custom keypad needs its file at that point, while the numeric and alphanumeric
    // ones have their strings checked.
    RunCheckCases<KeyPadEdit>(pad, {
        {"keypad off the screen", [](KeyPadEdit& e) { e.top = "200"; }, "txtTop", kFit},
        {"changed callback emptied before a taken ID",
         [](KeyPadEdit& e) {
             e.callback.function = "";
             e.controlID = "1";
         },
         "txtCallbackFunction", kBlankCallback},
        {"ID taken before an empty custom file",
         [](KeyPadEdit& e) {
             // The custom type with no file would be refused as well, but the ID comes first.
             e.controlID = "1";
             e.keyPadType = KP_CUSTOM;
             e.mhsFile = "";
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        {"custom without its file",
         [](KeyPadEdit& e) {
             e.keyPadType = KP_CUSTOM;
             e.mhsFile = "";
         },
         "txtImageFilename", "No custom keypad image filename specified!"},
        {"custom with any format",
         [&](KeyPadEdit& e) {
             // The format "zz" would fail for the other two types. With a usable hotspot file the
             // custom type accepts it, since its strings are not checked.
             e.keyPadType = KP_CUSTOM;
             e.mhsFile = mhs;
             e.formatString = "zz";
         },
         nullptr, {}},
        {"numeric NNCnn", [](KeyPadEdit& e) { e.formatString = "NNCnn"; }, "txtFormatString", kNumericFormat},
        {"alphanumeric with a digit in the format",
         [](KeyPadEdit& e) {
             // Format and display string are both three long, so the digit is the only fault. The
             // message expected is the longer one, which also lists A and X.
             e.keyPadType = KP_ALPHANUMERIC;
             e.formatString = "AA1";
             e.displayString = "___";
         },
         "txtFormatString", alpha},
        {"AAXN with four", [](KeyPadEdit& e) {
             e.keyPadType = KP_ALPHANUMERIC;
             e.formatString = "AAXN";
             e.displayString = "____";
         }, nullptr, {}},
        {"AAXN with three",
         [](KeyPadEdit& e) {
             e.keyPadType = KP_ALPHANUMERIC;
             e.formatString = "AAXN";
             e.displayString = "___";
         },
         "txtDisplayString", kLengths},
        {"App control skips the strings",
         [](KeyPadEdit& e) {
             e.options.appControl = true;
             e.formatString = "";
         },
         nullptr, {}},
        {"callback changed to the control's name", [](KeyPadEdit& e) { e.callback.function = "FORM1_KBD_1"; },
         "txtCallbackFunction", kSameName},
        {"text box top not a number", [](KeyPadEdit& e) { e.tbTop = "1x"; }, "txtTBTop",
         "The Textbox Top field must hold a whole number from -32768 to 32767!"},
        {"minimum entries of three digits", [](KeyPadEdit& e) { e.minEntries = "100"; }, "txtMinEntries",
         kMinEntries},
    });
}

TEST_F(KeyPadPropsTest, OptionWordOfAppControlRightToLeftAndShowCursor) {
    auto e = EditOf<KeyPadEdit>(pad);
    e->options = {};
    e->options.appControl = e->options.rightToLeft = e->options.showCursor = true;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(pad, *e);
    // Unlike the edit field's word, this one has no constant 512 and no bit for Visible: the sum
    // is -32768 + 128 + 1024 = -31616. The border is a field of its own in the record.
    EXPECT_EQ(g().KeyPadProps[K(pad)].lFlags, -32768 + 128 + 1024);
    EXPECT_EQ(g().KeyPadProps[K(pad)].bBorderVisible, kFalse);
    // A second edit opened from the record must give back the same options, which shows that the
    // negative word is read as well as written.
    EXPECT_EQ(EditOf<KeyPadEdit>(pad)->options, e->options);
}

// The type, the flags and Visible are written by OK only.
TEST_F(KeyPadPropsTest, CancelLeavesTypeFlagsAndVisibleAsTheyWere) {
    TKeyPadProps& r = g().KeyPadProps[K(pad)];
    // The system type has no radio button of its own selected here; the window shows it as custom.
    // Cancel must therefore not write the shown type back, or the record would turn from KP_SYSTEM
    // into KP_CUSTOM.
    r.iKeyPadType = KP_SYSTEM;
    // A copy to compare with, while r stays a reference to the record that the dialog could have
    // changed.
    const TKeyPadProps before = r;
    frmKeyPadProps dlg(*EditOf<KeyPadEdit>(pad));
    ShowAndActivate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "KeyPad Properties");
    EXPECT_TRUE(W<QRadioButton>(&dlg, "optCustomKeyPad")->isChecked());
    EXPECT_FALSE(W<QWidget>(&dlg, "fraKeyPadType")->isEnabled());
    EXPECT_TRUE(Text(&dlg, "txtImageFilename")->isEnabled());
    // With the custom type the file name can be edited but the width cannot. Applying a custom
    // keypad sets the size itself.
    EXPECT_FALSE(Text(&dlg, "txtWidth")->isEnabled());
    W<QCheckBox>(&dlg, "chkVisible")->setChecked(false);
    W<QCheckBox>(&dlg, "chkWink")->setChecked(true);
    colours = {0x0000FF};
    QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseFGColor"), Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.applied());
    EXPECT_EQ(r.iKeyPadType, KP_SYSTEM);
    EXPECT_EQ(r.lFlags, before.lFlags);
    EXPECT_EQ(r.bVisible, kTrue);
    EXPECT_EQ(r.lTextColor, before.lTextColor);
    EXPECT_TRUE(g().ControlArray[size_t(pad)].ctlCanvas->visible);
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(KeyPadPropsTest, TheTextBoxMovesWithTheKeypadUnlessItWasChanged) {
    const TKeyPadProps& r = g().KeyPadProps[K(pad)];
    // Plain numbers are taken because r follows the record and will show the new position after
    // the edit is applied.
    const int tbLeft = r.iTBLeft, tbTop = r.iTBTop;
    auto e = EditOf<KeyPadEdit>(pad);
    e->left = "20";
    e->top = "90";
    g().doc.ApplyControlEdit(pad, *e);
    // The keypad goes from 10,100 to 20,90, a shift of +10 and -10, and the untouched text box is
    // shifted by the same amounts.
    EXPECT_EQ((QList<int>{r.iTBLeft, r.iTBTop}), (QList<int>{tbLeft + 10, tbTop - 10}));
    // The text box is a separate canvas element, found by the index kept in the record. It must
    // follow the record, and the same element is looked at again after the second edit.
    const CanvasElement* label = g().doc.Element(QStringLiteral("kbdTextTemplate"), r.iTextBoxIndex);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((QList<int>{label->left, label->top}), (QList<int>{tbLeft + 10, tbTop - 10}));

    // Opened anew so that it starts from the shifted text box. An edit kept from before would hold
    // the old position, and the comparison that decides whether the text box was changed would
    // start from the wrong values.
    auto again = EditOf<KeyPadEdit>(pad);
    again->tbLeft = "5";
    again->tbTop = "6";
    again->tbWidth = "70";
    again->left = "25"; // moved too: the text box goes where it was put
    g().doc.ApplyControlEdit(pad, *again);
    EXPECT_EQ((QList<int>{r.iTBLeft, r.iTBTop, r.iTBWidth}), (QList<int>{5, 6, 70}));
    EXPECT_EQ((QList<int>{label->left, label->top, label->width}), (QList<int>{5, 6, 70}));
    EXPECT_EQ(g().ControlArray[size_t(pad)].ctlCanvas->left, 25);
}

TEST_F(KeyPadPropsTest, ACustomKeypadCopiesItsHotspotFileAndPictures) {
    const QString mhs = WriteMhs();
    auto e = EditOf<KeyPadEdit>(pad);
    e->keyPadType = KP_CUSTOM;
    e->mhsFile = mhs;
    e->options.wink = true;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(pad, *e);
    const TKeyPadProps& r = g().KeyPadProps[K(pad)];
    EXPECT_EQ(r.iKeyPadType, KP_CUSTOM);
    EXPECT_EQ(r.strMHSFile, "pad.mhs");
    EXPECT_EQ(r.strImageFile, "kp.png");
    EXPECT_EQ(r.strPressedImageFile, "kp_p.png");
    // The files are compared byte for byte with their sources in the application folder, where the
    // bare names now kept in the record lead.
    for (const char* f : {"pad.mhs", "kp.png", "kp_p.png"})
        EXPECT_EQ(pwtest::readFile(appDir + "/" + f), pwtest::readFile(QFileInfo(mhs).path() + "/" + f)) << f;
    const ControlSlot& c = g().ControlArray[size_t(pad)];
    // The keypad was placed at 50 x 50 and has taken on 60 x 40, the size given by both the
    // picture and the Position line.
    EXPECT_EQ((QList<int>{c.iWidth, c.iHeight}), (QList<int>{60, 40}));
    // Only the wink bit is tested, as the options that are on by default set other bits in the
    // same word.
    EXPECT_EQ(r.lFlags & 8192, 8192);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();

    // Numeric again: the installed picture, copied, kept by its bare name.
    auto numeric = EditOf<KeyPadEdit>(pad);
    EXPECT_EQ(numeric->mhsFile, "pad.mhs");
    numeric->keyPadType = KP_NUMERIC;
    // The record's image name is replaced by that of the numeric picture, and the pressed twin has
    // to be copied along with it.
    g().doc.ApplyControlEdit(pad, *numeric);
    EXPECT_EQ(r.strImageFile, "keypad_numeric_normal.png");
    EXPECT_TRUE(QFileInfo(appDir + "/keypad_numeric_pressed.png").isFile());
}

// Runs a set of .MHS files through Validate, each with one fault in how it names its pictures,
// then applies the one that is accepted. The rule tested is that both pictures must exist, be
// readable and be named without a folder.
TEST_F(KeyPadPropsTest, AHotspotFilesPicturesMustBePicturesBesideIt) {
    const QString dir = pwtest::freshDir(QStringLiteral("mhs hostile"));
    const QString elsewhere = pwtest::freshDir(QStringLiteral("elsewhere"));
    WritePng(dir + "/kp.png", 60, 40);
    WritePng(dir + "/kp_p.png", 60, 40);
    // A proper picture in the wrong folder, so that the case using it can only be refused for
    // where it lies. The text.png below is the reverse: the right folder and ending, but no
    // picture inside.
    WritePng(elsewhere + "/far.png", 60, 40);
    pwtest::writeFile(elsewhere + "/hostname", "terminal-7\n");
    pwtest::writeFile(dir + "/text.png", "not a picture");
    const QString tail = "\r\nPosition=0,0,60,40\r\nNumHotSpots=0\r\n";
    // Writes an .MHS file with the given picture lines and the common tail, and returns its full
    // path for use in the case table and in the messages.
    auto mhs = [&](const char* name, const QString& pictures) {
        pwtest::writeFile(dir + "/" + name, (pictures + tail).toLatin1());
        return dir + "/" + name;
    };
    auto named = [&](const QString& picture, const QString& file) {
        return "ERROR: KeyPad image file [" + dir + "/" + picture + "] named by MHS file " + file;
    };
    const QString absolute = mhs("absolute.mhs", "ImageFile=" + elsewhere + "/hostname\r\nPressedImageFile=kp_p.png");
    // The name climbs out of the folder by a relative path, where the case before uses an absolute
    // one. Both must be refused with the same message, which quotes the name as it stands in the
    // file.
    const QString up =
        mhs("up.mhs", "ImageFile=" + QDir(dir).relativeFilePath(elsewhere + "/far.png") + "\r\nPressedImageFile=kp_p.png");
    const QString text = mhs("text.mhs", "ImageFile=kp.png\r\nPressedImageFile=text.png");
    const QString pressedMissing = mhs("nopressed.mhs", "ImageFile=kp.png\r\nPressedImageFile=gone.png");
    pwtest::writeFile(dir + "/none.mhs", ";only a comment\r\n");
    const QString none = dir + "/none.mhs";
    // One name uses a backslash and the other a slash, one for the normal picture and one for the
    // pressed picture. Both separators count as a folder on whatever platform the test runs.
    const QString sub = mhs("sub.mhs", "ImageFile=pictures\\kp.png\r\nPressedImageFile=kp_p.png");
    const QString subPressed = mhs("subpressed.mhs", "ImageFile=kp.png\r\nPressedImageFile=pictures/kp_p.png");
    const QString good = mhs("good.mhs", "ImageFile=kp.png\r\nPressedImageFile=kp_p.png");
    auto elsewhereNamed = [&](const QString& picture, const QString& file) {
        return "ERROR: KeyPad image file [" + picture + "] named by MHS file " + file +
               " is not in the MHS file's folder!";
    };
    const struct {
        QString file;
        QString message; // "" accepted
    } cases[] = {
        {absolute, elsewhereNamed(elsewhere + "/hostname", absolute)},
        {up, elsewhereNamed(QDir(dir).relativeFilePath(elsewhere + "/far.png"), up)},
        {text, named("text.png", text) + " is not a readable picture!"},
        {pressedMissing, named("gone.png", pressedMissing) + " does not exist!"},
        {none, "ERROR: MHS file " + none + " names no KeyPad image file!"},
        {dir + "/missing.mhs", "ERROR: MHS file " + dir + "/missing.mhs does not exist!"},
        // A name holding a folder is refused even when a picture of that
        // name lies beside the file: the copied file would name a picture
        // that is not in the application folder.
        {sub, elsewhereNamed("pictures\\kp.png", sub)},
        {subPressed, elsewhereNamed("pictures/kp_p.png", subPressed)},
        {good, ""},
    };
    // Taken before any case runs and compared after the last: checking a file must not copy
    // anything, not even for the accepted one. Copying is left to ApplyControlEdit.
    const QStringList before = QDir(appDir).entryList(QDir::Files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        auto e = EditOf<KeyPadEdit>(pad);
        e->keyPadType = KP_CUSTOM;
        e->mhsFile = c.file;
        const DialogOutcome o = e->Validate();
        if (c.message.isEmpty()) {
            // An accepted outcome carries no refusal to look at, so the case ends here.
            ASSERT_TRUE(o.Accepted()) << o.refusal->message.toStdString();
            continue;
        }
        ASSERT_FALSE(o.Accepted());
        EXPECT_EQ(o.refusal->field, "txtImageFilename");
        EXPECT_EQ(o.refusal->message, c.message);
        // Refusals about the hotspot file are marked to be logged as well as shown; the window
        // test below sees the resulting line.
        EXPECT_TRUE(o.refusal->logged);
    }
    EXPECT_EQ(QDir(appDir).entryList(QDir::Files), before);

    // The accepted file: its pictures are copied from its own folder.
    auto e = EditOf<KeyPadEdit>(pad);
    e->keyPadType = KP_CUSTOM;
    e->mhsFile = good;
    g().doc.ApplyControlEdit(pad, *e);
    EXPECT_EQ(pwtest::readFile(appDir + "/kp.png"), pwtest::readFile(dir + "/kp.png"));
    EXPECT_EQ(pwtest::readFile(appDir + "/kp_p.png"), pwtest::readFile(dir + "/kp_p.png"));
    EXPECT_EQ(pwtest::readFile(appDir + "/good.mhs"), pwtest::readFile(good));
}

TEST_F(KeyPadPropsTest, TheWindowRefusesAHotspotFileNamingAFileElsewhereAndCopiesNothing) {
    // Set in the record, as the window does not let the type be changed.
    g().KeyPadProps[K(pad)].iKeyPadType = KP_CUSTOM;
    const QString dir = pwtest::freshDir(QStringLiteral("mhs window"));
    // One text file in another folder serves as both pictures, so it breaks the rule on place as
    // well as the one on content. The message expected is the one about the folder.
    const QString text = pwtest::freshDir(QStringLiteral("etc")) + "/hostname";
    pwtest::writeFile(text, "terminal-7\n");
    pwtest::writeFile(dir + "/pad.mhs", ("ImageFile=" + text + "\r\nPressedImageFile=" + text +
                                         "\r\nPosition=0,0,60,40\r\nNumHotSpots=0\r\n").toLatin1());
    const QStringList before = QDir(appDir).entryList(QDir::Files);
    QStringList log;
    // Collects the progress lines. The sink refers to the local list, so it is removed again below
    // before the test ends.
    SetProgressSink([&](const QString& line, bool, int32_t) { log << line; });
    frmKeyPadProps dlg(*EditOf<KeyPadEdit>(pad));
    ShowAndActivate(&dlg);
    Retype(Text(&dlg, "txtImageFilename"), dir + "/pad.mhs");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    SetProgressSink(nullptr);
    const QString message =
        "ERROR: KeyPad image file [" + text + "] named by MHS file " + dir + "/pad.mhs is not in the MHS file's folder!";
    EXPECT_EQ(Shown(), QStringList{message});
    ASSERT_EQ(log.size(), 1);
    // Only the end of the line is compared, which leaves room for a prefix in front of the
    // message.
    EXPECT_TRUE(log[0].endsWith(message));
    EXPECT_FALSE(dlg.applied());
    EXPECT_EQ(QDir(appDir).entryList(QDir::Files), before);
    const ControlSlot& c = g().ControlArray[size_t(pad)];
    EXPECT_GT(c.iWidth, 0);
}

TEST_F(KeyPadPropsTest, BrowseTakesTheChosenHotspotFile) {
    g().KeyPadProps[K(pad)].iKeyPadType = KP_CUSTOM;
    platform::ScriptedFileDialogService* fd = ScriptFileDialogs();
    const QString mhs = WriteMhs();
    // The answer has to be queued before the Browse button is clicked, because the scripted
    // service stands in for the file dialog and replies at once.
    fd->queueAnswer(mhs);
    frmKeyPadProps dlg(*EditOf<KeyPadEdit>(pad));
    ShowAndActivate(&dlg);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseKeypadFilename"), Qt::LeftButton);
    ASSERT_EQ(fd->requests().size(), 1u);
    EXPECT_EQ(fd->requests()[0].title, "Please select a Multi-HotSpot file");
    EXPECT_EQ(fd->requests()[0].filter, "Multi-HotSpot Files (*.MHS)|*.MHS");
    // The window shows the full path that was chosen. Only OK copies the file and reduces the name
    // in the record to pad.mhs.
    EXPECT_EQ(Text(&dlg, "txtImageFilename")->text(), mhs);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().KeyPadProps[K(pad)].strMHSFile, "pad.mhs");
}

} // namespace
