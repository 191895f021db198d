// The control-type table drives a check of every type's compiled record: the
// handler's writer and the decompile reader agree on its length, and the
// table's tag, type byte, names and factory agree with the handler.
#include "DecompileTestSupport.h"

#include "designer/controls/CreateControl.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/Identifiers.h"
#include "designer/core/TextStream.h"
#include "designer/files/modFrmReaders.h"

#include <set>

using namespace pw;

namespace pwtest {
namespace {

class ControlTypeTable : public DecompileTest {
protected:
    void SetUp() override {
        DecompileTest::SetUp();
        setPropertyDialogs(std::make_unique<RecordingPropertyDialogs>());
        dir = freshDir(QStringLiteral("types"));
        DesignerState& s = g();
        s.gApp.strAppFile = dir + QStringLiteral("/FORMDECK.APP");
        s.gApp.NumForms = 1;
        s.gApp.Forms[1].FormName = dir + QStringLiteral("/FORM1.SCR");
        s.giCurrFormIndex = 1;
        s.settings.SetDefFontName(QStringLiteral("Vera"));
        s.settings.SetDefFontSize(10);
        SetFontDictionaryIndex(-1);
        decompileState().outputFolder = dir;
        ResetDecompileFormState();
    }
    QString dir;
};

TEST_F(ControlTypeTable, EveryTypeIsListedOnceWithItsOwnCodeTagAndTypeByte) {
    std::set<int32_t> codes;
    std::set<QString> tags;
    for (const ControlTypeInfo& t : ControlTypes()) {
        codes.insert(t.ctlType);
        tags.insert(t.Tag());
        EXPECT_EQ(ControlTypeByTag(t.Tag()), &t);
        EXPECT_EQ(ControlTypeByCode(t.ctlType), &t);
        EXPECT_EQ(ControlTypeTag(t.ctlType), t.Tag());
        EXPECT_EQ(TemplateArrayName(t.ctlType), t.TemplateName());
    }
    EXPECT_EQ(codes, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 17, 18, 19, 20, 21}));
    EXPECT_EQ(tags.size(), 17u);
    EXPECT_EQ(ControlTypeByCode(CTL_TOOL), nullptr);
    EXPECT_EQ(ControlTypeByTag(QStringLiteral("msr")), nullptr);
}

// A new control of each type, compiled by its handler, is as long as the
// table says (the keypad at least its fixed part), and the reader of its type
// byte takes exactly those bytes.
TEST_F(ControlTypeTable, EveryTypesRecordWriterAndDecompileReaderAgreeOnItsSize) {
    for (const ControlTypeInfo& t : ControlTypes()) {
        SCOPED_TRACE(t.tag);
        ResetFormInfo();
        int16_t slot = GetEmptyControlIndex(), id = 0, l = 10, top = 10, w = 60, h = 40;
        QString tag = t.Tag();
        bool autoIDs = true;
        ASSERT_TRUE(CreateControl(slot, id, tag, l, top, w, h, autoIDs));
        ControlSlot& c = g().ControlArray[size_t(slot)];
        EXPECT_EQ(c.ctlType, t.ctlType);
        EXPECT_EQ(c.objHandler->GetTag(), t.Tag());
        EXPECT_TRUE(c.strName.endsWith(t.Prefix() + QString::number(c.iPropIndex))) << c.strName.toStdString();

        QByteArray record(4097, '\0');
        TextStream cbH, cbC, ids;
        int16_t k = c.iPropIndex;
        QString folder = dir;
        const int16_t n = c.objHandler->BuildFRMRecord(slot, k, record, cbH, cbC, ids, folder);
        record.truncate(n);
        ASSERT_GT(n, 0);
        EXPECT_EQ(uint8_t(record[0]), t.frmType);
        if (t.recordGrows) EXPECT_GE(n, t.recordSize);
        else EXPECT_EQ(n, t.recordSize);

        ResetDecompileFormState();
        FrmInput in(record.mid(1));
        ProcessControlRecord(in, uint8_t(record[0]));
        EXPECT_EQ(in.Remaining(), 0);
    }
}

} // namespace
} // namespace pwtest
