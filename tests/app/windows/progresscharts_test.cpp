// The Progress window's charts built from figures made here, without the
// window or a history: each band's bar in whole per cent and its name with
// its hits and shots, the day chart's points, axes and ticks (also without
// drill shots), and the impact chart's latest impacts at exactly its bound
// and one past it, split into hits and misses, on axes that end at a round
// step past the farthest.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/windows/progresscharts.h"
#include "tests/support/printers.h"

namespace {

template <typename Series>
Series* seriesNamed(QChart& chart, const char* name) {
    for (QAbstractSeries* series : chart.series()) {
        if (series->objectName() == QLatin1String(name)) return qobject_cast<Series*>(series);
    }
    ADD_FAILURE() << "no series " << name;
    return nullptr;
}

template <typename Axis>
Axis* axisOf(QChart& chart, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart.axes(orientation);
    EXPECT_EQ(axes.size(), 1);
    return axes.isEmpty() ? nullptr : qobject_cast<Axis*>(axes[0]);
}

// The nine bands with `shots` and `hits` each, from 100 m on.
history::ProgressFigures bandsOf(const std::vector<std::pair<int, int>>& shotsAndHits) {
    history::ProgressFigures figures;
    for (std::size_t index = 0; index < figures.bands.size(); ++index) {
        history::BandFigures& band = figures.bands[index];
        band.from = static_cast<std::int32_t>(100 * (index + 1));
        band.to = band.from + 99;
        if (index < shotsAndHits.size()) {
            band.shots = shotsAndHits[index].first;
            band.hits = shotsAndHits[index].second;
        }
    }
    return figures;
}

TEST(ProgressChartsTest, EachBandIsABarInWholePerCentNamedWithItsHitsAndShots) {
    // 3 of 4 (75 %), none, 1 of 3 (33.3: 33), 2 of 3 (66.7: 67), 0 of 2, 1 of 8
    // (12.5: 13, rounded half away from zero), all of 5, and two bands
    // without shots.
    const std::unique_ptr<QChart> chart = ProgressCharts::bandChart(
        bandsOf({{4, 3}, {0, 0}, {3, 1}, {3, 2}, {2, 0}, {8, 1}, {5, 5}, {0, 0}, {0, 0}}));
    EXPECT_EQ(chart->title(), QStringLiteral("Hit rate in each 100 m band of the range"));
    auto* bands = axisOf<QBarCategoryAxis>(*chart, Qt::Horizontal);
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->categories(),
              (QStringList{"100<br>3/4", "200<br>none", "300<br>1/3", "400<br>2/3", "500<br>0/2",
                           "600<br>1/8", "700<br>5/5", "800<br>none", "900<br>none"}));
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    QBarSet& rates = *bars->barSets()[0];
    const std::vector<double> expected = {75, 0, 33, 67, 0, 13, 100, 0, 0};
    ASSERT_EQ(rates.count(), static_cast<int>(expected.size()));
    for (int index = 0; index < rates.count(); ++index) {
        EXPECT_EQ(rates.at(index), expected[static_cast<std::size_t>(index)]) << index;
    }
    // Room above a full bar for its label.
    auto* up = axisOf<QValueAxis>(*chart, Qt::Vertical);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->min(), 0.0);
    EXPECT_EQ(up->max(), 112.0);
}

TEST(ProgressChartsTest, EachDayWithDrillShotsIsAPointAtItsNoon) {
    const QDate today(2024, 3, 20);
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> days;  // days before today, mean error (m)
        const char* title;
        double top;      // the error axis's end: a round step past the highest, 10 %
        int ticks;       // one a day and one more, 2 to 8
        QDate from, to;  // the date axis, whole days
    };
    const Case cases[] = {
        {"no drill shots",
         {},
         "Ranging error by day: no drill shots",
         10.0,
         2,
         today,
         today.addDays(1)},
        {"one day",
         {{0, 12.5}},
         "Mean ranging error by day (drill shots)",
         20.0,
         2,
         today,
         today.addDays(1)},
        // 45.5 m and 10 %: just over 50.
        {"three days",
         {{6, 45.5}, {3, 20.0}, {0, 4.0}},
         "Mean ranging error by day (drill shots)",
         100.0,
         8,
         today.addDays(-6),
         today.addDays(1)},
        {"two days apart",
         {{4, 9.0}, {0, 0.0}},
         "Mean ranging error by day (drill shots)",
         10.0,
         6,
         today.addDays(-4),
         today.addDays(1)},
        {"a month",
         {{30, 1.0}, {0, 2.0}},
         "Mean ranging error by day (drill shots)",
         10.0,
         8,
         today.addDays(-30),
         today.addDays(1)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        history::ProgressFigures figures;
        for (const auto& [before, error] : each.days) {
            history::DayFigures day;
            day.day = today.addDays(-before);
            day.drillShots = 1;
            day.meanAbsoluteError = error;
            figures.days.push_back(day);
        }
        const std::unique_ptr<QChart> chart = ProgressCharts::dayChart(figures, today);
        EXPECT_EQ(chart->title(), QString::fromLatin1(each.title));
        auto* line = seriesNamed<QLineSeries>(*chart, "meanError");
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->count(), static_cast<int>(each.days.size()));
        for (int index = 0; index < line->count(); ++index) {
            const auto& [before, error] = each.days[static_cast<std::size_t>(index)];
            const QDateTime noon(today.addDays(-before), QTime(12, 0));
            EXPECT_EQ(line->at(index),
                      QPointF(static_cast<double>(noon.toMSecsSinceEpoch()), error));
        }
        auto* across = axisOf<QDateTimeAxis>(*chart, Qt::Horizontal);
        ASSERT_NE(across, nullptr);
        EXPECT_EQ(across->min(), each.from.startOfDay());
        EXPECT_EQ(across->max(), each.to.startOfDay());
        EXPECT_EQ(across->tickCount(), each.ticks);
        auto* up = axisOf<QValueAxis>(*chart, Qt::Vertical);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->min(), 0.0);
        EXPECT_EQ(up->max(), each.top);
    }
}

TEST(ProgressChartsTest, TheLatestImpactsAreDrawnHitsApartFromMisses) {
    struct Case {
        const char* what;
        int impacts;   // every third a miss, the farthest the last
        int farthest;  // pixels from the point of aim
        int drawn;
        const char* title;
        double end;  // both axes, a round step past the farthest and 10 %, at least 10
    };
    const Case cases[] = {
        {"none", 0, 0, 0, "Impacts around the point of aim (pixels)", 10.0},
        {"close in", 3, 9, 3, "Impacts around the point of aim (pixels)", 10.0},
        {"just past ten", 3, 10, 3, "Impacts around the point of aim (pixels)", 20.0},
        {"at the bound", ProgressCharts::kMostImpacts, 45, ProgressCharts::kMostImpacts,
         "Impacts around the point of aim (pixels)", 50.0},
        {"one past the bound", ProgressCharts::kMostImpacts + 1, 46, ProgressCharts::kMostImpacts,
         "Impacts around the point of aim (the latest 500 of 501)", 100.0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        history::ProgressFigures figures;
        for (int index = 0; index < each.impacts; ++index) {
            history::ImpactPoint point;
            point.shot = index + 1;
            point.hit = index % 3 != 2;
            point.impact = {1, 2};
            // Past the bound the oldest is left out, and so is its reach.
            if (index == 0 && each.impacts > ProgressCharts::kMostImpacts) {
                point.impact = {0, -200};
            }
            if (index == each.impacts - 1) {
                point.impact = {-each.farthest, 1};
            }
            figures.impacts.push_back(point);
        }
        const std::unique_ptr<QChart> chart = ProgressCharts::impactChart(figures);
        EXPECT_EQ(chart->title(), QString::fromLatin1(each.title));
        auto* hits = seriesNamed<QScatterSeries>(*chart, "hits");
        auto* misses = seriesNamed<QScatterSeries>(*chart, "misses");
        ASSERT_NE(hits, nullptr);
        ASSERT_NE(misses, nullptr);
        EXPECT_EQ(hits->count() + misses->count(), each.drawn);
        const int first = each.impacts - each.drawn;
        int expectedMisses = 0;
        for (int index = first; index < each.impacts; ++index) {
            expectedMisses += index % 3 == 2 ? 1 : 0;
        }
        EXPECT_EQ(misses->count(), expectedMisses);
        EXPECT_EQ(hits->color(), QColor(255, 0, 0));
        EXPECT_EQ(misses->color(), QColor(0, 0, 0));
        auto* x = axisOf<QValueAxis>(*chart, Qt::Horizontal);
        auto* y = axisOf<QValueAxis>(*chart, Qt::Vertical);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(x->min(), -each.end);
        EXPECT_EQ(x->max(), each.end);
        EXPECT_EQ(y->min(), -each.end);
        EXPECT_EQ(y->max(), each.end);
        // View pixels grow downwards: a high shot is drawn high.
        EXPECT_TRUE(y->isReverse());
        EXPECT_FALSE(x->isReverse());
    }
}

}  // namespace
