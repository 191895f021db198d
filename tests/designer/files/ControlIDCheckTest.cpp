// The cross-form control ID check.
#include "FilesTestSupport.h"

#include "designer/core/modSettings.h"
#include "designer/files/modControlIDCheck.h"

using namespace pw;
using namespace pwtest;

namespace {

// The tests write small form sources, enter them in g().gApp and run bValidateControlIDs, which
// fails when a control name has different IDs on two forms. AddForm makes both the file and the
// table entry, so the order of its calls is the order of the forms. Results are read from the
// return value, the message boxes, the lines caught by the progress sink and the form left loaded.
#define S "\x1C"

class ControlIDCheck : public FilesTest {
protected:
    // A form source holding labels given as "ID:name".
    void AddForm(const QString& file, const QStringList& controls) {
        QByteArray text = "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=" +
                          QByteArray::number(controls.size()) + "\r\n";
        for (const QString& c : controls)
            text += c.section(':', 0, 0).toLatin1() + S + c.section(':', 1).toLatin1() + S "1" S "0" S "0" S "9" S
                    "9" S "x\r\n";
        writeFile(dir + "/" + file, text);
        AppRecord& a = g().gApp;
        // The count is raised first because entries start at 1: the first form goes into Forms[1].
        a.NumForms = int16_t(a.NumForms + 1);
        a.Forms[size_t(a.NumForms)].FormName = dir + "/" + file;
    }
    std::vector<QString> logged;
    void SetUp() override {
        FilesTest::SetUp();
        // The sink holds this, so TearDown must remove it before the fixture goes.
        SetProgressSink([this](const QString& line, bool bold, int32_t) {
            logged.push_back(line.section(' ', 2) + (bold ? "|bold" : ""));  // without date and time
        });
    }
    void TearDown() override {
        SetProgressSink(nullptr);
        FilesTest::TearDown();
    }
};

TEST_F(ControlIDCheck, OneFormIsReadAndPasses) {
    AddForm("ONE.SCR", {"1:A", "2:B"});
    EXPECT_TRUE(bValidateControlIDs());
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(logged, std::vector<QString>({"bValidateControlIDs - Form# 1, FormName = " + dir + "/ONE.FRM|bold"}));
    EXPECT_EQ(g().giCurrFormIndex, 1);
    EXPECT_EQ(GetNumControls(), 2);
}

TEST_F(ControlIDCheck, SameNameSameIDAndSameIDOtherNameAreNoConflict) {
    // ID 2 belongs to B, C and D in turn, which is allowed; A has ID 1 on all three forms.
    AddForm("ONE.SCR", {"1:A", "2:B"});
    AddForm("TWO.SCR", {"1:A", "2:C"});
    AddForm("THREE.SCR", {"2:D", "1:A"});
    EXPECT_TRUE(bValidateControlIDs());
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(logged.size(), 3u);
    // The last form read stays loaded.
    EXPECT_EQ(g().giCurrFormIndex, 3);
    EXPECT_EQ(g().ControlArray[1].strName, QStringLiteral("D"));
}

TEST_F(ControlIDCheck, TheFirstConflictIsReportedAndEndsTheCheck) {
    AddForm("ONE.SCR", {"1:A", "2:B"});
    AddForm("TWO.SCR", {"1:X"});
    AddForm("Three.old.SCR", {"5:B", "7:A"});  // both names conflict; B is met first
    EXPECT_FALSE(bValidateControlIDs());
    ASSERT_EQ(messages().shown().size(), 1u);
    // The compiled form is named after the source without its last extension.
    EXPECT_EQ(messages().shown()[0].text,
              "Control name [B] has ID=[2] on form [" + dir + "/ONE.FRM],\r\nwhich conflicts with ID=[5]on form [" +
                  dir + "/Three.old.FRM]");
    EXPECT_EQ(messages().shown()[0].flags, platform::vbInformation);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
    // The conflict is on the third form, yet one line is logged: it is found while the first form
    // is being compared with the later ones.
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(ControlIDCheck, FormsInSubFoldersAreFound) {
    AddForm("forms/ONE.SCR", {"1:A"});
    AddForm("forms/TWO.SCR", {"2:A"});
    EXPECT_FALSE(bValidateControlIDs());
    ASSERT_EQ(messages().shown().size(), 1u);
    // The text tells a real conflict from a form that was not found, which also gives false.
    EXPECT_TRUE(messages().shown()[0].text.startsWith("Control name [A] has ID=[1]"));
}

TEST_F(ControlIDCheck, AMissingFormStopsTheCheck) {
    AddForm("ONE.SCR", {"1:A"});
    g().gApp.NumForms = 2;
    g().gApp.Forms[2].FormName = dir + "/GONE.SCR";
    EXPECT_FALSE(bValidateControlIDs());
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "Form file " + dir + "/GONE.SCR does not exist!");
}

TEST_F(ControlIDCheck, ABadFormIsPassedToTheCaller) {
    AddForm("ONE.SCR", {"1:A"});
    // The entry stays while the file is cut to one line, so reading runs past its end and the
    // error reaches the caller.
    writeFile(dir + "/ONE.SCR", "TermType=JQ440\r\n");
    EXPECT_EQ(ErrorNumberOf([] { bValidateControlIDs(); }), errInputPastEnd);
}

} // namespace
