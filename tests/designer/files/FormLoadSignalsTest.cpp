// Reading a form source through the real control factory tells the form
// document once, when the whole form is in.
#include "FilesTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/core/FormDocument.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"

using namespace pw;
using namespace pwtest;

namespace {

// Places controls with the real factory, writes them to a form source, reads it back and counts
// what the document and the main window signal meanwhile. The counters are connected only after
// ResetFormInfo has emptied the canvas, so neither the placing nor the reset is counted. Two more
// tests make the read fail, once by returning false and once by raising. In both cases the hold on
// notifications must be gone afterwards, or later edits would go unannounced.
class FormLoadSignals : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        fileLayerHooks().CreateControl = nullptr;  // the real factory and handlers
        g().giCurrFormIndex = 1;
        g().gApp.NumForms = 1;
        g().gApp.Forms[1].FormName = dir + "/MAIN.SCR";
        g().gApp.Forms[1].TermType = 3;
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but runs on, and the
    // later control counts then fail as well.
    void Place(const char* tag, int16_t l, int16_t t, int16_t w, int16_t h) {
        int16_t slot = GetEmptyControlIndex(), id = 0;
        QString t2 = QString::fromLatin1(tag);
        bool autoIDs = true;
        ASSERT_TRUE(CreateControl(slot, id, t2, l, t, w, h, autoIDs));
    }
    struct Counts {
        int created = 0, changed = 0, moved = 0, deleted = 0, reset = 0, loaded = 0;
    };
    // The lambdas keep a reference to c, so c must live as long as the document can still signal
    // through them.
    void Count(Counts& c) {
        FormDocument& d = g().doc;
        QObject::connect(&d, &FormDocument::controlCreated, [&c](int) { ++c.created; });
        QObject::connect(&d, &FormDocument::controlChanged, [&c](int) { ++c.changed; });
        QObject::connect(&d, &FormDocument::controlMoved, [&c](int) { ++c.moved; });
        QObject::connect(&d, &FormDocument::controlDeleted, [&c](int) { ++c.deleted; });
        QObject::connect(&d, &FormDocument::formReset, [&c] { ++c.reset; });
        QObject::connect(&d, &FormDocument::formLoaded, [&c] { ++c.loaded; });
    }
};

TEST_F(FormLoadSignals, ReadingAFormEmitsOneLoadAndNothingPerControl) {
    Place("label", 10, 10, 80, 20);
    Place("button", 10, 40, 80, 30);
    Place("radiobutton", 10, 80, 80, 20);
    int32_t mode = 1;
    QString name = dir + "/MAIN.SCR";
    ASSERT_TRUE(WriteFormFile(mode, name));
    // With the canvas emptied, the three controls counted after the read can only come from the
    // file.
    ResetFormInfo();

    Counts c;
    Count(c);
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(GetNumControls(), 3);
    EXPECT_EQ(c.loaded, 1);
    // The counters only go up from 0, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(c.created + c.changed + c.moved + c.deleted + c.reset, 0);

    // Afterwards the per-control signals flow again.
    int slot = 1, k = g().ControlArray[1].iPropIndex;
    g().ControlArray[1].objHandler->UpdateControl(slot, k);
    EXPECT_EQ(c.changed, 1);
}

TEST_F(FormLoadSignals, ReadingAFormTellsTheWindowOnceNotPerControl) {
    // The types alternate: per control line, the reader sets the armed tool's
    // word, which the window redraws from.
    const char* tags[] = {"label", "button", "box", "checkbox"};
    // Eight columns and five rows: i = 39 lands at (268, 178) and ends at (298, 198), inside 320 x
    // 234. The steps of 38 and 44 exceed the size of 30 x 20, so no two controls overlap.
    for (int i = 0; i < 40; ++i) Place(tags[i % 4], int16_t(2 + (i % 8) * 38), int16_t(2 + (i / 8) * 44), 30, 20);
    int32_t mode = 1;
    QString name = dir + "/MAIN.SCR";
    ASSERT_TRUE(WriteFormFile(mode, name));
    ResetFormInfo();

    int windowChanges = 0;
    QObject::connect(&g().win, &MainWindowState::changed, [&windowChanges] { ++windowChanges; });
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(GetNumControls(), 40);
    EXPECT_EQ(windowChanges, 1);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));

    // After the read, each change is told again at once.
    g().win.SetDebugText(QStringLiteral("after"));
    EXPECT_EQ(windowChanges, 2);
}

TEST_F(FormLoadSignals, AMissingSourceEmitsNoLoadAndLeavesNotificationsFlowing) {
    Counts c;
    Count(c);
    QString name = dir + "/NOWHERE.SCR";
    EXPECT_FALSE(ReadFormFile(name, pw::GetApplPath()));
    EXPECT_EQ(c.loaded, 0);
    EXPECT_FALSE(g().doc.NotificationsHeld());
}

TEST_F(FormLoadSignals, AMalformedSourceRaisesWithoutLoadAndLeavesNotificationsFlowing) {
    // The count is no number, so the read breaks off with an error instead of returning false.
    writeFile(dir + "/BAD.SCR", "TermType=JQ440\r\nBackgroundType=0\r\nBackgroundValue=\r\nNumControls=x\r\n");
    Counts c;
    Count(c);
    QString name = dir + "/BAD.SCR";
    EXPECT_NE(ErrorNumberOf([&] { ReadFormFile(name, pw::GetApplPath()); }), 0);
    EXPECT_EQ(c.loaded, 0);
    EXPECT_FALSE(g().doc.NotificationsHeld());
}

} // namespace
