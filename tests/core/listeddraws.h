#pragma once
// A new situation's draws fixed in advance. Keeps the order of calls, so a
// test can see that the seed comes first and how many draws were taken; a
// draw beyond the list is a test failure.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/simulatorstate.h"

class ListedDraws : public RandomSource {
public:
    explicit ListedDraws(std::vector<int> draws) : m_draws(std::move(draws)) {}
    void Seed() override { m_calls += "S"; }
    int Draw() override {
        m_calls += "D";
        if (m_next == m_draws.size()) {
            ADD_FAILURE() << "more draws taken than the " << m_draws.size() << " listed";
            return 0;
        }
        return m_draws[m_next++];
    }
    const std::string& Calls() const { return m_calls; }

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
    std::string m_calls;
};
