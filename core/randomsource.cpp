#include "core/randomsource.h"

#include <cstdlib>
#include <utility>

RuntimeRandomSource::RuntimeRandomSource() : m_clock([] { return std::time(nullptr); }) {}

RuntimeRandomSource::RuntimeRandomSource(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = [] { return std::time(nullptr); };
    }
}

void RuntimeRandomSource::seed() {
    // srand takes an unsigned int: the calendar time is taken modulo 2^32,
    // so each second still gives a seed of its own.
    std::srand(static_cast<unsigned int>(m_clock()));
}

int RuntimeRandomSource::draw() { return std::rand(); }
