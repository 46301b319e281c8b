// The model's direction table as words and as data.
#include "training/windwords.h"

#include <vector>

#include "core/ballistics.h"

namespace training {
namespace {

DriftShare shareOf(ballistics::DriftWeight weight) {
    switch (weight) {
    case ballistics::DriftWeight::Quarter: return {1, 4};
    case ballistics::DriftWeight::Half: return {1, 2};
    case ballistics::DriftWeight::ThreeQuarters: return {3, 4};
    case ballistics::DriftWeight::NineTenths: return {9, 10};
    case ballistics::DriftWeight::Full: break;
    }
    // Full ends up here, and so would a weight the switch does not name.
    return {1, 1};
}

WindPush pushOf(const ballistics::DirectionSector& sector) {
    return {sector.toTheLeft ? WindSide::Left : WindSide::Right, shareOf(sector.weight)};
}

// The model's sectors with the calm ones between them, from 0 to 360.
std::vector<WindSector> wholeTable() {
    std::vector<WindSector> table;
    // Marks how far the table is covered. It relies on the sectors coming in ascending order: if
    // they were 10 to 80 and 80 to 170, calm entries would be added for 0 to 10 and 170 to 360,
    // with none between.
    double reached = 0.0;
    for (const ballistics::DirectionSector& sector : ballistics::directionSectors()) {
        if (sector.from > reached) {
            table.push_back({reached, sector.from, {}});
        }
        table.push_back({sector.from, sector.to, pushOf(sector)});
        reached = sector.to;
    }
    if (reached < 360.0) {
        table.push_back({reached, 360.0, {}});
    }
    return table;
}

}  // namespace

WindPush windPush(double direction) {
    for (const ballistics::DirectionSector& sector : ballistics::directionSectors()) {
        // The end is excluded, so a direction on a shared edge belongs to the later sector. NaN
        // fails both comparisons and falls through to the calm result.
        if (direction >= sector.from && direction < sector.to) {
            return pushOf(sector);
        }
    }
    return {};
}

std::string windWords(WindPush push) {
    // Either a missing side or a zero share is enough for calm, so a default WindPush reads "no
    // drift".
    if (push.side == WindSide::None || push.share.numerator == 0) {
        return "no drift";
    }
    std::string words = push.side == WindSide::Left ? "pushes left, " : "pushes right, ";
    if (push.share.numerator == push.share.denominator) {
        return words + "full value";
    }
    return words + std::to_string(push.share.numerator) + "/" +
           std::to_string(push.share.denominator) + " value";
}

std::string windWords(double direction) { return windWords(windPush(direction)); }

std::span<const WindSector> windSectors() {
    // Built on the first call and kept until the program ends, which is what keeps the returned
    // span valid for callers.
    static const std::vector<WindSector> table = wholeTable();
    return table;
}

}  // namespace training
