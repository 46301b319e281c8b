// Training > Practice Weak Spots... through the real main window: a history
// made here with one weak band gives a course in which that band has at
// least twice a uniform share, shown band by band, written as a listed
// course file in the data folder with its name and the day, started from it
// and opened again by Start Course; a time limit only when one is typed; a
// new name for a second course of the day; too little history told, with a
// normal new course offered instead; and the same from a club's server
// (without a test server that case skips, saying why).
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <vector>

#include "app/simulator/courserunner.h"
#include "app/simulator/coursesource.h"
#include "app/windows/hitchances.h"
#include "app/windows/weakspots.h"
#include "courses/coursefile.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/history/servertest.h"
#include "tests/support/dialogdriver.h"
#include "training/coach.h"

namespace {

using quelvartest::click;
using quelvartest::HistoryAppTest;
using quelvartest::ModalAnswers;
using quelvartest::timeOf;
using quelvartest::type;

constexpr int kBandFroms[] = {100, 200, 300, 400, 500, 600, 700, 800, 900};

history::ShotRecord drillShot(double range, std::int32_t estimate, bool hit) {
    training::FiredShot fired;
    fired.settings.zeroRange = 100 * std::clamp(static_cast<int>(estimate / 100), 1, 10);
    fired.range = range;
    fired.hit = hit;
    return history::shotRecordOf(fired, training::adviseShot(fired), TargetPicture::SoldierStanding,
                                 estimate, timeOf(QDateTime::currentDateTime().addSecs(-600)), 1);
}

// Twelve shots in each band, eleven hits judged 3 % long; but in `weak`
// two hits, judged 15 % long.
std::vector<history::ShotRecord> oneWeakBand(int weak) {
    std::vector<history::ShotRecord> shots;
    for (const int from : kBandFroms) {
        const double range = from + 50;
        const double off = from == weak ? 1.15 : 1.03;
        for (int shot = 0; shot < 12; ++shot) {
            shots.push_back(drillShot(range, static_cast<std::int32_t>(std::lround(range * off)),
                                      shot < (from == weak ? 2 : 11)));
        }
    }
    return shots;
}

int problemsIn(const std::vector<courses::Problem>& problems, int from) {
    const int to = from == 900 ? 1000 : from + 99;
    return static_cast<int>(std::count_if(problems.begin(), problems.end(), [&](const auto& p) {
        return p.range >= from && p.range <= to;
    }));
}

class WeakSpotsTest : public HistoryAppTest {
protected:
    void SetUp() override {
        HistoryAppTest::SetUp();
        // The data folder is the test program's: none of an earlier test's courses.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
    }
    void makeHistory(const std::vector<history::ShotRecord>& shots) {
        const auto made = history::History::open(m_historyPath);
        ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
        for (const history::ShotRecord& shot : shots) {
            ASSERT_TRUE(made->recordShot(shot)) << made->lastError().toStdString();
        }
    }
    CMainFrame& startTheTrainer() {
        CMainFrame& frame = startWithHistory();
        m_app->hitChances().setSettings({500, training::kDefaultChanceSeed, 10});
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        return frame;
    }
    CourseRunner& course() { return activeView().courseRunner(); }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
    static QString folder() { return madeCoursesFolder(); }

    // Practice Weak Spots, its modal runs answered by `answers` once the
    // history has been read.
    void practise(std::initializer_list<ModalAnswers::Answer> answers) {
        ModalAnswers modal(answers);
        trigger(ID_TRAINING_WEAKSPOTS);
        EXPECT_TRUE(QTest::qWaitFor([&] { return modal.remaining() == 0; }, 30000))
            << modal.remaining() << " answers left";
        QApplication::processEvents();
        activate();
    }
    // The rows of the dialog's table, each as its cells; and which are bold.
    static QList<QStringList> rowsOf(QDialog& dialog, QList<bool>* bold = nullptr) {
        QList<QStringList> rows;
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("bands"));
        if (table == nullptr) return rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                cells << table->item(row, column)->text();
            }
            rows << cells;
            if (bold != nullptr) *bold << table->item(row, 0)->font().bold();
        }
        return rows;
    }
    static std::optional<courses::CourseFile> readFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return courses::readCourseFile(file.readAll().toStdString());
    }
    void stopTheCourse() {
        ModalAnswers stop{[](QDialog& dialog) {
            qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::Yes)->click();
        }};
        trigger(ID_TRAINING_STOPCOURSE);
        activate();
    }
};

TEST_F(WeakSpotsTest, OneWeakBandGetsTwiceAUniformShareInACourseThatStartCourseOpens) {
    makeHistory(oneWeakBand(600));
    startTheTrainer();
    QList<QStringList> rows;
    QList<bool> bold;
    QString where;
    practise({[&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("WeakSpotsDialog"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Practice Weak Spots"));
        rows = rowsOf(dialog, &bold);
        where = dialog.findChild<QLabel*>(QStringLiteral("where"))->text();
        EXPECT_TRUE(quelvartest::fieldText(dialog, QStringLiteral("timeLimit")).isEmpty());
        click(dialog, QStringLiteral("IDOK"));
    }});

    // Band by band: its shots, hits and ranging error, its weight (the miss
    // rate and the ranging error's share of 20 %, and 0.25) and its problems.
    ASSERT_EQ(rows.size(), 9);
    // 747 m for 650: 14.9 % long; 10/12 + 14.9/20 + 0.25.
    EXPECT_EQ(rows[5].mid(0, 5), (QStringList{"600-699", "12", "16.7 %", "14.9 %", "1.83"}));
    // 155 m for 150: 3.3 % long; 1/12 + 3.3/20 + 0.25.
    EXPECT_EQ(rows[0].mid(0, 5), (QStringList{"100-199", "12", "91.7 %", "3.3 %", "0.50"}));
    EXPECT_EQ(bold, (QList<bool>{false, false, false, false, false, true, false, false, false}));
    int shared = 0;
    for (const QStringList& row : rows) shared += row[5].toInt();
    EXPECT_EQ(shared, 10);
    // At least twice a ninth of the ten problems: three.
    EXPECT_GE(rows[5][5].toInt(), 3);

    // Written as a listed course, named with the day, in the data folder.
    const QString path = QDir(folder()).filePath(QStringLiteral("weak-spots-%1.json").arg(today()));
    EXPECT_EQ(where, QStringLiteral("Kept as %1, which Start Course... opens again.")
                         .arg(QDir::toNativeSeparators(path)));
    const std::optional<courses::CourseFile> file = readFile(path);
    ASSERT_TRUE(file) << path.toStdString();
    EXPECT_EQ(file->name, "Weak spots of " + today().toStdString());
    ASSERT_TRUE(std::holds_alternative<std::vector<courses::Problem>>(file->content));
    const auto& problems = std::get<std::vector<courses::Problem>>(file->content);
    ASSERT_EQ(problems.size(), 10U);
    EXPECT_EQ(problemsIn(problems, 600), rows[5][5].toInt());
    EXPECT_GE(problemsIn(problems, 600) / 10.0, 2.0 / 9.0);
    for (const courses::Problem& problem : problems) {
        EXPECT_FALSE(problem.timeLimitSeconds.has_value());
    }

    // Started from its file on the simulator.
    ASSERT_TRUE(course().isRunning());
    EXPECT_EQ(course().run()->course(), courses::courseOf(*file));
    EXPECT_EQ(course().source()->file, path);
    EXPECT_EQ(activeView().state().m_dRange, problems[0].range);
    // Not again while it runs.
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_WEAKSPOTS)->isEnabled());
    stopTheCourse();
    EXPECT_TRUE(mainFrame().action(ID_TRAINING_WEAKSPOTS)->isEnabled());

    // Start Course opens the file again, and Browse starts in its folder.
    QString browsedIn;
    ModalAnswers answers{[&](QDialog& dialog) {
        ModalAnswers browse{[&](QDialog& files) {
            browsedIn = qobject_cast<QFileDialog*>(&files)->directory().path();
            files.reject();
        }};
        click(dialog, QStringLiteral("browse"));
        click(dialog, QStringLiteral("fromFile"));
        type(dialog, QStringLiteral("courseFile"), path);
        click(dialog, QStringLiteral("IDOK"));
    }};
    trigger(ID_TRAINING_STARTCOURSE);
    EXPECT_EQ(answers.remaining(), 0);
    activate();
    EXPECT_EQ(browsedIn, folder());
    ASSERT_TRUE(course().isRunning());
    EXPECT_EQ(course().run()->course(), courses::courseOf(*file));
    stopTheCourse();
}

TEST_F(WeakSpotsTest, ATimeLimitOnlyWhenTypedAndANewNameForTheDaysSecondCourse) {
    makeHistory(oneWeakBand(300));
    startTheTrainer();
    QString refusal;
    practise({[&](QDialog& dialog) {
                  type(dialog, QStringLiteral("timeLimit"), QStringLiteral("0"));
                  click(dialog, QStringLiteral("IDOK"));
                  EXPECT_TRUE(dialog.isVisible());
                  type(dialog, QStringLiteral("timeLimit"), QStringLiteral("45"));
                  click(dialog, QStringLiteral("IDOK"));
              },
              quelvartest::captureMessage(refusal)});
    EXPECT_EQ(refusal,
              QStringLiteral("Time limit (s): Please enter an integer between 1 and 3600."));
    ASSERT_TRUE(course().isRunning());
    for (const courses::Problem& problem : course().run()->course().problems) {
        EXPECT_EQ(problem.timeLimitSeconds, 45);
    }
    EXPECT_GE(problemsIn(course().run()->course().problems, 300), 3);
    stopTheCourse();

    // The day's second: a name of its own, the first file left as it was.
    const QString first =
        QDir(folder()).filePath(QStringLiteral("weak-spots-%1.json").arg(today()));
    const QByteArray firstBytes = quelvartest::fileBytes(first);
    practise({[&](QDialog& dialog) { click(dialog, QStringLiteral("IDOK")); }});
    const QString second =
        QDir(folder()).filePath(QStringLiteral("weak-spots-%1-2.json").arg(today()));
    const std::optional<courses::CourseFile> file = readFile(second);
    ASSERT_TRUE(file) << second.toStdString();
    EXPECT_EQ(file->name, "Weak spots of " + today().toStdString() + " (2)");
    EXPECT_EQ(quelvartest::fileBytes(first), firstBytes);
    ASSERT_TRUE(course().isRunning());
    EXPECT_EQ(course().run()->course().name, file->name);
    stopTheCourse();

    // Cancel writes and starts nothing.
    practise({ModalAnswers::reject()});
    EXPECT_FALSE(course().isRunning());
    EXPECT_FALSE(QFile::exists(
        QDir(folder()).filePath(QStringLiteral("weak-spots-%1-3.json").arg(today()))));
}

TEST_F(WeakSpotsTest, TooLittleHistoryIsToldAndANormalNewCourseOffered) {
    // Only two bands with five shots or more.
    std::vector<history::ShotRecord> shots;
    for (int shot = 0; shot < 6; ++shot) {
        shots.push_back(drillShot(250, 260, true));
        shots.push_back(drillShot(650, 700, false));
    }
    shots.push_back(drillShot(850, 800, true));
    makeHistory(shots);
    startTheTrainer();
    QString told;
    bool newCourseChosen = false;
    practise({[&](QDialog& dialog) {
                  auto* box = qobject_cast<QMessageBox*>(&dialog);
                  ASSERT_NE(box, nullptr);
                  told = box->text();
                  box->button(QMessageBox::Yes)->click();
              },
              [&](QDialog& dialog) {
                  EXPECT_EQ(dialog.objectName(), QStringLiteral("StartCourseDialog"));
                  newCourseChosen =
                      dialog.findChild<QRadioButton*>(QStringLiteral("generate"))->isChecked();
                  dialog.reject();
              }});
    EXPECT_EQ(told, QStringLiteral(
                        "There is too little training history for a course of your weak spots "
                        "yet: it needs at least 5 shots in each of 3 bands of the range, and 2 "
                        "bands have them.\n\nDraw a normal new course instead?"));
    EXPECT_TRUE(newCourseChosen);
    EXPECT_FALSE(course().isRunning());
    EXPECT_FALSE(QFileInfo::exists(folder()));

    // No: nothing more.
    practise({[](QDialog& dialog) {
        qobject_cast<QMessageBox*>(&dialog)->button(QMessageBox::No)->click();
    }});
    EXPECT_FALSE(course().isRunning());
}

TEST_F(WeakSpotsTest, TheCourseIsOfTheShooterTheSimulatorShootsFor) {
    {
        history::OpenOptions options;
        options.path = m_historyPath;
        options.firstShooter = QStringLiteral("Instructor");
        const auto made = history::History::open(options);
        const auto sam = made->addShooter(QStringLiteral("Sam"));
        ASSERT_TRUE(sam);
        for (const history::ShotRecord& shot : oneWeakBand(300)) {
            ASSERT_TRUE(made->recordShot(shot));
        }
        for (history::ShotRecord shot : oneWeakBand(800)) {
            shot.shooter = sam->id;
            ASSERT_TRUE(made->recordShot(shot));
        }
    }
    startTheTrainer();
    const auto weakestOf = [this] {
        QString weakest;
        practise({[&](QDialog& dialog) {
            QList<bool> bold;
            const QList<QStringList> rows = rowsOf(dialog, &bold);
            for (int row = 0; row < rows.size(); ++row) {
                if (bold.value(row)) weakest = rows[row][0];
            }
            dialog.reject();
        }});
        return weakest;
    };
    EXPECT_EQ(weakestOf(), QStringLiteral("300-399"));
    // A simulator opened once Sam is shooting shoots for Sam.
    const std::vector<history::ShooterRecord> shooters = history().shooters();
    const auto sam = std::find_if(shooters.begin(), shooters.end(),
                                  [](const auto& one) { return one.name == "Sam"; });
    ASSERT_NE(sam, shooters.end());
    history().chooseShooter(*sam);
    newSimulator();
    EXPECT_EQ(weakestOf(), QStringLiteral("800-899"));
}

TEST_F(WeakSpotsTest, FromAClubsServerTheWeakBandGetsItsShareToo) {
    QUELVAR_NEED_SERVER();
    quelvartest::ScratchDatabase database;
    ASSERT_TRUE(database.made());
    makeServerHistory(database.url(), oneWeakBand(700));
    startTheTrainer();
    ASSERT_TRUE(history().isOnServer());
    QList<QStringList> rows;
    QList<bool> bold;
    practise({[&](QDialog& dialog) {
        rows = rowsOf(dialog, &bold);
        click(dialog, QStringLiteral("IDOK"));
    }});
    ASSERT_EQ(rows.size(), 9);
    // 862 m for 750: 14.9 % long, two hits of twelve.
    EXPECT_EQ(rows[6].mid(0, 4), (QStringList{"700-799", "12", "16.7 %", "14.9 %"}));
    EXPECT_EQ(bold, (QList<bool>{false, false, false, false, false, false, true, false, false}));
    ASSERT_TRUE(course().isRunning());
    const std::vector<courses::Problem>& problems = course().run()->course().problems;
    ASSERT_EQ(problems.size(), 10U);
    EXPECT_GE(problemsIn(problems, 700), 3);
    EXPECT_TRUE(QFile::exists(course().source()->file));
    stopTheCourse();
}

TEST(WeakSpotCourseName, TakesTheFirstNameNotThere) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path;
    QString name;
    ASSERT_TRUE(weakSpotCourseName(scratch.path(), QStringLiteral("2024-05-01"), &path, &name));
    EXPECT_EQ(path, scratch.filePath(QStringLiteral("weak-spots-2024-05-01.json")));
    EXPECT_EQ(name, QStringLiteral("Weak spots of 2024-05-01"));
    quelvartest::writeBytes(path, "{}");
    // A link to nothing is there too.
    ASSERT_TRUE(QFile::link(scratch.filePath(QStringLiteral("gone")),
                            scratch.filePath(QStringLiteral("weak-spots-2024-05-01-2.json"))));
    ASSERT_TRUE(weakSpotCourseName(scratch.path(), QStringLiteral("2024-05-01"), &path, &name));
    EXPECT_EQ(path, scratch.filePath(QStringLiteral("weak-spots-2024-05-01-3.json")));
    EXPECT_EQ(name, QStringLiteral("Weak spots of 2024-05-01 (3)"));
}

}  // namespace
