#pragma once

#include <array>
#include <utility>

namespace ironmoat::cmn {

// The 12 cells around a base, as offsets from its top-left cell: the wall a
// level draws around it, the cells a protection bonus turns to metal. The
// game and the map rules both take the ring from here.
inline constexpr std::array<std::pair<int, int>, 12> BaseRingOffsets = {{{-1, -1},
                                                                         {0, -1},
                                                                         {1, -1},
                                                                         {2, -1},
                                                                         {-1, 0},
                                                                         {2, 0},
                                                                         {-1, 1},
                                                                         {2, 1},
                                                                         {-1, 2},
                                                                         {0, 2},
                                                                         {1, 2},
                                                                         {2, 2}}};

} // namespace ironmoat::cmn
