// A shot's correction followed to the clicks set since, in the dialog's words.
#include "training/correction.h"

#include <cstdlib>
#include <vector>

namespace training {
namespace {

AxisCorrection followAxis(std::int32_t target, std::int32_t fired, std::int32_t now) {
    AxisCorrection axis{target, target - fired, target - now, Dialling::Nothing};
    if (axis.left == 0) {
        // Nothing left and nothing turned means nothing was wanted.
        axis.dialling = axis.wanted == 0 ? Dialling::Nothing : Dialling::Dialled;
    } else if (now == fired) {
        axis.dialling = Dialling::NotYet;
    } else if (axis.wanted != 0 && (axis.left > 0) == (axis.wanted > 0)) {
        axis.dialling = Dialling::Partly;
    } else {
        axis.dialling = Dialling::TooFar;
    }
    return axis;
}

std::string count(std::int32_t clicks) {
    return std::to_string(std::llabs(static_cast<long long>(clicks)));
}

// The names of one axis's two ways and fields: the positive first.
struct AxisNames {
    const char* more;    // "Up", "Right"
    const char* fewer;   // "Down", "Left"
    bool fewerNegative;  // Down holds its clicks negative, Left as a count
};
constexpr AxisNames kElevationNames{"Up", "Down", true};
constexpr AxisNames kWindageNames{"Right", "Left", false};

// What to type to set `target`, with the dialog opened on `now`'s clicks:
// the field of the target's way, and the other field cleared where it holds
// clicks and would win (Up over Down, Right over Left).
std::string typing(const AxisNames& names, std::int32_t target, std::int32_t now) {
    const std::string more = names.more;
    const std::string fewer = names.fewer;
    if (target > 0) {
        return "type " + count(target) + " in " + more;
    }
    if (target < 0) {
        const std::string value = names.fewerNegative ? "-" + count(target) : count(target);
        return now > 0 ? "type 0 in " + more + " and " + value + " in " + fewer
                       : "type " + value + " in " + fewer;
    }
    return "type 0 in " + (now > 0 ? more : fewer);
}

// `clicks` as a way and a count: "Down 7".
std::string way(const AxisNames& names, std::int32_t clicks) {
    return std::string(clicks > 0 ? names.more : names.fewer) + " " + count(clicks);
}

std::string axisWords(const AxisNames& names, const AxisCorrection& axis, std::int32_t now) {
    switch (axis.dialling) {
    case Dialling::Nothing: return {};
    case Dialling::Dialled: return way(names, axis.wanted) + " dialled";
    case Dialling::NotYet: return way(names, axis.left) + ": " + typing(names, axis.target, now);
    case Dialling::Partly:
        return way(names, axis.left) + " to go: " + typing(names, axis.target, now);
    case Dialling::TooFar:
        // Past it the way the clicks went: the opposite of what is left.
        return way(names, -axis.left) + " too far: " + typing(names, axis.target, now);
    }
    return {};
}

}  // namespace

FollowedCorrection followCorrection(const FiredShot& shot, const Solution& solution,
                                    const ShotSettings& now) {
    FollowedCorrection correction;
    correction.zeroRange = now.zeroRange;
    correction.zeroChanged = now.zeroRange != shot.settings.zeroRange;
    Clicks target = solution.clicks;
    if (correction.zeroChanged) {
        // The same shot, its range and wind, with the zero set now.
        ShotSettings rezeroed = shot.settings;
        rezeroed.zeroRange = now.zeroRange;
        target = ShotAtRange(rezeroed, shot.range).nearestClicks();
    }
    correction.elevation = followAxis(target.elevation, shot.settings.elevation, now.elevation);
    correction.windage = followAxis(target.windage, shot.settings.windage, now.windage);
    return correction;
}

std::string correctionWords(const FollowedCorrection& correction, const ShotSettings& now) {
    std::vector<std::string> parts;
    bool allDialled = true;
    const auto add = [&](const AxisNames& names, const AxisCorrection& axis, std::int32_t set) {
        const std::string words = axisWords(names, axis, set);
        if (!words.empty()) {
            parts.push_back(words);
            allDialled = allDialled && axis.dialling == Dialling::Dialled;
        }
    };
    add(kElevationNames, correction.elevation, now.elevation);
    add(kWindageNames, correction.windage, now.windage);

    std::string words;
    if (parts.empty()) {
        words = "No change";
    } else if (allDialled) {
        words = "Dialled";
    } else {
        for (const std::string& part : parts) {
            words += (words.empty() ? "" : "; ") + part;
        }
    }
    if (correction.zeroChanged) {
        words = "For the zero of " + std::to_string(correction.zeroRange) + " m: " + words;
    }
    return words;
}

}  // namespace training
