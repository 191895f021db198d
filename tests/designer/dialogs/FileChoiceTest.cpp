// The file choices of the property dialogs: every Browse button asks the
// file dialog to open in the application folder (the folder the form's
// stored names are taken from), whatever the process's current folder.
#include "PropsDialogFixture.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/dialogs/frmAnimationProps.h"
#include "designer/dialogs/frmButtonProps.h"
#include "designer/dialogs/frmCheckBoxProps.h"
#include "designer/dialogs/frmFnKeyBtnProps.h"
#include "designer/dialogs/frmFormProps.h"
#include "designer/dialogs/frmImageProps.h"
#include "designer/dialogs/frmKeyPadProps.h"
#include "designer/dialogs/frmVideoProps.h"

#include <QDir>
#include <memory>

using namespace pw;
using namespace pwtest;

namespace {

class FileChoiceTest : public PropsDialogTest {};

// Places one control of the listed types after another, builds its window directly instead of
// through a right-click and clicks the buttons whose names begin with btnBrowse. The scripted
// service records the folder that the window asks for, and the last check compares it with the
// application folder.
TEST_F(FileChoiceTest, EveryBrowseButtonOpensInTheApplicationFolder) {
    // The expected number guards the search by name: a Browse button renamed away from btnBrowse
    // would be skipped in silence, and the click count would then fall short of it.
    const struct {
        const char* tag;
        int buttons; // Browse buttons of the window
    } types[] = {{"button", 2}, {"fnkeybtn", 2}, {"checkbox", 2}, {"image", 1},
                 {"animation", 1}, {"video", 1}, {"keypad", 1}};
    int16_t left = 0;
    for (const auto& t : types) {
        SCOPED_TRACE(t.tag);
        const int16_t slot = Place(t.tag, left, 0, 30, 20);
        ASSERT_NE(slot, 0);
        // Controls 30 wide at steps of 40 stand at 0, 40 and so on up to 240, so none overlaps the
        // next.
        left = int16_t(left + 40);
        // The keypad's Browse is there for a custom keypad only.
        if (QLatin1String(t.tag) == QLatin1String("keypad")) g().KeyPadProps[K(slot)].iKeyPadType = KP_CUSTOM;
        std::unique_ptr<QWidget> dlg;
        // The stored control type picks the window class. A tag added to the table without a case
        // here ends the test at FAIL().
        switch (g().ControlArray[size_t(slot)].ctlType) {
        case CTL_BUTTON: dlg = std::make_unique<frmButtonProps>(*EditOf<ButtonEdit>(slot)); break;
        case CTL_FNKEYBTN: dlg = std::make_unique<frmFnKeyBtnProps>(*EditOf<FnKeyBtnEdit>(slot)); break;
        case CTL_CHECKBOX: dlg = std::make_unique<frmCheckBoxProps>(*EditOf<CheckBoxEdit>(slot)); break;
        case CTL_IMAGE: dlg = std::make_unique<frmImageProps>(*EditOf<ImageEdit>(slot)); break;
        case CTL_ANIMATION: dlg = std::make_unique<frmAnimationProps>(*EditOf<AnimationEdit>(slot)); break;
        case CTL_VIDEO: dlg = std::make_unique<frmVideoProps>(*EditOf<VideoEdit>(slot)); break;
        case CTL_KEYPAD: dlg = std::make_unique<frmKeyPadProps>(*EditOf<KeyPadEdit>(slot)); break;
        default: FAIL();
        }
        // The request count below is compared with this window's buttons alone, so the service is
        // taken anew before the window's first click.
        platform::ScriptedFileDialogService* files = ScriptFileDialogs();
        ShowAndActivate(dlg.get());
        int clicked = 0;
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            if (!b->objectName().startsWith(QLatin1String("btnBrowse"))) continue;
            // A disabled button ignores the click, which would show up merely as a missing
            // request; stopping here names the button.
            ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
            ++clicked;
        }
        EXPECT_EQ(clicked, t.buttons);
        ASSERT_EQ(int(files->requests().size()), t.buttons);
        for (const auto& r : files->requests()) EXPECT_EQ(r.initialDir, QDir(appDir).absolutePath());
        dlg->close();
    }
}

TEST_F(FileChoiceTest, TheFormBackgroundBrowseOpensInTheApplicationFolder) {
    frmFormProps dlg(1);
    ShowAndActivate(&dlg);
    platform::ScriptedFileDialogService* files = ScriptFileDialogs();
    QTest::mouseClick(W<QRadioButton>(&dlg, "optImageFilename"), Qt::LeftButton);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseImageFilename"), Qt::LeftButton);
    // Stops the test before element 0 is read from an empty list.
    ASSERT_EQ(files->requests().size(), 1u);
    EXPECT_EQ(files->requests()[0].initialDir, QDir(appDir).absolutePath());
}

} // namespace
