// The kept shots as a group: mean, spread and the clicks that centre it.
#include "training/group.h"

#include <algorithm>
#include <cmath>

#include "core/simulatorstate.h"

namespace training {

// Turns the log's shots into the figures of a group. loggedShots copies the filled slots out as
// plain values; groupOf averages their offsets, measures the widest pair and rounds the
// correction. situationGroupOf first keeps only the shots that share the newest shot's situation,
// then hands those to groupOf. Nothing is held between calls, so the same shots and situations
// give the same group.
std::vector<LoggedShot> loggedShots(const CSimulatorState& state) {
    std::vector<LoggedShot> shots;
    for (int slot = 0; slot < state.shotCount(); ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        shots.push_back(
            {state.m_aShotPos[index].x, state.m_aShotPos[index].y, state.m_aShotRange[index]});
    }
    return shots;
}

// std::lround rounds halves away from zero, whatever the rounding mode.
std::int32_t wholeClicks(double clicks) { return static_cast<std::int32_t>(std::lround(clicks)); }

Group groupOf(std::span<const LoggedShot> shots) {
    Group group;
    // The means below divide by the count, which for no shots would be 0 / 0.
    if (shots.empty()) {
        return group;
    }
    double sumDx = 0.0;
    double sumDy = 0.0;
    double sumClicksX = 0.0;
    double sumClicksY = 0.0;
    for (const LoggedShot& shot : shots) {
        const Offset offset{shot.x - kAimX, shot.y - kAimY};
        // Clicks are taken per shot before averaging, as a click grows with range: 10 pixels is
        // about 41.9 clicks at 100 m and 4.2 at 1000 m, a mean of 23.
        const ClickOffset clicks = clicksOf(offset, shot.range);
        group.shots.push_back({offset, clicks});
        sumDx += offset.dx;
        sumDy += offset.dy;
        sumClicksX += clicks.x;
        sumClicksY += clicks.y;
    }
    const auto count = static_cast<double>(shots.size());
    group.meanDx = sumDx / count;
    group.meanDy = sumDy / count;
    group.meanClicks = {sumClicksX / count, sumClicksY / count};

    // The squared distances are whole numbers, exact in a double, so the
    // spread is the correctly rounded root of the exact square.
    long long widest = 0;
    for (std::size_t first = 0; first < group.shots.size(); ++first) {
        for (std::size_t second = first + 1; second < group.shots.size(); ++second) {
            // Widened before subtracting, as the squares outgrow 32 bits: 50000 squared is 2.5e9.
            const long long across = static_cast<long long>(group.shots[second].offset.dx) -
                                     group.shots[first].offset.dx;
            const long long down = static_cast<long long>(group.shots[second].offset.dy) -
                                   group.shots[first].offset.dy;
            widest = std::max(widest, across * across + down * down);
        }
    }
    group.extremeSpread = std::sqrt(static_cast<double>(widest));

    // Elevation comes first, from y: a mean 2.5 clicks low and 1.2 right gives elevation 3,
    // windage -1.
    group.correction = {wholeClicks(group.meanClicks.y), wholeClicks(-group.meanClicks.x)};
    group.kept = shots.size();
    group.situations = 1;
    return group;
}

Group situationGroupOf(std::span<const LoggedShot> shots, std::span<const Situation> situations) {
    if (shots.empty()) {
        return groupOf(shots);
    }
    // Each shot's situation, or none for a shot older than those known.
    const std::size_t known = std::min(shots.size(), situations.size());
    // Both lists are aligned at their newest end. With 12 shots and 10 situations, shots 0 and 1
    // have none and shot 2 takes situations[0]; with 3 shots and 5 situations, shot 0 takes
    // situations[2].
    const std::size_t unknown = shots.size() - known;
    const auto situationOf = [&](std::size_t index) -> std::optional<Situation> {
        if (index < unknown) {
            return std::nullopt;
        }
        return situations[situations.size() - known + (index - unknown)];
    };
    const std::optional<Situation> latest = situationOf(shots.size() - 1);
    std::vector<LoggedShot> latestShots;
    std::vector<std::optional<Situation>> seen;
    for (std::size_t index = 0; index < shots.size(); ++index) {
        const std::optional<Situation> situation = situationOf(index);
        // None equals none, so without any situations every shot stays. Equal shots join even when
        // others lie between them.
        if (situation == latest) {
            latestShots.push_back(shots[index]);
        }
        if (std::find(seen.begin(), seen.end(), situation) == seen.end()) {
            seen.push_back(situation);
        }
    }
    Group group = groupOf(latestShots);
    // groupOf counted only the latest shots, so both totals are replaced by those of the whole
    // log.
    group.kept = shots.size();
    group.situations = seen.size();
    return group;
}

}  // namespace training
