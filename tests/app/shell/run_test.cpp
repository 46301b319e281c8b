// How a start-up that failed once the application exists is reported: on
// stderr always, and in a message box on a real window platform only. The
// real program's exits are run as separate processes in commandline_test.
#include "app/shell/run.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::ModalAnswers;

// What `run` writes on stderr, file descriptor 2 itself.
template <typename Run>
QByteArray stderrOf(Run run) {
    QTemporaryFile capture;
    if (!capture.open()) {
        ADD_FAILURE() << "no file to capture stderr in";
        return {};
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

class RunTest : public quelvartest::WidgetTest {};

TEST_F(RunTest, AStartUpFailureShowsABoxOnlyOnARealWindowPlatform) {
    const QString message = QStringLiteral("cannot open /nowhere/range.txt: no such file");
    struct Case {
        const char* platform;
        bool box;
    };
    const Case cases[] = {
        {"xcb", true},      {"wayland", true}, {"wayland-egl", true}, {"offscreen", false},
        {"minimal", false}, {"vnc", false},    {"", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.platform);
        const QString platform = QString::fromLatin1(each.platform);
        EXPECT_EQ(showsStartupFailures(platform), each.box);

        QString shown;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalAnswers answers;
        if (each.box) {
            // The user reads it and presses OK.
            answers.add([&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(box, nullptr);
                shown = box->text();
                title = box->windowTitle();
                icon = box->icon();
                ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
                box->button(QMessageBox::Ok)->click();
            });
        }
        int status = -1;
        const QByteArray err = stderrOf([&] { status = reportStartupFailure(message, platform); });
        EXPECT_EQ(status, 1);
        // The same one line of ours on stderr either way (Qt may add its own
        // while the box shows).
        QStringList ours;
        for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("quelvar: "))) {
                ours << line;
            }
        }
        EXPECT_EQ(ours, QStringList{QStringLiteral("quelvar: ") + message});
        if (each.box) {
            EXPECT_EQ(answers.seen(), QStringList{QStringLiteral("QMessageBox")});
            EXPECT_EQ(shown, message);
            EXPECT_EQ(title, QStringLiteral("quelvar"));
            EXPECT_EQ(icon, QMessageBox::Critical);
        } else {
            EXPECT_TRUE(answers.seen().isEmpty());
        }
    }
}

}  // namespace
