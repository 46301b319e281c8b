#pragma once
// The wind dialog's values, on plain integers. The state keeps the wind as
// whole-numbered doubles; the dialog carries them as integers, so truncating
// toward zero on the way in and converting back exactly on OK loses nothing.

struct WindFields {
    int direction = 0;  // degrees, 0 to 359 on OK
    int speed = 0;      // miles per hour, 0 to 40 on OK

    bool operator==(const WindFields&) const = default;
};

// The fields the dialog opens with: each state value truncated toward zero.
// The state's wind is always a whole number within an int.
WindFields WindFieldsOf(double windSpeed, double windDirection);

// "Zero Wind": a calm wind, direction 0 and speed 0.
WindFields ZeroWind();
