// The error exit that every operation of every handler shares: an error in a
// step is traced under the handler's class and the operation, reported once,
// and the operation returns normally with its empty result.
#include "HandlerFixture.h"

#include "designer/core/ControlTypes.h"

using namespace pw;

namespace {

class HandlerErrorExit : public pwtest::HandlerTest {};

TEST_F(HandlerErrorExit, EveryTypeTracesAFailedStepUnderItsClassAndReportsItOnce) {
    for (const ControlTypeInfo& t : ControlTypes()) {
        SCOPED_TRACE(t.tag);
        ResetFormInfo();
        ResetTraceState();
        pwtest::messages().clear();
        const int16_t slot = Place(t.tag, 16, 32, 64, 64);
        ASSERT_GT(slot, 0);

        // A record that does not exist.
        int16_t bad = 999;
        QString file = QStringLiteral("FORM1.SCR"), out;
        pwtest::messages().queueAnswer(platform::vbYes);  // go on after the report
        H(slot).BuildSCRRecord(bad, file, out);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_TRUE(traceState().gstrErrReport.contains(
            QStringLiteral("Call Stack: %1.IBrevoControl_BuildSCRRecord(iPropertyIndex=999, "
                           "strFileName='FORM1.SCR', strSpecificRec='')")
                .arg(t.ClassName())))
            << traceState().gstrErrReport.toStdString();

        ResetTraceState();
        pwtest::messages().clear();
        pwtest::messages().queueAnswer(platform::vbYes);
        QByteArray buf(4097, '\0');
        QString folder = appDir;
        int16_t s = slot;
        EXPECT_EQ(H(slot).BuildFRMRecord(s, bad, buf, cbH, cbC, ids, folder), 0);
        EXPECT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_TRUE(traceState().gstrErrReport.contains(t.ClassName() +
                                                        QStringLiteral(".iBrevoControl_BuildFRMRecord(iControlIndex=")))
            << traceState().gstrErrReport.toStdString();
    }
}

} // namespace
