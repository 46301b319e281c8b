// The Shot Report panel's texts, from the coach's figures.
#include "training/reportwords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "training/correction.h"
#include "training/windcall.h"
#include "training/windwords.h"

namespace training {
namespace {

// Formats figures worked out elsewhere into English lines and keeps no state of its own. Small
// helpers write a number, then others add its unit and side, and the exported functions join the
// pieces with '\n'. Offsets pass through Axes, where an empty string stands for a zero axis.
// Several callers compare the result of axesWords with "dead on" literally, so that wording must
// change in all those places together.
constexpr const char* kDegree = "\xC2\xB0";  // U+00B0, in UTF-8

// One place of decimals with a point, whatever the locale; -0.0 as 0.0.
std::string decimal(double value) {
    // Anything that would round to zero is made a plain 0.0 first: -0.04 would otherwise print as
    // "-0.0" and slip past the callers that compare the text with "0.0".
    if (value == 0.0 || std::fabs(value) < 0.05) {
        value = 0.0;
    }
    char text[64];
    // to_chars ignores the locale and writes no terminator, hence the string built from two
    // pointers. A number too long for the buffer comes out as "?".
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
}

std::string signedDecimal(double value) {
    const std::string text = decimal(value);
    // The test is on the rounded text, so 0.02 gives "0.0" without a plus, while 3.04 gives "+3.0"
    // and -3.04 keeps the minus it already has.
    return text[0] == '-' || text == "0.0" ? text : "+" + text;
}

std::string whole(double value) {
    // The cast drops the fraction towards zero, so 12.9 shows as 12. The value must be finite and
    // fit a long long, since the conversion is undefined otherwise.
    return std::to_string(static_cast<long long>(value));  // truncated, as the dialogs show it
}

// llabs widens the count before taking its magnitude, so even the lowest int32 has a positive
// counterpart.
std::string magnitude(std::int32_t value) { return std::to_string(std::llabs(value)); }

// "11 clicks", "1 click".
std::string clicks(std::int32_t count) {
    // Only 1 and -1 take the singular; 0 reads "0 clicks".
    return magnitude(count) + (std::llabs(count) == 1 ? " click" : " clicks");
}

// "Up 11 clicks", "Down 1 click", "0 clicks".
std::string dialWords(std::int32_t count, const char* more, const char* fewer) {
    if (count == 0) {
        return "0 clicks";
    }
    // The sign goes into the word and the number is written bare: -4 with "Right" and "Left" gives
    // "Left 4 clicks".
    return std::string(count > 0 ? more : fewer) + " " + clicks(count);
}

// "Up 17, Left 7"; "no clicks" when both are 0.
std::string clickWords(Clicks dial) {
    // Both axes at 0 are caught here because correctionText would answer "No change", which suits
    // a correction but not a solution counted from zero clicks.
    return dial == Clicks{} ? std::string("no clicks") : correctionText(dial);
}

// An offset's two axes in words, x first: "3 px right, 4 px low"; an axis
// at 0 is left out, and "dead on" when both are. `unit` follows each number.
struct Axes {
    std::string x;  // the number written, no sign; empty for 0
    bool right;
    std::string y;
    bool low;
};
std::string axesWords(const Axes& axes, const std::string& unit, const char* joiner = ", ") {
    std::string words;
    if (!axes.x.empty()) {
        words += axes.x + unit + (axes.right ? " right" : " left");
    }
    if (!axes.y.empty()) {
        // The joiner is written only when an x part stands before it, so an offset with y alone
        // reads "4 px low" with no leading comma.
        words += (words.empty() ? "" : joiner) + axes.y + unit + (axes.low ? " low" : " high");
    }
    return words.empty() ? std::string("dead on") : words;
}

// Positive dx is right and positive dy is low, since the offsets count downwards. The sides set
// for a zero axis are never read, because its text is empty.
Axes pixelAxes(Offset offset) {
    return {offset.dx == 0 ? std::string() : magnitude(offset.dx), offset.dx > 0,
            offset.dy == 0 ? std::string() : magnitude(offset.dy), offset.dy > 0};
}

// The rounded text decides whether an axis counts as zero, so 0.04 is left out rather than written
// as "0.0 right". The side still comes from the unrounded sign.
Axes decimalAxes(double x, double y) {
    const std::string across = decimal(std::fabs(x));
    const std::string down = decimal(std::fabs(y));
    return {across == "0.0" ? std::string() : across, x > 0.0, down == "0.0" ? std::string() : down,
            y > 0.0};
}

// "3 px right, 4 px low (clicks: 4.2 right, 5.6 low)".
std::string offsetWords(const Axes& pixels, const ClickOffset& offset) {
    const std::string inPixels = axesWords(pixels, " px");
    // The whole pixels decide: a shot at zero pixels is "dead on" and its click figures are not
    // written.
    if (inPixels == "dead on") {
        return inPixels;
    }
    return inPixels + " (clicks: " + axesWords(decimalAxes(offset.x, offset.y), "") + ")";
}

// "159 to 229 m", "475 m", "100 to 195 m and 201 to 207 m"; where no range
// is level, the nearest and the miss there: "100 m at best, 118 px low there".
std::string dialFitWords(const ShotAdvice& advice) {
    // No level run means no whole range in the search gave dy 0. With both figures taken from the
    // same dial, fit.dy is then nonzero and either "low" or "high" holds.
    if (advice.levelSpans.empty()) {
        const DialFit& fit = advice.dialFit;
        return std::to_string(fit.range) + " m at best, " + magnitude(fit.dy) + " px " +
               (fit.dy > 0 ? "low" : "high") + " there";
    }
    std::string words;
    for (std::size_t index = 0; index < advice.levelSpans.size(); ++index) {
        const LevelRun& span = advice.levelSpans[index];
        if (index > 0) {
            // The last run is joined by "and", earlier ones by commas, so three runs read "A m, B
            // m and C m".
            words += index + 1 == advice.levelSpans.size() ? " and " : ", ";
        }
        words += std::to_string(span.from);
        // A run of one range has equal ends and is written as a single number.
        if (span.to != span.from) {
            words += " to " + std::to_string(span.to);
        }
        words += " m";
    }
    return words;
}

std::string estimateWords(const RangeScore& score) {
    std::string words = "Your estimate: " + std::to_string(score.estimate) + " m, ";
    if (score.error == 0) {
        words += "exact";
    } else {
        // A positive error means the estimate lay beyond the target. An error of -37 with a
        // percentError of -8.47 reads "37 m too near (-8.5 %)".
        words += magnitude(score.error) + (score.error > 0 ? " m too far" : " m too near");
    }
    words += " (" + signedDecimal(score.percentError) + " %), ";
    words += score.withinTenPercent ? "within 10 %" : "not within 10 %";
    return words;
}

// "12 px right", "3 px left", "no drift".
std::string driftWords(std::int32_t drift) {
    if (drift == 0) {
        return "no drift";
    }
    return magnitude(drift) + (drift > 0 ? " px right" : " px left");
}

// How the called drift missed the true one: "6 px short", "4 px too much",
// "30 px the wrong way", "exact".
std::string driftErrorWords(const WindCallScore& call) {
    const std::int32_t error = call.error();
    if (error == 0) {
        return "exact";
    }
    const std::string by = magnitude(error) + " px ";
    // Without a true drift there is no side to get wrong, so any called drift is too much. This
    // must come before the sign test, which would count 0 as a left drift.
    if (call.windDrift == 0) {
        return by + "too much";
    }
    // A called drift of 0 has no side either and falls through to "short": 0 called against a
    // drift of 9 px left is short, not the wrong way.
    if (call.calledDrift != 0 && (call.calledDrift > 0) != (call.windDrift > 0)) {
        return by + "the wrong way";
    }
    // Both drifts now lie on one side, or the called one is 0, so comparing magnitudes is enough:
    // 20 px called against 14 px is "too much".
    return by + (std::llabs(call.calledDrift) < std::llabs(call.windDrift) ? "short" : "too much");
}

std::string windCallWords(const WindCallScore& call, const ShotSettings& settings) {
    std::string words = "Your wind call: " + windCallText(call.call) + "\n";
    words += "Your call: " + driftWords(call.calledDrift) +
             ", the wind: " + driftWords(call.windDrift) + ", " + driftErrorWords(call) + ", " +
             clicks(call.clicks) + "\n";
    words += "Value called: " + valueWords(call.calledValue);
    words += call.valueRight() ? ", right" : " (it was " + valueWords(call.windValue) + ")";
    // A calm wind returns early, as its direction and clock hour would tell the trainee nothing.
    if (settings.windSpeed == 0.0) {
        return words + "\nThe wind was: calm";
    }
    // The speed and degrees are truncated for showing, but clockOf gets the full direction.
    words += "\nThe wind was: " + whole(settings.windSpeed) + " MPH at " +
             whole(settings.windDirection) + kDegree + ", about " +
             std::to_string(clockOf(settings.windDirection)) + " o'clock";
    return words;
}

}  // namespace

std::string settingsWords(const ShotSettings& settings, bool windShown) {
    std::string words = "Zero: " + std::to_string(settings.zeroRange) + " m\n";
    words += "Elevation: " + dialWords(settings.elevation, "Up", "Down") + "\n";
    words += "Windage: " + dialWords(settings.windage, "Right", "Left") + "\n";
    // Returning here keeps the speed, direction and value out of the text, which would otherwise
    // give away the call the trainee has to make.
    if (!windShown) {
        return words + "Wind: read the range flag";
    }
    words += "Wind: " + whole(settings.windSpeed) + " MPH at " + whole(settings.windDirection) +
             kDegree + ", ";
    // No speed, no drift: the direction only says how much of it there is.
    words +=
        settings.windSpeed == 0.0 ? std::string("no drift") : windWords(settings.windDirection);
    return words;
}

std::string verdictWords(bool hit) { return hit ? "Hit" : "Miss"; }

std::string verdictWords(const FiredShot& shot) {
    // The hostage is tested first, so a shot with both flags set reads "Hostage hit".
    return shot.hostageHit ? "Hostage hit" : verdictWords(shot.hit);
}

std::string shotWords(const ShotReport& report, const DrillTally& score, const ShotSettings& now) {
    const ShotAdvice& advice = report.advice;
    std::string words = "True range: " + whole(report.shot.range) + " m\n";
    words += "The dial fits: " + dialFitWords(advice) + "\n";
    words +=
        "From the aim: " + offsetWords(pixelAxes(advice.miss.fromAim), advice.miss.fromAimClicks) +
        "\n";
    words += "From the target's centre: " +
             offsetWords(pixelAxes(advice.miss.fromAnchor), advice.miss.fromAnchorClicks) + "\n";
    words += "Solution: " + clickWords(advice.solution.clicks) + "\n";
    // The solution belongs to the shot as fired, while the correction also takes `now`, so this
    // line can change after the shot when the dial is turned.
    words +=
        "Correction: " + correctionWords(followCorrection(report.shot, advice.solution, now), now);
    if (report.estimate) {
        words += "\n" + estimateWords(*report.estimate);
        // The mean is taken from the running score, not from this report, and its line is left out
        // while there is none.
        if (const std::optional<double> mean = score.meanAbsolutePercentError()) {
            words += "\nMean ranging error so far: " + decimal(*mean) + " %";
        }
    }
    if (report.windCall) {
        // The wind comes from the settings the shot was fired with, not from `now`, which may hold
        // another wind by this time.
        words += "\n" + windCallWords(*report.windCall, report.shot.settings);
        if (const std::optional<double> mean = score.meanDriftError()) {
            words += "\nMean drift error so far: " + decimal(*mean) + " px";
        }
    }
    return words;
}

std::string shotWords(const ShotReport& report, const DrillTally& score) {
    return shotWords(report, score, report.shot.settings);
}

std::string shotPictureName(const ShotReport& report) {
    // The axes are joined by "and" because a comma already parts the verdict from the offset.
    const std::string offset = axesWords(pixelAxes(report.advice.miss.fromAim), " px", " and ");
    return verdictWords(report.shot) + ", " +
           (offset == "dead on" ? std::string("dead on the aim") : offset + " of the aim");
}

std::string shotPictureDescription(const ShotReport& report, bool aimInPicture) {
    const Miss& miss = report.advice.miss;
    const std::string fromAim = axesWords(pixelAxes(miss.fromAim), " px", " and ");
    const std::string fromAnchor = axesWords(pixelAxes(miss.fromAnchor), " px", " and ");
    std::string words =
        "The impact view around the shot, four times enlarged: the shot, ringed, "
        "is " +
        std::string(report.shot.hostageHit ? "a hit on the hostage "
                                           : (report.shot.hit ? "a hit " : "a miss "));
    // "dead on" needs its own sentence, as the general form would give "dead on of the point of
    // aim". The verdict pieces above end in a space so that either form can follow directly.
    words += fromAim == "dead on" ? std::string("dead on the point of aim")
                                  : fromAim + " of the point of aim";
    words +=
        aimInPicture ? ", which is marked with a cross; " : ", which lies outside the picture; ";
    words += fromAnchor == "dead on" ? std::string("dead on the target's centre.")
                                     : fromAnchor + " of the target's centre.";
    return words;
}

std::string groupWords(const Group& group) {
    // The larger count wins, so the total never falls below the shots listed: kept 10 with 4 shots
    // gives 10, and kept 0 with 4 shots gives 4.
    const std::size_t kept = std::max(group.kept, group.shots.size());
    if (kept == 0) {
        return "No shots kept yet.";
    }
    std::string words = "Shots kept: " + std::to_string(kept);
    if (group.situations > 1) {
        // The shots of other ranges and winds would say nothing of the
        // clicks that centre this one.
        words += ", from " + std::to_string(group.situations) + " situations\n";
        words += "The figures are over the latest situation's " +
                 std::to_string(group.shots.size()) +
                 (group.shots.size() == 1 ? " shot.\n" : " shots.\n");
    } else {
        words += "\n";
    }
    const Axes mean = decimalAxes(group.meanDx, group.meanDy);
    const std::string inPixels = axesWords(mean, " px");
    words += "Mean point of impact: " + inPixels;
    // Again the rounded pixels decide: a mean of 0.04 and -0.03 px reads "dead on" and its clicks
    // are left out.
    if (inPixels != "dead on") {
        words +=
            " (clicks: " + axesWords(decimalAxes(group.meanClicks.x, group.meanClicks.y), "") + ")";
    }
    words += "\nExtreme spread: " + decimal(group.extremeSpread) + " px\n";
    words += "To centre it: " + correctionText(group.correction);
    return words;
}

std::string scoreWords(const DrillTally& score, bool drillOn, bool windDrillOn) {
    std::string words = "Shots: " + std::to_string(score.shots());
    if (const std::optional<double> rate = score.hitRate()) {
        char percent[32];
        // A rate from 0 to 1 needs at most three digits, so the buffer cannot run out and
        // written.ec is not looked at. Two hits in three read "67 %".
        const auto written = std::to_chars(percent, percent + sizeof percent, *rate * 100.0,
                                           std::chars_format::fixed, 0);
        words += ", hits: " + std::to_string(score.hits()) + " (" +
                 std::string(percent, written.ptr) + " %)";
    }
    if (score.hostageHits() > 0) {
        words += ", hostage hits: " + std::to_string(score.hostageHits());
    }
    // The flags choose only what is shown; the tally is not touched, so earlier estimates reappear
    // when the drill is shown again.
    if (drillOn) {
        words += "\nEstimates: " + std::to_string(score.drillShots());
        if (score.drillShots() > 0) {
            words += ", " + std::to_string(score.withinTenPercent()) + " within 10 %";
        }
        if (const std::optional<double> mean = score.meanAbsolutePercentError()) {
            words += "\nMean ranging error: " + decimal(*mean) + " %";
        }
    }
    if (windDrillOn) {
        words += "\nWind calls: " + std::to_string(score.windCalls());
        if (score.windCalls() > 0) {
            words += ", " + std::to_string(score.valuesRight()) + " of the right value";
        }
        if (const std::optional<double> mean = score.meanDriftError()) {
            words += "\nMean drift error: " + decimal(*mean) + " px";
        }
    }
    return words;
}

std::string chanceWords(const BandChance& chance, TargetPicture picture,
                        std::int32_t smallestSample) {
    const std::string band =
        "from " + std::to_string(chance.from) + " to " + std::to_string(chance.to) + " m";
    // The two statuses that lack data return their own sentence; only Computed goes on to the
    // percentage.
    switch (chance.status) {
    case ChanceStatus::NotEnoughEstimates:
        return "Expected: not enough estimates yet " + band + " (" +
               std::to_string(chance.estimates) + " of " + std::to_string(smallestSample) + ").";
    case ChanceStatus::NotEnoughWindCalls:
        // Too few in all the bands, so the band has no say in it.
        return "Expected: not enough wind calls yet (" + std::to_string(chance.windCalls) + " of " +
               std::to_string(smallestSample) + ").";
    case ChanceStatus::Computed: break;
    }
    // A picture without a chance counts as 0, and lround gives the nearest whole per cent, so
    // 0.426 shows as 43.
    const double likely = chance.chance(picture).value_or(0.0) * 100.0;
    return std::string("Expected: with your ranging") +
           (chance.windCalls > 0 ? " and wind calls" : "") + ", a hit here is " +
           std::to_string(std::lround(likely)) + " % likely.";
}

}  // namespace training
