// The Network tab's port fields show the longest port number whole, in the
// font the platform gives them, however narrow the window is made.
#include "download_program/MainModel.h"
#include "download_program/gui/frmmain.h"
#include "support/TestEnvironment.h"

#include <QFontMetrics>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace fieldcast;

namespace {

struct PortField {
    const char* name;
    QLineEdit* frmmain::*field;
    bool inThePermissionsPanel;
};
void PrintTo(const PortField& f, std::ostream* os) { *os << f.name; }

// The platform's font, and the same font larger (as a user with large
// fonts has it).
class PortFieldsTest : public ::testing::TestWithParam<std::tuple<PortField, int>> {
protected:
    void SetUp() override { platformFont_ = QApplication::font(); }
    void TearDown() override { QApplication::setFont(platformFont_); }
    QFont platformFont_;
};

TEST_P(PortFieldsTest, TheLongestPortShowsWhole) {
    const PortField field = std::get<0>(GetParam());
    if (const int points = std::get<1>(GetParam())) {
        QFont larger = platformFont_;
        larger.setPointSize(points);
        QApplication::setFont(larger);
    }
    pwtest::resetMessages();
    MainModel model;
    model.setExitHandler([](int) {});
    model.startUp();
    model.runCommandLine("");
    frmmain w(model);
    model.ui.visible = true;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.STab->setCurrentIndex(1);
    // The Screen Runner port shows with "Send SFL Command", the panel with
    // the quaylinkd port opens with Ctrl+Shift+F10; the window grows to
    // what they need, and no more.
    QCoreApplication::processEvents();
    if (field.inThePermissionsPanel) {
        QTest::keyClick(&w, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::mouseClick(w.chkSFLN, Qt::LeftButton, {}, QPoint(6, w.chkSFLN->height() / 2));
        ASSERT_TRUE(w.chkSFLN->isChecked());
    }
    w.resize(1, 1);
    QTest::qWait(50);
    QLineEdit* e = w.*field.field;
    ASSERT_TRUE(e->isVisible());

    for (const QString& port : {QStringLiteral("9001"), QStringLiteral("65535")}) {
        SCOPED_TRACE(port.toStdString());
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, port);
        ASSERT_EQ(e->text(), port);
        ASSERT_EQ(e->cursorPosition(), port.size());
        // The text is not scrolled: the first digit sits at the left edge of
        // the text area, the cursor after the last digit at its right edge.
        const QRect area = e->contentsRect().marginsRemoved(e->textMargins());
        EXPECT_EQ(e->cursorPositionAt(QPoint(area.left() + 1, area.center().y())), 0);
        EXPECT_EQ(e->cursorPositionAt(QPoint(area.right(), area.center().y())), port.size());
        EXPECT_GE(area.width(), QFontMetrics(e->font()).horizontalAdvance(port)) << e->width();
    }
}

INSTANTIATE_TEST_SUITE_P(NetworkTab, PortFieldsTest,
                         ::testing::Combine(::testing::Values(PortField{"txtSFLPort", &frmmain::txtSFLPort, false},
                                                              PortField{"txtPort", &frmmain::txtPort, true}),
                                            ::testing::Values(0, 20)),
                         [](const ::testing::TestParamInfo<std::tuple<PortField, int>>& info) {
                             const int points = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (points ? "_at" + std::to_string(points) + "pt" : "_platformFont");
                         });

} // namespace
