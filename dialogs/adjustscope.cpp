/*
 * Converts between signed click counts and pairs of one-sided fields and steps those pairs,
 * working only on its arguments with no state kept between calls.
 */
#include "dialogs/adjustscope.h"

bool withinBounds(const ScopeFields& fields) {
    return fields.up >= 0 && fields.up <= kMostUp && fields.down >= kMostDown && fields.down <= 0 &&
           fields.left >= 0 && fields.left <= kMostAcross && fields.right >= 0 &&
           fields.right <= kMostAcross;
}

// An elevation of -12 and a windage of 8 become down -12 and right 8, while up and left stay 0.
ScopeFields splitScope(int elevation, int windage) {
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

// With up 3 and down -5 this gives 3, not the sum -2.
int elevationOf(const ScopeFields& fields) { return fields.up != 0 ? fields.up : fields.down; }

int windageOf(const ScopeFields& fields) { return fields.right != 0 ? fields.right : -fields.left; }

void stepUp(ScopeFields& fields) {
    if (fields.down < 0) {
        ++fields.down;
    } else {
        ++fields.up;
    }
}

// From up 1, the first call gives up 0 and the second down -1, so the pair passes through zero
// without both fields being set.
void stepDown(ScopeFields& fields) {
    if (fields.up > 0) {
        --fields.up;
    } else {
        --fields.down;
    }
}

void stepLeft(ScopeFields& fields) {
    if (fields.right > 0) {
        --fields.right;
    } else {
        ++fields.left;
    }
}

void stepRight(ScopeFields& fields) {
    if (fields.left > 0) {
        --fields.left;
    } else {
        ++fields.right;
    }
}

void clearClicks(ScopeFields& fields) { fields = ScopeFields{}; }
