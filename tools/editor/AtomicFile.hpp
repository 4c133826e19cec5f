#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ironmoat::editor {

// Writes a whole file so that a reader (or a crash) sees either the old
// content or the new one, never a mixture: the bytes go to a temporary file
// beside the target, are flushed to the disk, and the temporary file is then
// renamed over the target and the folder synced, so the rename lasts too.
// The temporary file's name holds the process id and a random part and is
// created only if no file has it, so two editors (or two threads) saving
// at once never share one. A target that is a symbolic link stays one: the
// file it names is replaced. The replaced file keeps its permissions.
class AtomicFile {
public:
    // Writes the bytes to the target; the reason, in words, when it failed.
    // On failure the target is untouched and the temporary file removed
    // (but for a folder that could not be synced after the rename: the
    // file is then in place, and the message says so).
    static std::optional<std::string> write(const std::filesystem::path& target,
                                            const std::string& bytes);

    // The whole content of a file; nothing when it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& file);
};

} // namespace ironmoat::editor
