// The training history as the trainer keeps it, through the real main
// window: opened after the first paint and before any shot, every shot in
// the file before its report shows, field by field; every fault (a file that
// is no history of ours, a newer one, a place that cannot be written, a disk
// that fills up) keeps the trainer running and is told once, in the panel and
// the status bar and never in a box nor right after a shot; the course runs
// through the same owner; and the trainer as a child process, killed with
// SIGKILL or run twice at once on one file, loses no shot it reported, which
// the Progress window of the next run then counts.
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>

#include <signal.h>

#include <chrono>
#include <set>
#include <string>

#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "history/schema.h"
#include "tests/app/coursetest.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "training/drill.h"

namespace {

using namespace std::chrono_literals;
using quelvartest::ChildProcess;
using quelvartest::fileBytes;
using quelvartest::folderEntries;
using quelvartest::HistoryAppTest;
using quelvartest::integrityCheck;
using quelvartest::madeShot;
using quelvartest::ModalAnswers;
using quelvartest::RawDatabase;
using quelvartest::timeOf;
using quelvartest::writeBytes;

class TrainingHistoryTest : public HistoryAppTest {
protected:
    // The shots in the file now, read by another connection.
    history::ShotList shotsInFile(const QString& path) {
        history::ShotList list;
        const QString copy = scratchFile(QStringLiteral("reading-%1.sqlite").arg(++m_reads));
        // Read through a history of its own on a copy, so the file under test
        // gets no session of the reader's.
        if (!QFile::copy(path, copy)) {
            ADD_FAILURE() << "cannot copy " << path.toStdString();
            return list;
        }
        QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
        const auto reader = history::History::open(copy);
        EXPECT_TRUE(reader->isReady()) << reader->reason().toStdString();
        return reader->shots();
    }
    qint64 shotCount(const QString& path) {
        RawDatabase raw(path);
        return raw.value(QStringLiteral("SELECT count(*) FROM shots")).toLongLong();
    }

    int m_reads = 0;
};

TEST_F(TrainingHistoryTest, OpensAfterTheFirstPaintAndBeforeAnyShot) {
    ModalAnswers answers{ModalAnswers::accept()};
    m_app = std::make_unique<CQuelvarApp>();
    ASSERT_TRUE(m_app->InitInstance({}));
    // Start-up shows the scope first: nothing is opened, nothing is made.
    EXPECT_FALSE(history().isOpened());
    EXPECT_FALSE(QFileInfo::exists(m_historyPath));
    EXPECT_EQ(history().path(), m_historyPath);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainFrame()));
    EXPECT_EVENTUALLY(history().isOpened());
    EXPECT_TRUE(history().isReady()) << history().reason().toStdString();
    EXPECT_TRUE(QFileInfo(m_historyPath).isFile());
    EXPECT_TRUE(history().notices().isEmpty());
    EXPECT_EQ(panelNotice(), QString());
    EXPECT_EQ(shotCount(m_historyPath), 0);
}

TEST_F(TrainingHistoryTest, EveryShotIsInTheFileBeforeItsReportIsShown) {
    startWithHistory();
    CShotDialog1& view = activeView();
    // What the panel would show: as it is about to, the shot is read back
    // from the file by another connection.
    std::vector<qint64> countsAtReport;
    QObject::connect(&view, &CShotDialog1::reportChanged, &view,
                     [&] { countsAtReport.push_back(shotCount(m_historyPath)); });
    for (int shot = 0; shot < 3; ++shot) {
        fire();
    }
    EXPECT_EQ(countsAtReport, (std::vector<qint64>{1, 2, 3}));
}

TEST_F(TrainingHistoryTest, AShotReadsBackFieldByField) {
    startWithHistory();
    const history::Time before = TrainingHistory::now();
    // The first simulator at its start: no drill.
    fire();
    // A second simulator, a new situation and the drill with an estimate.
    CShotDialog1& second = newSimulator();
    trigger(ID_FIRE_NEWSITUATION);
    second.state().m_nElevation = 12;
    second.state().m_nWindage = -7;
    second.state().m_nZeroRange = 300;
    trigger(ID_TRAINING_DRILL);
    second.setEstimateText(QStringLiteral("437"));
    fire();
    const history::Time after = TrainingHistory::now();

    const history::ShotList list = shotsInFile(m_historyPath);
    ASSERT_EQ(list.shots.size(), 2u);
    EXPECT_EQ(list.skipped, 0);
    const auto& views = mainFrame().childFrames();
    ASSERT_EQ(views.size(), 2);
    struct Case {
        const char* what;
        CShotDialog1& view;
        int simulator;
        std::optional<std::int32_t> estimate;
    };
    const Case cases[] = {
        {"the first simulator's shot", views[0]->view(), 1, std::nullopt},
        {"the second's, in the drill", views[1]->view(), 2, 437},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        const history::ShotRecord& shot = list.shots[index];
        const training::ShotReport& report = *c.view.session().lastShot();
        EXPECT_EQ(history().simulatorOf(c.view), c.simulator);
        EXPECT_EQ(history().lastShotOf(c.view), shot.id);
        EXPECT_EQ(shot.simulator, c.simulator);
        EXPECT_EQ(shot.session, history().history()->session());
        EXPECT_GE(shot.time, before);
        EXPECT_LE(shot.time, after);
        EXPECT_EQ(shot.fired, report.shot);
        EXPECT_EQ(shot.picture, c.view.state().m_bmpTarget);
        EXPECT_EQ(shot.impact, report.advice.solution.impact);
        EXPECT_EQ(shot.dialFit, report.advice.dialFit);
        EXPECT_EQ(shot.solution, report.advice.solution.clicks);
        EXPECT_EQ(shot.correction, report.advice.solution.correction);
        EXPECT_EQ(shot.estimate, c.estimate);
    }
    // The settings the second shot was fired with, as they were.
    EXPECT_EQ(list.shots[1].fired.settings.zeroRange, 300);
    EXPECT_EQ(list.shots[1].fired.settings.elevation, 12);
    EXPECT_EQ(list.shots[1].fired.settings.windage, -7);
    EXPECT_EQ(list.shots[1].fired.range, second.state().m_dRange);
}

// What opening finds, each case on a fresh start: the trainer goes on, with a
// new history or without one, and says so once, in the panel and the status
// bar and in no box; shots are fired all the same.
TEST_F(TrainingHistoryTest, EveryFaultAtOpeningKeepsTheTrainerRunningToldOnce) {
    struct Case {
        const char* what;
        QString path;
        std::function<void(const QString& path)> make;
        bool ready;          // a new history started
        const char* told;    // a piece of the one notice
        const char* keptAs;  // the start of the name of the file moved aside, if one is
        bool untouched;      // the file found is left as it was
    };
    const QString plainFile = scratchFile(QStringLiteral("plain-file"));
    writeBytes(plainFile, "a regular file, not a folder");
    const Case cases[] = {
        {"a file that is no database", scratchFile(QStringLiteral("garbage.sqlite")),
         [](const QString& path) {
             writeBytes(path, QByteArray("range notes, not a database\n").repeated(300));
         },
         true, "was not a database", "garbage.sqlite.not-a-database-", false},
        {"another program's SQLite file", scratchFile(QStringLiteral("foreign.sqlite")),
         [](const QString& path) {
             RawDatabase raw(path);
             raw.exec(QStringLiteral("CREATE TABLE recipes (name TEXT)"));
             raw.exec(QStringLiteral("INSERT INTO recipes VALUES ('bread')"));
         },
         true, "It was kept as", "foreign.sqlite.not-quelvar-", false},
        {"a history of a newer schema", scratchFile(QStringLiteral("newer.sqlite")),
         [](const QString& path) {
             ASSERT_TRUE(history::History::open(path)->isReady());
             RawDatabase raw(path);
             raw.exec(QStringLiteral("PRAGMA user_version=%1").arg(history::schema::kVersion + 5));
         },
         false, "made by a newer quelvar", nullptr, true},
        {"a folder through a regular file", plainFile + QStringLiteral("/history.sqlite"),
         [](const QString&) {}, false, "goes on without history", nullptr, false},
        {"a folder in the file's place", scratchFile(QStringLiteral("a-folder")),
         [](const QString& path) { QDir().mkpath(path); }, false, "goes on without history",
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(c.path);
        const QByteArray before = QFileInfo(c.path).isFile() ? fileBytes(c.path) : QByteArray();
        history::OpenOptions options;
        options.path = c.path;
        startWith(options);
        EXPECT_EQ(history().isReady(), c.ready) << history().reason().toStdString();
        EXPECT_EQ(history().isDisabled(), !c.ready);
        ASSERT_EQ(history().notices().size(), 1);
        const QString notice = history().notices().constFirst();
        EXPECT_TRUE(notice.contains(QLatin1String(c.told))) << notice.toStdString();
        EXPECT_EQ(panelNotice(), notice);
        EXPECT_EQ(mainFrame().messageText(), notice);
        // Without a history there is nothing to export or clear.
        EXPECT_EQ(mainFrame().action(ID_TRAINING_EXPORT)->isEnabled(), c.ready);
        EXPECT_EQ(mainFrame().action(ID_TRAINING_CLEAR)->isEnabled(), c.ready);
        EXPECT_TRUE(mainFrame().action(ID_TRAINING_PROGRESS)->isEnabled());

        // The trainer goes on: shots are fired, drawn and reported, and
        // nothing more is said (no ModalAnswers: any box fails the test).
        for (int shot = 0; shot < 4; ++shot) {
            fire();
            trigger(ID_FIRE_NEWSITUATION);
        }
        EXPECT_TRUE(activeView().session().lastShot() == std::nullopt);
        EXPECT_EQ(activeView().session().score().shots(), 4);
        EXPECT_EQ(history().notices().size(), 1);
        if (c.ready) {
            EXPECT_EQ(shotCount(history().path()), 4);
            EXPECT_EQ(history().path(), c.path);
        }
        if (c.keptAs != nullptr) {
            const QStringList aside =
                folderEntries(QFileInfo(c.path).path())
                    .filter(QRegularExpression(QStringLiteral("^") + QLatin1String(c.keptAs)));
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(notice.contains(aside[0])) << notice.toStdString();
            EXPECT_EQ(fileBytes(QFileInfo(c.path).dir().filePath(aside[0])), before);
        }
        const bool found = !before.isEmpty();
        m_app.reset();
        if (c.untouched) {
            EXPECT_EQ(fileBytes(c.path), before);
        } else if (!found) {
            EXPECT_EQ(fileBytes(plainFile), "a regular file, not a folder");
        }
    }
}

// The disk fills up in the middle of a run (the file's page ceiling fails a
// write as a full disk does): every shot written before is kept, the trainer
// goes on, and the one notice waits until the scope is drawn anew, never
// coming right after the shot it was written for.
TEST_F(TrainingHistoryTest, AFullDiskIsToldOnceAndNotRightAfterTheShot) {
    // Each table and index takes a page of its own; a few pages more hold
    // some shots, then the file is full.
    history::OpenOptions options;
    options.path = m_historyPath;
    options.maxPageCount = 18;
    startWith(options);
    ASSERT_TRUE(history().isReady()) << history().reason().toStdString();
    ASSERT_TRUE(history().notices().isEmpty());
    int reported = 0;
    int written = 0;
    while (history().isReady() && reported < 5000) {
        fire();
        ++reported;
        if (history().lastShotOf(activeView())) ++written;
    }
    ASSERT_TRUE(history().isDisabled()) << "the file never filled up";
    // Right after the shot whose write failed: its report shows, and the
    // notice waits.
    EXPECT_TRUE(activeView().session().lastShot().has_value());
    EXPECT_TRUE(history().notices().isEmpty());
    EXPECT_EQ(panelNotice(), QString());
    EXPECT_NE(mainFrame().messageText().left(11), QStringLiteral("The history"));
    fire();  // more shots: no more words, nothing written
    EXPECT_TRUE(history().notices().isEmpty());
    // Nothing is left to export or clear in this run.
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_EXPORT)->isEnabled());
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_CLEAR)->isEnabled());

    // The shooter aims again: the scope is drawn anew, and the notice comes.
    trigger(ID_TRAINING_LEFT);
    ASSERT_EQ(history().notices().size(), 1);
    const QString notice = history().notices().constFirst();
    EXPECT_TRUE(notice.contains(QStringLiteral("could not be written"))) << notice.toStdString();
    EXPECT_EQ(panelNotice(), notice);
    EXPECT_EQ(mainFrame().messageText(), notice);
    for (int shot = 0; shot < 3; ++shot) {
        fire();
        trigger(ID_TRAINING_RIGHT);
    }
    EXPECT_EQ(history().notices().size(), 1);

    // The Progress window shows what was kept, and says the rest was not.
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.figures().totals.shots, written);
    EXPECT_TRUE(totalsOf(window).contains(
        QStringLiteral("These are the shots kept before the history stopped being written")))
        << totalsOf(window).toStdString();
    window.close();

    // Every shot reported written is in the file, and the file is whole.
    m_app.reset();
    EXPECT_GT(written, 0);
    EXPECT_EQ(shotCount(m_historyPath), written);
    EXPECT_EQ(integrityCheck(m_historyPath), QStringLiteral("ok"));
}

// A shot fired before the first paint's opening: the history opens on the
// spot and keeps it; what the opening found waits for the next scene.
TEST_F(TrainingHistoryTest, AShotBeforeTheOpeningIsKeptAndWhatOpeningFoundWaits) {
    writeBytes(m_historyPath, QByteArray("not a database at all\n").repeated(100));
    ModalAnswers answers{ModalAnswers::accept()};
    m_app = std::make_unique<CQuelvarApp>();
    ASSERT_TRUE(m_app->InitInstance({}));
    ASSERT_FALSE(history().isOpened());
    mainFrame().routeCommand(ID_FIRE_SHOT);
    EXPECT_TRUE(history().isReady());
    EXPECT_TRUE(history().lastShotOf(activeView()).has_value());
    EXPECT_TRUE(history().notices().isEmpty());

    mainFrame().routeCommand(ID_TRAINING_UP);
    ASSERT_EQ(history().notices().size(), 1);
    EXPECT_TRUE(history().notices()[0].contains(QStringLiteral("was not a database")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainFrame()));
    QApplication::processEvents();
    EXPECT_EQ(history().notices().size(), 1);  // the first paint opens nothing more
    EXPECT_EQ(shotCount(m_historyPath), 1);
}

// The course runs go through the same owner: a run, its problems with the
// shots they were shot with, its end; and without a history they do nothing.
TEST_F(TrainingHistoryTest, ACourseRunIsWrittenThroughTheOwnerWithItsShots) {
    startWithHistory();
    CShotDialog1& view = activeView();
    history::CourseRunRecord run;
    run.simulator = history().simulatorOf(view);
    run.courseName = "Dusk at the range";
    run.problems = 2;
    run.started = TrainingHistory::now();
    const std::optional<std::int64_t> runId = history().startCourseRun(run);
    ASSERT_TRUE(runId) << history().history()->lastError().toStdString();

    std::vector<std::int64_t> recorded;
    QObject::connect(&history(), &TrainingHistory::shotRecorded, &view,
                     [&](CShotDialog1* shooter, std::int64_t id) {
                         EXPECT_EQ(shooter, &view);
                         recorded.push_back(id);
                     });
    for (int index = 0; index < 2; ++index) {
        fire();
        const training::ShotReport& report = *view.session().lastShot();
        history::ProblemRecord problem;
        problem.index = index;
        problem.result.problem.range = static_cast<int>(view.state().m_dRange);
        problem.result.problem.picture = view.state().m_bmpTarget;
        problem.result.hit = report.shot.hit;
        problem.result.impact =
            Point{report.advice.solution.impact.dx, report.advice.solution.impact.dy};
        problem.shot = history().lastShotOf(view);
        ASSERT_TRUE(history().recordProblem(*runId, problem))
            << history().history()->lastError().toStdString();
    }
    ASSERT_TRUE(history().endCourseRun(*runId, history::RunOutcome::Finished));
    ASSERT_EQ(recorded.size(), 2u);

    const history::RunList runs = history().history()->courseRuns();
    ASSERT_EQ(runs.runs.size(), 1u);
    const history::CourseRunRecord& back = runs.runs[0];
    EXPECT_EQ(back.courseName, "Dusk at the range");
    EXPECT_EQ(back.simulator, 1);
    EXPECT_EQ(back.outcome, history::RunOutcome::Finished);
    ASSERT_EQ(back.results.size(), 2u);
    EXPECT_EQ(back.results[0].shot, recorded[0]);
    EXPECT_EQ(back.results[1].shot, recorded[1]);
}

// A course shot in a simulator window is kept as it goes, without any call
// of the test's: the run when it starts, each problem with the shot it was
// shot with (none when the time ran out), and how it ended, finished or
// stopped.
TEST_F(TrainingHistoryTest, ACourseShotInAWindowIsKeptProblemByProblem) {
    startWithHistory();
    CShotDialog1& view = activeView();
    quelvartest::HandClock clock;
    view.setCourseClock(clock.clock());
    std::vector<std::int64_t> recorded;
    QObject::connect(&history(), &TrainingHistory::shotRecorded, &view,
                     [&](CShotDialog1*, std::int64_t id) { recorded.push_back(id); });

    CourseSource listed;
    listed.course.name = "Three at the edge";
    listed.course.problems = {{100, 0, 0, TargetPicture::SoldierStanding, std::nullopt},
                              {400, 10, 90, TargetPicture::SoldierKneeling, 5},
                              {1000, 40, 359, TargetPicture::Hostage, std::nullopt}};
    ASSERT_TRUE(view.startCourse(listed));
    trigger(ID_FIRE_SHOT);
    trigger(ID_TRAINING_NEXTPROBLEM);
    clock.advance(6s);  // problem 2's five seconds run out
    view.courseRunner().tick();
    ASSERT_EQ(view.courseRunner().phase(), CourseRunner::Phase::Shown);
    trigger(ID_TRAINING_NEXTPROBLEM);
    trigger(ID_FIRE_SHOT);
    trigger(ID_TRAINING_NEXTPROBLEM);  // after the last: the score sheet
    ASSERT_FALSE(view.courseRunner().isRunning());
    ASSERT_EQ(recorded.size(), 2u);

    // A generated course, stopped after its first problem.
    const std::optional<CourseSource> generated =
        courseFromCode(QStringLiteral("QC1-03NQK8N-005-070-T0060-V"));
    ASSERT_TRUE(generated);
    ASSERT_TRUE(view.startCourse(*generated));
    trigger(ID_FIRE_SHOT);
    ASSERT_TRUE(view.courseRunner().stop());
    ASSERT_EQ(recorded.size(), 3u);

    const history::RunList runs = history().history()->courseRuns();
    ASSERT_EQ(runs.runs.size(), 2u);
    const history::CourseRunRecord& first = runs.runs[0];
    EXPECT_EQ(first.courseName, "Three at the edge");
    EXPECT_EQ(first.courseCode, "");
    EXPECT_EQ(first.simulator, history().simulatorOf(view));
    EXPECT_EQ(first.problems, 3);
    EXPECT_EQ(first.outcome, history::RunOutcome::Finished);
    EXPECT_TRUE(first.ended);
    ASSERT_EQ(first.results.size(), 3u);
    EXPECT_EQ(first.results[0].index, 0);
    EXPECT_EQ(first.results[0].shot, recorded[0]);
    EXPECT_TRUE(first.results[0].result.hit);  // 100 m at the zero of 100: a hit
    EXPECT_EQ(first.results[1].shot, std::nullopt);
    EXPECT_TRUE(first.results[1].result.outOfTime);
    EXPECT_FALSE(first.results[1].result.hit);
    EXPECT_EQ(first.results[1].result.problem, listed.course.problems[1]);
    EXPECT_EQ(first.results[2].shot, recorded[1]);
    EXPECT_EQ(first.results[2].result.problem.range, 1000);

    const history::CourseRunRecord& second = runs.runs[1];
    EXPECT_EQ(second.courseCode, generated->code().toStdString());
    EXPECT_EQ(second.problems, 5);
    EXPECT_EQ(second.outcome, history::RunOutcome::Stopped);
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(second.results[0].shot, recorded[2]);
}

// Quitting during a course says what becomes of the run, and it does: kept
// in the history, marked stopped, with the problems ended so far; without a
// history, lost. No score sheet comes up while the program ends.
TEST_F(TrainingHistoryTest, QuittingDuringACourseSaysWhatBecomesOfTheRun) {
    struct Case {
        const char* what;
        bool withHistory;
        QString asks;
    };
    const Case cases[] = {
        {"with a history", true,
         QStringLiteral("Stop the course \"Course QC1-03NQK8N-005-070-T0060-V\" and quit? The "
                        "problems ended so far are kept in the training history, marked stopped; "
                        "no score sheet comes up.")},
        {"without one", false,
         QStringLiteral("Stop the course \"Course QC1-03NQK8N-005-070-T0060-V\" and quit? The "
                        "problems ended so far are not kept: this run has no training history. "
                        "No score sheet comes up.")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        history::OpenOptions options;
        if (!each.withHistory) {
            writeBytes(scratchFile(QStringLiteral("plain")), "x");
            options.path = scratchFile(QStringLiteral("plain")) + QStringLiteral("/history.sqlite");
        }
        startWith(options);
        ASSERT_EQ(history().isReady(), each.withHistory);
        const std::size_t runsBefore =
            each.withHistory ? history().history()->courseRuns().runs.size() : 0;
        // Two simulators on a course each: both are asked about, and one No
        // keeps both going and the program open.
        for (int simulator = 0; simulator < 2; ++simulator) {
            if (simulator == 1) {
                newSimulator();
            }
            const std::optional<CourseSource> course =
                courseFromCode(QStringLiteral("QC1-03NQK8N-005-070-T0060-V"));
            ASSERT_TRUE(course);
            ASSERT_TRUE(activeView().startCourse(*course));
            trigger(ID_FIRE_SHOT);
        }
        QStringList asked;
        {
            ModalAnswers answers{[&](QDialog& dialog) {
                                     auto* box = qobject_cast<QMessageBox*>(&dialog);
                                     ASSERT_NE(box, nullptr);
                                     asked << box->text();
                                     box->button(QMessageBox::Yes)->click();
                                 },
                                 [&](QDialog& dialog) {
                                     auto* box = qobject_cast<QMessageBox*>(&dialog);
                                     ASSERT_NE(box, nullptr);
                                     asked << box->text();
                                     box->button(QMessageBox::No)->click();
                                 }};
            mainFrame().close();
            EXPECT_EQ(answers.remaining(), 0);
        }
        EXPECT_EQ(asked, QStringList({each.asks, each.asks}));
        EXPECT_TRUE(mainFrame().isVisible());
        ASSERT_EQ(mainFrame().childFrames().size(), 2);
        for (CChildFrame* child : mainFrame().childFrames()) {
            EXPECT_TRUE(child->view().courseRunner().isRunning());
        }

        {
            ModalAnswers yes{
                [](QDialog& dialog) {
                    qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
                },
                [](QDialog& dialog) {
                    qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
                }};
            mainFrame().close();
            EXPECT_EQ(yes.remaining(), 0);
        }
        QApplication::processEvents();
        EXPECT_FALSE(mainFrame().isVisible());
        EXPECT_TRUE(mainFrame().scoreSheets().isEmpty());
        if (each.withHistory) {
            const history::RunList runs = history().history()->courseRuns();
            ASSERT_EQ(runs.runs.size(), runsBefore + 2);
            for (std::size_t run = runsBefore; run < runs.runs.size(); ++run) {
                EXPECT_EQ(runs.runs[run].outcome, history::RunOutcome::Stopped);
                ASSERT_EQ(runs.runs[run].results.size(), 1u);
                EXPECT_TRUE(runs.runs[run].results[0].shot);
            }
        }
        m_app.reset();
    }
}

TEST_F(TrainingHistoryTest, WithoutAHistoryTheCourseCallsDoNothing) {
    history::OpenOptions options;
    options.path = scratchFile(QStringLiteral("plain")) + QStringLiteral("/history.sqlite");
    writeBytes(scratchFile(QStringLiteral("plain")), "x");
    startWith(options);
    ASSERT_TRUE(history().isDisabled());
    history::CourseRunRecord run;
    run.courseName = "Any";
    run.problems = 1;
    run.started = TrainingHistory::now();
    EXPECT_EQ(history().startCourseRun(run), std::nullopt);
    EXPECT_FALSE(history().recordProblem(1, {}));
    EXPECT_FALSE(history().endCourseRun(1, history::RunOutcome::Stopped));
    fire();
    EXPECT_EQ(history().lastShotOf(activeView()), std::nullopt);
    EXPECT_EQ(history().notices().size(), 1);
}

// ---------------------------------------------------------------------------
// The trainer as a process of its own

class TrainerProcessTest : public TrainingHistoryTest {
protected:
    static std::vector<std::string> shooter(int shots) {
        return {HISTORY_SHOOTER, std::to_string(shots)};
    }
    // The ids the child reported, until `count` of them (or its end).
    static std::vector<std::int64_t> reportedShots(ChildProcess& child, int count,
                                                   std::int64_t* session = nullptr) {
        std::vector<std::int64_t> ids;
        const std::optional<std::string> ready = child.readLine(60s);
        EXPECT_TRUE(ready && ready->rfind("ready ", 0) == 0) << ready.value_or("<nothing>");
        if (session != nullptr && ready) *session = std::stoll(ready->substr(6));
        while (static_cast<int>(ids.size()) < count) {
            const std::optional<std::string> line = child.readLine(60s);
            if (!line || *line == "done") break;
            EXPECT_EQ(line->rfind("shot ", 0), 0u) << *line;
            const bool unwritten = line->rfind("shot unwritten", 0) == 0;
            EXPECT_FALSE(unwritten) << *line;
            if (line->rfind("shot ", 0) == 0 && !unwritten) {
                ids.push_back(std::stoll(line->substr(5)));
            }
        }
        return ids;
    }
    std::set<std::int64_t> idsInFile() {
        std::set<std::int64_t> ids;
        RawDatabase raw(m_historyPath);
        QSqlQuery query(raw.database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT id FROM shots")));
        while (query.next()) ids.insert(query.value(0).toLongLong());
        return ids;
    }
};

// Killed at three moments, one after another on the same file: after its
// first shot, a few shots on, and many. Each time, every shot whose report
// it showed is in the file and the file passes the integrity check; the next
// run (here, in the test's own process) counts them all in its Progress
// window.
TEST_F(TrainerProcessTest, AKilledTrainerLosesNoShotItReported) {
    std::set<std::int64_t> reported;
    for (const int count : {1, 7, 60}) {
        SCOPED_TRACE(count);
        ChildProcess child(shooter(0));
        ASSERT_TRUE(child.started());
        const std::vector<std::int64_t> ids = reportedShots(child, count);
        child.kill();
        EXPECT_EQ(child.wait(), -SIGKILL);
        ASSERT_EQ(static_cast<int>(ids.size()), count);
        reported.insert(ids.begin(), ids.end());
        EXPECT_EQ(integrityCheck(m_historyPath), QStringLiteral("ok"));
        const std::set<std::int64_t> inFile = idsInFile();
        for (const std::int64_t id : reported) {
            EXPECT_TRUE(inFile.count(id) == 1) << "shot " << id << " was reported, then lost";
        }
    }
    const qint64 inFile = shotCount(m_historyPath);
    EXPECT_GE(inFile, static_cast<qint64>(reported.size()));

    startWithHistory();
    ASSERT_TRUE(history().isReady()) << history().reason().toStdString();
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.figures().totals.shots, inFile);
    EXPECT_TRUE(totalsOf(window).startsWith(QStringLiteral("%1 shots").arg(inFile)))
        << totalsOf(window).toStdString();
    window.close();
}

TEST_F(TrainerProcessTest, TwoTrainersWritingAtOnceLoseNoShot) {
    constexpr int kShots = 40;
    std::int64_t firstSession = 0;
    std::int64_t secondSession = 0;
    ChildProcess first(shooter(kShots));
    ChildProcess second(shooter(kShots));
    ASSERT_TRUE(first.started() && second.started());
    const std::vector<std::int64_t> a = reportedShots(first, kShots, &firstSession);
    const std::vector<std::int64_t> b = reportedShots(second, kShots, &secondSession);
    EXPECT_EQ(first.readLine(60s), std::optional<std::string>("done"));
    EXPECT_EQ(second.readLine(60s), std::optional<std::string>("done"));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(a.size(), static_cast<std::size_t>(kShots));
    EXPECT_EQ(b.size(), static_cast<std::size_t>(kShots));
    EXPECT_NE(firstSession, secondSession);

    std::set<std::int64_t> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(2 * kShots));
    EXPECT_EQ(idsInFile(), all);
    EXPECT_EQ(integrityCheck(m_historyPath), QStringLiteral("ok"));
    RawDatabase raw(m_historyPath);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(DISTINCT session) FROM shots")).toInt(), 2);
}

// From an empty folder: shots fired in one run of the trainer are in the
// Progress window of the next, hits and all.
TEST_F(TrainingHistoryTest, ShotsOfOneRunAreInTheProgressWindowOfTheNext) {
    startWithHistory();
    int hits = 0;
    for (int shot = 0; shot < 5; ++shot) {
        fire();
        hits += activeView().session().lastShot()->shot.hit ? 1 : 0;
        trigger(ID_FIRE_NEWSITUATION);
    }
    m_app.reset();

    startWithHistory();
    ProgressWindow& window = openProgress();
    EXPECT_EQ(window.figures().totals.shots, 5);
    EXPECT_EQ(window.figures().totals.hits, hits);
    window.close();
}

}  // namespace
