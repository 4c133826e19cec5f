#pragma once

namespace ironmoat::tools {

// Sends what the process writes to its standard output (descriptor 1) to the
// null device while it lives, and puts the old output back when it ends. The
// game's bots and bonuses trace every decision there; a program that plays
// matches headless writes its own results elsewhere.
class QuietStdout {
public:
    // Flushes what is pending, then points descriptor 1 at the null device.
    QuietStdout();
    // Flushes and points descriptor 1 back where it was.
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved = -1;
};

} // namespace ironmoat::tools
