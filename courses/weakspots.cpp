// The weak-spot course: the bands weighed, the problems shared out among
// them, and each problem drawn inside its band.
#include "courses/weakspots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "courses/coursegenerator.h"

namespace courses {

namespace {

// New Situation's kinds at a range both can give (200 .. 800 m): near
// situations are 70 % of all over 601 ranges, far ones 30 % over 901, so
// for one range 7 x 901 near against 3 x 601 far.
constexpr std::uint32_t kNearWeight = 7 * 901;
constexpr std::uint32_t kFarWeight = 3 * 601;
// Picture weights are drawn in thousandths.
constexpr double kWeightSteps = 1000.0;

struct PictureTally {
    int shots = 0;
    int hits = 0;
    int estimates = 0;
    double percentSum = 0.0;
};

struct BandTally {
    int from = 0;
    int to = 0;
    std::map<TargetPicture, PictureTally> pictures;
};

bool isPicture(TargetPicture picture) {
    return picture == TargetPicture::SoldierStanding || picture == TargetPicture::SoldierKneeling ||
           picture == TargetPicture::Hostage;
}

bool isUsable(const WeakSpotFigures& row) {
    return row.from >= courselimits::kMinRange && row.to <= courselimits::kMaxRange &&
           row.from <= row.to && isPicture(row.picture) && row.shots >= 0 && row.hits >= 0 &&
           row.hits <= row.shots && row.estimates >= 0 &&
           std::isfinite(row.meanAbsolutePercentError) && row.meanAbsolutePercentError >= 0.0;
}

// The miss rate and the ranging error's share, 0 .. 2.
double weaknessOf(int shots, int hits, int estimates, double meanPercent) {
    const double missed = shots > 0 ? 1.0 - static_cast<double>(hits) / shots : 0.0;
    const double ranging = estimates > 0 ? std::min(meanPercent, kFullRangingError) : 0.0;
    return missed + ranging / kFullRangingError;
}

// `count` problems shared out in proportion to the weights, by the largest
// remainders (ties to the weaker band, then the nearer).
void shareOut(std::vector<WeakSpotBand>& bands, int count) {
    double total = 0.0;
    for (const WeakSpotBand& band : bands) {
        total += band.weight;
    }
    std::vector<std::pair<double, std::size_t>> remainders;
    int given = 0;
    for (std::size_t index = 0; index < bands.size(); ++index) {
        const double quota = count * bands[index].weight / total;
        bands[index].problems = static_cast<int>(std::floor(quota));
        given += bands[index].problems;
        remainders.emplace_back(quota - std::floor(quota), index);
    }
    std::stable_sort(remainders.begin(), remainders.end(), [&bands](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return bands[a.second].weakness > bands[b.second].weakness;
    });
    for (std::size_t at = 0; given < count && at < remainders.size(); ++at, ++given) {
        ++bands[remainders[at].second].problems;
    }
}

// A picture for a problem at `range`: among those New Situation shows there
// (the hostage scene only below 300 m), weighed as the bands are, a picture
// with too few shots of its own weighing as its band.
TargetPicture drawPicture(const WeakSpotBand& band, const BandTally& tally, int range,
                          CourseDraws& draws) {
    std::vector<TargetPicture> shown = {TargetPicture::SoldierStanding,
                                        TargetPicture::SoldierKneeling};
    if (range < 300) {
        shown.push_back(TargetPicture::Hostage);
    }
    std::vector<std::uint32_t> steps;
    std::uint32_t total = 0;
    for (const TargetPicture picture : shown) {
        double weakness = band.weakness;
        const auto found = tally.pictures.find(picture);
        if (found != tally.pictures.end() && found->second.shots >= kLeastShotsAtPicture) {
            const PictureTally& own = found->second;
            weakness = weaknessOf(own.shots, own.hits, own.estimates,
                                  own.estimates > 0 ? own.percentSum / own.estimates : 0.0);
        }
        const auto step =
            static_cast<std::uint32_t>(std::lround((kBaseWeight + weakness) * kWeightSteps));
        steps.push_back(step);
        total += step;
    }
    std::uint32_t drawn = draws.draw(total);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        if (drawn < steps[index]) {
            return shown[index];
        }
        drawn -= steps[index];
    }
    return shown.back();
}

Problem drawProblem(const WeakSpotBand& band, const BandTally& tally, CourseDraws& draws,
                    std::optional<int> timeLimit) {
    Problem problem;
    problem.range =
        band.from +
        static_cast<int>(draws.draw(static_cast<std::uint32_t>(band.to - band.from + 1)));
    // The wind as New Situation gives it at that range.
    const bool nearPossible = problem.range >= 200 && problem.range <= 800;
    const bool near = nearPossible && draws.draw(kNearWeight + kFarWeight) < kNearWeight;
    problem.windSpeed = static_cast<int>(draws.draw(near ? 16 : 31));
    problem.windDirection = static_cast<int>(draws.draw(360));
    problem.picture = drawPicture(band, tally, problem.range, draws);
    problem.timeLimitSeconds = timeLimit;
    return problem;
}

}  // namespace

std::optional<WeakSpotPlan> planWeakSpots(std::span<const WeakSpotFigures> figures,
                                          const WeakSpotSettings& settings, std::string* why) {
    const auto refuse = [why](std::string reason) -> std::optional<WeakSpotPlan> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (const std::optional<std::string> fault = generatorSettingsFault(
            {settings.seed, settings.count, 70, settings.timeLimitSeconds})) {
        return refuse(*fault);
    }
    std::map<std::pair<int, int>, BandTally> tallies;
    for (const WeakSpotFigures& row : figures) {
        if (!isUsable(row)) continue;
        BandTally& tally = tallies[{row.from, row.to}];
        tally.from = row.from;
        tally.to = row.to;
        PictureTally& picture = tally.pictures[row.picture];
        picture.shots += row.shots;
        picture.hits += row.hits;
        picture.estimates += row.estimates;
        picture.percentSum += row.meanAbsolutePercentError * row.estimates;
    }
    WeakSpotPlan plan;
    std::vector<const BandTally*> order;
    double knownWeakness = 0.0;
    int counted = 0;
    for (const auto& [span, tally] : tallies) {
        WeakSpotBand band;
        band.from = tally.from;
        band.to = tally.to;
        double percentSum = 0.0;
        for (const auto& [picture, own] : tally.pictures) {
            band.shots += own.shots;
            band.hits += own.hits;
            band.estimates += own.estimates;
            percentSum += own.percentSum;
        }
        band.meanAbsolutePercentError = band.estimates > 0 ? percentSum / band.estimates : 0.0;
        band.counted = band.shots >= kLeastShotsInBand;
        if (band.counted) {
            band.weakness =
                weaknessOf(band.shots, band.hits, band.estimates, band.meanAbsolutePercentError);
            knownWeakness += band.weakness;
            ++counted;
        }
        plan.bands.push_back(band);
        order.push_back(&tally);
    }
    if (counted < kLeastBands) {
        return refuse("it needs at least " + std::to_string(kLeastShotsInBand) +
                      " shots in each of " + std::to_string(kLeastBands) +
                      " bands of the range, and " + std::to_string(counted) +
                      (counted == 1 ? " band has them" : " bands have them"));
    }
    // A band without enough shots to tell weighs as the mean of those that
    // have them: neither sought out nor left out.
    const double meanWeakness = knownWeakness / counted;
    for (WeakSpotBand& band : plan.bands) {
        if (!band.counted) {
            band.weakness = meanWeakness;
        }
        band.weight = kBaseWeight + band.weakness;
    }
    for (std::size_t index = 0; index < plan.bands.size(); ++index) {
        const WeakSpotBand& band = plan.bands[index];
        const WeakSpotBand& best = plan.bands[plan.weakest];
        if (band.counted && (!best.counted || band.weakness > best.weakness)) {
            plan.weakest = index;
        }
    }
    shareOut(plan.bands, settings.count);
    // The weakest band gets at least twice the share a uniform draw over the
    // bands would give it, taken one problem at a time from the band with
    // the most (ties: the least weak).
    const int bandCount = static_cast<int>(plan.bands.size());
    const int least = std::min(settings.count, (2 * settings.count + bandCount - 1) / bandCount);
    while (plan.bands[plan.weakest].problems < least) {
        std::size_t donor = plan.weakest == 0 ? 1 : 0;
        for (std::size_t index = 0; index < plan.bands.size(); ++index) {
            if (index == plan.weakest) continue;
            const WeakSpotBand& band = plan.bands[index];
            const WeakSpotBand& most = plan.bands[donor];
            if (band.problems > most.problems ||
                (band.problems == most.problems && band.weakness < most.weakness)) {
                donor = index;
            }
        }
        --plan.bands[donor].problems;
        ++plan.bands[plan.weakest].problems;
    }
    CourseDraws draws(settings.seed);
    for (std::size_t index = 0; index < plan.bands.size(); ++index) {
        for (int problem = 0; problem < plan.bands[index].problems; ++problem) {
            plan.problems.push_back(
                drawProblem(plan.bands[index], *order[index], draws, settings.timeLimitSeconds));
        }
    }
    // Shot in a drawn order, so the weak band does not come all at once.
    for (std::size_t index = plan.problems.size(); index > 1; --index) {
        const std::size_t other = draws.draw(static_cast<std::uint32_t>(index));
        std::swap(plan.problems[index - 1], plan.problems[other]);
    }
    return plan;
}

std::string weakSpotCourseName(std::string_view day) { return "Weak spots of " + std::string(day); }

}  // namespace courses
