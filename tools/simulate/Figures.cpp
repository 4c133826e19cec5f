/*
 * Reduces simulated runs to one level's figures and turns figures into text. summarise() copies
 * each run's time and kill count into vectors and tallies each run's end kind. It then takes the
 * median, minimum and maximum of each vector.
 */
#include "tools/simulate/Figures.hpp"

#include <algorithm>
#include <cstdio>

namespace ironmoat::tools {

float median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Example: {3, 1, 2, 4} sorts to {1, 2, 3, 4}; n is 4, so the result is (2 + 3) / 2 = 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0f;
}

Figures summarise(const std::string& name, const std::vector<RunResult>& results) {
    Figures f;
    f.name = name;
    f.runs = static_cast<int>(results.size());
    std::vector<float> base;
    std::vector<float> kills;
    for (const RunResult& r : results) {
        base.push_back(r.seconds);
        kills.push_back(static_cast<float>(r.enemiesDestroyed));
        ++f.ends[static_cast<int>(r.end)];
    }
    f.baseMedian = median(base);
    f.baseMin = *std::min_element(base.begin(), base.end());
    f.baseMax = *std::max_element(base.begin(), base.end());
    f.killsMedian = median(kills);
    f.killsMin = *std::min_element(kills.begin(), kills.end());
    f.killsMax = *std::max_element(kills.begin(), kills.end());
    return f;
}

std::string fixed(float value, int decimals) {
    char text[32];
    // The precision is taken from `decimals` through %.*f, so 82.14 with 1 place prints "82.1".
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

std::string number(float value) {
    // Medians of an even count may end in .5; whole numbers print bare.
    return value == static_cast<float>(static_cast<int>(value)) ? std::to_string(int(value))
                                                                : fixed(value, 1);
}

} // namespace ironmoat::tools
