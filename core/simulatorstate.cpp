#include "core/simulatorstate.h"

#include "core/ballistics.h"

// Every field has its value at construction in the class definition: the
// anchor on the scope centre, range and zero 100 m, no clicks, no wind, the
// standing soldier, an empty shot log with every range 0.0, and m_dScale the
// scale of a scene at the default 100 m (0.68), as the first drawing sets it.
CSimulatorState::CSimulatorState() = default;

void CSimulatorState::NudgeLeft() { m_nTargetX = m_nTargetX + 1; }
void CSimulatorState::NudgeRight() { m_nTargetX = m_nTargetX - 1; }
void CSimulatorState::NudgeUp() { m_nTargetY = m_nTargetY + 1; }
void CSimulatorState::NudgeDown() { m_nTargetY = m_nTargetY - 1; }

void CSimulatorState::RecentreOn(std::int32_t x, std::int32_t y) {
    // The scene point under (x, y) moves onto the crosshair.
    m_nTargetX = m_nTargetX + m_nCenterX - x;
    m_nTargetY = m_nTargetY + m_nCenterY - y;
}

Point CSimulatorState::ComputeImpact(double range) {
    const ballistics::VerticalStages vertical =
        ballistics::verticalStages(range, m_nZeroRange, m_nElevation);
    const ballistics::HorizontalStages horizontal =
        ballistics::horizontalStages(range, m_nWindage, m_dWindSpeed, m_dWindDir);
    const Point impact{horizontal.dx, vertical.dy};
    // The log is written before the caller draws the impact view, so the
    // newest shot of the log is the one being drawn.
    RecordShot(impact.x, impact.y, range);
    return impact;
}
