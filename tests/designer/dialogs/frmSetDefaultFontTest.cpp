// The default-font window, driven headless as a user would.
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"
#include "designer/dialogs/frmSetDefaultFont.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {
// A control of the dialog by its name.
template <class W>
W* C(QWidget& dlg, const char* name) {
    W* w = dlg.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
} // namespace

TEST(frmSetDefaultFont, ChoosingAFaceFollowsItsStylesAndOkSetsTheDefault) {
    ResetDesignerState();
    for (const char* f : {"Bitstream Vera Sans Mono", "Bitstream Vera Serif", "DejaVu Sans"})
        g().gdicInstalledFonts.Add(QLatin1String(f), QLatin1String(f));
    g().settings.SetDefFontName(QStringLiteral("DejaVu Sans"));
    g().settings.SetDefFontSize(10);
    g().settings.SetDefFontAttribs(1);
    QStringList log;
    SetProgressSink([&log](const QString& l, bool, int32_t) { log << l.mid(l.indexOf(QLatin1Char(' '), 11) + 1); });

    frmSetDefaultFont dlg;
    dlg.Prepare();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select Default Font"));
    EXPECT_EQ(C<QComboBox>(dlg, "cboFontName")->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(C<QComboBox>(dlg, "cboFontSize")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(C<QComboBox>(dlg, "cboFontSize")->count(), 16);
    EXPECT_TRUE(C<QCheckBox>(dlg, "chkItalicFont")->isChecked());
    EXPECT_EQ(C<QLineEdit>(dlg, "txtSample")->text(), QStringLiteral("This is an example"));
    EXPECT_TRUE(C<QLineEdit>(dlg, "txtSample")->font().italic());

    // Vera Serif has no italic: the box is cleared and disabled.
    C<QComboBox>(dlg, "cboFontName")->setCurrentIndex(1);
    EXPECT_FALSE(C<QCheckBox>(dlg, "chkItalicFont")->isChecked());
    EXPECT_FALSE(C<QCheckBox>(dlg, "chkItalicFont")->isEnabled());
    EXPECT_TRUE(C<QCheckBox>(dlg, "chkBoldFont")->isEnabled());
    C<QCheckBox>(dlg, "chkBoldFont")->setChecked(true);
    EXPECT_TRUE(C<QLineEdit>(dlg, "txtSample")->font().bold());
    C<QComboBox>(dlg, "cboFontSize")->setCurrentIndex(C<QComboBox>(dlg, "cboFontSize")->findText(QStringLiteral("18")));
    EXPECT_EQ(C<QLineEdit>(dlg, "txtSample")->font().pointSize(), 18);
    C<QPushButton>(dlg, "btnOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Serif"));
    EXPECT_EQ(g().settings.giDefFontSize(), 18);
    EXPECT_EQ(g().settings.glDefFontAttribs(), 2);
    ASSERT_EQ(log.size(), 1) << log.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(log[0], QStringLiteral("Default font set to: Bitstream Vera Serif, point size: 18, attribs: FONT_BOLD"));
    SetProgressSink(nullptr);
}

TEST(frmSetDefaultFont, CancelChangesNothing) {
    ResetDesignerState();
    g().gdicInstalledFonts.Add(QStringLiteral("Bitstream Vera Sans Mono"), QStringLiteral("Bitstream Vera Sans Mono"));
    frmSetDefaultFont dlg;
    dlg.Prepare();
    C<QCheckBox>(dlg, "chkBoldFont")->setChecked(true);
    C<QPushButton>(dlg, "btnCancel")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(g().settings.glDefFontAttribs(), 0);
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Sans Mono"));
}

// The face list answers the arrow keys; a saved size that the list lacks is
// shown and kept.
TEST(frmSetDefaultFont, AnArrowKeyInTheFaceListFollowsTheFaceAndAnUnlistedSizeIsKept) {
    ResetDesignerState();
    for (const char* f : {"Bitstream Vera Sans Mono", "Bitstream Vera Serif"})
        g().gdicInstalledFonts.Add(QLatin1String(f), QLatin1String(f));
    g().settings.SetDefFontName(QStringLiteral("Bitstream Vera Sans Mono"));
    g().settings.SetDefFontSize(13);
    g().settings.SetDefFontAttribs(1);
    frmSetDefaultFont dlg;
    dlg.Prepare();
    dlg.show();
    auto* faces = C<QComboBox>(dlg, "cboFontName");
    EXPECT_EQ(C<QComboBox>(dlg, "cboFontSize")->currentText(), QStringLiteral("13"));
    EXPECT_TRUE(C<QCheckBox>(dlg, "chkItalicFont")->isChecked());
    faces->setFocus();
    QTest::keyClick(faces, Qt::Key_Down);
    EXPECT_EQ(faces->currentText(), QStringLiteral("Bitstream Vera Serif"));
    EXPECT_FALSE(C<QCheckBox>(dlg, "chkItalicFont")->isChecked());
    EXPECT_FALSE(C<QCheckBox>(dlg, "chkItalicFont")->isEnabled());
    EXPECT_FALSE(C<QLineEdit>(dlg, "txtSample")->font().italic());
    C<QPushButton>(dlg, "btnOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Serif"));
    EXPECT_EQ(g().settings.giDefFontSize(), 13);
    EXPECT_EQ(g().settings.glDefFontAttribs(), 0);
}

namespace {
// Chooses `face` (installed beside the default) in the real dialog and clicks
// OK: the one message shown, with the dialog left open and the default kept.
void ExpectFaceRefused(const QString& face, const QString& message) {
    ResetDesignerState();
    pwtest::resetMessages();
    for (const QString& f : {QStringLiteral("Bitstream Vera Sans Mono"), face}) g().gdicInstalledFonts.Add(f, f);
    g().settings.SetDefFontName(QStringLiteral("Bitstream Vera Sans Mono"));
    g().settings.SetDefFontSize(10);
    frmSetDefaultFont dlg;
    dlg.Prepare();
    dlg.show();
    auto* faces = C<QComboBox>(dlg, "cboFontName");
    faces->setFocus();
    QTest::keyClick(faces, Qt::Key_Down);
    ASSERT_EQ(faces->currentText(), face);
    C<QPushButton>(dlg, "btnOK")->click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, message);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Sans Mono"));
}
} // namespace

// New controls write the default face into the form's source, which is
// written in Windows-1252: a face whose name it cannot hold is refused with
// the name and the character, and the default stays.
TEST(frmSetDefaultFont, AFaceWhoseNameWindows1252CannotHoldIsRefused) {
    ExpectFaceRefused(QString::fromUtf8("Ωmega Sans"),
                      QString::fromUtf8("The text \"Ωmega Sans\" holds \"Ω\" (U+03A9), which the designer's files "
                                        "cannot hold: they are written in Windows-1252.\r\nPlease try again."));
}

// A face whose name holds a line end or the field separator would cut the
// source line of every new control: refused the same way.
TEST(frmSetDefaultFont, AFaceWhoseNameWouldBreakASourceLineIsRefused) {
    ExpectFaceRefused(QStringLiteral("Odd") + QChar(28) + QStringLiteral("Sans"),
                      QStringLiteral("The text \"Odd<FS>Sans\" holds <FS> (U+001C), which the designer's files cannot "
                                     "hold: it separates the fields of a line.\r\nPlease try again."));
}
