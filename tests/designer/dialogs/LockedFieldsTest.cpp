// The locked callback fields of the property dialogs (a function name fixed
// by the control type) look as the greyed ControlID does: not white and
// editable-looking, out of the tab order, and a click or a key changes
// nothing.
#include "PropsDialogFixture.h"
#include "designer/dialogs/PropertyDialogWindows.h"

#include <QImage>

using namespace pw;
using namespace pwtest;

namespace {

class LockedFieldsTest : public PropsDialogTest {
protected:
    // The colour of a field's background, a little inside its right edge
    // (the short text stands at the left).
    static QRgb Background(QLineEdit* field) {
        const QImage shot = field->grab().toImage();
        return shot.pixel(shot.width() - 6, shot.height() / 2);
    }
};

TEST_F(LockedFieldsTest, ALockedFunctionNameIsShownAsTheGreyedControlID) {
    const struct {
        const char* tag;
        const char* locked;
    } cases[] = {
        {"button", "txtCallbackFunction"}, {"fnkeybtn", "txtCallbackFunction"}, {"checkbox", "txtCallbackFunction"},
        {"keypad", "txtCallbackFunction"}, {"editfield", "txtCallbackFunction"}, {"hardkeypad", "txtCallbackFunction"},
        {"image", "txtCallbackFunction"},  {"animation", "txtCallbackFunction"}, {"video", "txtCallbackFunction"},
        {"listbox", "txtCB_OnSelect"},     {"listbox", "txtHotSpotID_OnUp"},     {"textbox", "txtCB_OnUp"},
        {"button", "txtHotSpotID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.locked);
        ResetFormInfo();
        const int16_t slot = Place(c.tag, 10, 10, 60, 30);
        ASSERT_GT(slot, 0);
        auto e = EditOf<ControlEdit>(slot);
        std::unique_ptr<PropsDialog> dlg = CreatePropsDialog(*e);
        ASSERT_NE(dlg, nullptr);
        ShowAndActivate(dlg.get());
        QLineEdit* locked = Text(dlg.get(), c.locked);
        QLineEdit* greyed = Text(dlg.get(), "txtControlID");
        ASSERT_TRUE(locked && greyed);
        // Short texts in both, so the background shows at the right.
        locked->setText(QStringLiteral("F"));
        greyed->setText(QStringLiteral("1"));
        QApplication::processEvents();
        EXPECT_FALSE(greyed->isEnabled());
        EXPECT_EQ(locked->isEnabled(), greyed->isEnabled());
        EXPECT_EQ(locked->focusPolicy(), greyed->focusPolicy());
        EXPECT_EQ(QColor(Background(locked)).name().toStdString(), QColor(Background(greyed)).name().toStdString());
        // A click leaves the focus where it was; keys change nothing.
        QWidget* before = dlg->focusWidget();
        QTest::mouseClick(locked, Qt::LeftButton);
        EXPECT_EQ(dlg->focusWidget(), before);
        EXPECT_NE(dlg->focusWidget(), locked);
        QTest::keyClicks(locked, QStringLiteral("xyz"));
        EXPECT_EQ(locked->text(), QStringLiteral("F"));
        QTest::mouseClick(W<QPushButton>(dlg.get(), "btnCancel"), Qt::LeftButton);
    }
}

} // namespace
