#include "courses/coursegenerator.h"

namespace courses {

std::uint32_t CourseDraws::draw(std::uint32_t n) {
    if (n == 0) {
        return 0;  // no range to draw from; takes nothing from the engine
    }
    // 2^32 mod n, computed in 32 bits as (2^32 - n) mod n. The draws at or above
    // 2^32 - r would make the low values more likely; they are drawn again.
    const std::uint32_t r = (0u - n) % n;
    const std::uint32_t limit = 0u - r;  // 2^32 - r, where r = 0 gives 0: take every draw
    while (true) {
        const auto x = static_cast<std::uint32_t>(m_engine());
        if (r == 0 || x < limit) {
            return x % n;
        }
    }
}

std::vector<Problem> generateProblems(const GeneratorSettings& settings) {
    if (generatorSettingsFault(settings)) {
        return {};
    }
    CourseDraws draws(settings.seed);
    std::vector<Problem> problems;
    problems.reserve(static_cast<std::size_t>(settings.count));
    for (int i = 0; i < settings.count; ++i) {
        Problem problem;
        const bool near = draws.draw(100) < static_cast<std::uint32_t>(settings.nearPercent);
        if (near) {
            problem.range = 200 + static_cast<int>(draws.draw(601));
            problem.windSpeed = static_cast<int>(draws.draw(16));
        } else {
            problem.range = 100 + static_cast<int>(draws.draw(901));
            problem.windSpeed = static_cast<int>(draws.draw(31));
        }
        problem.windDirection = static_cast<int>(draws.draw(360));
        // The hostage scene only comes up below 300 m, on the first picture draw.
        if (problem.range < 300 && draws.draw(2) == 0) {
            problem.picture = TargetPicture::Hostage;
        } else {
            problem.picture = draws.draw(2) == 0 ? TargetPicture::SoldierKneeling
                                                 : TargetPicture::SoldierStanding;
        }
        problem.timeLimitSeconds = settings.timeLimitSeconds;
        problems.push_back(problem);
    }
    return problems;
}

}  // namespace courses
