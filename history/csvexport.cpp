// The history's shots as CSV.
#include "history/csvexport.h"

#include <QDateTime>

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "courses/course.h"
#include "courses/scoresheet.h"
#include "training/drill.h"

namespace history {

namespace {

// Turns shot records into CSV text, one row per shot in the order given. Two lookups are built
// first, from shooter id to name and from shot id to the course and problem it was fired in, so
// that each shot finds its names without a search through the runs. Each row is then put together
// as a list of texts and goes through the same quoting and line ending as the header. The lookups
// hold pointers into the caller's records, which therefore have to stay in place until the text is
// done.
struct CoursePlace {
    const std::string* course = nullptr;
    std::int32_t problem = 0;  // from 1
};

// Callers widen smaller integers with std::int64_t{...}, because a 32-bit value converts equally
// well to this overload and to the double one, and the call would be ambiguous.
std::string number(std::int64_t value) { return std::to_string(value); }

// The shortest text that reads back as the same double, in the C locale's form.
std::string number(double value) {
    // The longest shortest form of a double, such as -1.7976931348623157e+308, takes 24
    // characters, so the conversion always fits and its error code needs no look.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

void appendRow(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) csv += ',';
        csv += courses::csvField(fields[i]);
    }
    csv += "\r\n";
}

}  // namespace

std::string isoTime(Time time) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count());
    // Qt writes no offset for a plain local time, so the time is first turned into one with a
    // fixed offset. The offset is the one in force at that moment, so summer and winter times each
    // carry their own.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string shotsCsv(std::span<const ShotRecord> shots, std::span<const CourseRunRecord> runs,
                     std::span<const ShooterRecord> shooters) {
    // With an id given twice, the later shooter's name is the one kept.
    std::unordered_map<std::int64_t, const std::string*> names;
    for (const ShooterRecord& shooter : shooters) names[shooter.id] = &shooter.name;
    std::unordered_map<std::int64_t, CoursePlace> places;
    for (const CourseRunRecord& run : runs) {
        for (const ProblemRecord& problem : run.results) {
            // Problems without a shot are passed over. The index counts from 0 and the column from
            // 1, so index 0 is written as problem 1.
            if (problem.shot) places[*problem.shot] = {&run.courseName, problem.index + 1};
        }
    }
    std::string csv;
    // Header and rows are matched by position alone: 25 columns up to Problem, 7 for the wind
    // call, then Shooter, 33 in all. A column added here needs its value at the same place below.
    appendRow(csv, {"Time",
                    "Session",
                    "Simulator",
                    "Range (m)",
                    "Wind speed (MPH)",
                    "Wind direction (degrees)",
                    "Picture",
                    "Zero range (m)",
                    "Elevation (clicks)",
                    "Windage (clicks)",
                    "Target x",
                    "Target y",
                    "Impact dx",
                    "Impact dy",
                    "Result",
                    "Dial range (m)",
                    "Dial dy",
                    "Estimate (m)",
                    "Ranging error (m)",
                    "Solution elevation",
                    "Solution windage",
                    "Correction elevation",
                    "Correction windage",
                    "Course",
                    "Problem",
                    "Wind call",
                    "Called drift (px)",
                    "Wind drift (px)",
                    "Drift error (px)",
                    "Drift error (clicks)",
                    "Value called",
                    "Wind value",
                    "Shooter"});
    for (const ShotRecord& shot : shots) {
        const training::FiredShot& fired = shot.fired;
        std::string estimate;
        std::string error;
        if (shot.estimate) {
            estimate = number(std::int64_t{*shot.estimate});
            // The error keeps its sign here, unlike in the class results, where only its size is
            // added up.
            error =
                number(std::int64_t{training::scoreEstimate(*shot.estimate, fired.range).error});
        }
        std::string course;
        std::string problem;
        if (const auto place = places.find(shot.id); place != places.end()) {
            course = *place->second.course;
            problem = number(std::int64_t{place->second.problem});
        }
        // Seven empty texts stand in when there is no wind call, so the row keeps its width and
        // the shooter stays under its own heading.
        std::vector<std::string> call(7);
        if (const auto& score = shot.windCall) {
            call = {
                training::windCallText(score->call),    number(std::int64_t{score->calledDrift}),
                number(std::int64_t{score->windDrift}), number(std::int64_t{score->error()}),
                number(std::int64_t{score->clicks}),    training::valueWords(score->calledValue),
                training::valueWords(score->windValue)};
        }
        // The hostage is asked about first, so a shot that struck the hostage reads "hostage hit"
        // even if it is marked as a hit as well.
        const char* result = fired.hostageHit ? "hostage hit" : (fired.hit ? "hit" : "miss");
        std::vector<std::string> row = {isoTime(shot.time),
                                        number(shot.session),
                                        number(std::int64_t{shot.simulator}),
                                        number(fired.range),
                                        number(fired.settings.windSpeed),
                                        number(fired.settings.windDirection),
                                        std::string(courses::pictureName(shot.picture)),
                                        number(std::int64_t{fired.settings.zeroRange}),
                                        number(std::int64_t{fired.settings.elevation}),
                                        number(std::int64_t{fired.settings.windage}),
                                        number(std::int64_t{fired.targetX}),
                                        number(std::int64_t{fired.targetY}),
                                        number(std::int64_t{shot.impact.dx}),
                                        number(std::int64_t{shot.impact.dy}),
                                        result,
                                        number(std::int64_t{shot.dialFit.range}),
                                        number(std::int64_t{shot.dialFit.dy}),
                                        estimate,
                                        error,
                                        number(std::int64_t{shot.solution.elevation}),
                                        number(std::int64_t{shot.solution.windage}),
                                        number(std::int64_t{shot.correction.elevation}),
                                        number(std::int64_t{shot.correction.windage}),
                                        course,
                                        problem};
        row.insert(row.end(), call.begin(), call.end());
        const auto name = names.find(shot.shooter);
        // An unknown shooter gets an empty field rather than none, which keeps the rows equally
        // long.
        row.push_back(name != names.end() ? *name->second : std::string());
        appendRow(csv, row);
    }
    return csv;
}

}  // namespace history
