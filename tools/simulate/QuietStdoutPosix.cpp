/*
 * Silences descriptor 1 by saving a duplicate of it and overlaying /dev/null; the destructor puts
 * the saved copy back.
 */
#include "tools/simulate/QuietStdout.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace ironmoat::tools {

QuietStdout::QuietStdout() {
    std::cout.flush();
    // Both the C++ stream and C stdio are flushed, so text buffered beforehand reaches the old
    // output rather than /dev/null.
    std::fflush(stdout);
    m_saved = ::dup(STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::close(devNull);
    }
}

QuietStdout::~QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    if (m_saved >= 0) {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
}

} // namespace ironmoat::tools
