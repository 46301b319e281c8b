#pragma once
// The click arithmetic of "Adjust Scope" (CAdjustScopeDialog), on plain
// integers. The state keeps elevation and windage as signed clicks (up and
// right positive); the dialog shows each as a pair of fields: Up (0 or more)
// and Down (0 or less, the negative elevation as it is), Left (a count, 0 or
// more) and Right (0 or more). Started from an opening split, each pair acts
// as one signed counter with at most one field non-zero. Nothing here clamps:
// a step may go past a field's bounds, and the dialog's OK refuses it.
//
// The view splits the state into the dialog's four members before the run and
// rebuilds elevation and windage from them after OK; the dialog's buttons
// apply the steps to its members.

// The dialog's four values, in the order of its members m_nUp, m_nDown,
// m_nLeft, m_nRight.
struct ScopeFields {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;

    bool operator==(const ScopeFields&) const = default;
};

// What the dialog's OK takes in each field: Up 0 to 500, Down -500 to 0,
// Left and Right 0 to 1000.
inline constexpr int kMostUp = 500;
inline constexpr int kMostDown = -500;
inline constexpr int kMostAcross = 1000;
// Whether OK takes all four.
bool withinBounds(const ScopeFields& fields);

// The four fields a dialog opens with for the state's elevation and windage:
// a positive elevation goes to Up, zero or negative to Down; a positive
// windage to Right, zero or negative to Left as its negation.
ScopeFields splitScope(int elevation, int windage);

// Elevation and windage rebuilt on OK. Up wins over Down and Right over Left
// when the user left both fields of a pair non-zero.
int elevationOf(const ScopeFields& fields);
int windageOf(const ScopeFields& fields);

// The stepping buttons: each first takes a click back from the other field of
// its pair while that field holds clicks, then adds to its own.
void stepUp(ScopeFields& fields);       // "Adjust Up"
void stepDown(ScopeFields& fields);     // "Adjust Down"
void stepLeft(ScopeFields& fields);     // "Adjust Left"
void stepRight(ScopeFields& fields);    // "Adjust Right"
void clearClicks(ScopeFields& fields);  // "Clear": all four to 0
