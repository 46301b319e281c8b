// The coach's word on one shot, gathered from the units that compute it.
#include "training/coach.h"

#include "core/simulatorstate.h"

namespace training {

FiredShot firedShotOf(const CSimulatorState& state, bool hit, bool hostageHit) {
    // The values fill FiredShot by position, so their order must follow its members; swapping the
    // two target coordinates would still compile.
    return {settingsOf(state), state.m_dRange,     state.m_nTargetX,
            state.m_nTargetY,  hit && !hostageHit, hostageHit};
}

ShotAdvice adviseShot(const FiredShot& shot) {
    ShotAdvice advice;
    advice.solution = solutionOf(shot.settings, shot.range);
    advice.dialFit = dialFitOf(shot.settings.zeroRange, shot.settings.elevation);
    advice.levelSpans = levelSpans(shot.settings.zeroRange, shot.settings.elevation);
    // Needs advice.solution filled first, because the miss is measured from the impact computed
    // there; the shot's own hit flag is passed through unchanged.
    advice.miss = missOf(advice.solution.impact, shot.targetX, shot.targetY, shot.range, shot.hit);
    advice.wind = windPush(shot.settings.windDirection);
    return advice;
}

}  // namespace training
