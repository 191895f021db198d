// The shared fixtures of these tests leave no chosen font table and no fake
// control factory behind: a test that runs after one of them finds the
// installed fonts and the real factory, whatever ran before it in the same
// process.
#include "DecompileTestSupport.h"
#include "GenerationTestSupport.h"
#include "designer/core/FontRegistry.h"

#include <gtest/gtest.h>

namespace {

// Sets a fixture up and tears it down as a test of it would.
template <class Fixture> class Ran : public Fixture {
public:
    void TestBody() override {}
    void SetUpAndTearDown() {
        this->SetUp();
        this->TearDown();
    }
};

template <class Fixture> QString InstalledFontAfter() {
    Ran<Fixture>().SetUpAndTearDown();
    return pw::FontRegistry::current().FontPath(QStringLiteral("VeraMono.ttf"));
}

TEST(FixtureState, TheInstalledFontsAreCurrentAfterEachSharedFixture) {
    const QString installed = pw::FontRegistry::current().FontPath(QStringLiteral("VeraMono.ttf"));
    ASSERT_TRUE(installed.endsWith(QStringLiteral("/VeraMono.ttf"))) << installed.toStdString();
    EXPECT_EQ(InstalledFontAfter<pwtest::DecompileTest>(), installed);
    EXPECT_EQ(InstalledFontAfter<pwgentest::GenerationGolden>(), installed);
}

TEST(FixtureState, TheFakeControlFactoryGoesWithTheFilesFixture) {
    Ran<pwtest::FilesTest>().SetUpAndTearDown();
    EXPECT_FALSE(pw::fileLayerHooks().CreateControl);
    EXPECT_FALSE(pw::fileLayerHooks().bControlOverlap);
}

} // namespace
