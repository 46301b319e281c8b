#pragma once
// The situation generator's draws from the C runtime's generator: seed() calls
// srand with the clock's current calendar time, draw() is one call of rand.

#include <ctime>
#include <functional>

#include "core/simulatorstate.h"

class RuntimeRandomSource : public RandomSource {
public:
    // The clock gives the seed, in whole seconds; by default the calendar
    // time. A test passes its own clock to fix the seeds it gets.
    using Clock = std::function<std::time_t()>;

    RuntimeRandomSource();
    explicit RuntimeRandomSource(Clock clock);

    void seed() override;
    int draw() override;

private:
    Clock m_clock;
};
