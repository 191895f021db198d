// Every dialog that takes a picture (button, function-key button, check box,
// image) refuses a file that is there but no readable picture (a link to a
// text file, an empty file, a truncated PNG, a text file, a picture too large
// to be drawn) before anything is copied, and says so.
#include "PropsDialogFixture.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/frmButtonProps.h"
#include "designer/dialogs/frmImageProps.h"
#include "support/HostilePictures.h"

#include <QDir>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Gives picture fields a set of unreadable files and checks that each is refused with the same
// message and that the application folder stays as it was. The first test works on edit objects
// alone, crossing seven picture fields with every hostile file and then one good picture. The
// other two type a bad path into the real window and press OK, to show that the refusal reaches
// the user and keeps the window open. Hostile files are written to their own folder, so they never
// appear in the application folder unless something copies them.
class PictureChecksTest : public PropsDialogTest {
protected:
    // Takes the path as it was entered: this message shows the full path, where the animation
    // dialog's shows the bare file name.
    QString Unreadable(const QString& name) {
        return "Image file " + name + " cannot be read!\r\nThe file is not a readable picture.";
    }
    // Lists names only, so it reveals a file that was added or removed, not one whose bytes
    // changed.
    QStringList AppFiles() { return QDir(appDir).entryList(QDir::Files); }
    // Initialised when the fixture is constructed, which is before SetUp runs.
    QString hostileDir = freshDir(QStringLiteral("hostile"));
};

TEST_F(PictureChecksTest, EveryPictureFieldRefusesAFileThatIsNoPicture) {
    const int16_t button = Place("button", 0, 0, 40, 20);
    const int16_t fnKey = Place("fnkeybtn", 50, 0, 40, 20);
    const int16_t check = Place("checkbox", 100, 0, 40, 20);
    const int16_t image = Place("image", 0, 100, 40, 20);
    const struct {
        const char* what;
        int16_t slot;
        // Receives the base type and casts it without a check, so the row's slot must hold a
        // control of the type the lambda casts to.
        std::function<void(ControlEdit&, const QString&)> set;
        const char* field; // the field focused ("" leaves the focus)
    } fields[] = {
        {"button regular", button, [](ControlEdit& e, const QString& f) { static_cast<ButtonEdit&>(e).imageFile = f; }, ""},
        {"button pressed", button,
         [](ControlEdit& e, const QString& f) { static_cast<ButtonEdit&>(e).imageFilePressed = f; }, ""},
        {"function key regular", fnKey,
         [](ControlEdit& e, const QString& f) { static_cast<FnKeyBtnEdit&>(e).imageFile = f; }, ""},
        {"function key pressed", fnKey,
         [](ControlEdit& e, const QString& f) { static_cast<FnKeyBtnEdit&>(e).imageFilePressed = f; }, ""},
        {"check box checked", check,
         [](ControlEdit& e, const QString& f) { static_cast<CheckBoxEdit&>(e).checkedImageFile = f; }, ""},
        {"check box unchecked", check,
         [](ControlEdit& e, const QString& f) { static_cast<CheckBoxEdit&>(e).uncheckedImageFile = f; }, ""},
        {"image", image, [](ControlEdit& e, const QString& f) { static_cast<ImageEdit&>(e).imageFile = f; },
         "txtImageFilename"},
    };
    const auto hostile = WriteHostilePictures(hostileDir);
    // Taken before the first Validate, as the state that the last line of the test compares with.
    const QStringList before = AppFiles();
    for (const auto& f : fields) {
        for (const auto& [name, path] : hostile) {
            SCOPED_TRACE(std::string(f.what) + " " + name.toStdString());
            const int32_t type = g().ControlArray[size_t(f.slot)].ctlType;
            // A fresh edit for each file, so a bad path set in one round cannot cause the refusal
            // in the next.
            std::unique_ptr<ControlEdit> e = ControlType(type).makeEdit(f.slot);
            f.set(*e, path);
            const DialogOutcome o = e->Validate();
            // Has to stop the test on failure, because the refusal is dereferenced in the lines
            // that follow.
            ASSERT_FALSE(o.Accepted());
            EXPECT_EQ(o.refusal->field, f.field);
            EXPECT_EQ(o.refusal->message, Unreadable(path));
        }
        // A real picture of the same field passes.
        const int32_t type = g().ControlArray[size_t(f.slot)].ctlType;
        std::unique_ptr<ControlEdit> e = ControlType(type).makeEdit(f.slot);
        // The counter-check: with a 4x3 PNG the same edit is accepted, so the refusals above came
        // from the file and not from another field.
        f.set(*e, WritePng(hostileDir + "/Good.png", 4, 3));
        EXPECT_TRUE(e->Validate().Accepted()) << f.what;
    }
    // Covers the accepted pictures too: Validate copies nothing, whatever its answer.
    EXPECT_EQ(AppFiles(), before);
}

TEST_F(PictureChecksTest, TheButtonWindowRefusesATruncatedPngAndCopiesNothing) {
    const int16_t button = Place("button", 0, 0, 40, 20);
    // Picks the truncated PNG by its position in the list. The name check on the next line catches
    // a change in the list's order.
    const QString cut = WriteHostilePictures(hostileDir)[2].second;
    ASSERT_TRUE(cut.endsWith("Cut.png"));
    // A copy of the record, so it keeps the old file name for the comparison at the end.
    const TButtonProps stored = g().ButtonProps[K(button)];
    frmButtonProps dlg(*EditOf<ButtonEdit>(button));
    ShowAndActivate(&dlg);
    // Typed into the open window, so the path travels through the field into the edit when OK is
    // pressed.
    Retype(Text(&dlg, "txtImageFilenamePressed"), cut);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{Unreadable(cut)});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.applied());
    EXPECT_FALSE(QFile::exists(appDir + "/Cut.png"));
    EXPECT_EQ(g().ButtonProps[K(button)].strImageFilePressed, stored.strImageFilePressed);
}

TEST_F(PictureChecksTest, TheImageWindowRefusesALinkToATextFileAndCopiesNothing) {
    const int16_t image = Place("image", 0, 0, 40, 20);
    // The first entry is the link, again confirmed by name before it is used.
    const QString link = WriteHostilePictures(hostileDir)[0].second;
    ASSERT_TRUE(link.endsWith("Link.png"));
    frmImageProps dlg(*EditOf<ImageEdit>(image));
    ShowAndActivate(&dlg);
    Retype(Text(&dlg, "txtImageFilename"), link);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{Unreadable(link)});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(QFile::exists(appDir + "/Link.png"));
    // The image's refusal names its field, so the window moves the focus there. Refusals of the
    // button's pictures name no field.
    EXPECT_EQ(QApplication::focusWidget(), Text(&dlg, "txtImageFilename"));
}

} // namespace
