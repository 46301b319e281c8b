// The shot log: the last ten shots, oldest first, for the shot group view.
#include "core/simulatorstate.h"

void CSimulatorState::RecordShot(std::int32_t dx, std::int32_t dy, double range) {
    const Point impact{m_nCenterX + dx, m_nCenterY + dy};
    // The log counts its filled slots rather than taking a slot with x = 0 for
    // empty, so a shot that lands on the view's left edge is kept like any
    // other instead of vanishing under the next one.
    if (m_shotCount < kShotSlots) {
        const auto slot = static_cast<std::size_t>(m_shotCount);
        m_aShotPos[slot] = impact;
        m_aShotRange[slot] = range;
        ++m_shotCount;
        return;
    }
    // Full: the oldest shot is dropped and every other moves down one slot,
    // its range with it; the newest goes last.
    for (std::size_t slot = 0; slot + 1 < m_aShotPos.size(); ++slot) {
        m_aShotPos[slot] = m_aShotPos[slot + 1];
        m_aShotRange[slot] = m_aShotRange[slot + 1];
    }
    m_aShotPos.back() = impact;
    m_aShotRange.back() = range;
}
