// GoogleTest's main for the widget tests: one QApplication for the whole run.
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include "platform/widgets/modal.h"
#include "tests/support/modalanswers.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Nobody answers a dialog in a test run: a modal run that no ModalAnswers
    // expects fails the test and is rejected at once, instead of waiting for
    // a user until the run times out.
    platform::setModalHook(quelvartest::rejectUnexpected);
    return RUN_ALL_TESTS();
}
