#pragma once

#include <string>

namespace ironmoat::tools {

// The full path of the running program's executable file (UTF-8), so that a
// tool can start itself again (as a simulation worker) or find what lies
// beside it; "" when the system cannot tell.
std::string currentProgramPath();

} // namespace ironmoat::tools
