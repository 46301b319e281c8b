// What the widget tests rely on for modal runs: scripted answers are given in
// order, and a run nobody expects, or one its answer leaves open, fails the
// test, naming the box, instead of waiting for a user who never comes.
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <optional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/widgets/modal.h"
#include "tests/support/modalanswers.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::ModalAnswers;
using quelvartest::WidgetTest;

class ModalAnswersTest : public WidgetTest {};

TEST_F(ModalAnswersTest, AnswersAreGivenInOrder) {
    ModalAnswers answers{ModalAnswers::accept(), ModalAnswers::reject()};
    QDialog first;
    QMessageBox second;
    EXPECT_EQ(platform::runModal(first), platform::kIdOk);
    EXPECT_EQ(platform::runModal(second), platform::kIdCancel);
    EXPECT_EQ(answers.seen(),
              (QStringList{QStringLiteral("QDialog"), QStringLiteral("QMessageBox")}));
    EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(ModalAnswersTest, AnUnexpectedRunFailsAndIsRejected) {
    struct Case {
        const char* name;
        bool withAnswers;  // inside an emptied ModalAnswers, or with none alive
    };
    const Case cases[] = {{"answers used up", true}, {"no answers alive", false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::optional<ModalAnswers> answers;
        if (each.withAnswers) {
            answers.emplace();
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Wind"),
                        QStringLiteral("Please enter an integer."), QMessageBox::Ok);
        int result = 0;
        EXPECT_NONFATAL_FAILURE(result = platform::runModal(box),
                                "QMessageBox 'Wind': \"Please enter an integer.\"");
        EXPECT_EQ(result, platform::kIdCancel);
        EXPECT_FALSE(box.isVisible());
    }
}

// An answer that leaves its dialog open: OK refused, a wrong button looked
// for, an assertion that stopped the answer. The run fails and is closed
// within seconds, not when the test run times out.
TEST_F(ModalAnswersTest, ARunItsAnswerLeavesOpenFailsAndIsRejected) {
    const auto leaveOpen = [](QDialog&) {};
    const auto refuseOk = [](QDialog& dialog) {
        // The refusal's box is answered; the dialog stays open.
        QMessageBox refusal(QMessageBox::Warning, QStringLiteral("Adjust Scope"),
                            QStringLiteral("Please enter an integer between -500 and 500."),
                            QMessageBox::Ok, &dialog);
        platform::runModal(refusal);
    };
    struct Case {
        const char* what;
        ModalAnswers::Answer answer;
        const char* named;  // in the failure
    };
    const Case cases[] = {
        {"an answer that does nothing", leaveOpen, "QMessageBox 'Start Course': \"Open it?\""},
        {"an OK refused", refuseOk, "QMessageBox 'Start Course': \"Open it?\""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ModalAnswers answers{each.answer, ModalAnswers::accept()};
        QMessageBox box(QMessageBox::Question, QStringLiteral("Start Course"),
                        QStringLiteral("Open it?"), QMessageBox::Yes | QMessageBox::No);
        // Should the watch fail to close it, this does, and the failure
        // expected below is missing.
        QTimer backstop;
        backstop.setSingleShot(true);
        QObject::connect(&backstop, &QTimer::timeout, &box, &QDialog::accept);
        backstop.start(quelvartest::kLeftOpenMs + 5000);
        int result = 0;
        EXPECT_NONFATAL_FAILURE(result = platform::runModal(box), each.named);
        EXPECT_EQ(result, platform::kIdCancel);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(ModalAnswersTest, TheRunsOwnHookComesBackWhenTheAnswersGo) {
    {
        ModalAnswers outer{ModalAnswers::accept()};
        {
            ModalAnswers inner{ModalAnswers::reject()};
            QDialog dialog;
            EXPECT_EQ(platform::runModal(dialog), platform::kIdCancel);
            EXPECT_EQ(inner.seen().size(), 1);
        }
        QDialog dialog;
        EXPECT_EQ(platform::runModal(dialog), platform::kIdOk);
        EXPECT_EQ(outer.seen().size(), 1);
    }
    QDialog dialog;
    EXPECT_NONFATAL_FAILURE(platform::runModal(dialog), "with no answer scripted");
}

}  // namespace
