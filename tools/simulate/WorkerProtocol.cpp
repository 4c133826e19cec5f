/*
 * Spells and parses the pool's text records and does the blocking descriptor I/O both sides use.
 * Levels, runs and results each have their own one-line record. Reads and writes loop until all
 * bytes are moved, retry on EINTR, and report end of input or an error as false.
 */
#include "tools/simulate/WorkerProtocol.hpp"

// The C runtime's descriptor calls: POSIX's own, and on Windows those of
// mingw's unistd.h (io.h).
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>

namespace ironmoat::tools::protocol {

std::string levelLine(std::size_t size) {
    return "L " + std::to_string(size) + "\n";
}

std::string jobLine(std::size_t job, std::size_t level, std::uint32_t seed) {
    char line[96];
    // For example, job 5 of level 2 with seed 42 gives "R 5 2 42\n".
    std::snprintf(line, sizeof line, "R %zu %zu %u\n", job, level, static_cast<unsigned>(seed));
    return line;
}

std::string resultLine(std::size_t job, const RunResult& r) {
    char text[128];
    // Seconds travel as the float's bit pattern, so the value read back equals the value sent,
    // with no decimal rounding. worldSeconds is not part of the record.
    std::snprintf(text, sizeof text, "%zu %d %u %d %llu\n", job, static_cast<int>(r.end),
                  std::bit_cast<std::uint32_t>(r.seconds), r.enemiesDestroyed,
                  static_cast<unsigned long long>(r.ticks));
    return text;
}

bool parseResult(const std::string& line, std::size_t& job, RunResult& r) {
    int end = 0;
    unsigned bits = 0;
    unsigned long long ticks = 0;
    // All five fields must be read, and the end must lie in the RunEnd range. Fields of r outside
    // the record, such as worldSeconds, are left as they were.
    if (std::sscanf(line.c_str(), "%zu %d %u %d %llu", &job, &end, &bits, &r.enemiesDestroyed,
                    &ticks) != 5 ||
        end < 0 || end > static_cast<int>(RunEnd::Capped))
        return false;
    r.end = static_cast<RunEnd>(end);
    r.seconds = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    r.ticks = ticks;
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const auto n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is also treated as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeText(int fd, const std::string& text) {
    return writeAll(fd, text.data(), text.size());
}

// Reads one byte at a time, so nothing past the newline is consumed; the level bytes after an "L"
// header stay for readExactly. A partial line at the input's end returns false.
bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    for (;;) {
        const auto n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line.push_back(c);
    }
}

// Keeps reading after short reads until `size` bytes have arrived.
bool readExactly(int fd, std::string& bytes, std::size_t size) {
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const auto n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace ironmoat::tools::protocol
