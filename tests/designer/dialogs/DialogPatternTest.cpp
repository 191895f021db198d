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
    QApplication::setActiveWindow(&dlg);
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
    ShowFieldError(&dlg, {QStringLiteral("txtNowhere"), QStringLiteral("Bad")});
    EXPECT_EQ(pwtest::messages().shown().size(), 1u);
}

// The default-font write-back: the size is taken only as a whole number
// from 1 to 32767; the attributes are 2 for bold plus 1 for italic.
TEST(DialogPattern, DefaultFontWriteBack) {
    struct Case {
        const char* size;
        bool bold, italic;
        int16_t wantSize;
        int32_t wantAttribs;
    };
    const Case cases[] = {
        {"18", false, false, 18, 0}, {"72", true, false, 72, 2},   {"8", false, true, 8, 1},
        {"12", true, true, 12, 3},   {"0", false, false, 11, 0},   {"abc", false, false, 11, 0},
        {"", true, true, 11, 3},     {"40000", false, false, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ResetDesignerState();
        g().giDefFontSize = 11;
        const SetDefaultFontEdit edit{QStringLiteral("DejaVu Sans"), QLatin1String(c.size), c.bold, c.italic};
        EXPECT_FALSE(ValidateSetDefaultFont(edit).has_value());
        ApplySetDefaultFont(edit);
        EXPECT_EQ(g().gstrDefFontName, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(g().giDefFontSize, c.wantSize);
        EXPECT_EQ(g().glDefFontAttribs, c.wantAttribs);
    }
}

} // namespace
