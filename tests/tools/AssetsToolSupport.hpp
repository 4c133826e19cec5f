/*
 * Helpers that run the built tools and inspect what they leave behind. runCommand runs a shell
 * command and captures its combined output and exit status, quoted builds shell arguments from
 * paths, and readFile, writeFile and fieldsOf read, write and split file contents. TempDir gives
 * each test a fresh folder that its destructor deletes. binaryDir and sourceDir return the folders
 * given by the IRONMOAT_BINARY_DIR and IRONMOAT_SOURCE_DIR macros.
 */
#pragma once

// Helpers of the tool tests: running the real built tools and reading files.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ironmoat::testing {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error, joined
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    // Appending 2>&1 sends standard error into the same pipe, so output holds both streams in the
    // order they were written.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // A failed popen or a command killed by a signal leaves exitCode at -1, a value no exit status
    // can take.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of `text`, each split into its fields at `separator`.
inline std::vector<std::vector<std::string>> fieldsOf(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    // For the line "| 1 | x |" the fields are "", " 1 " and " x ", with no empty field after the
    // last separator, and an empty line gives an empty row.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, separator);)
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("ironmoat-tools-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(m_path, ec);
    }
    // Copying is deleted so that only one object ever removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::filesystem::path binaryDir() {
    return IRONMOAT_BINARY_DIR;
}
inline std::filesystem::path sourceDir() {
    return IRONMOAT_SOURCE_DIR;
}

} // namespace ironmoat::testing
