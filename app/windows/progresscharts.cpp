/*
 * Builds charts from training figures computed elsewhere: hit rates by band, ranging error by day
 * and impacts around the point of aim, plus the expected rates as text. The three charts with data
 * start from newChart(), fill their series, add them to the chart, then add the axes and attach
 * the series to them. That order matters, as Qt attaches a series only to an axis of the same
 * chart. The chart owns the series and axes added to it, the caller owns the chart, and nothing is
 * kept between calls.
 */
#include "app/windows/progresscharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBarBlue(0x2e, 0x6d, 0xb4);
// The expected rate: beside the actual one, and plainly not it.
const QColor kExpectedOrange(0xe0, 0x8a, 0x2e);
const QColor kHitRed(255, 0, 0);
const QColor kMissBlack(0, 0, 0);
// A hit on the hostage: neither the hits' red nor the misses' black.
const QColor kHostageBlue(0, 120, 230);
const QColor kAimGrey(128, 128, 128);

// The theme is set while the chart has no series, because setting it later would overwrite the
// colours given to them.
std::unique_ptr<QChart> newChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    return chart;
}

// A round step above `value`, for the end of an axis: 10, 20, 50, 100, ...
double roundUp(double value) {
    // Multiplying by 2, 2.5 and 2 in turn walks through 10, 20, 50, 100, 200, 500 and so on. A
    // value of 60 gives 100, a value that is itself a step, such as 50, comes back unchanged, and
    // anything up to 10, zero included, gives 10.
    double step = 10.0;
    while (step < value) {
        for (const double factor : {2.0, 2.5, 2.0}) {
            step *= factor;
            // Leaves only the inner loop; the outer condition is then false as well and ends the
            // search.
            if (step >= value) break;
        }
    }
    return step;
}

// The band's name on its axis, its first metre over its hits of its shots:
// "300<br>3/4" (the axis takes rich text), or "none" without shots; then
// `expected`, the expected rate's line, when there is one; a band with
// hostage hits names them below, in their colour ("1 H").
QString bandLabel(const history::BandFigures& band, const QString& expected = {}) {
    const QString shots = band.shots == 0 ? ProgressCharts::tr("none")
                                          : QStringLiteral("%1/%2").arg(band.hits).arg(band.shots);
    QString label = QStringLiteral("%1<br>%2").arg(band.from).arg(shots);
    if (!expected.isEmpty()) {
        // Joined with + and not filled in by arg(), so the per cent sign in `expected` cannot be
        // taken for a place marker.
        label += QStringLiteral("<br>") + expected;
    }
    if (band.hostageHits > 0) {
        label += QStringLiteral("<br><font color=\"%1\">%2</font>")
                     .arg(kHostageBlue.name(), ProgressCharts::tr("%1 H").arg(band.hostageHits));
    }
    return label;
}

}  // namespace

std::unique_ptr<QChart> ProgressCharts::emptyChart() { return newChart(QString()); }

std::unique_ptr<QChart> ProgressCharts::bandChart(const history::ProgressFigures& figures,
                                                  const std::vector<training::BandChance>* chances,
                                                  std::optional<TargetPicture> picture) {
    std::unique_ptr<QChart> chart = newChart(tr("Hit rate in each 100 m band of the range"));
    // Chances and bands are paired by index alone, so a null pointer or a list of another length
    // turns the expected bars off instead of pairing the wrong ones.
    const bool expected = chances != nullptr && chances->size() == figures.bands.size();
    auto* rates = new QBarSet(tr("Hit rate"));
    rates->setColor(kBarBlue);
    rates->setLabelColor(Qt::black);
    auto* likely = new QBarSet(tr("Expected with your errors"));
    likely->setColor(kExpectedOrange);
    // Its figure is under the band's name, in its colour: two labels over
    // each band's pair of bars would run into each other.
    likely->setLabelColor(Qt::transparent);
    QStringList bands;
    for (std::size_t index = 0; index < figures.bands.size(); ++index) {
        // Each band must add a bar, if only one of 0 when it has no rate, or the later bars would
        // stand over the wrong names. A rate of 0.667 becomes 67.
        const history::BandFigures& band = figures.bands[index];
        // In whole per cent, as the bar's label shows it.
        *rates << std::round(band.hitRate().value_or(0.0) * 100.0);
        QString expectedLine;
        if (expected) {
            const std::optional<double> chance = (*chances)[index].chance(picture);
            // A band without a chance also gets a bar of 0, but its label shows a dash, which
            // tells it from a real 0 %.
            const double percent = std::round(chance.value_or(0.0) * 100.0);
            *likely << percent;
            expectedLine = QStringLiteral("<font color=\"%1\">%2</font>")
                               .arg(kExpectedOrange.name(),
                                    chance ? QStringLiteral("%1 %").arg(percent) : tr("-"));
        }
        bands << bandLabel(band, expectedLine);
    }
    auto* series = new QBarSeries;
    series->append(rates);
    if (expected) {
        series->append(likely);
    } else {
        // This set was not appended to the series, so nothing else would free it. In the other
        // branch the series owns it.
        delete likely;
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value %"));
    // Three significant digits show 100 in full, and the rates are whole numbers already, so
    // nothing is lost.
    series->setLabelsPrecision(3);
    chart->addSeries(series);
    // The legend is there to tell two sets of bars apart; a single set does without.
    if (expected) {
        chart->legend()->setAlignment(Qt::AlignBottom);
    } else {
        chart->legend()->hide();
    }
    auto* across = new QBarCategoryAxis;
    across->append(bands);
    // Nine bands side by side, each with its count of shots in full.
    QFont small = across->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    across->setLabelsFont(small);
    across->setTitleText(expected ? tr("band from (m): hits/shots, expected")
                                  : tr("band from (m): hits/shots"));
    chart->addAxis(across, Qt::AlignBottom);
    series->attachAxis(across);
    // Room above 100 % for the label of a full bar.
    auto* up = new QValueAxis;
    up->setRange(0.0, 112.0);
    // Ticks are counted from the anchor in steps of 25, so they fall at 0, 25, 50, 75 and 100 and
    // the odd end of the axis gets none.
    up->setTickType(QValueAxis::TicksDynamic);
    up->setTickAnchor(0.0);
    up->setTickInterval(25.0);
    up->setTitleText(tr("hits, %"));
    up->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(up, Qt::AlignLeft);
    series->attachAxis(up);
    return chart;
}

QString ProgressCharts::expectedText(const std::vector<training::BandChance>& chances,
                                     std::optional<TargetPicture> picture) {
    QStringList bands;
    // A band starting at 300 with a chance of 0.667 reads "300 m 67 %", and one without a chance
    // "300 m -". The no-break spaces leave the line free to wrap only after the commas between
    // bands.
    for (const training::BandChance& band : chances) {
        const std::optional<double> chance = band.chance(picture);
        // Each band's figure kept on one line, as a whole.
        bands << QStringLiteral("%1\u00A0m\u00A0%2")
                     .arg(band.from)
                     .arg(chance ? QStringLiteral("%1\u00A0%").arg(std::round(*chance * 100.0))
                                 : QStringLiteral("-"));
    }
    return tr("Expected hit rates: %1.").arg(bands.join(QStringLiteral(", ")));
}

std::unique_ptr<QChart> ProgressCharts::dayChart(const history::ProgressFigures& figures,
                                                 QDate today) {
    std::unique_ptr<QChart> chart =
        newChart(figures.days.empty() ? tr("Ranging error by day: no drill shots")
                                      : tr("Mean ranging error by day (drill shots)"));
    chart->legend()->hide();
    auto* line = new QLineSeries;
    line->setObjectName(QStringLiteral("meanError"));
    auto* marks = new QScatterSeries;
    marks->setMarkerSize(7.0);
    double highest = 0.0;
    QList<QPointF> points;
    for (const history::DayFigures& day : figures.days) {
        // Noon puts the point in the middle of its day, between the two midnights that bound it on
        // the axis.
        const double x = static_cast<double>(QDateTime(day.day, QTime(12, 0)).toMSecsSinceEpoch());
        // A mean that is not finite is drawn as 0, since an infinite one would otherwise become
        // `highest` and so the end of the axis.
        const double error = std::isfinite(day.meanAbsoluteError) ? day.meanAbsoluteError : 0.0;
        points.append(QPointF(x, error));
        highest = std::max(highest, error);
    }
    line->replace(points);
    marks->replace(points);
    marks->setColor(line->color());
    chart->addSeries(line);
    chart->addSeries(marks);
    auto* across = new QDateTimeAxis;
    across->setFormat(QStringLiteral("d MMM"));
    // The first and last entries are taken as the ends of the axis, so figures.days must be in
    // ascending order. Without days both ends are `today`, and front() and back() are not called
    // on an empty list.
    const QDate first = figures.days.empty() ? today : figures.days.front().day;
    const QDate last = figures.days.empty() ? today : figures.days.back().day;
    // Running to the midnight after the last day keeps the axis one day wide even for a single
    // day, whose point then sits in the middle.
    across->setRange(first.startOfDay(), last.addDays(1).startOfDay());
    // Gives one tick for each midnight while the span is short: three days in a row make daysTo()
    // 2 and so 4 ticks. A daysTo() of 30 would ask for 32 and is held to 8.
    across->setTickCount(std::clamp(static_cast<int>(first.daysTo(last)) + 2, 2, 8));
    chart->addAxis(across, Qt::AlignBottom);
    auto* up = new QValueAxis;
    // A tenth of headroom, then a round end: a highest error of 19 gives 20.9 and so 50. Without
    // any error the axis still runs to 10, so its range is not empty.
    up->setRange(0.0, roundUp(highest * 1.1));
    up->setTitleText(tr("metres"));
    up->setLabelFormat(QStringLiteral("%.3g"));
    chart->addAxis(up, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(marks)}) {
        series->attachAxis(across);
        series->attachAxis(up);
    }
    return chart;
}

std::unique_ptr<QChart> ProgressCharts::impactChart(const history::ProgressFigures& figures) {
    const std::vector<history::ImpactPoint>& impacts = figures.impacts;
    // When there are more impacts than kMostImpacts, the rest are left out and the title says how
    // many of them are shown.
    const std::size_t shown = std::min(impacts.size(), static_cast<std::size_t>(kMostImpacts));
    std::unique_ptr<QChart> chart = newChart(
        shown < impacts.size() ? tr("Impacts around the point of aim (the latest %1 of %2)")
                                     .arg(shown)
                                     .arg(impacts.size())
                               : tr("Impacts around the point of aim (pixels)"));
    auto* hits = new QScatterSeries;
    hits->setObjectName(QStringLiteral("hits"));
    hits->setName(tr("Hits"));
    hits->setColor(kHitRed);
    hits->setBorderColor(kHitRed);
    hits->setMarkerSize(6.0);
    auto* misses = new QScatterSeries;
    misses->setObjectName(QStringLiteral("misses"));
    misses->setName(tr("Misses"));
    misses->setColor(kMissBlack);
    misses->setBorderColor(kMissBlack);
    misses->setMarkerSize(6.0);
    auto* hostageHits = new QScatterSeries;
    hostageHits->setObjectName(QStringLiteral("hostageHits"));
    hostageHits->setName(tr("Hostage hits"));
    hostageHits->setColor(kHostageBlue);
    hostageHits->setBorderColor(kHostageBlue);
    hostageHits->setMarkerSize(7.0);
    // The largest distance from the point of aim along either axis, over the impacts shown.
    // Keeping one value for both directions gives the two axes the same range.
    double reach = 0.0;
    QList<QPointF> hitPoints;
    QList<QPointF> missPoints;
    QList<QPointF> hostagePoints;
    // Takes the last `shown` entries, so the impacts must run from oldest to newest for these to
    // be the latest. hostageHit is asked before hit, so a point with both flags goes to the
    // hostage hits alone.
    for (auto point = impacts.end() - static_cast<std::ptrdiff_t>(shown); point != impacts.end();
         ++point) {
        const double x = point->impact.dx;
        const double y = point->impact.dy;
        (point->hostageHit ? hostagePoints
         : point->hit      ? hitPoints
                           : missPoints)
            .append(QPointF(x, y));
        reach = std::max({reach, std::abs(x), std::abs(y)});
    }
    // All at once: a series told of each point on its own redoes its items
    // at every one.
    hits->replace(hitPoints);
    misses->replace(missPoints);
    hostageHits->replace(hostagePoints);
    // Serves both axes and the cross, which keeps the point of aim in the centre. A reach of 42
    // gives 46.2 and so 50; with no impacts, or all of them close to the aim, it is 10.
    const double end = roundUp(std::max(reach * 1.1, 10.0));
    // The point of aim's cross.
    auto* across = new QLineSeries;
    across->append(-end, 0.0);
    across->append(end, 0.0);
    auto* upright = new QLineSeries;
    upright->append(0.0, -end);
    upright->append(0.0, end);
    for (QLineSeries* line : {across, upright}) {
        QPen pen(kAimGrey);
        pen.setWidthF(1.0);
        line->setPen(pen);
        chart->addSeries(line);
    }
    // Among the scatter series, one added later is drawn over those before it, so a hostage hit is
    // not covered by a miss or a hit at the same place.
    chart->addSeries(misses);
    chart->addSeries(hits);
    chart->addSeries(hostageHits);
    // Only the hits, the misses and the hostage hits in the legend, the
    // hostage hits only once there are any.
    const QList<QLegendMarker*> aimMarkers =
        chart->legend()->markers(across) + chart->legend()->markers(upright);
    // The legend has markers only for series already in the chart, so the hiding has to come after
    // addSeries().
    for (QLegendMarker* marker : aimMarkers) {
        marker->setVisible(false);
    }
    // The empty series stays in the chart and only its legend entry is hidden, so the attaching
    // below needs no special case.
    if (hostagePoints.isEmpty()) {
        for (QLegendMarker* marker : chart->legend()->markers(hostageHits)) {
            marker->setVisible(false);
        }
    }
    auto* xAxis = new QValueAxis;
    xAxis->setRange(-end, end);
    xAxis->setTitleText(tr("right"));
    xAxis->setLabelFormat(QStringLiteral("%d"));
    auto* yAxis = new QValueAxis;
    yAxis->setRange(-end, end);
    // View pixels grow downwards: drawn reversed, a high shot is high.
    yAxis->setReverse(true);
    yAxis->setTitleText(tr("down"));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Goes over all the chart's series, the two lines of the cross included: they must share the
    // axes with the impacts for their crossing to lie at the impacts' zero.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    return chart;
}
