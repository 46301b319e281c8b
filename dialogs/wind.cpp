/*
 * Fills the wind fields; the initialisers run direction, speed, unlike the parameters.
 */
#include "dialogs/wind.h"

WindFields WindFieldsOf(double windSpeed, double windDirection) {
    return {static_cast<int>(windDirection), static_cast<int>(windSpeed)};
}

WindFields ZeroWind() { return {0, 0}; }
