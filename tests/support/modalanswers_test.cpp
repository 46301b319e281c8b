// What the widget tests rely on for modal runs: scripted answers are given in
// order, and a run nobody expects fails the test at once instead of waiting
// for a user who never comes.
#include <QDialog>
#include <QMessageBox>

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
        QMessageBox box;
        int result = 0;
        EXPECT_NONFATAL_FAILURE(result = platform::runModal(box), "QMessageBox");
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
