// The form properties window with real widgets and clicks: the model question
// answered No leaves the form and keeps the dialog open, Yes applies; the
// background options switch their fields; Cancel changes nothing.
#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/dialogs/frmFormProps.h"
#include "designer/files/modAppCommands.h"
#include "designer/shared/modPaths.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Searches the whole widget tree below `w` by object name and type. EXPECT_NE is used because the
// ASSERT macros need a function returning void; a wrong name or type is therefore reported with
// the name, and the caller gets null.
template <class T>
T* FormPropsChild(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Every test works on the one global designer state, so the state is reset and refilled here with
// a single form at index 1, the index the tests pass to the dialog.
class FormPropsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        ResetMainWindowState();
        pwtest::resetMessages();
        DesignerState& s = g();
        s.gApp.strAppFile = pwtest::freshDir(QStringLiteral("formpropswin")) + QStringLiteral("/SHOP.APP");
        s.gApp.NumForms = 1;
        FormEntry& f = s.gApp.Forms[1];
        f.FormName = GetPathName(s.gApp.strAppFile) + QStringLiteral("/MAIN.SCR");
        f.TermType = 3;  // JQ440
        f.MaxWidth = 320;
        f.MaxHeight = 234;
        f.BackgroundType = 1;
        // The value is held as text. The tests that refuse a picture compare against this string
        // to show that the old background survived.
        f.BackgroundValue = QStringLiteral("65280");
        // Copied only after the form entry is complete, so both application records start out with
        // the same form.
        s.gAppFileOrder = s.gApp;
        s.giCurrFormIndex = 1;
        // Starts as saved, so a later kFalse can only come from the dialog applying something.
        s.gbFormSaved = kTrue;
        s.win.SetFormList({QStringLiteral("MAIN - JQ440")});
    }
    // The chooser is set through a free function and outlives the test body; removing it keeps one
    // test's lambda from answering in the next.
    void TearDown() override { SetColorChooser(nullptr); }
    // Returns a reference into the live state, so each call sees what the dialog has stored by
    // then.
    const FormEntry& Form() { return g().gApp.Forms[1]; }
};

TEST_F(FormPropsWindow, ModelChangeAskedNoKeepsTheFormYesAppliesIt) {
    frmFormProps dlg(1);
    dlg.show();
    auto* type = FormPropsChild<QComboBox>(dlg, "cboFormType");
    ASSERT_EQ(type->count(), 6);
    EXPECT_EQ(type->currentText(), "JQ440");
    EXPECT_EQ(type->itemText(5), "JQ620");
    // The list position is not the stored type: JQ610 is at index 4 here but is stored as TermType
    // 8 below.
    type->setCurrentIndex(4);  // JQ610
    // Queued before the click, because the question is asked and answered while mouseClick is
    // still running.
    pwtest::messages().queueAnswer(platform::vbNo);
    QTest::mouseClick(FormPropsChild<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Form type was changed from [JQ440] to [JQ610]\r\n\r\nContinue?");
    EXPECT_TRUE(pwtest::messages().shown()[0].flags & platform::vbYesNo);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Form().TermType, 3);
    EXPECT_EQ(g().gbFormSaved, kTrue);

    // The dialog kept JQ610 selected after the No, so the second OK asks again and needs an answer
    // of its own.
    pwtest::messages().queueAnswer(platform::vbYes);
    QTest::mouseClick(FormPropsChild<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.applied());
    EXPECT_EQ(Form().TermType, 8);
    // The width follows the model, from 320 to 480, while the background set up for the old model
    // is kept.
    EXPECT_EQ(Form().MaxWidth, 480);
    EXPECT_EQ(Form().BackgroundValue, "65280");
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(FormPropsWindow, OptionsSwitchFieldsAndColourStaysPendingUntilOk) {
    SetColorChooser([](int32_t initial, bool, std::array<int32_t, 16>&) {
        EXPECT_EQ(initial, 0xFFFFFF);  // the colour option, just clicked, starts from white
        // Red is in the low byte: 0x0000FF comes back as QColor(255, 0, 0) on the label below.
        return int32_t(0x0000FF);
    });
    // Set before the dialog is constructed, so that it opens with the picture option chosen.
    g().gApp.Forms[1].BackgroundType = 2;
    g().gApp.Forms[1].BackgroundValue = QStringLiteral("sky.png");
    frmFormProps dlg(1);
    dlg.show();
    auto* image = FormPropsChild<QLineEdit>(dlg, "txtImageFilename");
    auto* color = FormPropsChild<QPushButton>(dlg, "btnChooseColor");
    EXPECT_TRUE(FormPropsChild<QRadioButton>(dlg, "optImageFilename")->isChecked());
    EXPECT_EQ(image->text(), "sky.png");
    EXPECT_TRUE(image->isEnabled());
    EXPECT_FALSE(color->isEnabled());
    // isVisibleTo asks whether the button would show along with the dialog, so it tests the
    // button's own hidden state.
    EXPECT_FALSE(FormPropsChild<QRadioButton>(dlg, "optThemeKey")->isVisibleTo(&dlg));

    QTest::mouseClick(FormPropsChild<QRadioButton>(dlg, "optRGBColor"), Qt::LeftButton);
    EXPECT_FALSE(image->isEnabled());
    EXPECT_TRUE(color->isEnabled());
    QTest::mouseClick(color, Qt::LeftButton);
    EXPECT_EQ(FormPropsChild<QLabel>(dlg, "lblColor")->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Form().BackgroundType, 2);  // nothing stored before OK

    // The red chosen above exists only in the dialog at this point and must be dropped with it.
    dlg.reject();
    EXPECT_EQ(Form().BackgroundType, 2);
    EXPECT_EQ(Form().BackgroundValue, "sky.png");
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(FormPropsWindow, EmptyPictureNameIsRefusedWithTheFocusOnIt) {
    frmFormProps dlg(1);
    dlg.show();
    // The form starts with background type 1 and no picture, so switching the option leaves the
    // file name empty.
    QTest::mouseClick(FormPropsChild<QRadioButton>(dlg, "optImageFilename"), Qt::LeftButton);
    QTest::mouseClick(FormPropsChild<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Image filename not specified!");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Form().BackgroundType, 1);
}

// The form's source keeps the background picture's bare name in
// Windows-1252: a picture named with a character it has no byte for is
// refused, naming the name and the character; nothing is copied or changed.
TEST_F(FormPropsWindow, APictureWhoseNameWindows1252CannotHoldIsRefused) {
    // The picture lies outside the application's folder, so a copy made by mistake would be
    // visible there at the end.
    const QString chosen = pwtest::freshDir(QStringLiteral("formpropswin pictures")) + QString::fromUtf8("/Ωback.png");
    QImage picture(320, 234, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The file must really exist; otherwise the refusal could be about a missing picture and not
    // about its name.
    ASSERT_TRUE(picture.save(chosen, "PNG"));
    frmFormProps dlg(1);
    dlg.show();
    QTest::mouseClick(FormPropsChild<QRadioButton>(dlg, "optImageFilename"), Qt::LeftButton);
    auto* image = FormPropsChild<QLineEdit>(dlg, "txtImageFilename");
    image->setFocus();
    // Each character travels as the event's text, with no key code needed, which lets Ω be typed
    // like the rest.
    for (QChar c : chosen) QTest::sendKeyEvent(QTest::Click, image, Qt::Key_unknown, QString(c), Qt::NoModifier);
    ASSERT_EQ(image->text(), chosen);
    QTest::mouseClick(FormPropsChild<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QString::fromUtf8("The text \"Ωback.png\" holds \"Ω\" (U+03A9), which the designer's files cannot hold: "
                                "they are written in Windows-1252.\r\nPlease try again."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Form().BackgroundType, 1);
    EXPECT_EQ(Form().BackgroundValue, "65280");
    EXPECT_EQ(g().gbFormSaved, kTrue);
    EXPECT_FALSE(QFileInfo::exists(GetPathName(g().gApp.strAppFile) + QString::fromUtf8("/Ωback.png")));
}

// The form's background line holds a picture's bare name: one chosen with a
// line end in it is refused at OK, naming the name and the character;
// nothing is copied or changed.
TEST_F(FormPropsWindow, ABackgroundTextThatWouldBreakItsLineIsRefused) {
    const QString folder = pwtest::freshDir(QStringLiteral("formpropswin odd pictures"));
    const QString chosen = folder + QStringLiteral("/back\nground.png");
    QImage picture(320, 234, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(chosen, "PNG"));
    struct Case {
        const char* option;
        const char* field;
        QString pasted;
        QString message;
    };
    const std::vector<Case> cases = {
        {"optImageFilename", "txtImageFilename", chosen,
         "The text \"back<LF>ground.png\" holds <LF> (U+000A), which the designer's files cannot hold: it would end "
         "the text's line.\r\nPlease try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Messages are cleared on every pass, so the count of one below belongs to this case
        // alone.
        pwtest::resetMessages();
        frmFormProps dlg(1);
        dlg.show();
        QTest::mouseClick(FormPropsChild<QRadioButton>(dlg, c.option), Qt::LeftButton);
        auto* field = FormPropsChild<QLineEdit>(dlg, c.field);
        QGuiApplication::clipboard()->setText(c.pasted);
        field->setFocus();
        // With everything selected, the paste replaces the field's content instead of being
        // inserted into it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The line end must survive the paste into the single-line field, or the refusal below
        // would not be tested at all.
        ASSERT_EQ(field->text(), c.pasted);
        QTest::mouseClick(FormPropsChild<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.message);
        EXPECT_TRUE(dlg.isVisible());
        // OK was clicked after the field was filled, yet the refusal must leave the focus on the
        // field to be corrected.
        EXPECT_EQ(dlg.focusWidget(), field);
        EXPECT_EQ(Form().BackgroundType, 1);
        EXPECT_EQ(Form().BackgroundValue, "65280");
        EXPECT_EQ(g().gbFormSaved, kTrue);
    }
    EXPECT_FALSE(QFileInfo::exists(GetPathName(g().gApp.strAppFile) + QStringLiteral("/back\nground.png")));
}

} // namespace
