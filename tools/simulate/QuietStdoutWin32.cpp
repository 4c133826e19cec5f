#include "tools/simulate/QuietStdout.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

namespace ironmoat::tools {

// The C runtime's descriptors, as on POSIX; "NUL" is Windows' null device. A
// program without a console (the editor) has no descriptor 1 to save: then
// only the null device is put in its place, and nothing is put back.
QuietStdout::QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    m_saved = ::_dup(1);
    const int devNull = ::_open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (devNull >= 0) {
        ::_dup2(devNull, 1);
        ::_close(devNull);
    }
}

QuietStdout::~QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    if (m_saved >= 0) {
        ::_dup2(m_saved, 1);
        ::_close(m_saved);
    }
}

} // namespace ironmoat::tools
