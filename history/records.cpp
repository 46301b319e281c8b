// A shot's record from the coach's figures.
#include "history/records.h"

namespace history {

// Copies the fired shot and the parts of the coach's advice that the history keeps into one
// record, leaving id and session at 0 for the history to set when it writes the shot.
ShotRecord shotRecordOf(const training::FiredShot& fired, const training::ShotAdvice& advice,
                        TargetPicture picture, std::optional<std::int32_t> estimate, Time time,
                        std::int32_t simulator) {
    ShotRecord shot;
    shot.time = time;
    shot.simulator = simulator;
    shot.fired = fired;
    shot.picture = picture;
    shot.impact = advice.solution.impact;
    shot.dialFit = advice.dialFit;
    shot.solution = advice.solution.clicks;
    shot.correction = advice.solution.correction;
    shot.estimate = estimate;
    return shot;
}

}  // namespace history
