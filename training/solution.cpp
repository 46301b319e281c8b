// A shot's solution, its correction in words, and the range the dial fits.
#include "training/solution.h"

#include <cstdlib>

namespace training {

Solution solutionOf(const ShotSettings& settings, double range) {
    const ShotAtRange shot(settings, range);
    Solution solution;
    solution.impact = shot.impact({settings.elevation, settings.windage});
    solution.clicks = shot.nearestClicks();
    solution.correction = {solution.clicks.elevation - settings.elevation,
                           solution.clicks.windage - settings.windage};
    solution.advice = correctionText(solution.correction);
    return solution;
}

std::string correctionText(Clicks correction) {
    std::string text;
    const auto add = [&text](std::int32_t clicks, const char* more, const char* fewer) {
        if (clicks == 0) {
            return;
        }
        if (!text.empty()) {
            text += ", ";
        }
        // The magnitude through a wider type: the clicks of a difference are
        // small, but this also holds for the lowest int.
        text += clicks > 0 ? more : fewer;
        text += ' ';
        text += std::to_string(std::llabs(static_cast<long long>(clicks)));
    };
    add(correction.elevation, "Up", "Down");
    add(correction.windage, "Right", "Left");
    return text.empty() ? "No change" : text;
}

DialFit dialFitOf(std::int32_t zeroRange, std::int32_t elevation) {
    const ShotSettings settings{zeroRange, elevation, 0, 0.0, 0.0};
    DialFit best{100, ShotAtRange(settings, 100.0).dy(elevation)};
    // Only a strictly more level shot replaces the best, so ties go to the
    // shorter range.
    for (std::int32_t range = 101; range <= 1000 && best.dy != 0; ++range) {
        const std::int32_t dy = ShotAtRange(settings, static_cast<double>(range)).dy(elevation);
        if (std::abs(dy) < std::abs(best.dy)) {
            best = {range, dy};
        }
    }
    return best;
}

std::vector<LevelRun> levelSpans(std::int32_t zeroRange, std::int32_t elevation) {
    const ShotSettings settings{zeroRange, elevation, 0, 0.0, 0.0};
    std::vector<LevelRun> spans;
    bool level = false;
    for (std::int32_t range = 100; range <= 1000; ++range) {
        const bool here = ShotAtRange(settings, static_cast<double>(range)).dy(elevation) == 0;
        if (here && level) {
            spans.back().to = range;
        } else if (here) {
            spans.push_back({range, range});
        }
        level = here;
    }
    return spans;
}

}  // namespace training
