// A simulator's session: reports, group, score and the drill's estimate.
#include "training/session.h"

#include "core/simulatorstate.h"

namespace training {

// Holds a shot back until each drill that is on has a readable entry, then turns the entries into
// scores. addShot does not consult mayFire: an unreadable text simply goes unscored. newSituation
// advances the serial that addShot stamps on each kept situation.
bool Session::estimateWanted() const {
    return m_drillOn && estimate().refusal != EntryRefusal::None;
}

bool Session::windCallWanted() const {
    return m_windDrillOn && windCall().refusal != CallRefusal::None;
}

bool Session::mayFire() const { return !estimateWanted() && !windCallWanted(); }

const ShotReport& Session::addShot(const FiredShot& shot) {
    ShotReport report{shot, adviseShot(shot), std::nullopt, std::nullopt};
    // Both texts must be read before they are cleared below.
    const RangeEntry entry = estimate();
    if (m_drillOn && entry.refusal == EntryRefusal::None) {
        report.estimate = scoreEstimate(entry.metres, shot.range);
        m_score.addShot(shot.hit, *report.estimate);
    } else {
        m_score.addShot(shot.hit);
    }
    if (shot.hostageHit) {
        m_score.addHostageHit();
    }
    const WindCallEntry call = windCall();
    if (m_windDrillOn && call.refusal == CallRefusal::None) {
        report.windCall = scoreWindCall(call.call, shot.settings, shot.range);
        m_score.addWindCall(*report.windCall);
    }
    m_estimateText.clear();
    m_windCallText.clear();
    m_group.reset();
    m_situations.push_back(
        {m_situationSerial, shot.range, shot.settings.windSpeed, shot.settings.windDirection});
    // Each call pushes one entry, so dropping the oldest one keeps the list within kShotSlots.
    if (m_situations.size() > static_cast<std::size_t>(CSimulatorState::kShotSlots)) {
        m_situations.erase(m_situations.begin());
    }
    m_lastShot = std::move(report);
    // The reference is into m_lastShot, so it holds this report only until the next addShot or
    // newSituation.
    return *m_lastShot;
}

void Session::newSituation() {
    m_lastShot.reset();
    m_estimateText.clear();
    m_windCallText.clear();
    ++m_situationSerial;
}

}  // namespace training
