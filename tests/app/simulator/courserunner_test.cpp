// A course of fire run headless through the real main window, on a clock the
// test moves by hand: the problems put on the simulator, the countdown in the
// Shot Report, one shot per problem with its impact view kept until Next
// Problem, time running out (also while a dialog is open), the drill's
// estimate, the commands a course closes and opens (asked of the runner
// alone too), Stop Course and closing the window asking first, the score
// sheet's figures at the end, Repeat Course, and a course named on the
// command line.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <chrono>

#include "app/simulator/courserunner.h"
#include "app/windows/scoresheetwindow.h"
#include "app/windows/shotreportpanel.h"
#include "courses/coursecode.h"
#include "courses/coursegenerator.h"
#include "tests/app/apptest.h"
#include "tests/app/coursetest.h"
#include "tests/support/dialogdriver.h"

namespace {

using namespace std::chrono_literals;
using quelvartest::AppTest;
using quelvartest::click;
using quelvartest::HandClock;
using quelvartest::kBlack;
using quelvartest::kHitRed;
using quelvartest::ModalAnswers;
using quelvartest::type;
using Phase = CourseRunner::Phase;

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Three problems: a sure hit at the defaults (100 m, zero 100, no wind), a
// sure miss (1000 m with the zero at 100: the shot drops far below), and a
// short time limit.
const QByteArray kThreeProblems = R"({
  "version": 1,
  "name": "Three of a kind",
  "problems": [
    {"range": 100, "windSpeed": 0, "windDirection": 0, "picture": "standing", "timeLimit": 30},
    {"range": 1000, "windSpeed": 0, "windDirection": 0, "picture": "kneeling"},
    {"range": 250, "windSpeed": 12, "windDirection": 90, "picture": "hostage", "timeLimit": 5}
  ]
}
)";

// Which commands a course leaves open, by phase.
struct GateCase {
    int id;
    bool beforeCourse, aiming, shown;
};
constexpr GateCase kGateCases[] = {
    {ID_FIRE_NEWSITUATION, true, false, false},
    {ID_TRAINING_NEWSITUATION, true, false, false},
    {ID_SCOPE_RANGE, true, false, false},
    {ID_FIRE_SHOT, true, true, false},
    {ID_TRAINING_FIRE, true, true, false},
    {ID_FIRE_GROUP, true, true, false},
    {ID_TRAINING_GROUP, true, true, false},
    {ID_TRAINING_LEFT, true, true, false},
    {ID_TRAINING_UP_TEN, true, true, false},
    {ID_SCOPE_WIND, true, true, true},  // the wind can be read as always
    {ID_SCOPE_ZERO, true, true, true},
    {ID_SCOPE_ADJUST, true, true, true},
    {ID_ADJUST_SCOPE, true, true, true},
    {ID_TRAINING_DRILL, true, true, true},
    {ID_TRAINING_RANGECARD, true, true, true},
    // The turrets turn in every phase: the shooter dials the problem's
    // correction while its shot is shown.
    {ID_TRAINING_ELEVATION_UP, true, true, true},
    {ID_TRAINING_WINDAGE_LEFT_TEN, true, true, true},
    {ID_TRAINING_ZERO_FARTHER, true, true, true},
    {ID_TRAINING_STARTCOURSE, true, false, false},
    {ID_TRAINING_STOPCOURSE, false, true, true},
    {ID_TRAINING_NEXTPROBLEM, false, false, true},
};

class CourseRunnerTest : public AppTest {
public:
    // The steps of the tables below drive the fixture from outside.
    using AppTest::mainFrame;
    using AppTest::trigger;

protected:
    CMainFrame& start(const CCommandLineInfo& info = {}) {
        CMainFrame& frame = AppTest::start(info);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        activeView().setCourseClock(m_clock.clock());
        return frame;
    }

    ShotReportPanel& panel() { return *mainFrame().shotReport(); }
    CourseRunner& course() { return activeView().courseRunner(); }
    QString panelText(const char* name) {
        auto* label = panel().findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr && label->isVisibleTo(&panel()) ? label->text()
                                                                : QStringLiteral("<hidden>");
    }
    bool courseBoxShown() {
        auto* box = panel().findChild<QGroupBox*>(QStringLiteral("courseBox"));
        return box != nullptr && box->isVisibleTo(&panel());
    }
    QString courseFile(const QByteArray& content = kThreeProblems) {
        const QString path = scratchFile(QStringLiteral("course.json"));
        quelvartest::writeFile(path, content);
        return path;
    }

    // Start Course, its dialog answered with a course file.
    void startFromFile(const QString& path) {
        ModalAnswers answers{[&](QDialog& dialog) {
            click(dialog, "fromFile");
            type(dialog, "courseFile", path);
            click(dialog, "IDOK");
        }};
        trigger(ID_TRAINING_STARTCOURSE);
        EXPECT_EQ(answers.remaining(), 0);
        activate();
    }

    // A key as the user presses it: to whatever has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &mainFrame(), key, modifiers);
        QApplication::processEvents();
    }
    void nextProblemByKey() { key(Qt::Key_Return, Qt::ControlModifier); }

    QToolButton* buttonOf(int id) {
        return qobject_cast<QToolButton*>(
            mainFrame().toolBar()->widgetForAction(mainFrame().action(id)));
    }
    bool enabled(int id) { return mainFrame().action(id)->isEnabled(); }

    ScoreSheetWindow* onlyScoreSheet() {
        const QList<ScoreSheetWindow*> sheets = mainFrame().scoreSheets();
        return sheets.size() == 1 ? sheets.constFirst() : nullptr;
    }
    // The sheet's table as text, row by row.
    static QList<QStringList> tableText(ScoreSheetWindow& sheet) {
        auto* table = sheet.findChild<QTableWidget*>(QStringLiteral("sheetTable"));
        QList<QStringList> rows;
        if (table == nullptr) return rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                cells << table->item(row, column)->text();
            }
            rows << cells;
        }
        return rows;
    }
    static QString labelText(QWidget& window, const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }

    HandClock m_clock;
};

TEST_F(CourseRunnerTest, ACourseRunsProblemByProblemToItsScoreSheet) {
    start();
    CShotDialog1& view = activeView();
    // The clicks, the zero and the aim stay with the shooter, problem after
    // problem, as with New Situation.
    view.state().m_nZeroRange = 100;
    startFromFile(courseFile());
    ASSERT_EQ(course().phase(), Phase::Aiming);

    // Problem 1 is on: its range, wind and picture, and the countdown.
    EXPECT_EQ(view.state().m_dRange, 100.0);
    EXPECT_EQ(view.state().m_dWindSpeed, 0.0);
    EXPECT_EQ(view.state().m_bmpTarget, TargetPicture::SoldierStanding);
    EXPECT_TRUE(courseBoxShown());
    EXPECT_EQ(panelText("courseName"), QStringLiteral("Three of a kind"));
    EXPECT_EQ(panelText("courseProblem"), QStringLiteral("Problem 1 of 3\nHits so far: 0 of 0"));
    EXPECT_EQ(panelText("countdown"), QStringLiteral("Time left: 0:30"));
    m_clock.advance(4200ms);
    EXPECT_EVENTUALLY_EQ(panelText("countdown"), QStringLiteral("Time left: 0:26"));

    // The shot: a hit, and the impact view stays.
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(course().phase(), Phase::Shown);
    EXPECT_EQ(at(screenImage(view), 200, 140), kHitRed);
    EXPECT_EQ(panelText("countdown"), QStringLiteral("<hidden>"));
    EXPECT_EQ(panelText("courseWord"),
              QStringLiteral("A hit. Next Problem (Ctrl+Return) goes on."));
    // One shot per problem: Fire, its key and the aiming are closed.
    EXPECT_FALSE(enabled(ID_FIRE_SHOT));
    EXPECT_FALSE(buttonOf(ID_FIRE_SHOT)->isEnabled());
    key(Qt::Key_F);
    key(Qt::Key_Left);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(view.state().shotCount(), 1);
    EXPECT_EQ(view.state().m_nTargetX, 200);
    EXPECT_EQ(view.state().m_nTargetY, 140);
    // A dialog over the window, and the whole redraw after it, leave the
    // impact view as it was.
    {
        ModalAnswers answers{ModalAnswers::reject()};
        trigger(ID_SCOPE_ZERO);
    }
    activate();
    EXPECT_EVENTUALLY_EQ(at(screenImage(view), 200, 140), kHitRed);

    // Looking at it takes no time of the next problem's.
    m_clock.advance(60s);
    EXPECT_TRUE(enabled(ID_TRAINING_NEXTPROBLEM));
    nextProblemByKey();
    ASSERT_EQ(course().phase(), Phase::Aiming);
    EXPECT_EQ(view.state().m_dRange, 1000.0);
    EXPECT_EQ(view.state().m_bmpTarget, TargetPicture::SoldierKneeling);
    EXPECT_EQ(view.state().m_nZeroRange, 100);
    EXPECT_EQ(panelText("courseProblem"), QStringLiteral("Problem 2 of 3\nHits so far: 1 of 1"));
    EXPECT_EQ(panelText("countdown"), QStringLiteral("<hidden>"));  // no limit
    EXPECT_NE(at(screenImage(view), 200, 140), kHitRed);            // the scene again
    m_clock.advance(12345ms);
    key(Qt::Key_F);  // Fire by its key
    ASSERT_EQ(course().phase(), Phase::Shown);
    EXPECT_EQ(panelText("courseWord"),
              QStringLiteral("A miss. Next Problem (Ctrl+Return) goes on."));

    // Problem 3's time runs out while a dialog is open: the problem ends
    // when the dialog has closed, not before.
    nextProblemByKey();
    ASSERT_EQ(course().phase(), Phase::Aiming);
    EXPECT_EQ(view.state().m_dWindSpeed, 12.0);
    EXPECT_EQ(view.state().m_bmpTarget, TargetPicture::Hostage);
    Phase whileOpen = Phase::Ready;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            m_clock.advance(6s);
            QTest::qWait(4 * CourseRunner::kTickMilliseconds);
            whileOpen = course().phase();
            dialog.reject();
        }};
        trigger(ID_SCOPE_ADJUST);
    }
    EXPECT_EQ(whileOpen, Phase::Aiming);
    EXPECT_EVENTUALLY(course().phase() == Phase::Shown);
    EXPECT_EQ(
        panelText("courseWord"),
        QStringLiteral("Out of time: a miss. Next Problem (Ctrl+Return) shows the score sheet."));
    EXPECT_FALSE(enabled(ID_FIRE_SHOT));
    activate();

    // After the last, the score sheet; the simulator is its own again.
    nextProblemByKey();
    EXPECT_FALSE(course().isRunning());
    EXPECT_FALSE(courseBoxShown());
    EXPECT_TRUE(enabled(ID_FIRE_NEWSITUATION));
    EXPECT_TRUE(enabled(ID_FIRE_SHOT));
    EXPECT_FALSE(enabled(ID_TRAINING_NEXTPROBLEM));
    ScoreSheetWindow* sheet = onlyScoreSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->isModal());
    const QList<QStringList> expected = {
        {"1", "100", "standing", "", "hit", "", "", "4.200"},
        {"2", "1000", "kneeling", "", "miss", "", "", "12.345"},
        {"3", "250", "hostage", "", "out of time", "", "", "5.000"},
    };
    EXPECT_EQ(tableText(*sheet), expected);
    EXPECT_EQ(labelText(*sheet, "totals"),
              QStringLiteral("Hits: 1 of 3 (33.3 %)\n"
                             "Mean absolute ranging error: no estimates (the ranging drill was "
                             "off)\n"
                             "Total time: 21.545 s"));
    EXPECT_TRUE(labelText(*sheet, "heading")
                    .startsWith(QStringLiteral("Course: Three of a kind\nCourse file: ")));
    EXPECT_TRUE(labelText(*sheet, "heading").contains(QStringLiteral("Finished: all 3 problems")));
    // Every column shows at once: the window is as wide as its table.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* table = sheet->findChild<QTableWidget*>(QStringLiteral("sheetTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    EXPECT_GE(table->viewport()->width(), table->horizontalHeader()->length());
    sheet->close();
}

TEST(CourseRunnerGateTest, TheRunnerAnswersWhichCommandsItsPhaseAllows) {
    // The question the view asks before any command, put to a runner alone:
    // before a course, aiming, its shot shown, aiming at the next problem,
    // and once the last shot is past (finished, as after Stop Course).
    HandClock clock;
    CourseRunner runner;
    runner.setClock(clock.clock());
    const auto check = [&](const char* phase, bool GateCase::*expected) {
        SCOPED_TRACE(phase);
        for (const GateCase& each : kGateCases) {
            SCOPED_TRACE(res::commandName(each.id));
            EXPECT_EQ(runner.allowedNow(each.id), each.*expected);
        }
        // The form's buttons, as the aiming keys.
        for (int id : {IDC_LEFT, IDC_RIGHT, IDC_UP, IDC_DOWN}) {
            EXPECT_EQ(runner.allowedNow(id), expected != &GateCase::shown) << id;
        }
    };
    check("before the course", &GateCase::beforeCourse);
    courses::Problem far;
    far.range = 300;
    CourseSource source;
    source.course = {"Two", {courses::Problem{}, far}};
    ASSERT_TRUE(runner.start(source));
    check("aiming", &GateCase::aiming);
    ASSERT_TRUE(runner.recordShot(true, Point{200, 140}, std::nullopt));
    check("the shot shown", &GateCase::shown);
    ASSERT_TRUE(runner.nextProblem());
    check("aiming at the second", &GateCase::aiming);
    ASSERT_TRUE(runner.recordShot(false, Point{10, 10}, std::nullopt));
    ASSERT_TRUE(runner.nextProblem());
    check("after the last", &GateCase::beforeCourse);
}

TEST_F(CourseRunnerTest, DuringACourseTheRangeIsTheProblemAndTheShotIsShownUntilNextProblem) {
    // The gate's rows below, as the user meets them: menu entries, toolbar
    // buttons and keys alike.
    using Case = GateCase;
    const auto& cases = kGateCases;
    start();
    CShotDialog1& view = activeView();
    const auto check = [&](const char* phase, bool Case::*expected) {
        SCOPED_TRACE(phase);
        for (const Case& each : cases) {
            SCOPED_TRACE(mainFrame().action(each.id)->objectName().toStdString());
            EXPECT_EQ(enabled(each.id), each.*expected);
            if (QToolButton* button = buttonOf(each.id)) {
                EXPECT_EQ(button->isEnabled(), each.*expected);
            }
        }
        // The form's buttons go with the aiming keys.
        for (const char* name : {"IDC_LEFT", "IDC_RIGHT", "IDC_UP", "IDC_DOWN"}) {
            EXPECT_EQ(view.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(),
                      expected != &Case::shown)
                << name;
        }
    };
    check("before the course", &Case::beforeCourse);
    startFromFile(courseFile());
    check("aiming", &Case::aiming);

    // The keys of what is closed do nothing: N draws no new situation.
    key(Qt::Key_N);
    EXPECT_EQ(view.state().m_dRange, 100.0);
    // The wind is the problem's: the dialog shows it, and what is typed
    // over it is not taken.
    int shownSpeed = -1;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            shownSpeed = quelvartest::fieldText(dialog, "IDC_WIND_SPEED").toInt();
            type(dialog, "IDC_WIND_SPEED", "33");
            click(dialog, "IDOK");
        }};
        trigger(ID_SCOPE_WIND);
    }
    activate();
    EXPECT_EQ(shownSpeed, 0);
    EXPECT_EQ(view.state().m_dWindSpeed, 0.0);

    trigger(ID_FIRE_SHOT);
    check("the shot shown", &Case::shown);
    key(Qt::Key_G);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(at(screenImage(view), 200, 140), kHitRed);
    EXPECT_EQ(view.state().m_nTargetY, 140);
    // The turrets turn, and draw nothing over the shot.
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_PageUp);
    EXPECT_EQ(view.state().m_nElevation, 1);
    EXPECT_EQ(view.state().m_nZeroRange, 200);
    EXPECT_EQ(at(screenImage(view), 200, 140), kHitRed);

    // Stopped, the simulator is as before the course.
    {
        ModalAnswers answers{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
    }
    activate();
    check("after the course", &Case::beforeCourse);
    ASSERT_NE(onlyScoreSheet(), nullptr);
    onlyScoreSheet()->close();
}

// The countdown shows whole seconds rounded up, minutes apart: the limit
// as it is at the start, and 0:00 only once the time is up, which ends the
// problem.
TEST_F(CourseRunnerTest, TheCountdownRoundsUpToTheWholeSecond) {
    start();
    startFromFile(courseFile(R"({"version": 1, "name": "A minute", "problems": [
      {"range": 300, "windSpeed": 0, "windDirection": 0, "picture": "standing", "timeLimit": 60}
    ]})"));
    ASSERT_EQ(course().phase(), Phase::Aiming);
    struct Case {
        std::chrono::milliseconds after;  // since the problem came on
        const char* shown;
    };
    const Case cases[] = {
        {0ms, "Time left: 1:00"},
        {600ms, "Time left: 1:00"},
        {1000ms, "Time left: 0:59"},
        {59999ms, "Time left: 0:01"},
    };
    // The countdown is read anew at each tick; the panel's is the first.
    int ticks = 0;
    QObject counter;
    QObject::connect(&course(), &CourseRunner::countdownChanged, &counter, [&] { ++ticks; });
    std::chrono::milliseconds now = 0ms;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.after.count());
        m_clock.advance(each.after - now);
        now = each.after;
        const int before = ticks;
        EXPECT_EVENTUALLY(ticks > before);
        EXPECT_EQ(panelText("countdown"), QString::fromLatin1(each.shown));
        EXPECT_EQ(course().phase(), Phase::Aiming);
    }
    m_clock.advance(60s - now);
    EXPECT_EVENTUALLY(course().phase() == Phase::Shown);
    EXPECT_EQ(
        panelText("courseWord"),
        QStringLiteral("Out of time: a miss. Next Problem (Ctrl+Return) shows the score sheet."));
    nextProblemByKey();
    ASSERT_NE(onlyScoreSheet(), nullptr);
    onlyScoreSheet()->close();
}

TEST_F(CourseRunnerTest, TheDrillsEstimateIsAskedForAndGoesOnTheSheet) {
    start();
    const QByteArray judged = R"({"version": 1, "name": "Judged", "problems": [
      {"range": 100, "windSpeed": 0, "windDirection": 0, "picture": "standing"},
      {"range": 500, "windSpeed": 3, "windDirection": 10, "picture": "standing", "timeLimit": 20}
    ]})";
    trigger(ID_TRAINING_DRILL);
    startFromFile(courseFile(judged));
    EXPECT_EQ(panelText("courseWord"), QStringLiteral("Judge the range, enter it, aim and fire."));

    // No estimate: the shot waits, and the panel asks for one.
    trigger(ID_FIRE_SHOT);
    EXPECT_EQ(course().phase(), Phase::Aiming);
    EXPECT_TRUE(panel().estimateField()->hasFocus());
    QTest::keyClicks(panel().estimateField(), QStringLiteral("110"));
    QTest::keyClick(panel().estimateField(), Qt::Key_Return);
    m_clock.advance(2s);
    trigger(ID_FIRE_SHOT);
    ASSERT_EQ(course().phase(), Phase::Shown);
    nextProblemByKey();

    // Judged, but the time runs out before the shot: the estimate still
    // counts for the ranging.
    QTest::mouseClick(panel().estimateField(), Qt::LeftButton);
    QTest::keyClicks(panel().estimateField(), QStringLiteral("450"));
    m_clock.advance(21s);
    EXPECT_EVENTUALLY(course().phase() == Phase::Shown);
    activate();
    nextProblemByKey();

    ScoreSheetWindow* sheet = onlyScoreSheet();
    ASSERT_NE(sheet, nullptr);
    const QList<QStringList> expected = {
        {"1", "100", "standing", "110", "hit", "10", "10.0", "2.000"},
        {"2", "500", "standing", "450", "out of time", "-50", "-10.0", "20.000"},
    };
    EXPECT_EQ(tableText(*sheet), expected);
    EXPECT_EQ(labelText(*sheet, "totals"),
              QStringLiteral("Hits: 1 of 2 (50.0 %)\n"
                             "Mean absolute ranging error: 30.0 m, 10.0 % (over 2 estimates)\n"
                             "Total time: 22.000 s"));
    sheet->close();
}

TEST_F(CourseRunnerTest, StopCourseAndClosingTheWindowAskFirst) {
    struct Case {
        const char* how;
        std::function<void(CourseRunnerTest&)> close;
        bool windowGoes;   // the simulator's window, once stopped
        bool endsProgram;  // and the main window with it
        QString asks;      // the question, in words that say what comes of the run
    };
    const QString sheetComes = QStringLiteral(
        "Stop the course \"Three of a kind\"? The problems ended so far go on its score sheet.");
    const Case cases[] = {
        {"Stop Course", [](CourseRunnerTest& test) { test.trigger(ID_TRAINING_STOPCOURSE); }, false,
         false, sheetComes},
        {"the window's Close key",
         [](CourseRunnerTest& test) {
             QTest::keyClick(&test.mainFrame(), Qt::Key_F4, Qt::ControlModifier);
         },
         true, false, sheetComes},
        // The program ends: no sheet comes, and the question says so.
        {"closing the main window", [](CourseRunnerTest& test) { test.mainFrame().close(); }, true,
         true,
         QStringLiteral("Stop the course \"Three of a kind\" and quit? The problems ended so far "
                        "are kept in the training history, marked stopped; no score sheet comes "
                        "up.")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        start();
        startFromFile(courseFile());
        trigger(ID_FIRE_SHOT);
        nextProblemByKey();
        ASSERT_EQ(course().run()->problemIndex(), 1);

        // No: the course goes on where it was.
        QString asked;
        {
            ModalAnswers answers{[&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(box, nullptr);
                asked = box->text();
                box->button(QMessageBox::No)->click();
            }};
            each.close(*this);
            EXPECT_EQ(answers.remaining(), 0);
        }
        EXPECT_EQ(asked, each.asks);
        EXPECT_TRUE(mainFrame().isVisible());
        ASSERT_EQ(mainFrame().childFrames().size(), 1);
        EXPECT_TRUE(course().isRunning());
        EXPECT_EQ(course().run()->problemIndex(), 1);
        EXPECT_TRUE(mainFrame().scoreSheets().isEmpty());
        activate();

        // Yes: stopped, with the problem ended so far on the sheet.
        {
            ModalAnswers answers{[](QDialog& dialog) {
                qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
            }};
            each.close(*this);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (each.endsProgram) {
            // The program ends: no sheet comes up while it closes.
            EXPECT_FALSE(mainFrame().isVisible());
            EXPECT_TRUE(mainFrame().scoreSheets().isEmpty());
        } else {
            EXPECT_EQ(mainFrame().childFrames().isEmpty(), each.windowGoes);
            ScoreSheetWindow* sheet = onlyScoreSheet();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(tableText(*sheet).size(), 1);
            EXPECT_TRUE(labelText(*sheet, "heading")
                            .contains(QStringLiteral("Stopped after 1 of 3 problems")));
            sheet->close();
        }
        m_app.reset();
    }
}

TEST_F(CourseRunnerTest, RepeatCourseRunsTheSameProblemsAgain) {
    start();
    // The code's check symbol is the courses library's; the test asks it for
    // the code of four problems of the documented seed, and types it in
    // lower case, as it may come.
    const std::string code = *courses::courseCode({123456789, 4, 70, {}});
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            type(dialog, "courseCode", QString::fromStdString(code).toLower());
            click(dialog, "IDOK");
        }};
        trigger(ID_TRAINING_STARTCOURSE);
    }
    activate();
    ASSERT_TRUE(course().isRunning());
    const std::vector<courses::Problem> problems = course().run()->course().problems;
    EXPECT_EQ(problems, courses::generateProblems({123456789, 4, 70, {}}));
    // The documented first problem of the seed.
    EXPECT_EQ(activeView().state().m_dRange, 517.0);
    EXPECT_EQ(course().source()->code(), QString::fromStdString(code));
    {
        ModalAnswers stop{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
    }
    ScoreSheetWindow* sheet = onlyScoreSheet();
    ASSERT_NE(sheet, nullptr);
    // Named after its code, which it does not repeat.
    EXPECT_TRUE(labelText(*sheet, "heading")
                    .startsWith(QStringLiteral("Course: Course ") + QString::fromStdString(code) +
                                QStringLiteral("\n")));
    EXPECT_FALSE(labelText(*sheet, "heading").contains(QStringLiteral("Course code:")));
    const QString firstTitle =
        QStringLiteral("Score Sheet - Course ") + QString::fromStdString(code);
    EXPECT_EQ(sheet->windowTitle(), firstTitle);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("repeatCourse")),
                      Qt::LeftButton);
    ASSERT_TRUE(course().isRunning());
    EXPECT_EQ(course().run()->course().problems, problems);
    EXPECT_EQ(course().run()->problemIndex(), 0);

    // Once more while it runs: refused, with the reason.
    QString refusal;
    {
        ModalAnswers again{quelvartest::captureMessage(refusal)};
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("repeatCourse")),
                          Qt::LeftButton);
    }
    EXPECT_EQ(refusal, QStringLiteral("Quelvar1 runs a course already; stop it first, or open "
                                      "another simulator."));
    sheet->close();
    {
        ModalAnswers stop{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
    }
    // The second run's sheet is told from the first by its number, in its
    // title and in the name its saves offer; another course starts at one.
    ScoreSheetWindow* second = onlyScoreSheet();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), firstTitle + QStringLiteral(" - run 2"));
    QString offered;
    {
        ModalAnswers answers{[&](QDialog& dialog) {
            offered = qobject_cast<QFileDialog*>(&dialog)
                          ->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                          ->text();
            dialog.reject();
        }};
        QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("saveCsv")),
                          Qt::LeftButton);
    }
    EXPECT_EQ(offered, QStringLiteral("Score sheet Course ") + QString::fromStdString(code) +
                           QStringLiteral(" run 2.csv"));
    second->close();
    startFromFile(courseFile());
    {
        ModalAnswers stop{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
    }
    ASSERT_NE(onlyScoreSheet(), nullptr);
    EXPECT_EQ(onlyScoreSheet()->windowTitle(), QStringLiteral("Score Sheet - Three of a kind"));
    onlyScoreSheet()->close();
}

TEST_F(CourseRunnerTest, TheCommandLineStartsACourseFromAFileOrACode) {
    const std::string code = *courses::courseCode({123456789, 5, 70, 60});
    struct Case {
        const char* what;
        QString course;
        double firstRange;
        int problems;
    };
    const Case cases[] = {
        {"a code", QString::fromStdString(code), 517.0, 5},
        {"a file", courseFile(), 100.0, 3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CCommandLineInfo info;
        info.m_course = each.course;
        start(info);
        ASSERT_TRUE(course().isRunning());
        EXPECT_EQ(course().run()->course().problems.size(),
                  static_cast<std::size_t>(each.problems));
        EXPECT_EQ(activeView().state().m_dRange, each.firstRange);
        ModalAnswers stop{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        mainFrame().close();
        m_app.reset();
    }
}

TEST_F(CourseRunnerTest, ACourseThatCannotBeReadStartsNothingAtStartUp) {
    const QString tooLong = courseFile(QByteArray(70000, ' '));
    struct Case {
        const char* what;
        QString course;
        QString error;
    };
    const QString bad = scratchFile(QStringLiteral("bad.json"));
    quelvartest::writeFile(bad, "{\"version\": 1,\n \"name\": \"x\" \"problems\": []}");
    const Case cases[] = {
        {"a mistyped code", QStringLiteral("QC1-03NQK8N-020-070-T0060-2"),
         QStringLiteral("cannot start the course: course code \"QC1-03NQK8N-020-070-T0060-2\": the "
                        "course code does not check out: a character is mistyped, or two are "
                        "swapped")},
        {"a file that is no JSON", bad,
         QStringLiteral("cannot start the course: ") + bad +
             QStringLiteral(": line 2, column 14: expected ',' or '}' after an object member, "
                            "found '\"'")},
        {"a file too large", tooLong,
         QStringLiteral("cannot start the course: ") + tooLong +
             QStringLiteral(": the course file is 70000 bytes long, more than the limit of 65536 "
                            "bytes (64 KiB)")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CCommandLineInfo info;
        info.m_course = each.course;
        m_app = std::make_unique<CQuelvarApp>();
        ModalAnswers none;  // not even the About box comes
        EXPECT_FALSE(m_app->InitInstance(info));
        EXPECT_EQ(m_app->startupError(), each.error);
        EXPECT_EQ(m_app->mainFrame(), nullptr);
        EXPECT_TRUE(none.seen().isEmpty());
        m_app.reset();
    }
}

}  // namespace
