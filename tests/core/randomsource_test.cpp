#include "core/randomsource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::vector<int> RuntimeDraws(unsigned int seed, int count) {
    std::srand(seed);
    std::vector<int> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(std::rand());
    }
    return draws;
}

std::vector<int> SourceDraws(RandomSource& source, int count) {
    std::vector<int> draws;
    for (int index = 0; index < count; ++index) {
        draws.push_back(source.Draw());
    }
    return draws;
}

TEST(CRuntimeRandomSource, SeedsTheRuntimeFromItsClock) {
    int readings = 0;
    CRuntimeRandomSource source([&readings] {
        ++readings;
        return std::time_t{1234567};
    });
    // Drawn before the comparison reseeds the runtime's one generator.
    source.Seed();
    EXPECT_EQ(readings, 1);
    const std::vector<int> first = SourceDraws(source, 8);
    EXPECT_EQ(first, RuntimeDraws(1234567u, 8));

    // Every seeding reads the clock again and starts the sequence over.
    std::srand(99u);
    source.Seed();
    EXPECT_EQ(readings, 2);
    const std::vector<int> again = SourceDraws(source, 8);
    EXPECT_EQ(again, first);
}

TEST(CRuntimeRandomSource, DrawsAreNeverNegative) {
    CRuntimeRandomSource source([] { return std::time_t{42}; });
    source.Seed();
    for (int draw : SourceDraws(source, 10000)) {
        ASSERT_GE(draw, 0);
    }
}

TEST(CRuntimeRandomSource, DefaultClockIsTheCalendarTime) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t now = std::time(nullptr);
        CRuntimeRandomSource source;
        source.Seed();
        const std::vector<int> drawn = SourceDraws(source, 4);
        if (std::time(nullptr) != now) {
            continue;  // a second boundary fell between
        }
        EXPECT_EQ(drawn, RuntimeDraws(static_cast<unsigned int>(now), 4));
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

TEST(CRuntimeRandomSource, AnEmptyClockFallsBackToTheCalendarTime) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t now = std::time(nullptr);
        CRuntimeRandomSource source{CRuntimeRandomSource::Clock{}};
        source.Seed();
        const std::vector<int> drawn = SourceDraws(source, 4);
        if (std::time(nullptr) != now) {
            continue;
        }
        EXPECT_EQ(drawn, RuntimeDraws(static_cast<unsigned int>(now), 4));
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

}  // namespace
