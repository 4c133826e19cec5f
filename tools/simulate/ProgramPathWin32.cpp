#include "tools/simulate/ProgramPath.hpp"

#include "engine/core/Utf8.hpp"

#include <windows.h>

#include <vector>

namespace ironmoat::tools {

std::string currentProgramPath() {
    // The buffer grows until the whole path fits (long paths exceed MAX_PATH).
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<wchar_t> path(size);
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return "";
        }
        if (length < size) {
            return pyx::core::wideToUtf8(std::wstring(path.data(), length));
        }
    }
    return "";
}

} // namespace ironmoat::tools
