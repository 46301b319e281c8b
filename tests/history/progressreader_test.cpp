// The Progress figures of a history file, read through SQLite's own handle
// (loadProgress, History::progress), against the same figures added up from
// the shots that the history's general reader (History::shots, through Qt
// SQL's cells) takes: over a history of every kind of shot and of rows
// edited by hand, each query gives the same figures, the same rows left out
// included.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

#include "history/history.h"
#include "history/progress.h"
#include "tests/history/historytest.h"
#include "training/windcall.h"

namespace {

using namespace history;
using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::timeOf;

// The figures the general reader's shots give: what the Progress window
// showed when it read through Qt SQL's cells.
ProgressFigures figuresOfShots(const ShotList& list) {
    ProgressTally tally;
    for (const ShotRecord& shot : list.shots) tally.add(shot);
    tally.addSkipped(list.skipped);
    return tally.figures();
}

void expectSameFigures(const ProgressFigures& read, const ProgressFigures& expected) {
    for (int band = 0; band < kBands; ++band) {
        SCOPED_TRACE(testing::Message() << "band " << band);
        const BandFigures& a = read.bands[band];
        const BandFigures& b = expected.bands[band];
        EXPECT_EQ(a.from, b.from);
        EXPECT_EQ(a.to, b.to);
        EXPECT_EQ(a.shots, b.shots);
        EXPECT_EQ(a.hits, b.hits);
        EXPECT_EQ(a.hostageHits, b.hostageHits);
        const training::BandErrors& errorsA = read.coach.errors[band];
        const training::BandErrors& errorsB = expected.coach.errors[band];
        EXPECT_EQ(errorsA.from, errorsB.from);
        EXPECT_EQ(errorsA.to, errorsB.to);
        EXPECT_EQ(errorsA.rangingRatios, errorsB.rangingRatios);
        EXPECT_EQ(errorsA.windErrors, errorsB.windErrors);
        for (int picture = 0; picture < 3; ++picture) {
            const PictureFigures& c = read.coach.pictures[band][picture];
            const PictureFigures& d = expected.coach.pictures[band][picture];
            EXPECT_EQ(c.shots, d.shots);
            EXPECT_EQ(c.hits, d.hits);
            EXPECT_EQ(c.estimates, d.estimates);
            EXPECT_EQ(c.absolutePercentSum, d.absolutePercentSum);
        }
    }
    ASSERT_EQ(read.days.size(), expected.days.size());
    for (std::size_t day = 0; day < read.days.size(); ++day) {
        EXPECT_EQ(read.days[day].day, expected.days[day].day);
        EXPECT_EQ(read.days[day].drillShots, expected.days[day].drillShots);
        EXPECT_EQ(read.days[day].meanAbsoluteError, expected.days[day].meanAbsoluteError);
        EXPECT_EQ(read.days[day].meanAbsolutePercentError,
                  expected.days[day].meanAbsolutePercentError);
        EXPECT_EQ(read.days[day].withinTenPercent, expected.days[day].withinTenPercent);
    }
    ASSERT_EQ(read.impacts.size(), expected.impacts.size());
    for (std::size_t impact = 0; impact < read.impacts.size(); ++impact) {
        EXPECT_EQ(read.impacts[impact].shot, expected.impacts[impact].shot);
        EXPECT_EQ(read.impacts[impact].impact, expected.impacts[impact].impact);
        EXPECT_EQ(read.impacts[impact].hit, expected.impacts[impact].hit);
        EXPECT_EQ(read.impacts[impact].hostageHit, expected.impacts[impact].hostageHit);
    }
    const Totals& a = read.totals;
    const Totals& b = expected.totals;
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.hostageHits, b.hostageHits);
    EXPECT_EQ(a.drillShots, b.drillShots);
    EXPECT_EQ(a.withinTenPercent, b.withinTenPercent);
    EXPECT_EQ(a.hitRate, b.hitRate);
    EXPECT_EQ(a.meanAbsoluteError, b.meanAbsoluteError);
    EXPECT_EQ(a.meanAbsolutePercentError, b.meanAbsolutePercentError);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.skipped, b.skipped);
    EXPECT_EQ(totalsText(a), totalsText(b));
}

class ProgressReaderTest : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("history.sqlite")); }

    // 240 shots over four days from 22:00 on 2024-03-01, local time, so that
    // days turn within the history: every picture, drill estimates, hostage
    // hits, wind calls (right and wrong) and three shooters.
    void makeVariedHistory() {
        const auto history = History::open(path());
        ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
        std::vector<std::int64_t> shooters = {history->firstShooter()};
        for (const char* name : {"Ann", "Bob"}) {
            const auto added = history->addShooter(QString::fromLatin1(name));
            ASSERT_TRUE(added) << history->lastError().toStdString();
            shooters.push_back(added->id);
        }
        const QDateTime start(QDate(2024, 3, 1), QTime(22, 0));
        for (int n = 1; n <= kShots; ++n) {
            const std::optional<std::int32_t> estimate =
                n % 4 == 0 ? std::nullopt : std::optional(100 + (n * 29) % 950);
            ShotRecord shot = madeShot(n, timeOf(start.addSecs(1440LL * n)), estimate);
            shot.shooter = shooters[static_cast<std::size_t>(n) % shooters.size()];
            if (shot.picture == TargetPicture::Hostage && !shot.fired.hit && n % 2 == 0) {
                shot.fired.hostageHit = true;
            }
            if (n % 5 != 0) {
                const training::WindCall call{(n * 3) % 41, 1 + n % 12};
                shot.windCall =
                    training::scoreWindCall(call, shot.fired.settings, shot.fired.range);
            }
            ASSERT_TRUE(history->recordShot(shot)) << history->lastError().toStdString();
        }
        m_shooters = shooters;
    }

    static constexpr int kShots = 240;
    QTemporaryDir m_folder;
    std::vector<std::int64_t> m_shooters;
};

TEST_F(ProgressReaderTest, GivesTheFiguresOfTheCheckedShotsWithTheDamagedRowsLeftOut) {
    makeVariedHistory();
    // Each edit hits one row (%1: the nth shot fired) as a hand edit or another
    // tool might, a fault of every kind the check refuses, and two that it
    // takes: a whole number in a REAL column, and an edit that stays within
    // bounds.
    struct Edit {
        const char* sql;
        int shot;
    };
    const Edit edits[] = {
        {"UPDATE shots SET true_range = 'far' WHERE id = %1", 3},
        {"UPDATE shots SET true_range = 1000.5 WHERE id = %1", 5},
        {"UPDATE shots SET true_range = 640 WHERE id = %1", 7},  // INTEGER in a REAL column: taken
        {"UPDATE shots SET picture = 'square' WHERE id = %1", 11},
        {"UPDATE shots SET picture = x'686f7374616765' WHERE id = %1", 13},  // the name as a BLOB
        {"UPDATE shots SET wind_direction = 360 WHERE id = %1", 17},
        {"UPDATE shots SET wind_speed = -0.5 WHERE id = %1", 19},
        {"UPDATE shots SET hit = 7 WHERE id = %1", 23},
        {"UPDATE shots SET time = 'yesterday' WHERE id = %1", 29},
        {"UPDATE shots SET zero_range = 150 WHERE id = %1", 31},
        {"UPDATE shots SET correction_elevation = correction_elevation + 1 WHERE id = %1", 37},
        {"UPDATE shots SET impact_dx = 3000000000 WHERE id = %1", 41},
        {"UPDATE shots SET estimate = 0 WHERE id = %1", 43},
        {"UPDATE shots SET session = 'one' WHERE id = %1", 47},
        {"UPDATE shots SET shooter = NULL WHERE id = %1", 53},
        {"UPDATE shots SET hostage_hit = 1 WHERE id = %1", 58},  // a soldier without a hostage
        {"UPDATE shots SET hostage_hit = 1, hit = 1 WHERE id = %1", 62},
        {"UPDATE shots SET wind_call_drift = wind_call_drift + 1 WHERE id = %1", 61},
        {"UPDATE shots SET wind_call_clock = NULL WHERE id = %1", 67},
        {"UPDATE shots SET wind_call_clicks = 9999 WHERE id = %1", 71},
        {"UPDATE shots SET estimate = 700 WHERE id = %1", 73},  // within bounds: taken
        {"UPDATE shots SET dial_dy = 1.5 WHERE id = %1", 79},
        {"UPDATE shots SET target_y = 'low' WHERE id = %1", 83},
    };
    {
        RawDatabase raw(path());
        for (const Edit& edit : edits) {
            const QString row =
                QStringLiteral("(SELECT id FROM shots ORDER BY time, id LIMIT 1 OFFSET %1)")
                    .arg(edit.shot - 1);
            ASSERT_TRUE(raw.exec(QString::fromLatin1(edit.sql).arg(row))) << edit.sql;
        }
    }
    const auto history = History::open(path());
    ASSERT_TRUE(history->isReady());
    ASSERT_EQ(history->shots().skipped, 21) << "the edits are not the faults this test means";

    const QDateTime secondDay(QDate(2024, 3, 2), QTime(0, 0));
    std::vector<ShotQuery> queries(6);
    queries[1].picture = TargetPicture::Hostage;
    queries[2].shooter = m_shooters[1];
    queries[3].from = timeOf(secondDay);
    queries[4].from = timeOf(secondDay);
    queries[4].to = timeOf(secondDay.addDays(1));
    queries[4].picture = TargetPicture::SoldierKneeling;
    queries[5].shooter = m_shooters[2];
    queries[5].to = timeOf(secondDay.addDays(2));
    for (std::size_t index = 0; index < queries.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "query " << index);
        const ProgressFigures expected = figuresOfShots(history->shots(queries[index]));
        EXPECT_GT(expected.totals.shots, 0);
        const ProgressLoad load = loadProgress(path(), queries[index]);
        ASSERT_TRUE(load.complete) << load.error.toStdString();
        expectSameFigures(load.figures, expected);
        expectSameFigures(history->progress(queries[index]), expected);
    }
    const ProgressFigures all = loadProgress(path(), {}).figures;
    EXPECT_EQ(all.totals.skipped, 21);
    EXPECT_GT(all.totals.hostageHits, 0);
    EXPECT_FALSE(all.coach.errors[3].windErrors.empty());
    EXPECT_GT(all.days.size(), 3u);
}

TEST_F(ProgressReaderTest, TellsHowFarItHasComeAndStopsWhenAsked) {
    makeVariedHistory();
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    const ProgressLoad whole = loadProgress(path(), {}, [&](std::int64_t read, std::int64_t total) {
        seen.emplace_back(read, total);
        return true;
    });
    ASSERT_TRUE(whole.complete) << whole.error.toStdString();
    // 240 rows come in one chunk: the count first, then no tick before the end.
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, kShots}}));
    const ProgressLoad stopped =
        loadProgress(path(), {}, [](std::int64_t, std::int64_t) { return false; });
    EXPECT_FALSE(stopped.complete);
    EXPECT_TRUE(stopped.error.isEmpty());
    EXPECT_EQ(stopped.figures.totals.shots, 0);
}

TEST_F(ProgressReaderTest, AFileThatBreaksUnderTheReadSaysWhy) {
    makeVariedHistory();
    {
        RawDatabase raw(path());
        // A table of the same name that holds other columns: the statement
        // cannot be made, and the reason is SQLite's own.
        ASSERT_TRUE(raw.exec(QStringLiteral("DROP TABLE shots")));
        ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TABLE shots (id INTEGER PRIMARY KEY)")));
    }
    const ProgressLoad load = loadProgress(path(), {});
    EXPECT_FALSE(load.complete);
    EXPECT_TRUE(load.error.contains(QStringLiteral("no such column"))) << load.error.toStdString();
}

}  // namespace
