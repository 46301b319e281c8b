// GoogleTest's main for the history's tests: one QCoreApplication for the
// whole run, which Qt SQL's driver plugins and QStandardPaths look to.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("quelvar"));
    QCoreApplication::setApplicationName(QStringLiteral("quelvar"));
    QCoreApplication::setApplicationVersion(QStringLiteral("test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
