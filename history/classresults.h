#pragma once
// The instructor's class results: the shooters side by side, over a period
// or on one course code, added up from checked shots and course runs and
// ranked. Standard C++ only; the history reads the rows, the Class Results
// window shows the table these functions make, and saves and prints it.
//
// Over a period every shot counts, the drill's among them for the ranging
// error, and a course finished in the period counts with the hits and the
// time of all its problems. On one course code the problems of that code's
// runs are the shots (a problem whose time ran out is no shot, and no hit),
// finished or not, and the finished runs are the courses.
//
// The rows are ranked by hits, most first, then by the mean absolute
// ranging error, least first (a shooter without an estimate after every
// one with), then by name; shooters equal in both hits and error share
// their rank ("1, 2, 2, 4").

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/records.h"

namespace history {

// What the class results are of: the shots fired and the runs started in a
// period (`from` up to `to`, either open), or, with `courseCode`, every run
// of that course code, whenever it was shot.
struct ClassQuery {
    std::optional<Time> from;
    std::optional<Time> to;
    std::optional<std::string> courseCode;
};

struct ClassRow {
    std::int32_t rank = 0;  // from 1
    ShooterRecord shooter;
    std::int32_t shots = 0;
    std::int32_t hits = 0;
    std::optional<double> hitRate;            // hits / shots, 0 .. 1; none without shots
    std::int32_t estimated = 0;               // shots fired with a range estimate
    std::optional<double> meanAbsoluteError;  // metres, over those; none without any
    std::int32_t coursesFinished = 0;
    std::int32_t courseHits = 0;              // over the finished courses' problems
    std::int32_t courseProblems = 0;          // the finished courses' problems
    std::chrono::milliseconds courseTime{0};  // their problems' time taken, all added
    friend bool operator==(const ClassRow&, const ClassRow&) = default;
};

struct ClassResults {
    std::vector<ClassRow> rows;  // ranked
    std::int32_t skipped = 0;    // rows of the history that failed their check
    friend bool operator==(const ClassResults&, const ClassResults&) = default;
};

// Adds the class up shot by shot and run by run, in any order.
class ClassTally {
public:
    // A shot of the period.
    void addShot(const ShotRecord& shot);
    // A course run: its problems count as shots when `problemsAreShots` (one
    // course code), and the run as a course when it was finished.
    void addRun(const CourseRunRecord& run, bool problemsAreShots);
    void addSkipped(std::int32_t rows) { m_skipped += rows; }

    // The rows of every shooter that shot or ran a course, named from
    // `shooters` (a shooter not among them is "Shooter <id>"), ranked.
    ClassResults results(std::span<const ShooterRecord> shooters) const;

private:
    struct Sums {
        std::int32_t shots = 0;
        std::int32_t hits = 0;
        std::int32_t estimated = 0;
        std::int64_t absoluteErrorSum = 0;
        std::int32_t coursesFinished = 0;
        std::int32_t courseHits = 0;
        std::int32_t courseProblems = 0;
        std::chrono::milliseconds courseTime{0};
    };
    std::map<std::int64_t, Sums> m_shooters;
    std::int32_t m_skipped = 0;
};

// Whether `a` ranks before `b`, as above.
bool ranksBefore(const ClassRow& a, const ClassRow& b);

// The table as text, cell by cell: the header, then one row per shooter.
//   Rank, Shooter, Shots, Hits, Hit rate (%), Ranging error (m),
//   Courses finished, Course hits, Course time (s)
// Per cent and metres with one decimal, the course's hits as "<hits> of
// <problems>", its time in seconds to the millisecond, numbers with a '.'
// whatever the locale; an empty cell is a figure that is not there (no
// estimate, no course finished). The window, its PDF and its print show
// these texts, so they read as the CSV does.
std::vector<std::vector<std::string>> classResultsTable(const ClassResults& results);

// The table as CSV (RFC 4180): the header row and one row per shooter, CRLF
// after each, a field quoted when it holds a comma, a quote or a line break.
std::string classResultsCsv(const ClassResults& results);

}  // namespace history
