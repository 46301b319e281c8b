// The wind drill's call: read, turned into the model's terms and scored.
#include "training/windcall.h"

#include <cmath>
#include <cstdlib>

#include "core/ballistics.h"
#include "training/rangeentry.h"

namespace training {
namespace {

// Turns a typed wind call into a speed and clock hour, then scores it against the wind in the shot
// settings. Reading trims the text, splits it at the first "at" and hands each side to the
// dialogs' integer reader, so a refusal comes back as a value with its message. Scoring converts
// the hour to the model's degrees and runs the called and true winds through the same drift, click
// and direction-value steps at one range. The functions share no mutable state, but a call's
// numbers mean something only once its refusal is None.
bool isBlank(char character) { return character == ' ' || character == '\t'; }

char lower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// Where "at" (in any case) stands in `text`; npos when it is not there.
std::size_t findAt(std::string_view text) {
    // Adding to the index, not subtracting from the size, keeps empty text from wrapping the
    // unsigned size round.
    for (std::size_t index = 0; index + 1 < text.size(); ++index) {
        if (lower(text[index]) == 'a' && lower(text[index + 1]) == 't') {
            return index;
        }
    }
    return std::string_view::npos;
}

}  // namespace

double clockDirection(std::int32_t clock) {
    // The remainder of a negative hour is negative in C++, so 12 is added and the remainder taken
    // again: -1 gives -1, then 11.
    const std::int32_t hour = ((clock % 12) + 12) % 12;
    return static_cast<double>(((12 - hour) % 12) * 30);
}

std::int32_t clockOf(double direction) {
    // fmod of an infinity is NaN, and converting NaN to an integer below would be undefined.
    if (!std::isfinite(direction)) {
        return 12;
    }
    double degrees = std::fmod(direction, 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    // Hours run against the model's degrees: 0 is 12, 90 is 9, 270 is 3.
    const auto steps = static_cast<std::int32_t>(std::floor((degrees + 15.0) / 30.0)) % 12;
    // 105 degrees gives 120 / 30 = 4 steps and so 8 o'clock; 350 gives 12 steps, wrapped to 0, and
    // so 12.
    const std::int32_t hour = (12 - steps) % 12;
    return hour == 0 ? 12 : hour;
}

std::string windCallText(WindCall call) {
    return std::to_string(call.speed) + " at " + std::to_string(call.clock);
}

std::string_view WindCallEntry::message() const {
    switch (refusal) {
    case CallRefusal::Malformed: return "Please enter the wind as speed at o'clock, as in 10 at 9.";
    case CallRefusal::SpeedOutOfBounds: return "Please enter a speed between 0 and 40.";
    case CallRefusal::ClockOutOfBounds: return "Please enter an o'clock between 1 and 12.";
    case CallRefusal::None:
    case CallRefusal::Missing: break;
    }
    return {};
}

WindCallEntry readWindCall(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    const std::string_view call = text.substr(begin, end - begin);
    if (call.empty()) {
        return {CallRefusal::Missing, {}};
    }
    const std::size_t at = findAt(call);
    if (at == std::string_view::npos) {
        return {CallRefusal::Malformed, {}};
    }
    // Each side by the dialogs' rule, so "10 at 41" is out of bounds and
    // "ten at 9" or "10 at 9 at 3" is no call at all.
    const IntegerEntry speed = readIntegerEntry(call.substr(0, at), kCalmestCall, kStrongestCall);
    // findAt matched two characters, so at + 2 is at most the call's length and substr cannot
    // throw; "10 at" just leaves an empty hour.
    const IntegerEntry clock = readIntegerEntry(call.substr(at + 2), kFirstHour, kLastHour);
    // Form is checked on both sides before bounds, so "50 at x" is Malformed, while "50 at 13"
    // reports the speed first.
    if (speed.refusal == EntryRefusal::NotInteger || clock.refusal == EntryRefusal::NotInteger) {
        return {CallRefusal::Malformed, {}};
    }
    if (speed.refusal == EntryRefusal::OutOfBounds) {
        return {CallRefusal::SpeedOutOfBounds, {}};
    }
    if (clock.refusal == EntryRefusal::OutOfBounds) {
        return {CallRefusal::ClockOutOfBounds, {}};
    }
    return {CallRefusal::None, {speed.value, clock.value}};
}

std::int32_t windDrift(double range, double speed, double direction) {
    return ballistics::horizontalStages(range, 0, speed, direction).dx;
}

DriftShare windValue(double speed, double direction) {
    // windPush sees only the direction, so a calm wind has to be caught here.
    if (speed == 0.0) {
        return {};
    }
    const WindPush push = windPush(direction);
    return push.side == WindSide::None ? DriftShare{} : push.share;
}

std::string valueWords(DriftShare share) {
    if (share.numerator == 0) {
        return "none";
    }
    if (share.numerator == share.denominator) {
        return "full";
    }
    return std::to_string(share.numerator) + "/" + std::to_string(share.denominator);
}

WindCallScore scoreWindCall(WindCall call, const ShotSettings& settings, double range) {
    WindCallScore score;
    score.call = call;
    const double calledSpeed = static_cast<double>(call.speed);
    const double calledDirection = clockDirection(call.clock);
    score.calledDrift = windDrift(range, calledSpeed, calledDirection);
    score.windDrift = windDrift(range, settings.windSpeed, settings.windDirection);
    // Only the wind changes in the copy, so any difference in clicks comes from the call alone.
    ShotSettings called = settings;
    called.windSpeed = calledSpeed;
    called.windDirection = calledDirection;
    const std::int32_t calledClicks = ShotAtRange(called, range).nearestClicks().windage;
    const std::int32_t windClicks = ShotAtRange(settings, range).nearestClicks().windage;
    // Only the size of the miss is kept; its side shows in the sign of error().
    score.clicks = static_cast<std::int32_t>(std::llabs(calledClicks - windClicks));
    score.calledValue = windValue(calledSpeed, calledDirection);
    score.windValue = windValue(settings.windSpeed, settings.windDirection);
    return score;
}

}  // namespace training
