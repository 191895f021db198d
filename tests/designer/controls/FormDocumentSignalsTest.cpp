// The form document's signals as the handlers and the control factory send
// them: one created per new control, a change for the slot a handler updates,
// nothing while notifications are held, one reset per cleared form.
#include "HandlerFixture.h"

#include "designer/core/FormDocument.h"

#include <vector>

using namespace pw;
using namespace pwtest;

namespace {

// Every signal of the document, in the order it came, as "name(slot)".
struct SignalLog {
    // The log hears only what is emitted after its construction, so a test that wants to ignore
    // its own placements creates the log after them.
    explicit SignalLog(FormDocument& d) {
        QObject::connect(&d, &FormDocument::controlCreated, [this](int s) { add("created", s); });
        QObject::connect(&d, &FormDocument::controlChanged, [this](int s) { add("changed", s); });
        QObject::connect(&d, &FormDocument::controlMoved, [this](int s) { add("moved", s); });
        QObject::connect(&d, &FormDocument::controlDeleted, [this](int s) { add("deleted", s); });
        QObject::connect(&d, &FormDocument::formReset, [this] { add("reset", -1); });
        QObject::connect(&d, &FormDocument::formLoaded, [this] { add("loaded", -1); });
    }
    // A negative slot marks a signal that carries none: add("reset", -1) stores "reset", while
    // add("moved", 4) stores "moved(4)".
    void add(const char* what, int slot) {
        entries.push_back(slot < 0 ? QString::fromLatin1(what) : QStringLiteral("%1(%2)").arg(what).arg(slot));
    }
    // Tests compare the whole vector, so an extra, missing or reordered signal fails as well as a
    // wrong slot.
    std::vector<QString> entries;
};

class FormDocumentSignals : public HandlerTest {};

TEST_F(FormDocumentSignals, PlacingAControlEmitsOneCreatedForItsSlot) {
    SignalLog log(g().doc);
    const int16_t a = Place("label", 10, 10, 80, 20);
    const int16_t b = Place("radiobutton", 10, 40, 80, 20);  // its handler updates while it is set up
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // A "changed" that escaped from the radio button's setup would appear here as a third entry.
    EXPECT_EQ(log.entries, (std::vector<QString>{QStringLiteral("created(%1)").arg(a),
                                                 QStringLiteral("created(%1)").arg(b)}));
}

TEST_F(FormDocumentSignals, AnUpdateThroughTheHandlerEmitsTheChangeForItsSlot) {
    // This first label keeps the updated one from being the only control, so a signal sent for the
    // wrong slot shows up.
    Place("label", 10, 10, 80, 20);
    const int16_t slot = Place("label", 10, 40, 80, 20);
    SignalLog log(g().doc);
    int k = K(slot);
    g().LabelProps[k].strCaption = QStringLiteral("Total");
    int s = slot;
    H(slot).UpdateControl(s, k);
    EXPECT_EQ(log.entries, std::vector<QString>{QStringLiteral("changed(%1)").arg(slot)});
    // The caption was written only to the property record; finding it on the canvas shows that the
    // update ran as well as the signal.
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->caption, QStringLiteral("Total"));
}

TEST_F(FormDocumentSignals, CopyingARecordEmitsTheChangeForTheDestination) {
    const int16_t src = Place("button", 10, 10, 80, 30);
    const int16_t dst = Place("button", 10, 50, 80, 30);
    SignalLog log(g().doc);
    // The two arguments differ in kind: the source is given as its record index from K, the
    // destination as its control slot.
    int16_t from = K(src), to = dst;
    H(dst).CopyRecord(from, to);
    EXPECT_EQ(log.entries, std::vector<QString>{QStringLiteral("changed(%1)").arg(dst)});
}

TEST_F(FormDocumentSignals, HeldNotificationsAreDroppedAndResumeAfterwards) {
    FormDocument& d = g().doc;
    SignalLog log(d);
    // Holds nest, so two need two resumes. The move of 3 comes at depth two and the delete of 3 at
    // depth one; both are lost, not replayed. Only the signals for 4, sent at depth zero, arrive.
    d.HoldNotifications();
    d.HoldNotifications();
    d.ControlMoved(3);
    d.ResumeNotifications();
    d.ControlDeleted(3);
    d.ResumeNotifications();
    d.ControlMoved(4);
    d.ControlDeleted(4);
    EXPECT_EQ(log.entries, (std::vector<QString>{QStringLiteral("moved(4)"), QStringLiteral("deleted(4)")}));
}

TEST_F(FormDocumentSignals, ClearingTheFormEmitsOneResetAndNoPerControlSignals) {
    Place("label", 10, 10, 80, 20);
    Place("keypad", 100, 10, 120, 120);
    SignalLog log(g().doc);
    ResetFormInfo();
    EXPECT_EQ(log.entries, std::vector<QString>{QStringLiteral("reset")});
    // With no deleted signals to go by, the count confirms that the controls really went.
    EXPECT_EQ(g().doc.LoadedCount(), 0);
}

} // namespace
