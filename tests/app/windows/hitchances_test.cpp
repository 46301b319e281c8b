// The coach's hit chances in the program, through the real windows: the
// Progress window's expected rate beside the actual one in each band, for
// the picture and the period chosen, from a history made here; the Shot
// Report's chance after a drill shot, and its word for a band without
// enough estimates; and the chances worked out off the event loop, never
// inside a shot's handling, once per change of the history. The same on a
// club's server (without a test server that case skips, saying why).
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <vector>

#include "app/windows/hitchances.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/history/servertest.h"
#include "tests/support/core/listeddraws.h"
#include "training/coach.h"
#include "training/hitchance.h"

namespace {

using quelvartest::HistoryAppTest;
using quelvartest::ListedDraws;
using quelvartest::ModalAnswers;
using quelvartest::timeOf;

// Fewer draws than the program's, so that the tests' many computations are
// quick; the same in the test's own figures.
const training::ChanceSettings kSettings{2000, training::kDefaultChanceSeed,
                                         training::kSmallestSample};

// A drill shot at `range` judged `estimate`, at `picture`, `daysAgo` days ago.
history::ShotRecord drillShot(double range, std::int32_t estimate, bool hit, int daysAgo = 0,
                              TargetPicture picture = TargetPicture::SoldierStanding) {
    training::FiredShot fired;
    fired.settings.zeroRange =
        100 * std::clamp(static_cast<int>(std::lround(estimate / 100.0)), 1, 10);
    fired.range = range;
    fired.hit = hit;
    const QDateTime when = QDateTime::currentDateTime().addDays(-daysAgo).addSecs(-60);
    return history::shotRecordOf(fired, training::adviseShot(fired), picture, estimate,
                                 timeOf(when), 1);
}

// `count` estimates of shots at `range`, off by `spread` of it either way in
// even steps, and what they are as the coach's errors.
struct MadeBand {
    std::vector<history::ShotRecord> shots;
    std::vector<double> ratios;
};
MadeBand madeBand(double range, double spread, int count, int hits, int daysAgo = 0) {
    MadeBand band;
    for (int index = 0; index < count; ++index) {
        const double off = count == 1 ? 0.0 : spread * (2.0 * index / (count - 1) - 1.0);
        const auto estimate = static_cast<std::int32_t>(std::lround(range * (1.0 + off)));
        band.shots.push_back(drillShot(range, estimate, index < hits, daysAgo));
        band.ratios.push_back(estimate / range);
    }
    return band;
}

class HitChancesTest : public HistoryAppTest {
protected:
    void makeHistory(const std::vector<history::ShotRecord>& shots) {
        const auto made = history::History::open(m_historyPath);
        ASSERT_TRUE(made->isReady()) << made->reason().toStdString();
        for (const history::ShotRecord& shot : shots) {
            ASSERT_TRUE(made->recordShot(shot)) << made->lastError().toStdString();
        }
    }
    CMainFrame& startTheTrainer() {
        CMainFrame& frame = startWithHistory();
        chances().setSettings(kSettings);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel().estimateField() != nullptr; }));
        return frame;
    }
    HitChances& chances() { return m_app->hitChances(); }

    // The band chart's expected rates, band by band: the bar's height and
    // the figure under the band's name ("-" without one).
    struct Expected {
        std::vector<double> bars;
        QStringList figures;
    };
    static Expected expectedOf(ProgressWindow& window) {
        Expected expected;
        QChart* chart = window.findChild<QChartView*>(QStringLiteral("bandChart"))->chart();
        for (QAbstractSeries* series : chart->series()) {
            auto* bars = qobject_cast<QBarSeries*>(series);
            if (bars == nullptr) continue;
            for (QBarSet* set : bars->barSets()) {
                if (set->label() != QStringLiteral("Expected with your errors")) continue;
                for (int index = 0; index < set->count(); ++index) {
                    expected.bars.push_back(set->at(index));
                }
            }
        }
        auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        static const QRegularExpression orange(
            QStringLiteral("<font color=\"#e08a2e\">([^<]*)</font>"));
        for (const QString& name : axis != nullptr ? axis->categories() : QStringList()) {
            const QRegularExpressionMatch match = orange.match(name);
            expected.figures << (match.hasMatch() ? match.captured(1) : QStringLiteral("<none>"));
        }
        return expected;
    }
    // Until the window shows the chances of the history as it is now.
    void waitForChances(ProgressWindow& window) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !window.isLoading() && chances().isCurrent(window.chanceKey()) &&
                       window.chances() != nullptr && !chances().isComputing();
            },
            60000));
        QApplication::processEvents();
    }
    static QString percent(double chance) {
        return QStringLiteral("%1 %").arg(std::round(chance * 100.0));
    }

    QString chanceWords() {
        auto* label = panel().findChild<QLabel*>(QStringLiteral("chance"));
        return label != nullptr && label->isVisibleTo(&panel()) ? label->text() : QString();
    }
    // A new situation from fixed draws.
    void situation(std::vector<int> draws) {
        ListedDraws listed(std::move(draws));
        activeView().setRandomSource(&listed);
        trigger(ID_FIRE_NEWSITUATION);
        activeView().setRandomSource(nullptr);
    }
    void judge(int metres) {
        QLineEdit& field = *panel().estimateField();
        QTest::mouseClick(&field, Qt::LeftButton);
        field.selectAll();
        QTest::keyClicks(&field, QString::number(metres));
        QTest::keyClick(&field, Qt::Key_Return);
    }
};

TEST_F(HitChancesTest, TheProgressWindowShowsTheExpectedRateBesideTheActualOne) {
    // 400 m judged within 8 % either way; 700 m within 4 %, three days ago;
    // 100 m with too few estimates for a chance.
    const MadeBand four = madeBand(450, 0.08, 12, 9);
    const MadeBand seven = madeBand(730, 0.04, 11, 3, 3);
    const MadeBand one = madeBand(150, 0.1, 5, 5);
    std::vector<history::ShotRecord> shots = four.shots;
    shots.insert(shots.end(), seven.shots.begin(), seven.shots.end());
    shots.insert(shots.end(), one.shots.begin(), one.shots.end());
    makeHistory(shots);
    startTheTrainer();
    ProgressWindow& window = openProgress();
    waitForChances(window);

    const training::BandChance atFour =
        training::bandChance({400, 499, four.ratios, {}}, kSettings);
    const training::BandChance atSeven =
        training::bandChance({700, 799, seven.ratios, {}}, kSettings);
    struct Case {
        int picture;  // the Picture box: all, standing, kneeling, hostage
        std::optional<TargetPicture> chosen;
    };
    for (const Case& c :
         {Case{0, std::nullopt}, Case{1, TargetPicture::SoldierStanding},
          Case{2, TargetPicture::SoldierKneeling}, Case{3, TargetPicture::Hostage}}) {
        SCOPED_TRACE(c.picture);
        window.findChild<QComboBox*>(QStringLiteral("picture"))->setCurrentIndex(c.picture);
        waitForChances(window);
        const Expected expected = expectedOf(window);
        ASSERT_EQ(expected.bars.size(), 9U);
        ASSERT_EQ(expected.figures.size(), 9);
        const double four = *atFour.chance(c.chosen);
        const double seven = *atSeven.chance(c.chosen);
        EXPECT_EQ(expected.bars[3], std::round(four * 100.0));
        EXPECT_EQ(expected.figures[3], percent(four));
        EXPECT_EQ(expected.bars[6], std::round(seven * 100.0));
        EXPECT_EQ(expected.figures[6], percent(seven));
        for (const int none : {0, 1, 2, 4, 5, 7, 8}) {
            EXPECT_EQ(expected.bars[static_cast<std::size_t>(none)], 0.0) << none;
            EXPECT_EQ(expected.figures[none], QStringLiteral("-")) << none;
        }
    }
    // The figures are plain: 700 m judged closely, at a soldier, hits more
    // often than not; the actual rate is its own bar beside it.
    EXPECT_GT(*atSeven.chance(TargetPicture::SoldierStanding), 0.5);
    EXPECT_LT(*atFour.chance(std::nullopt), 1.0);
    // In words too, under the totals, over all pictures.
    window.findChild<QComboBox*>(QStringLiteral("picture"))->setCurrentIndex(0);
    waitForChances(window);
    auto* note = window.findChild<QLabel*>(QStringLiteral("expectedNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    // Each band's blanks are no-break spaces.
    EXPECT_TRUE(note->text().contains(QStringLiteral("400\u00A0m\u00A0")));
    EXPECT_TRUE(
        note->text()
            .replace(QChar(0xA0), QLatin1Char(' '))
            .startsWith(
                QStringLiteral(
                    "Expected hit rates: 100 m -, 200 m -, 300 m -, 400 m %1, 500 m -, 600 m -, "
                    "700 m %2, 800 m -, 900 m -.\nThat is what your own estimates")
                    .arg(percent(*atFour.chance(std::nullopt)),
                         percent(*atSeven.chance(std::nullopt)))))
        << note->text().toStdString();

    // Today's estimates are only the 400 m band's and the 100 m band's.
    window.findChild<QComboBox*>(QStringLiteral("period"))->setCurrentIndex(0);
    waitForChances(window);
    const Expected today = expectedOf(window);
    EXPECT_EQ(today.figures[3], percent(*atFour.chance(std::nullopt)));
    EXPECT_EQ(today.figures[6], QStringLiteral("-"));
    window.close();
}

TEST_F(HitChancesTest, TheShotReportGivesTheChanceAfterADrillShot) {
    const MadeBand four = madeBand(450, 0.1, 12, 8);
    makeHistory(four.shots);
    startTheTrainer();
    trigger(ID_TRAINING_DRILL);
    // Near, 450 m, calm, the standing soldier.
    situation({0, 250, 0, 0, 1});
    ASSERT_EQ(activeView().state().m_dRange, 450.0);
    ASSERT_EQ(activeView().state().m_bmpTarget, TargetPicture::SoldierStanding);
    judge(470);
    const int before = chances().computationsStarted();
    fire();
    // Nothing of the chance is worked out inside the shot's handling.
    EXPECT_EQ(chances().computationsStarted(), before);
    ASSERT_TRUE(activeView().session().lastShot().has_value());

    // Once worked out, the chance with this shot's estimate among the rest.
    std::vector<double> ratios = four.ratios;
    ratios.push_back(470.0 / 450.0);
    const training::BandChance chance = training::bandChance({400, 499, ratios, {}}, kSettings);
    const QString words =
        QStringLiteral("Expected: with your ranging, a hit here is %1 % likely.")
            .arg(std::lround(*chance.chance(TargetPicture::SoldierStanding) * 100.0));
    EXPECT_EVENTUALLY_EQ(chanceWords(), words);
    EXPECT_EQ(chances().computationsStarted(), before + 1);

    // 250 m has no estimates but this one's: the band says so.
    situation({0, 50, 0, 0, 1, 1});
    ASSERT_EQ(activeView().state().m_dRange, 250.0);
    EXPECT_EQ(chanceWords(), QString());  // no shot yet in this situation
    judge(260);
    fire();
    EXPECT_EVENTUALLY_EQ(
        chanceWords(),
        QStringLiteral("Expected: not enough estimates yet from 200 to 299 m (1 of 10)."));

    // A shot without the drill gets no chance.
    trigger(ID_TRAINING_DRILL);
    situation({0, 250, 0, 0, 1});
    fire();
    ASSERT_TRUE(activeView().session().lastShot().has_value());
    QTest::qWait(HitChances::kComputeDelayMs * 2);
    EXPECT_EQ(chanceWords(), QString());
}

TEST_F(HitChancesTest, EachShooterHasChancesOfTheirOwnErrors) {
    // At 400 m the instructor judges within 2 %, Sam within 20 %.
    const MadeBand close = madeBand(450, 0.02, 12, 12);
    const MadeBand wide = madeBand(450, 0.2, 12, 4);
    {
        history::OpenOptions options;
        options.path = m_historyPath;
        options.firstShooter = QStringLiteral("Instructor");
        const auto made = history::History::open(options);
        const auto sam = made->addShooter(QStringLiteral("Sam"));
        ASSERT_TRUE(sam);
        for (const history::ShotRecord& shot : close.shots) {
            ASSERT_TRUE(made->recordShot(shot));
        }
        for (history::ShotRecord shot : wide.shots) {
            shot.shooter = sam->id;
            ASSERT_TRUE(made->recordShot(shot));
        }
    }
    startTheTrainer();
    ProgressWindow& window = openProgress();
    waitForChances(window);
    std::vector<double> both = close.ratios;
    both.insert(both.end(), wide.ratios.begin(), wide.ratios.end());
    const auto expectedAt = [](const std::vector<double>& ratios) {
        return percent(
            *training::bandChance({400, 499, ratios, {}}, kSettings).chance(std::nullopt));
    };
    QComboBox& shooters = *window.findChild<QComboBox*>(QStringLiteral("shooter"));
    struct Case {
        const char* shooter;
        QString expected;
    };
    for (const Case& c :
         {Case{"Instructor", expectedAt(close.ratios)}, Case{"Sam", expectedAt(wide.ratios)},
          Case{"All shooters", expectedAt(both)}}) {
        SCOPED_TRACE(c.shooter);
        shooters.setCurrentIndex(shooters.findText(QString::fromLatin1(c.shooter)));
        waitForChances(window);
        EXPECT_EQ(expectedOf(window).figures[3], c.expected);
    }
    EXPECT_NE(expectedAt(close.ratios), expectedAt(wide.ratios));
    window.close();

    // The Shot Report's chance is the simulator's shooter's: the instructor's.
    trigger(ID_TRAINING_DRILL);
    situation({0, 250, 0, 0, 1});
    judge(450);
    fire();
    std::vector<double> mine = close.ratios;
    mine.push_back(1.0);
    EXPECT_EVENTUALLY_EQ(chanceWords(),
                         QStringLiteral("Expected: with your ranging, a hit here is %1 % likely.")
                             .arg(std::lround(*training::bandChance({400, 499, mine, {}}, kSettings)
                                                   .chance(TargetPicture::SoldierStanding) *
                                              100.0)));
}

TEST_F(HitChancesTest, TheyAreWorkedOutOncePerChangeOfTheHistoryAndKept) {
    makeHistory(madeBand(450, 0.1, 12, 8).shots);
    startTheTrainer();
    ProgressWindow& window = openProgress();
    waitForChances(window);
    const int once = chances().computationsStarted();
    EXPECT_EQ(once, 1);
    // Another picture, another look: the same chances, kept.
    for (const int picture : {1, 2, 0}) {
        window.findChild<QComboBox*>(QStringLiteral("picture"))->setCurrentIndex(picture);
        waitForFigures(window);
    }
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgressWindow& again = openProgress();
    waitForChances(again);
    EXPECT_EQ(chances().computationsStarted(), once);
    EXPECT_TRUE(chances().isCurrent(again.chanceKey()));

    // A burst of shots changes the history: worked out once more after it.
    for (int shot = 0; shot < 4; ++shot) {
        fire();
    }
    EXPECT_FALSE(chances().isCurrent(again.chanceKey()));
    waitForChances(again);
    EXPECT_EQ(chances().computationsStarted(), once + 1);
    again.close();
}

TEST_F(HitChancesTest, AskedForBeforeTheHistoryIsOpenTheyAreWorkedOutOnce) {
    // Opening the history is a change of its own: the first computation
    // opens it before it starts, so what it gives is current, not worked out
    // a second time.
    const MadeBand four = madeBand(450, 0.1, 12, 8);
    makeHistory(four.shots);
    TrainingHistory owner;
    HitChances own(owner);
    own.setSettings(kSettings);
    const HitChances::Key key;
    ASSERT_FALSE(owner.isOpened());
    EXPECT_EQ(own.figures(key), nullptr);
    EXPECT_FALSE(owner.isOpened());  // never inside the asking call
    EXPECT_TRUE(QTest::qWaitFor([&] { return own.isCurrent(key) && !own.isComputing(); }, 60000));
    EXPECT_TRUE(owner.isOpened());
    QTest::qWait(HitChances::kComputeDelayMs * 2);
    EXPECT_EQ(own.computationsStarted(), 1);
    EXPECT_TRUE(own.isCurrent(key));
    const HitChances::Figures* figures = own.figures(key);
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->bands.at(3).overall,
              training::bandChance({400, 499, four.ratios, {}}, kSettings).overall);
}

TEST_F(HitChancesTest, OnAClubsServerTheyAreItsFiguresAndFollowTheShotsSentThere) {
    QUELVAR_NEED_SERVER();
    quelvartest::ScratchDatabase database;
    ASSERT_TRUE(database.made());
    const MadeBand four = madeBand(450, 0.12, 12, 9);
    const MadeBand seven = madeBand(730, 0.04, 11, 3);
    std::vector<history::ShotRecord> shots = four.shots;
    shots.insert(shots.end(), seven.shots.begin(), seven.shots.end());
    makeServerHistory(database.url(), shots);
    startTheTrainer();
    ASSERT_TRUE(history().isOnServer());
    ProgressWindow& window = openProgress();
    waitForChances(window);
    const Expected expected = expectedOf(window);
    ASSERT_EQ(expected.figures.size(), 9);
    EXPECT_EQ(
        expected.figures[3],
        percent(
            *training::bandChance({400, 499, four.ratios, {}}, kSettings).chance(std::nullopt)));
    EXPECT_EQ(
        expected.figures[6],
        percent(
            *training::bandChance({700, 799, seven.ratios, {}}, kSettings).chance(std::nullopt)));
    EXPECT_EQ(expected.figures[0], QStringLiteral("-"));
    window.close();

    // A drill shot goes to the server through the station's spool: the Shot
    // Report's chance counts its estimate once it is there. Another tool
    // holds the shots' table meanwhile, so the shot waits in the spool while
    // the chance is first worked out.
    const auto words = [](const std::vector<double>& ratios) {
        return QStringLiteral("Expected: with your ranging, a hit here is %1 % likely.")
            .arg(std::lround(*training::bandChance({400, 499, ratios, {}}, kSettings)
                                  .chance(TargetPicture::SoldierStanding) *
                             100.0));
    };
    std::vector<double> ratios = four.ratios;
    ratios.push_back(560.0 / 450.0);
    // Which tells the history with the shot from the history without it.
    ASSERT_NE(words(ratios), words(four.ratios));
    quelvartest::RawServer holder(database.url());
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(holder.exec(QStringLiteral("LOCK TABLE shots IN EXCLUSIVE MODE")));
    trigger(ID_TRAINING_DRILL);
    situation({0, 250, 0, 0, 1});
    ASSERT_EQ(activeView().state().m_dRange, 450.0);
    judge(560);
    const int before = chances().computationsStarted();
    fire();
    // Worked out anew after the shot, without it, as the server has it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return chances().computationsStarted() > before && !chances().isComputing(); },
        30000));
    QApplication::processEvents();
    EXPECT_EQ(chanceWords(), words(four.ratios));
    EXPECT_EQ(history().waitingShots(), 1);
    ASSERT_TRUE(holder.exec(QStringLiteral("COMMIT")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return history().waitingShots() == 0; }, 30000));
    EXPECT_EVENTUALLY_EQ(chanceWords(), words(ratios));
    EXPECT_TRUE(history().isReady());
}

}  // namespace
