#include "tools/mapcheck/Display.hpp"

namespace ironmoat::tools {

// A Windows program always runs on a desktop that OpenGL can draw on.
bool canDraw() {
    return true;
}

} // namespace ironmoat::tools
