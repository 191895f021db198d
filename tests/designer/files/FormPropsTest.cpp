// The form properties dialog's edit: the model question (naming the controls
// a smaller screen leaves off), the background refusals and the size
// question, and an apply that changes model, list entry and background
// together.
#include "designer/core/DesignerTables.h"
#include "designer/files/FormProps.h"
#include "designer/files/modAppCommands.h"
#include "support/HostilePictures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Follows the form properties edit through its three steps on one JQ430 form with a colour
// background. MakeFormPropsEdit fills an edit from the form's entry, CheckFormProps returns the
// model question, the refusal and the size question as optional values, and ApplyFormProps writes
// the edit back. Making and checking an edit leave the form alone, so answering No simply means
// not calling the apply. The application folder is the folder of strAppFile, which is where bare
// picture names are looked up and where applied pictures end up.
class FormProps : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        ResetMainWindowState();
        pwtest::resetMessages();
        dir_ = pwtest::freshDir(QStringLiteral("formprops"));
        DesignerState& s = g();
        s.gApp.strAppFile = dir_ + QStringLiteral("/SHOP.APP");
        s.gApp.NumForms = 1;
        FormEntry& f = s.gApp.Forms[1];
        f.FormName = dir_ + QStringLiteral("/MAIN.SCR");
        f.TermType = 6;  // JQ430, 480 x 272
        f.MaxWidth = 480;
        f.MaxHeight = 272;
        f.BackgroundType = 1;
        f.BackgroundValue = QStringLiteral("255");
        // The copy has to follow the filling of the entry, because the apply test expects the
        // background in both records.
        s.gAppFileOrder = s.gApp;
        s.giCurrFormIndex = 1;
        s.settings.SetShowFormType(true);
        s.gbFormSaved = kTrue;
        s.win.SetFormList({QStringLiteral("MAIN - JQ430")});
    }
    // Writes the slot directly, without the factory or a handler, so tests can leave gaps and use
    // any rectangle. For a line, w and h are the x and y of its end point, not a size.
    void Place(int slot, int32_t type, const char* name, int l, int t, int w, int h) {
        ControlSlot& c = g().ControlArray[size_t(slot)];
        c.bInUse = kTrue;
        c.ctlType = type;
        c.strName = QString::fromLatin1(name);
        c.iLeft = int16_t(l);
        c.iTop = int16_t(t);
        c.iWidth = int16_t(w);
        c.iHeight = int16_t(h);
    }
    // The picture is saved outside the application folder, so that applying it has to copy it.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString Picture(const char* name, int w, int h) {
        const QString path = pwtest::freshDir(QStringLiteral("formprops-src")) + QLatin1Char('/') +
                             QString::fromLatin1(name);
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    const FormEntry& Form() { return g().gApp.Forms[1]; }
    QString dir_;
};

TEST_F(FormProps, OpensWithTheFormsModelAndBackground) {
    FormPropsEdit e = MakeFormPropsEdit(1);
    EXPECT_EQ(e.model, "JQ430");
    EXPECT_EQ(e.backgroundKind, BG_COLOR);
    EXPECT_EQ(e.colorValue, "255");
    EXPECT_EQ(e.InitialColor(), 255);
    e.backgroundKind = BG_IMAGE;  // the picture option starts the colour dialog from white
    EXPECT_EQ(e.InitialColor(), 0xFFFFFF);
    // The edit is still of the picture kind here, so the 255 it was opened with gives way to
    // white: 0xFFFFFF, stored as the decimal text 16777215.
    e.ChooseColorOption();
    EXPECT_EQ(e.colorValue, "16777215");

    // In the form's entry, 1 is a colour, 2 an image file and 3 a theme key. BackgroundValue holds
    // the matching text.
    g().gApp.Forms[1].BackgroundType = 3;
    g().gApp.Forms[1].BackgroundValue = QStringLiteral("theme.sky");
    e = MakeFormPropsEdit(1);
    EXPECT_EQ(e.backgroundKind, BG_THEME);
    EXPECT_EQ(e.themeKey, "theme.sky");
    EXPECT_EQ(FormModelChoices(), QStringList({"JQ440", "JQ430", "JQ420", "JQ410", "JQ610", "JQ620"}));
}

TEST_F(FormProps, LargerModelAsksAndApplyChangesEverythingTogether) {
    g().gApp.Forms[1].TermType = 3;  // JQ440
    g().win.SetFormList({QStringLiteral("MAIN - JQ440")});
    // The label ends at x = 320 and y = 30, which fits the larger screen, so the question lists no
    // controls.
    Place(1, CTL_LABEL, "Label1", 300, 10, 20, 20);
    FormPropsEdit e = MakeFormPropsEdit(1);
    e.model = QStringLiteral("JQ610");
    const FormPropsCheck c = CheckFormProps(e);
    // This must be an ASSERT: the next line dereferences the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(c.modelQuestion);
    EXPECT_EQ(*c.modelQuestion, "Form type was changed from [JQ440] to [JQ610]\r\n\r\nContinue?");
    EXPECT_FALSE(c.refusal);
    EXPECT_FALSE(c.sizeQuestion);
    // No: the dialog applies nothing, so the form is as it was.
    EXPECT_EQ(Form().TermType, 3);

    // Connected after the check, so the count covers the apply alone. Model, list row and
    // background together must give one signal, not one each.
    int changed = 0;
    QObject::connect(&g().doc, &FormDocument::formPropsChanged, [&] { ++changed; });
    ApplyFormProps(e);
    EXPECT_EQ(Form().TermType, 8);
    EXPECT_EQ(Form().MaxWidth, 480);
    EXPECT_EQ(Form().MaxHeight, 272);
    EXPECT_EQ(g().win.canvasScaleWidth(), 480);
    EXPECT_EQ(g().win.lstForms(), QStringList({"MAIN - JQ610"}));
    EXPECT_EQ(Form().BackgroundType, 1);
    EXPECT_EQ(Form().BackgroundValue, "255");
    EXPECT_EQ(g().gAppFileOrder.Forms[1].BackgroundValue, "255");
    // SetUp marked the form as saved, so it is the apply that turns the flag to unsaved.
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_EQ(changed, 1);
}

TEST_F(FormProps, SmallerModelNamesTheControlsLeftOffTheScreen) {
    Place(1, CTL_LABEL, "Label1", 0, 0, 50, 50);       // fits 320 x 234
    Place(2, CTL_BUTTON, "Button2", 300, 10, 21, 20);  // 321 > 320
    Place(4, CTL_LINE, "Line4", 10, 10, 10, 235);      // end point below 234
    Place(5, CTL_BOX, "Box5", 0, 200, 320, 34);        // ends exactly at the edge
    // The hardware keypad is never reported, however large its rectangle.
    Place(6, CTL_HARDKEYPAD, "HardKeyPad6", 0, 0, 999, 999);
    // The limit itself still fits: Box5 ends at 200 + 34 = 234 and is left out of the list. Line4
    // is listed because its end point y is 235. The unused slot 3 is passed over, and the names
    // come in slot order.
    EXPECT_EQ(ControlsOffScreen(320, 234), QStringList({"Button2", "Line4"}));
    FormPropsEdit e = MakeFormPropsEdit(1);
    e.model = QStringLiteral("JQ440");
    const FormPropsCheck c = CheckFormProps(e);
    ASSERT_TRUE(c.modelQuestion);
    EXPECT_EQ(*c.modelQuestion, "Form type was changed from [JQ430] to [JQ440]\r\n"
                                "These controls will not fit on screen (0,0)-(320,234): Button2, Line4\r\n"
                                "\r\nContinue?");
}

TEST_F(FormProps, BackgroundRefusalsInOrder) {
    // Each case sets both texts but has only one kind, so just the text belonging to that kind may
    // be judged. An empty image name has its own message, apart from the one for a file that is
    // not found.
    struct {
        int32_t kind;
        QString file, key;
        const char* field;
        QString message;
    } cases[] = {
        {BG_IMAGE, "", "", "txtImageFilename", "Image filename not specified!"},
        {BG_IMAGE, "nothere.png", "", "txtImageFilename",
         "Image file nothere.png does not exist!\r\nPlease check the filename as try again."},
        {BG_THEME, "", "", "txtThemeKey", "Image theme key not specified!"},
    };
    for (const auto& c : cases) {
        FormPropsEdit e = MakeFormPropsEdit(1);
        e.backgroundKind = c.kind;
        e.imageFile = c.file;
        e.themeKey = c.key;
        const FormPropsCheck r = CheckFormProps(e);
        // The refusal is dereferenced below, so a case without one ends the test, and the streamed
        // message tells which case it was.
        ASSERT_TRUE(r.refusal) << c.message.toStdString();
        EXPECT_EQ(r.refusal->field, c.field);
        EXPECT_EQ(r.refusal->message, c.message);
    }
    // A file that is there but no readable picture (named bare in the
    // application folder, or by its whole path elsewhere) is refused as such.
    pwtest::writeFile(dir_ + QStringLiteral("/notapicture.png"), "plain text");
    auto hostile = pwtest::WriteHostilePictures(pwtest::freshDir(QStringLiteral("hostile")));
    hostile.emplace_back(QStringLiteral("notapicture.png"), QStringLiteral("notapicture.png"));
    for (const auto& [name, field] : hostile) {
        SCOPED_TRACE(field.toStdString());
        FormPropsEdit e = MakeFormPropsEdit(1);
        e.backgroundKind = BG_IMAGE;
        e.imageFile = field;
        const FormPropsCheck r = CheckFormProps(e);
        ASSERT_TRUE(r.refusal);
        EXPECT_EQ(r.refusal->field, "txtImageFilename");
        EXPECT_EQ(r.refusal->message, "Image file " + field + " cannot be read!\r\nThe file is not a readable picture.");
        // A picture that cannot be read has no size to compare, so the refusal stands without a
        // size question.
        EXPECT_FALSE(r.sizeQuestion);
    }
}

TEST_F(FormProps, PictureOfAnotherSizeIsAskedAboutThenCopiedWhole) {
    const QString source = Picture("sky.png", 320, 240);
    FormPropsEdit e = MakeFormPropsEdit(1);
    e.backgroundKind = BG_IMAGE;
    e.imageFile = source;
    const FormPropsCheck c = CheckFormProps(e);
    EXPECT_FALSE(c.modelQuestion);
    // A wrong size is only asked about: 320 x 240 on a 480 x 272 form may still be applied.
    EXPECT_FALSE(c.refusal);
    ASSERT_TRUE(c.sizeQuestion);
    EXPECT_EQ(*c.sizeQuestion, "Selected background has Width x Height dimensions of: 320 x 240\r\n"
                               "It should have Width x Height dimensions of: 480 x 272\r\n"
                               "The form will be adjusted on the device to fit the entire background.");
    // A link in the application folder under the picture's name is replaced,
    // never written through.
    const QString outside = pwtest::freshDir(QStringLiteral("formprops-outside")) + QStringLiteral("/victim.png");
    pwtest::writeFile(outside, "keep");
    // Without the link in place the checks after the apply would prove nothing, so the test stops
    // if it cannot be made.
    ASSERT_TRUE(QFile::link(outside, dir_ + QStringLiteral("/sky.png")));
    ApplyFormProps(e);
    EXPECT_EQ(Form().BackgroundType, 2);
    // Only the bare file name is stored, although the edit held the whole path.
    EXPECT_EQ(Form().BackgroundValue, "sky.png");
    // These three checks belong together: the link's target still holds its text, the name is now
    // a plain file, and that file has the source's full 320 x 240, so it was not scaled to the
    // form.
    EXPECT_EQ(pwtest::readFile(outside), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(dir_ + QStringLiteral("/sky.png")).isSymLink());
    EXPECT_EQ(QImage(dir_ + QStringLiteral("/sky.png")).size(), QSize(320, 240));

    // The stored bare name is found again in the application folder.
    FormPropsEdit again = MakeFormPropsEdit(1);
    EXPECT_EQ(again.imageFile, "sky.png");
    EXPECT_FALSE(CheckFormProps(again).refusal);
}

TEST_F(FormProps, FromImageBackToColourWithoutChoosingGivesWhite) {
    g().gApp.Forms[1].BackgroundType = 2;
    // This file is never created. The check passes all the same, because once the colour option is
    // chosen the old image name no longer counts.
    g().gApp.Forms[1].BackgroundValue = QStringLiteral("old.png");
    FormPropsEdit e = MakeFormPropsEdit(1);
    e.ChooseColorOption();
    EXPECT_FALSE(CheckFormProps(e).refusal);
    ApplyFormProps(e);
    EXPECT_EQ(Form().BackgroundType, 1);
    EXPECT_EQ(Form().BackgroundValue, "16777215");
}

} // namespace
