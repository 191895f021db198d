// Main of the test programs that run without a display: a core application
// object (no window system) and the isolated test environment.
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    pwtest::installTestEnvironment();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Panelwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
