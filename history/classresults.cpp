// The class results, added up and ranked.
#include "history/classresults.h"

#include <algorithm>
#include <cstdlib>

#include "courses/scoresheet.h"
#include "training/drill.h"

namespace history {

namespace {

// The error of an estimate as the drill scores it, without its sign.
std::int64_t absoluteError(std::int32_t estimate, double trueRange) {
    // Dropping the sign keeps errors on either side from cancelling in the sum: +20 and -20 add up
    // to 40, not 0.
    return std::llabs(training::scoreEstimate(estimate, trueRange).error);
}

// Equal in what ranks them.
bool tied(const ClassRow& a, const ClassRow& b) {
    // Two empty errors compare equal, so shooters with the same hits and no estimates share a
    // rank; an empty error and an error of 0.0 do not tie.
    return a.hits == b.hits && a.meanAbsoluteError == b.meanAbsoluteError;
}

}  // namespace

void ClassTally::addShot(const ShotRecord& shot) {
    // The first sight of a shooter creates the sums, all at zero.
    Sums& sums = m_shooters[shot.shooter];
    ++sums.shots;
    sums.hits += shot.fired.hit ? 1 : 0;
    // A shot without an estimate still counts among the shots but not in `estimated`, the divisor
    // of the mean error, so it can't pull the mean down.
    if (shot.estimate) {
        ++sums.estimated;
        sums.absoluteErrorSum += absoluteError(*shot.estimate, shot.fired.range);
    }
}

void ClassTally::addRun(const CourseRunRecord& run, bool problemsAreShots) {
    // Taken before the problems are looked at, so even a run without results gives its shooter a
    // row.
    Sums& sums = m_shooters[run.shooter];
    const bool finished = run.outcome == RunOutcome::Finished;
    if (finished) {
        ++sums.coursesFinished;
        // The run's own count of problems, not the number of results, is what the course hits are
        // shown out of.
        sums.courseProblems += run.problems;
    }
    for (const ProblemRecord& problem : run.results) {
        const courses::ProblemResult& result = problem.result;
        if (finished) {
            sums.courseHits += result.hit ? 1 : 0;
            sums.courseTime += result.timeTaken;
        }
        // Comes after the course figures: a finished run's problem that ran out of time still adds
        // its time to the course, but is no shot.
        if (!problemsAreShots || result.outOfTime) continue;
        ++sums.shots;
        sums.hits += result.hit ? 1 : 0;
        if (result.estimate) {
            ++sums.estimated;
            sums.absoluteErrorSum += absoluteError(*result.estimate, result.problem.range);
        }
    }
}

bool ranksBefore(const ClassRow& a, const ClassRow& b) {
    if (a.hits != b.hits) return a.hits > b.hits;
    if (a.meanAbsoluteError != b.meanAbsoluteError) {
        // The two differ here, so at most one is empty, and the row that has an error goes first.
        if (!a.meanAbsoluteError || !b.meanAbsoluteError) return a.meanAbsoluteError.has_value();
        return *a.meanAbsoluteError < *b.meanAbsoluteError;
    }
    if (a.shooter.name != b.shooter.name) return a.shooter.name < b.shooter.name;
    // The id settles equal names, so rows of different shooters never compare equal and the sort
    // gives one order for the same sums.
    return a.shooter.id < b.shooter.id;
}

ClassResults ClassTally::results(std::span<const ShooterRecord> shooters) const {
    ClassResults results;
    results.skipped = m_skipped;
    for (const auto& [shooter, sums] : m_shooters) {
        // A copy to capture: clang 14 captures no structured binding.
        const std::int64_t id = shooter;
        ClassRow row;
        row.shooter.id = id;
        const auto named = std::find_if(shooters.begin(), shooters.end(),
                                        [id](const ShooterRecord& one) { return one.id == id; });
        row.shooter.name = named != shooters.end() ? named->name : "Shooter " + std::to_string(id);
        row.shots = sums.shots;
        row.hits = sums.hits;
        // Guards the division: without shots the rate stays empty rather than becoming 0 or NaN.
        if (sums.shots > 0) {
            row.hitRate = static_cast<double>(sums.hits) / static_cast<double>(sums.shots);
        }
        row.estimated = sums.estimated;
        if (sums.estimated > 0) {
            row.meanAbsoluteError =
                static_cast<double>(sums.absoluteErrorSum) / static_cast<double>(sums.estimated);
        }
        row.coursesFinished = sums.coursesFinished;
        row.courseHits = sums.courseHits;
        row.courseProblems = sums.courseProblems;
        row.courseTime = sums.courseTime;
        results.rows.push_back(std::move(row));
    }
    // The ranks below compare each row with the one before it, so the rows must be in order first.
    std::sort(results.rows.begin(), results.rows.end(), ranksBefore);
    for (std::size_t i = 0; i < results.rows.size(); ++i) {
        ClassRow& row = results.rows[i];
        // A tied row copies the rank above it and any other takes its place from 1: with no
        // estimates, hits of 9, 7, 7 and 4 rank 1, 2, 2 and 4.
        row.rank = i > 0 && tied(results.rows[i - 1], row) ? results.rows[i - 1].rank
                                                           : static_cast<std::int32_t>(i + 1);
    }
    return results;
}

std::vector<std::vector<std::string>> classResultsTable(const ClassResults& results) {
    std::vector<std::vector<std::string>> table;
    table.push_back({"Rank", "Shooter", "Shots", "Hits", "Hit rate (%)", "Ranging error (m)",
                     "Courses finished", "Course hits", "Course time (s)"});
    for (const ClassRow& row : results.rows) {
        // Without a finished course the hits and the time are left blank, while the count itself
        // still shows 0. The cells below must keep the order of the header.
        const bool courses = row.coursesFinished > 0;
        table.push_back(
            {std::to_string(row.rank), row.shooter.name, std::to_string(row.shots),
             std::to_string(row.hits), row.hitRate ? courses::oneDecimal(*row.hitRate * 100.0) : "",
             row.meanAbsoluteError ? courses::oneDecimal(*row.meanAbsoluteError) : "",
             std::to_string(row.coursesFinished),
             courses ? std::to_string(row.courseHits) + " of " + std::to_string(row.courseProblems)
                     : "",
             courses ? courses::secondsText(row.courseTime) : ""});
    }
    return table;
}

std::string classResultsCsv(const ClassResults& results) {
    std::string csv;
    for (const std::vector<std::string>& row : classResultsTable(results)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) csv += ',';
            csv += courses::csvField(row[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace history
