#pragma once
// The situation generator's draws from the C runtime's generator: Seed() calls
// srand with the clock's current calendar time, Draw() is one call of rand.

#include <ctime>
#include <functional>

#include "core/simulatorstate.h"

class CRuntimeRandomSource : public RandomSource {
public:
    // The clock gives the seed, in whole seconds; by default the calendar
    // time. A test passes its own clock to fix the seeds it gets.
    using Clock = std::function<std::time_t()>;

    CRuntimeRandomSource();
    explicit CRuntimeRandomSource(Clock clock);

    void Seed() override;
    int Draw() override;

private:
    Clock m_clock;
};
