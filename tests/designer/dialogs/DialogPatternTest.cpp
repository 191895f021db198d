// The dialog shape: a failed check shows its message and puts the focus on
// its field; the default-font write-back as a table of cases.
#include "designer/core/DesignerTables.h"
#include "designer/core/modFonts.h"
#include "designer/dialogs/DialogSupport.h"
#include "designer/shared/ErrorReport.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Covers what the dialogs share: reporting a failed check, and validating and storing the default
// font. The first two tests call ShowFieldError on small hand-made dialogs and read the recorded
// messages, which are reset first so that counts start at zero. The last runs a table through
// ValidateSetDefaultFont and calls ApplySetDefaultFont only for accepted rows, then reads the
// settings back.
TEST(DialogPattern, AFailedCheckShowsItsMessageAndFocusesItsFieldWithTheTextSelected) {
    pwtest::resetMessages();
    QDialog dlg;
    auto* first = new QLineEdit(QStringLiteral("1"), &dlg);
    first->setObjectName(QStringLiteral("txtControlID"));
    auto* second = new QLineEdit(QStringLiteral("12ab"), &dlg);
    second->setObjectName(QStringLiteral("txtLeft"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(first);
    layout->addWidget(second);
    dlg.show();
    // Qt reports a focus widget only within the active window, so the dialog has to be shown and
    // activated before focus can be tested.
    QApplication::setActiveWindow(&dlg);
    // Focus starts on the other field, which means the later check proves that it moved.
    first->setFocus();
    QApplication::processEvents();

    ShowFieldError(&dlg, {QStringLiteral("txtLeft"), QStringLiteral("Left must be a number")});
    QApplication::processEvents();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Left must be a number"));
    EXPECT_EQ(pwtest::messages().shown()[0].title, kProgramTitle);
    EXPECT_TRUE(pwtest::messages().shown()[0].flags & platform::vbExclamation);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(second->selectedText(), QStringLiteral("12ab"));
}

TEST(DialogPattern, AFailureNamingNoControlStillShowsTheMessage) {
    pwtest::resetMessages();
    QDialog dlg;
    // No child has this object name, so there is nothing to focus, yet the message must still
    // appear.
    ShowFieldError(&dlg, {QStringLiteral("txtNowhere"), QStringLiteral("Bad")});
    EXPECT_EQ(pwtest::messages().shown().size(), 1u);
}

// The default-font checks and write-back: the face must be installed, the
// size a whole number from 1 to 32767; the attributes are 2 for bold plus 1
// for italic.
TEST(DialogPattern, DefaultFontChecksAndWriteBack) {
    const QString sizeMessage = QStringLiteral("The Font Size field must hold a whole number from 1 to 32767!");
    struct Case {
        const char* face;
        const char* size;
        bool bold, italic;
        const char* field; // nullptr: accepted
        int16_t wantSize;
        int32_t wantAttribs;
    };
    // The row with an unknown face and the size "x" fails on the face, so the face is checked
    // before the size. 40000 is a whole number but lies above the limit of 32767.
    const Case cases[] = {
        {"DejaVu Sans", "18", false, false, nullptr, 18, 0},
        {"DejaVu Sans", "72", true, false, nullptr, 72, 2},
        {"DejaVu Sans", "8", false, true, nullptr, 8, 1},
        {"DejaVu Sans", "12", true, true, nullptr, 12, 3},
        {"DejaVu Sans", "0", false, false, "cboFontSize", 11, 0},
        {"DejaVu Sans", "abc", false, false, "cboFontSize", 11, 0},
        {"DejaVu Sans", "", true, true, "cboFontSize", 11, 0},
        {"DejaVu Sans", "40000", false, false, "cboFontSize", 11, 0},
        {"Not Installed", "x", false, false, "cboFontName", 11, 0},
        {"", "12", false, false, "cboFontName", 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + "/" + c.size);
        // Each row starts from a reset state with one installed face and a default size of 11, so
        // values stored by an earlier row cannot make a later one pass.
        ResetDesignerState();
        g().gdicInstalledFonts.Add(QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"));
        g().settings.SetDefFontSize(11);
        const SetDefaultFontEdit edit{QLatin1String(c.face), QLatin1String(c.size), c.bold, c.italic};
        const DialogOutcome o = ValidateSetDefaultFont(edit);
        ASSERT_EQ(o.Accepted(), c.field == nullptr);
        if (c.field) {
            EXPECT_EQ(o.refusal->field, QLatin1String(c.field));
            if (QLatin1String(c.field) == QLatin1String("cboFontSize")) {
                EXPECT_EQ(o.refusal->message, sizeMessage);
            }
            // A refused edit is not applied; the write-back below is for accepted rows only.
            continue;
        }
        ApplySetDefaultFont(edit);
        EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(g().settings.giDefFontSize(), c.wantSize);
        // Bold and italic together give 2 + 1 = 3.
        EXPECT_EQ(g().settings.glDefFontAttribs(), c.wantAttribs);
    }
}

} // namespace
