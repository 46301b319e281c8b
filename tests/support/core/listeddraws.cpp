#include "tests/support/core/listeddraws.h"

#include <gtest/gtest.h>

#include <utility>

ListedDraws::ListedDraws(std::vector<int> draws) : m_draws(std::move(draws)) {}

void ListedDraws::Seed() { m_calls += "S"; }

int ListedDraws::Draw() {
    m_calls += "D";
    if (m_next == m_draws.size()) {
        ADD_FAILURE() << "more draws taken than the " << m_draws.size() << " listed";
        return 0;
    }
    return m_draws[m_next++];
}
