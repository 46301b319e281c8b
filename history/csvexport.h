#pragma once
// The history as CSV (RFC 4180): a header row, then one row per shot; CRLF
// after every row; a field quoted when it holds a comma, a quote or a line
// break; numbers in the C locale's form. Times are ISO 8601 local time with
// its offset and milliseconds ("2024-05-01T14:03:22.125+02:00"). An empty
// field is a value that is not there (no estimate, no course).
//
//   Time, Session, Simulator, Range (m), Wind speed (MPH), Wind direction (degrees),
//   Picture, Zero range (m), Elevation (clicks), Windage (clicks), Target x, Target y,
//   Impact dx, Impact dy, Result, Dial range (m), Dial dy, Estimate (m),
//   Ranging error (m), Solution elevation, Solution windage, Correction elevation,
//   Correction windage, Course, Problem, Wind call, Called drift (px),
//   Wind drift (px), Drift error (px), Drift error (clicks), Value called,
//   Wind value, Shooter
//
// Result is "hit", "miss" or "hostage hit"; Course and Problem (counted
// from 1) name the course run a shot was fired in. The wind drill's columns
// are empty for a shot without a call: the call ("10 at 9"), the drift the
// called wind and the true one give at the range (px right), the called
// less the true, the windage clicks between them, and the two directions'
// values ("none", "1/4", ..., "full"). Shooter is the name of who fired it
// (empty for a shooter not among `shooters`); it is last, so the columns
// before it stand where the files of earlier versions had them.

#include <span>
#include <string>

#include "history/records.h"

namespace history {

std::string shotsCsv(std::span<const ShotRecord> shots, std::span<const CourseRunRecord> runs,
                     std::span<const ShooterRecord> shooters = {});

// A time as the CSV writes it.
std::string isoTime(Time time);

}  // namespace history
