#pragma once
// The scope's turrets turned from the keyboard, on plain integers: the
// elevation and windage clicks as Adjust Scope's stepping buttons and its OK
// would change them, and the zero range as a choice in Set BDC and its OK
// would. A turn never goes past what the dialogs' OK takes; at a bound it
// turns as far as the bound and says how far that was.

// A turn's outcome: the new value and how many clicks (or steps of the
// zero) of those asked were turned; fewer at a bound, none when the value
// stood at it already.
struct TurretTurn {
    int value = 0;
    int turned = 0;
    bool operator==(const TurretTurn&) const = default;
};

// Elevation turned `clicks` clicks (+ up, - down) from `elevation`: the
// dialog opened on it, "Adjust Up" (or "Adjust Down") pressed once a click,
// and OK, each press only while OK would still take the fields (Up 0 to
// 500, Down -500 to 0).
TurretTurn turnElevation(int elevation, int clicks);
// Windage turned `clicks` clicks (+ right, - left) from `windage`, by
// "Adjust Right" and "Adjust Left" the same way (Left and Right 0 to 1000).
TurretTurn turnWindage(int windage, int clicks);

// The zero ranges Set BDC offers: 100 to 1000 m in steps of 100.
inline constexpr int kNearestZero = 100;
inline constexpr int kFarthestZero = 1000;
inline constexpr int kZeroStep = 100;
// The zero moved `steps` steps of 100 m (+ farther) from `zeroRange`, as
// choosing that range in Set BDC and OK would, never past 100 or 1000 m.
TurretTurn turnZero(int zeroRange, int steps);
