#include "dialogs/adjustscope.h"

ScopeFields SplitScope(int elevation, int windage) {
    ScopeFields fields;
    if (elevation > 0) {
        fields.up = elevation;
    } else {
        fields.down = elevation;
    }
    if (windage > 0) {
        fields.right = windage;
    } else {
        fields.left = -windage;
    }
    return fields;
}

int ElevationOf(const ScopeFields& fields) { return fields.up != 0 ? fields.up : fields.down; }

int WindageOf(const ScopeFields& fields) { return fields.right != 0 ? fields.right : -fields.left; }

void StepUp(ScopeFields& fields) {
    if (fields.down < 0) {
        ++fields.down;
    } else {
        ++fields.up;
    }
}

void StepDown(ScopeFields& fields) {
    if (fields.up > 0) {
        --fields.up;
    } else {
        --fields.down;
    }
}

void StepLeft(ScopeFields& fields) {
    if (fields.right > 0) {
        --fields.right;
    } else {
        ++fields.left;
    }
}

void StepRight(ScopeFields& fields) {
    if (fields.left > 0) {
        --fields.left;
    } else {
        ++fields.right;
    }
}

void ClearClicks(ScopeFields& fields) { fields = ScopeFields{}; }
