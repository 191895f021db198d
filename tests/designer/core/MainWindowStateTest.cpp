// The main window state: each setter changes what it names and announces
// it once; setting what is already there announces nothing.
#include "designer/core/MainWindowState.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Counts the announcements of one state. The lambda holds this object's address and the connection
// has no context object to end it, so the counter must stay in place and alive while the state can
// still emit.
struct Counter {
    explicit Counter(MainWindowState& s) {
        QObject::connect(&s, &MainWindowState::changed, [this] { ++n; });
    }
    int n = 0;
};

// One row of the setter table. The check must be false for a fresh state, so a row has to set
// something other than the default.
struct StateSetterCase {
    const char* name;
    std::function<void(MainWindowState&)> set;
    std::function<bool(const MainWindowState&)> isSet;
};

} // namespace

// To cover a new setter, add a row here: the loop checks the first set, the repeated set and the
// reset in the same way for each row.
TEST(MainWindowState, EachSetterChangesItsValueAndAnnouncesItOnce) {
    using S = MainWindowState;
    const std::vector<StateSetterCase> cases = {
        {"caption", [](S& s) { s.SetCaption("Panelwright - (DESIGNER) - A.APP"); },
         [](const S& s) { return s.caption() == "Panelwright - (DESIGNER) - A.APP"; }},
        {"appControlsEnabled", [](S& s) { s.SetAppControlsEnabled(true); },
         [](const S& s) { return s.appControlsEnabled(); }},
        {"lastApplFolder", [](S& s) { s.SetLastApplFolder("/apps"); },
         [](const S& s) { return s.lastApplFolder() == "/apps"; }},
        {"lstForms",
         [](S& s) {
             s.SetFormList({"MAIN - JQ440", "PAD - JQ430"});
         },
         [](const S& s) {
             return s.lstForms() == QStringList({"MAIN - JQ440", "PAD - JQ430"});
         }},
        {"lstFormsListIndex", [](S& s) { s.SetFormListIndex(1); },
         [](const S& s) { return s.lstFormsListIndex() == 1; }},
        {"form buttons", [](S& s) { s.SetFormButtonsEnabled(true); },
         [](const S& s) { return s.btnModifyFormEnabled() && s.btnDeleteFormEnabled(); }},
        {"sort marks", [](S& s) { s.SetSortMarks(true, false); },
         [](const S& s) { return s.mnuSortFormsByModel() && !s.mnuSortFormsByName(); }},
        {"formClosed", [](S& s) { s.SetFormClosed(true); }, [](const S& s) { return s.formClosed(); }},
        {"gbControlsLocked", [](S& s) { s.SetControlsLocked(true); }, [](const S& s) { return s.gbControlsLocked(); }},
        {"picCanvasTag", [](S& s) { s.SetCanvasTag("label"); }, [](const S& s) { return s.picCanvasTag() == "label"; }},
        {"canvas scale", [](S& s) { s.SetCanvasScale(800, 480); },
         [](const S& s) { return s.canvasScaleWidth() == 800 && s.canvasScaleHeight() == 480; }},
        {"lblDebug", [](S& s) { s.SetDebugText("Out of bounds!"); },
         [](const S& s) { return s.lblDebug() == "Out of bounds!"; }},
        {"hidden list", [](S& s) { s.SetHiddenCtl("ID=2,NAME=A", 5); },
         [](const S& s) {
             // Text and item data are two parallel lists, so one call must fill both and still
             // announce once.
             return s.lstHiddenCtls() == QStringList({"ID=2,NAME=A"}) && s.lstHiddenCtlsItemData() == QList<int>({5});
         }},
    };
    for (const StateSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state per row keeps the counts independent of the rows before it.
        MainWindowState s;
        Counter changes(s);
        // Guards the row itself: if the value were already there, the setter would announce
        // nothing and the count below would mislead.
        ASSERT_FALSE(c.isSet(s));
        c.set(s);
        EXPECT_TRUE(c.isSet(s));
        EXPECT_EQ(changes.n, 1);
        c.set(s);  // the same again: nothing changes
        EXPECT_EQ(changes.n, 1);
        // Reset puts the value back and announces once, which takes the count from 1 to 2.
        s.Reset();
        EXPECT_FALSE(c.isSet(s));
        EXPECT_EQ(changes.n, 2);
    }
}

TEST(MainWindowState, FormListEditsAnnounceEachChange) {
    MainWindowState s;
    Counter changes(s);
    s.AppendForm("A - JQ440");
    s.AppendForm("B - JQ430");
    EXPECT_EQ(s.lstForms(), QStringList({"A - JQ440", "B - JQ430"}));
    EXPECT_EQ(changes.n, 2);
    // Rows count from 0, and the ones behind a removed row move up, so B becomes row 0.
    s.RemoveForm(0);
    EXPECT_EQ(s.lstForms(), QStringList({"B - JQ430"}));
    EXPECT_EQ(changes.n, 3);
    // An index past the end or below 0 is ignored without an announcement, so callers may pass -1
    // when nothing is selected.
    s.RemoveForm(5);  // no such row
    s.RemoveForm(-1);
    EXPECT_EQ(changes.n, 3);
}

// The slot number is the key of an entry and its text is only what is shown. Both lists must keep
// the same length and order, because row i of one describes row i of the other.
TEST(MainWindowState, HiddenListKeepsOneEntryPerSlotInOrder) {
    MainWindowState s;
    Counter changes(s);
    s.SetHiddenCtl("ID=1,NAME=A", 3);
    s.SetHiddenCtl("ID=2,NAME=B", 7);
    // Slot 3 is already listed, so its text is replaced and its row kept; appending instead would
    // give three rows and break the order checked below.
    s.SetHiddenCtl("ID=9,NAME=A2", 3);  // renamed: rewritten in its place
    EXPECT_EQ(s.lstHiddenCtls(), QStringList({"ID=9,NAME=A2", "ID=2,NAME=B"}));
    EXPECT_EQ(s.lstHiddenCtlsItemData(), QList<int>({3, 7}));
    EXPECT_EQ(changes.n, 3);
    // Slot 4 was never added. Slots are looked up by number, not by row, so nothing is removed and
    // the count stays at 3.
    s.RemoveHiddenCtl(4);  // not listed
    EXPECT_EQ(changes.n, 3);
    s.RemoveHiddenCtl(3);
    EXPECT_EQ(s.lstHiddenCtls(), QStringList({"ID=2,NAME=B"}));
    EXPECT_EQ(s.lstHiddenCtlsItemData(), QList<int>({7}));
    EXPECT_EQ(changes.n, 4);
    s.ClearHiddenCtls();
    // The second clear finds the list empty and stays silent: the count goes from 4 to 5, not to
    // 6.
    s.ClearHiddenCtls();
    EXPECT_TRUE(s.lstHiddenCtls().isEmpty());
    EXPECT_TRUE(s.lstHiddenCtlsItemData().isEmpty());
    EXPECT_EQ(changes.n, 5);
}

