/*
 * Checks that the random source draws the same sequence as the C runtime's std::rand seeded with
 * the clock's time. Both sides share that generator's state, so the source's draws must be
 * collected before the expected ones are produced. The clock is either a fixed function or
 * calendar time, which needs retries.
 */
#include "core/randomsource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::vector<int> runtimeDraws(unsigned int seed, int count) {
    std::srand(seed);
    std::vector<int> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(std::rand());
    }
    return draws;
}

// Doesn't seed: the caller must call seed() first, and each call continues where the previous
// draws stopped.
std::vector<int> sourceDraws(RandomSource& source, int count) {
    std::vector<int> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(source.draw());
    }
    return draws;
}

TEST(RuntimeRandomSource, SeedsTheRuntimeFromItsClock) {
    int readings = 0;
    RuntimeRandomSource source([&readings] {
        ++readings;
        return std::time_t{1234567};
    });
    // Drawn before the comparison reseeds the runtime's one generator.
    source.seed();
    // One reading in total, so constructing the source must not consult the clock.
    EXPECT_EQ(readings, 1);
    const std::vector<int> first = sourceDraws(source, 8);
    EXPECT_EQ(first, runtimeDraws(1234567u, 8));

    // Every seeding reads the clock again and starts the sequence over.
    std::srand(99u);
    // The generator was just moved to seed 99, so the old sequence returns only if seed() really
    // reseeds.
    source.seed();
    EXPECT_EQ(readings, 2);
    const std::vector<int> again = sourceDraws(source, 8);
    EXPECT_EQ(again, first);
}

TEST(RuntimeRandomSource, DrawsAreNeverNegative) {
    RuntimeRandomSource source([] { return std::time_t{42}; });
    source.seed();
    for (int draw : sourceDraws(source, 10000)) {
        ASSERT_GE(draw, 0);
    }
}

TEST(RuntimeRandomSource, DefaultClockIsTheCalendarTime) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t now = std::time(nullptr);
        RuntimeRandomSource source;
        source.seed();
        const std::vector<int> drawn = sourceDraws(source, 4);
        // An unchanged second before and after means seed() read the same time as now, so the
        // comparison is valid.
        if (std::time(nullptr) != now) {
            continue;  // a second boundary fell between
        }
        EXPECT_EQ(drawn, runtimeDraws(static_cast<unsigned int>(now), 4));
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

TEST(RuntimeRandomSource, AnEmptyClockFallsBackToTheCalendarTime) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t now = std::time(nullptr);
        RuntimeRandomSource source{RuntimeRandomSource::Clock{}};
        source.seed();
        const std::vector<int> drawn = sourceDraws(source, 4);
        if (std::time(nullptr) != now) {
            continue;
        }
        // Reached only when the second held; returning here skips the failure after the loop.
        EXPECT_EQ(drawn, runtimeDraws(static_cast<unsigned int>(now), 4));
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

}  // namespace
