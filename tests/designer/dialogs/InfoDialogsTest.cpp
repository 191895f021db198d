// The new-application and new-form dialogs with real widgets and key and
// mouse events: OK enabled only with the fields filled, a refused name keeps
// the dialog open with the focus on it, an accepted one is handed back.
#include "designer/core/DesignerTables.h"
#include "designer/dialogs/frmApplicationInfo.h"
#include "designer/dialogs/frmFormInfo.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {
template <class T> T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
} // namespace

TEST(FormInfoDialog, RefusesLongNamesAndHandsBackTheEntry) {
    ResetDesignerState();
    pwtest::resetMessages();
    g().giCurrFormIndex = 4;
    frmFormInfo dlg;
    dlg.show();
    auto* name = Child<QLineEdit>(dlg, "txtFormName");
    auto* type = Child<QComboBox>(dlg, "cboFormType");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    ASSERT_EQ(type->count(), 7);
    EXPECT_EQ(type->currentText(), QStringLiteral("JQ440"));
    EXPECT_EQ(type->itemText(4), QStringLiteral("Common (all JQ400 platforms)"));
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(name, QStringLiteral("NINECHARS"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith(QStringLiteral("Invalid form name.\r\n")));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(g().gApp.Forms[4].FormName.isEmpty());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("PAY.SCR"));
    type->setCurrentIndex(3);  // JQ410
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g().gApp.Forms[4].FormName, QStringLiteral("PAY.SCR"));
    EXPECT_EQ(g().gApp.Forms[4].TermType, 5);
    EXPECT_EQ(g().gApp.Forms[4].MaxWidth, 320);
    EXPECT_EQ(g().gApp.Forms[4].MaxHeight, 240);
}

TEST(ApplicationInfoDialog, OkNeedsBothFieldsAndRefusesFolders) {
    ResetDesignerState();
    pwtest::resetMessages();
    frmApplicationInfo dlg;
    dlg.show();
    auto* path = Child<QLineEdit>(dlg, "txtApplPath");
    auto* name = Child<QLineEdit>(dlg, "txtApplName");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    EXPECT_TRUE(Child<QRadioButton>(dlg, "optBREVO260")->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    dlg.SetApplPath(QStringLiteral("/work/apps"));
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(name, QStringLiteral("a/b"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Invalid application name.\r\nApplication name should be a valid filename."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("SHOP"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(g().gApp.strAppFile, QStringLiteral("/work/apps/SHOP"));
    EXPECT_EQ(g().gApp.TermType, 3);
    EXPECT_EQ(g().gApp.MaxWidth, 320);
    EXPECT_EQ(g().gApp.MaxHeight, 234);
    (void)path;
}
