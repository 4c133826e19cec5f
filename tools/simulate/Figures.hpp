#pragma once

#include "tools/simulate/Simulator.hpp"

#include <string>
#include <vector>

namespace ironmoat::tools {

// The figures of one level over all its simulated runs.
struct Figures {
    std::string name;
    int runs = 0;
    float baseMedian = 0, baseMin = 0, baseMax = 0;
    float killsMedian = 0, killsMin = 0, killsMax = 0;
    int ends[4] = {0, 0, 0, 0}; // by RunEnd
};

// The median of the values (the mean of the middle two for an even count);
// the values must not be empty.
float median(std::vector<float> values);

// The figures of `results`, which must not be empty.
Figures summarise(const std::string& name, const std::vector<RunResult>& results);

// `value` with `decimals` places ("82.1").
std::string fixed(float value, int decimals);
// A whole number bare, anything else with one place ("19.5", "20").
std::string number(float value);

} // namespace ironmoat::tools
