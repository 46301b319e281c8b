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
#include "training/windcall.h"

namespace training {

// One shot and what the coach says of it.
struct ShotReport {
    FiredShot shot;     // the settings, true range, anchor and hit it was fired with
    ShotAdvice advice;  // adviseShot(shot)
    std::optional<RangeScore> estimate;  // the drill's estimate for it; none with the drill off
    // The wind drill's call for it, scored; none with the wind drill off.
    std::optional<WindCallScore> windCall = std::nullopt;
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

    // The wind drill, on beside the ranging drill or alone: while it is on
    // the wind is not shown, and each shot waits for the trainee's call of
    // it. The text typed stays, whichever way it goes.
    bool windDrillOn() const { return m_windDrillOn; }
    void setWindDrillOn(bool on) { m_windDrillOn = on; }
    // The wind call field's text, kept as typed; it counts only as
    // readWindCall reads it.
    const std::string& windCallText() const { return m_windCallText; }
    void setWindCallText(std::string text) { m_windCallText = std::move(text); }
    WindCallEntry windCall() const { return readWindCall(m_windCallText); }

    // Whether the coming shot may be fired: always with both drills off;
    // with the ranging drill on, only when the estimate text reads as whole
    // metres 100 .. 1000, and with the wind drill on, only when the call
    // reads as one.
    bool mayFire() const;
    // What holds the coming shot back: the estimate (first) or the call.
    bool estimateWanted() const;
    bool windCallWanted() const;

    // The shot just fired: the coach's advice on it, its estimate scored
    // when the drill is on and the text reads as one, its wind call scored
    // likewise, and the score. The estimate and the call are used up (their
    // texts cleared); the group's figures go, since the log they were taken
    // from has changed.
    const ShotReport& addShot(const FiredShot& shot);
    // A new situation: the last shot's report goes, and so do an estimate
    // and a wind call judged on the old target; the score and the group stay.
    // The shots fired from now on are of another situation than those
    // before.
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
    bool m_windDrillOn = false;
    std::string m_windCallText;
    std::optional<ShotReport> m_lastShot;
    std::optional<Group> m_group;
    DrillTally m_score;
    std::uint64_t m_situationSerial = 0;
    std::vector<Situation> m_situations;
};

}  // namespace training
