#pragma once
// The columns of the history's tables, in the order of their rows' cells
// (history/rowcheck.h): the one list the reads select, the writes name and
// a kept write is held to. Standard C++ only.

#include <string>
#include <string_view>
#include <vector>

namespace history::columns {

inline constexpr char kSessions[] = "id, started, program";
inline constexpr char kShooters[] = "id, name, folded, added";
inline constexpr char kShots[] =
    "id, time, session, simulator, true_range, wind_speed, wind_direction, picture, zero_range, "
    "elevation, windage, target_x, target_y, impact_dx, impact_dy, hit, dial_range, dial_dy, "
    "estimate, solution_elevation, solution_windage, correction_elevation, correction_windage, "
    "hostage_hit, wind_call_speed, wind_call_clock, wind_call_drift, wind_drift, wind_call_clicks, "
    "shooter";
inline constexpr char kRuns[] =
    "id, session, simulator, course_name, course_code, problems, started, ended, outcome, shooter";
inline constexpr char kProblems[] =
    "run, problem, true_range, wind_speed, wind_direction, picture, time_limit, estimate, hit, "
    "out_of_time, impact_dx, impact_dy, time_taken, shot, hostage_hit, wind_call_speed, "
    "wind_call_clock, wind_call_drift_error, wind_call_value_right";

// A list above as its names, in order.
std::vector<std::string> names(std::string_view list);

}  // namespace history::columns
