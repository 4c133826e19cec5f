#pragma once

#include "tools/simulate/Simulator.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

// The conversation between RunPool and its worker processes, one text line
// per record:
//   to the worker:   "L <size>\n" followed by that many bytes (a level; the
//                    first is level 0), "R <job> <level> <seed>\n" (a run)
//   from the worker: "<job> <end> <seconds as float bits> <destroyed> <ticks>\n"
// The input's end tells the worker to finish. Both sides of every platform
// spell and read the records with these functions.
namespace ironmoat::tools::protocol {

// The header line that comes before a level's bytes.
std::string levelLine(std::size_t size);
// The line that asks for run `job` of level `level` with `seed`.
std::string jobLine(std::size_t job, std::size_t level, std::uint32_t seed);
// The worker's answer to run `job`.
std::string resultLine(std::size_t job, const RunResult& result);
// Reads an answer; false when the line is not one.
bool parseResult(const std::string& line, std::size_t& job, RunResult& result);

// Writes all bytes to the file descriptor; false when it fails.
bool writeAll(int fd, const char* data, std::size_t size);
bool writeText(int fd, const std::string& text);
// Reads up to and without the next "\n"; false at the input's end.
bool readLine(int fd, std::string& line);
// Reads exactly `size` bytes; false when the input ends first.
bool readExactly(int fd, std::string& bytes, std::size_t size);

} // namespace ironmoat::tools::protocol
