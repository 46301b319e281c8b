/*
 * Serves a fixed list in order and logs each call before checking the list, so a draw past the end
 * still shows as D and yields 0.
 */
#include "tests/support/core/listeddraws.h"

#include <gtest/gtest.h>

#include <utility>

namespace quelvartest {

ListedDraws::ListedDraws(std::vector<int> draws) : m_draws(std::move(draws)) {}

void ListedDraws::seed() { m_calls += "S"; }

int ListedDraws::draw() {
    m_calls += "D";
    if (m_next == m_draws.size()) {
        ADD_FAILURE() << "more draws taken than the " << m_draws.size() << " listed";
        return 0;
    }
    return m_draws[m_next++];
}

}  // namespace quelvartest
