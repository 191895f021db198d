// The style boxes of a control dialog follow the face chosen in its font list.
#include "PropsDialogFixture.h"
#include "designer/core/FontTableOverride.h"
#include "designer/dialogs/frmLabelProps.h"

using namespace pw;
using namespace pwtest;

namespace {

class PropsDialogFontTest : public PropsDialogTest {
protected:
    void TearDown() override {
        ClearFontTableOverride();
        PropsDialogTest::TearDown();
    }
};

TEST_F(PropsDialogFontTest, ChoosingAFaceClearsAndGreysTheStylesItLacks) {
    ResetFontTableOverride();
    SetOverrideFontFile(QStringLiteral("F"), 0, QStringLiteral("f.ttf"));
    SetOverrideFontFile(QStringLiteral("F"), 1, QStringLiteral("fi.ttf"));
    SetOverrideFontFile(QStringLiteral("F"), 2, QStringLiteral("fb.ttf"));
    SetOverrideFontFile(QStringLiteral("Serif"), 0, QStringLiteral("serif.ttf"));
    SetOverrideFontFile(QStringLiteral("Serif"), 2, QStringLiteral("serifb.ttf"));
    const int16_t slot = Place("label", 10, 10, 100, 20);
    TLabelProps& r = g().LabelProps[g().ControlArray[size_t(slot)].iPropIndex];
    r.strFontName = QStringLiteral("F");
    r.bBold = r.bItalic = kTrue;

    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    auto* faces = W<QComboBox>(&dlg, "cboFontName");
    auto* bold = W<QCheckBox>(&dlg, "chkBoldFont");
    auto* italic = W<QCheckBox>(&dlg, "chkItalicFont");
    ASSERT_EQ(faces->currentText(), QStringLiteral("F"));
    ASSERT_EQ(faces->itemText(faces->currentIndex() + 1), QStringLiteral("Serif"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(italic->isChecked());

    // Serif has a bold file and no italic one.
    faces->setFocus();
    QTest::keyClick(faces, Qt::Key_Down);
    EXPECT_EQ(faces->currentText(), QStringLiteral("Serif"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_FALSE(italic->isChecked());
    EXPECT_FALSE(italic->isEnabled());

    // Back to F: italic may be ticked again, but is not ticked for the user.
    QTest::keyClick(faces, Qt::Key_Up);
    EXPECT_EQ(faces->currentText(), QStringLiteral("F"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(italic->isEnabled());
    EXPECT_FALSE(italic->isChecked());
}

} // namespace
