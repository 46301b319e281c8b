#include "dialogs/turrets.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/adjustscope.h"

namespace {

// The dialog opened on the state's clicks, its button pressed once a
// click while OK would still take the fields, then OK.
TurretTurn pressSteps(ScopeFields fields, int clicks, void (*more)(ScopeFields&),
                      void (*fewer)(ScopeFields&), int (*valueOf)(const ScopeFields&)) {
    TurretTurn turn{valueOf(fields), 0};
    const int presses = std::abs(clicks);
    for (int press = 0; press < presses; ++press) {
        ScopeFields next = fields;
        (clicks > 0 ? more : fewer)(next);
        if (!withinBounds(next)) {
            break;
        }
        fields = next;
        ++turn.turned;
    }
    turn.value = valueOf(fields);
    return turn;
}

}  // namespace

TurretTurn turnElevation(int elevation, int clicks) {
    return pressSteps(splitScope(elevation, 0), clicks, stepUp, stepDown, elevationOf);
}

TurretTurn turnWindage(int windage, int clicks) {
    return pressSteps(splitScope(0, windage), clicks, stepRight, stepLeft, windageOf);
}

TurretTurn turnZero(int zeroRange, int steps) {
    const int wanted = std::clamp(zeroRange + steps * kZeroStep, kNearestZero, kFarthestZero);
    return {wanted, std::abs(wanted - zeroRange) / kZeroStep};
}
