/*
 * Derives the campaign-wide figures from the per-level records. Each base figure gathers the
 * levels' median base times into a fresh vector and reduces it, and each clear figure folds over
 * the levels' clear counts. summary() calls all six figures to build its line. Every figure
 * returns 0 for a campaign with no levels.
 */
#include "tools/simulate/CampaignReference.hpp"

#include "tools/simulate/Figures.hpp"

#include <algorithm>
#include <numeric>

namespace ironmoat::tools {

namespace {

std::vector<float> baseMedians(const CampaignReference& campaign) {
    std::vector<float> values;
    for (const auto& level : campaign.levels)
        values.push_back(level.baseMedian);
    return values;
}

} // namespace

float CampaignReference::medianBase() const {
    // The empty check keeps median() from ever receiving an empty list.
    return levels.empty() ? 0.0f : median(baseMedians(*this));
}

float CampaignReference::lowestBase() const {
    const auto values = baseMedians(*this);
    return values.empty() ? 0.0f : *std::min_element(values.begin(), values.end());
}

float CampaignReference::highestBase() const {
    const auto values = baseMedians(*this);
    return values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
}

float CampaignReference::clearedShare() const {
    if (levels.empty() || runsPerLevel <= 0)
        return 0.0f;
    const int cleared = std::accumulate(levels.begin(), levels.end(), 0,
                                        [](int sum, const Level& l) { return sum + l.cleared; });
    // Example: three levels of 20 runs with 10, 12 and 8 cleared give 30 / 60 = 0.5.
    return static_cast<float>(cleared) /
           static_cast<float>(static_cast<int>(levels.size()) * runsPerLevel);
}

int CampaignReference::fewestCleared() const {
    // Seeded from the first level rather than 0 so that the minimum is a real level's count; with
    // no levels it stays 0.
    int fewest = levels.empty() ? 0 : levels.front().cleared;
    for (const auto& level : levels)
        fewest = std::min(fewest, level.cleared);
    return fewest;
}

int CampaignReference::mostCleared() const {
    int most = 0;
    for (const auto& level : levels)
        most = std::max(most, level.cleared);
    return most;
}

std::string CampaignReference::summary() const {
    return "campaign: base stood " + fixed(medianBase(), 0) + " s (median of the levels, " +
           fixed(lowestBase(), 0) + " to " + fixed(highestBase(), 0) + " s), cleared " +
           fixed(100.0f * clearedShare(), 0) + " % of runs (" + std::to_string(fewestCleared()) +
           " to " + std::to_string(mostCleared()) + " of " + std::to_string(runsPerLevel) +
           " a level)";
}

} // namespace ironmoat::tools
