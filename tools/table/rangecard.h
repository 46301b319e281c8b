#pragma once
// A range card from the simulator's ballistic model: for each range, where a
// shot lands with the card's settings and the clicks that would centre it.

#include <cstdint>
#include <string>
#include <vector>

#include "training/rangecard.h"

namespace table {

enum class CardFormat { Text, Csv, Json };

// The settings a card is computed with, in the dialogs' units and bounds.
struct CardSettings {
    std::int32_t zeroRange = 100;      // metres, 100, 200, ..., 1000
    std::int32_t elevation = 0;        // clicks, -500 .. 500
    std::int32_t windage = 0;          // clicks, -1000 .. 1000
    std::int32_t windSpeed = 0;        // MPH, 0 .. 40
    std::int32_t windDirection = 0;    // degrees, 0 .. 359
    std::vector<std::int32_t> ranges;  // metres, 100 .. 1000 each
    CardFormat format = CardFormat::Text;
};

// A row of the card: the training layer's, which the range card window
// shows too.
using CardRow = training::RangeCardRow;

// One row: the simulator's own shot and the training layer's click search
// (training::rangeCardRow).
CardRow computeRow(const CardSettings& settings, std::int32_t range);

// The whole card in the settings' format, ending in a newline.
std::string formatCard(const CardSettings& settings, const std::vector<CardRow>& rows);

}  // namespace table
