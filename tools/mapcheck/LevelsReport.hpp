#pragma once

#include "tools/simulate/Figures.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ironmoat::tools {

// The campaign's level table (LEVELS.md) brought up to date with simulated
// figures: in every row of the "| # | Name | ..." table whose number matches
// a simulated level file, the figure columns (base stood median and range,
// enemies destroyed, cleared) are replaced, and so is the line that starts
// with "Over the whole campaign:". Everything else is kept byte for byte.
// Empty, with the reason in `error`, when a simulated level has no row or
// the campaign line is missing.
std::optional<std::string> updateLevelsReport(const std::string& markdown,
                                              const std::vector<Figures>& levels,
                                              const std::string& campaignLine, std::string& error);

} // namespace ironmoat::tools
