#pragma once
// Readable failure messages for the core's own types, in the core's tests and
// every test that compares them.

#include <ostream>

#include "core/simulatorstate.h"

inline void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(TargetPicture picture, std::ostream* out) {
    switch (picture) {
    case TargetPicture::SoldierStanding: *out << "SoldierStanding (132)"; return;
    case TargetPicture::Hostage: *out << "Hostage (144)"; return;
    case TargetPicture::SoldierKneeling: *out << "SoldierKneeling (147)"; return;
    }
    *out << "TargetPicture(" << static_cast<int>(picture) << ")";
}
