// The operations that put the current control type back to none (the
// pointer armed again) announce it through the selection, so that whoever
// follows selectionChanged (the canvas's band and handles, the window's
// buttons) last sees the type they leave.
#include "FilesTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/AppFiles.h"
#include "designer/core/Selection.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modFormFile.h"

#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

class SelectionSignals : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        fileLayerHooks().CreateControl = nullptr;  // the real factory and handlers
        fileLayerHooks().bControlOverlap = nullptr;
        DesignerState& s = g();
        s.gApp.MaxWidth = 320;
        s.gApp.MaxHeight = 240;
        s.giCurrFormIndex = 1;
        s.gApp.NumForms = 1;
        s.gApp.Forms[1].FormName = dir + "/MAIN.SCR";
        s.gApp.Forms[1].TermType = 3;
        s.win.SetFormList({QStringLiteral("MAIN - JQ620")});
        s.win.SetFormListIndex(0);
        s.settings.SetGridSize(4);
        int32_t mode = 1;
        QString name = dir + "/MAIN.SCR";
        ASSERT_TRUE(WriteFormFile(mode, name));
    }
    int16_t PlaceLabel() {
        int16_t slot = GetEmptyControlIndex(), id = 0, l = 10, t = 10, w = 60, h = 20;
        QString tag = QStringLiteral("label");
        bool autoIDs = true;
        EXPECT_TRUE(CreateControl(slot, id, tag, l, t, w, h, autoIDs));
        return slot;
    }
};

TEST_F(SelectionSignals, PuttingTheCurrentTypeBackIsAnnounced) {
    // (each case starts from a fresh state: the selection is reached anew)
    auto sel = [] () -> Selection& { return g().sel; };
    // The label tool armed over a selected label without handles: the
    // operation changes the type alone.
    auto armedOverALabel = [&] {
        const int16_t slot = PlaceLabel();
        sel().SetCurrent(slot);
        sel().HideHandles();
        sel().SetCurrentType(CTL_LABEL);
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"Delete", armedOverALabel, [] { ASSERT_TRUE(bDeleteControl()); }},
        {"Cut", armedOverALabel, [] { ASSERT_TRUE(CutControl()); }},
        {"Paste",
         [&] {
             sel().SetCurrent(PlaceLabel());
             ASSERT_TRUE(CopyControl());
             sel().SetCurrent(0);
             sel().HideHandles();
             sel().SetCurrentType(CTL_LABEL);
         },
         [] { ASSERT_TRUE(PasteControl()); }},
        {"reading a form",
         [&] {
             ResetFormInfo();
             sel().SetCurrentType(CTL_LABEL);
         },
         [&] {
             QString name = dir + "/MAIN.SCR";
             ASSERT_TRUE(ReadFormFile(name, GetApplPath()));
         }},
        {"opening a form from the list",
         [&] {
             g().gbFormSaved = kTrue;
             sel().SetCurrentType(CTL_LABEL);
         },
         [] { btnModifyForm_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare();
        ASSERT_EQ(sel().currentType(), CTL_LABEL);
        int32_t seen = sel().currentType();
        const QMetaObject::Connection heard =
            QObject::connect(&sel(), &Selection::selectionChanged, [&] { seen = sel().currentType(); });
        c.run();
        QObject::disconnect(heard);
        EXPECT_EQ(sel().currentType(), 0);
        EXPECT_EQ(seen, 0);
        EXPECT_TRUE(messages().shown().empty());
    }
}

} // namespace
