#pragma once
// The Progress window's three charts (Qt Charts), each built anew from the
// history's figures: the hit rate in each 100 m band of the true range, the
// mean ranging error of the drill shots day by day, and the impacts around
// the point of aim (hits red, misses black, hostage hits blue, up being up).
// The builders read nothing but what they are given, so a test drives them
// without the window; each gives a chart of its own for a QChartView to take.

#include <QCoreApplication>
#include <QDate>

#include <memory>
#include <optional>
#include <vector>

#include "core/simulatorstate.h"
#include "history/progress.h"
#include "training/hitchance.h"

class QChart;

class ProgressCharts {
    // The charts' words are the Progress window's.
    Q_DECLARE_TR_FUNCTIONS(ProgressWindow)

public:
    // The most impacts the impact chart draws: the latest of the figures'.
    static constexpr int kMostImpacts = 500;

    // A chart with nothing in it, for a view before the first figures.
    static std::unique_ptr<QChart> emptyChart();
    // One bar a band, in whole per cent, each band named on its axis by its
    // first metre over its hits of its shots ("300<br>3/4"), or "none".
    // Given the coach's chances (a band each), the expected rate at
    // `picture` (none: over the pictures as New Situation mixes them) stands
    // beside each band's bar, a bar of its own, with a legend that names
    // both; its figure stands under the band's name, in its colour ("300<br>
    // 3/4<br>92 %"), and a band without enough estimates has no expected
    // bar and "-" there.
    static std::unique_ptr<QChart> bandChart(
        const history::ProgressFigures& figures,
        const std::vector<training::BandChance>* chances = nullptr,
        std::optional<TargetPicture> picture = std::nullopt);
    // The expected rates of `chances` at `picture` in words, band by band:
    // "Expected hit rates: 100 m 99 %, 200 m -, ..., 900 m 3 %." (each
    // band's blanks no-break spaces, so that no line breaks inside one).
    static QString expectedText(const std::vector<training::BandChance>& chances,
                                std::optional<TargetPicture> picture);
    // The mean absolute ranging error of each day with drill shots, at its
    // noon; without any, an empty axis over `today`.
    static std::unique_ptr<QChart> dayChart(const history::ProgressFigures& figures, QDate today);
    // The latest kMostImpacts impacts, in view pixels from the point of aim,
    // on square axes that end at a round step past the farthest, at least 10.
    static std::unique_ptr<QChart> impactChart(const history::ProgressFigures& figures);
};
