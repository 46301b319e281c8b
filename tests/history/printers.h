/*
 * Writes the history's records as one-line text that GoogleTest shows when a comparison fails.
 * GoogleTest finds a PrintTo through the namespace of its argument, so these stand in `history`
 * beside the record types and must be included by the tests that compare them. A run prints its
 * problems through the problem printer, and settings, solutions and course problems go to the
 * printers of their own namespaces. Times appear as raw counts since the epoch, so a small
 * difference stays visible.
 */
#pragma once
// Readable failure messages for the history's records.

#include <ostream>

#include "history/records.h"
#include "tests/courses/printers.h"
#include "tests/training/printers.h"

namespace history {

inline void PrintTo(const ShotRecord& shot, std::ostream* out) {
    const training::FiredShot& fired = shot.fired;
    *out << "{id " << shot.id << ", time " << shot.time.time_since_epoch().count() << ", session "
         << shot.session << ", shooter " << shot.shooter << ", simulator " << shot.simulator
         << ", range " << fired.range << ", ";
    training::PrintTo(fired.settings, out);
    *out << ", " << courses::pictureName(shot.picture) << ", target (" << fired.targetX << ", "
         << fired.targetY << "), impact ";
    training::PrintTo(shot.impact, out);
    *out << (fired.hit ? ", hit" : ", miss") << ", dial ";
    training::PrintTo(shot.dialFit, out);
    *out << ", solution ";
    training::PrintTo(shot.solution, out);
    *out << ", correction ";
    training::PrintTo(shot.correction, out);
    // An empty optional is left out altogether, so no estimate cannot be mistaken for an estimate
    // of 0.
    if (shot.estimate) *out << ", estimate " << *shot.estimate;
    *out << "}";
}

inline void PrintTo(const ProblemRecord& problem, std::ostream* out) {
    const courses::ProblemResult& result = problem.result;
    *out << "{index " << problem.index << ", ";
    courses::PrintTo(result.problem, out);
    *out << (result.hit ? ", hit" : ", miss") << (result.outOfTime ? ", out of time" : "");
    if (result.estimate) *out << ", estimate " << *result.estimate;
    if (result.impact) *out << ", impact (" << result.impact->x << ", " << result.impact->y << ")";
    *out << ", " << result.timeTaken.count() << " ms";
    // The id of the shot row the problem refers to; a problem out of time has none.
    if (problem.shot) *out << ", shot " << *problem.shot;
    *out << "}";
}

inline void PrintTo(const CourseRunRecord& run, std::ostream* out) {
    // Indexed by the outcome's numeric value, so the words must keep the order of RunOutcome's
    // values, and a new outcome needs a word here.
    static const char* const kOutcomes[] = {"unended", "finished", "stopped"};
    *out << "{id " << run.id << ", session " << run.session << ", shooter " << run.shooter
         << ", simulator " << run.simulator << ", \"" << run.courseName << "\", code \""
         << run.courseCode << "\", " << run.problems << " problems, started "
         << run.started.time_since_epoch().count();
    if (run.ended) *out << ", ended " << run.ended->time_since_epoch().count();
    *out << ", " << kOutcomes[static_cast<int>(run.outcome)] << ", results [";
    for (const ProblemRecord& problem : run.results) {
        PrintTo(problem, out);
        *out << " ";
    }
    *out << "]}";
}

inline void PrintTo(const ShooterRecord& shooter, std::ostream* out) {
    *out << "{shooter " << shooter.id << " \"" << shooter.name << "\"}";
}

}  // namespace history
