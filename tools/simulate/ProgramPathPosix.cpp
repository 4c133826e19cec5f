/*
 * Reads the running executable's path from the /proc/self/exe link, and gives an empty string when
 * the link cannot be read.
 */
#include "tools/simulate/ProgramPath.hpp"

#include <filesystem>
#include <system_error>

namespace ironmoat::tools {

std::string currentProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

} // namespace ironmoat::tools
