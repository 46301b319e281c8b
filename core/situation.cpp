// "New Situation": a random range, wind and target picture. The clicks, the
// zero range, the point of aim and the shot log are kept.
#include "core/randomsource.h"
#include "core/simulatorstate.h"

void CSimulatorState::GenerateSituation() {
    // A fresh source seeds the C runtime's generator from the current time,
    // so two situations drawn within the same second are the same one.
    RuntimeRandomSource source;
    GenerateSituation(source);
}

void CSimulatorState::GenerateSituation(RandomSource& source) {
    // One draw per decision, in this order: five draws, or six when the
    // range is below 300 m and the first picture draw is odd.
    source.seed();
    const bool near = source.draw() % 10 < 7;
    if (near) {
        m_dRange = static_cast<double>(source.draw() % 601 + 200);  // 200 .. 800 m
        m_dWindSpeed = static_cast<double>(source.draw() % 16);     // 0 .. 15 MPH
    } else {
        m_dRange = static_cast<double>(source.draw() % 901 + 100);  // 100 .. 1000 m
        m_dWindSpeed = static_cast<double>(source.draw() % 31);     // 0 .. 30 MPH
    }
    m_dWindDir = static_cast<double>(source.draw() % 360);  // 0 .. 359 degrees

    // The hostage scene only comes up below 300 m, and only on an even draw.
    if (m_dRange < 300.0) {
        if (source.draw() % 2 == 0) {
            m_bmpTarget = TargetPicture::Hostage;
            return;
        }
    }
    m_bmpTarget =
        source.draw() % 2 == 0 ? TargetPicture::SoldierKneeling : TargetPicture::SoldierStanding;
}
