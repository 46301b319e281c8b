#pragma once
// One simulator's training session: the coach's report on its last shot,
// the figures of its last Shot Group, its score (shots, hits, the drill's
// estimates) and the ranging drill with the estimate typed for the coming
// shot. Plain values: the view hands it what was fired and shows what it
// holds; it never reads or changes a simulator state.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "training/coach.h"
#include "training/drill.h"
#include "training/group.h"
#include "training/rangeentry.h"

namespace training {

// One shot and what the coach says of it.
struct ShotReport {
    FiredShot shot;     // the settings, true range, anchor and hit it was fired with
    ShotAdvice advice;  // adviseShot(shot)
    std::optional<RangeScore> estimate;  // the drill's estimate for it; none with the drill off
};

class Session {
public:
    bool drillOn() const { return m_drillOn; }
    // The score and the text typed so far stay, whichever way it goes.
    void setDrillOn(bool on) { m_drillOn = on; }

    // The drill field's text, kept as it was typed (any bytes); it counts
    // only as readRangeEntry reads it.
    const std::string& estimateText() const { return m_estimateText; }
    void setEstimateText(std::string text) { m_estimateText = std::move(text); }
    RangeEntry estimate() const { return readRangeEntry(m_estimateText); }

    // Whether the coming shot may be fired: always with the drill off; with
    // it on, only when the estimate text reads as whole metres 100 .. 1000.
    bool mayFire() const;

    // The shot just fired: the coach's advice on it, its estimate scored
    // when the drill is on and the text reads as one, and the score. The
    // estimate is used up (its text cleared); the group's figures go, since
    // the log they were taken from has changed.
    const ShotReport& addShot(const FiredShot& shot);
    // A new situation: the last shot's report goes, and so does an estimate
    // judged on the old target; the score and the group stay. The shots
    // fired from now on are of another situation than those before.
    void newSituation();
    // The figures of the shots kept in the log, as Shot Group showed them.
    void setGroup(Group group) { m_group = std::move(group); }

    const std::optional<ShotReport>& lastShot() const { return m_lastShot; }
    const std::optional<Group>& group() const { return m_group; }
    const DrillTally& score() const { return m_score; }

    // The situation of each of the last ten shots, oldest first: the shots
    // the simulator's log keeps, for the group of the latest situation.
    std::span<const Situation> situations() const { return m_situations; }

private:
    bool m_drillOn = false;
    std::string m_estimateText;
    std::optional<ShotReport> m_lastShot;
    std::optional<Group> m_group;
    DrillTally m_score;
    std::uint64_t m_situationSerial = 0;
    std::vector<Situation> m_situations;
};

}  // namespace training
