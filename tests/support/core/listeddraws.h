#pragma once
// A new situation's draws fixed in advance. Keeps the order of calls, so a
// test can see that the seed comes first and how many draws were taken; a
// draw beyond the list is a test failure.

#include <cstddef>
#include <string>
#include <vector>

#include "core/simulatorstate.h"

namespace quelvartest {

class ListedDraws : public RandomSource {
public:
    explicit ListedDraws(std::vector<int> draws);
    void seed() override;
    int draw() override;
    // "S" for each seeding and "D" for each draw, in the order they came.
    const std::string& calls() const { return m_calls; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
    std::string m_calls;
};

}  // namespace quelvartest
