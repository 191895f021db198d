// The selection's current control and current control type: each setter
// writes the one field it owns and announces a change once; setting what is
// already there announces nothing and leaves the other fields alone.
#include "designer/core/DesignerTables.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDesignerState(); }
};

TEST_F(SelectionTest, CurrentControlAndTypeAreWrittenOnceEachWithOneSignal) {
    struct Case {
        const char* what;
        std::function<void(Selection&)> op;
        int16_t index;  // giCurrControlIndex afterwards
        int32_t type;   // glCurrCtlType afterwards
        int announced;
    };
    // The state before each case: control 3 current, the label type armed.
    const std::vector<Case> cases = {
        {"another control", [](Selection& s) { s.SetCurrent(7); }, 7, CTL_LABEL, 1},
        {"no control", [](Selection& s) { s.SetCurrent(0); }, 0, CTL_LABEL, 1},
        {"the same control", [](Selection& s) { s.SetCurrent(3); }, 3, CTL_LABEL, 0},
        {"a line picked", [](Selection& s) { s.SetCurrentType(CTL_LINE); }, 3, CTL_LINE, 1},
        {"no type", [](Selection& s) { s.SetCurrentType(0); }, 3, 0, 1},
        {"the same type", [](Selection& s) { s.SetCurrentType(CTL_LABEL); }, 3, CTL_LABEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDesignerState();
        DesignerState& s = g();
        s.giCurrControlIndex = 3;
        s.glCurrCtlType = CTL_LABEL;
        s.sel.Add(2);
        int announced = 0;
        QObject::connect(&s.sel, &Selection::selectionChanged, [&] { ++announced; });
        c.op(s.sel);
        EXPECT_EQ(s.giCurrControlIndex, c.index);
        EXPECT_EQ(s.sel.current(), c.index);
        EXPECT_EQ(s.glCurrCtlType, c.type);
        EXPECT_EQ(s.sel.currentType(), c.type);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(s.sel.members(), std::vector<int16_t>{2});  // the members stay
    }
}

} // namespace
