// The handler fixture leaves no chosen font table behind: a test that runs
// after it finds the installed fonts, whatever ran before it in the same
// process.
#include "designer/controls/HandlerFixture.h"
#include "designer/core/FontRegistry.h"

#include <gtest/gtest.h>

namespace {

class RanHandlerTest : public pwtest::HandlerTest {
public:
    void TestBody() override {}
    void SetUpAndTearDown() {
        SetUp();
        pw::SetOverrideFontFile(QStringLiteral("F"), 0, QStringLiteral("f.ttf"));  // as the label tests do
        TearDown();
    }
};

TEST(HandlerFixtureState, TheInstalledFontsAreCurrentAfterAHandlerTest) {
    const QString installed = pw::FontRegistry::current().FontPath(QStringLiteral("VeraMono.ttf"));
    ASSERT_TRUE(installed.endsWith(QStringLiteral("/VeraMono.ttf"))) << installed.toStdString();
    RanHandlerTest().SetUpAndTearDown();
    EXPECT_EQ(pw::FontRegistry::current().FontPath(QStringLiteral("VeraMono.ttf")), installed);
    QString file;
    EXPECT_FALSE(pw::FontRegistry::current().QueryValue(QStringLiteral("F (TrueType)"), file));
}

} // namespace
