#pragma once

#include <string>
#include <vector>

namespace ironmoat::tools {

// The campaign's own figures, as data/levels/LEVELS.md records them (the
// test suite keeps that file equal to a fresh simulation): what a designer
// compares a new map's figures with.
struct CampaignReference {
    struct Level {
        int number = 0;
        float baseMedian = 0.0f; // seconds the base stood, median of 20 runs
        int cleared = 0;         // runs of 20 that cleared the level
    };
    std::vector<Level> levels;
    int runsPerLevel = 20;

    // The figures built into this program from LEVELS.md.
    static const CampaignReference& builtIn();

    // The median and range of the levels' median base times.
    float medianBase() const;
    float lowestBase() const;
    float highestBase() const;
    // Runs cleared over all levels, as a share (0 to 1), and the fewest and
    // most runs any level cleared.
    float clearedShare() const;
    int fewestCleared() const;
    int mostCleared() const;

    // One line: "campaign: base stood 88 s (median of the levels, 51 to 146
    // s), cleared 53 % of runs (4 to 17 of 20 a level)".
    std::string summary() const;
};

} // namespace ironmoat::tools
