#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ironmoat::editor {

// The maps the editor offers: the player's own in "maps/" (read from disk,
// writable), their drafts in "maps/drafts/" (which the game never reads)
// and the 35 campaign levels (read from the mounted game archive,
// read-only), in that order.
class MapCatalog {
public:
    // Where drafts are kept, under the maps folder.
    static constexpr const char* DraftsFolder = "maps/drafts";

    struct Entry {
        std::wstring label;         // what the list shows
        std::filesystem::path file; // "maps/NAME.mtc" (or a draft's) for the player's maps
        std::wstring resourcePath;  // the archive path of a campaign level
        bool campaign = false;
        bool draft = false;
    };

    // The folders are looked for under `root` (the working directory by default).
    explicit MapCatalog(std::filesystem::path root = {}) : m_root(std::move(root)) {}

    // Lists "maps/*.mtc", then "maps/drafts/*.mtc" (each sorted by name),
    // then the campaign levels.
    void refresh();
    // A short stamp of both folders' listings (names, sizes, times): it
    // changes when a map is added, removed or rewritten there.
    std::string stamp() const;
    // True for a file in the drafts folder.
    static bool isDraft(const std::filesystem::path& file);
    const std::vector<Entry>& entries() const { return m_entries; }
    // The index of the player's map with this file, -1 when not listed.
    int indexOf(const std::filesystem::path& file) const;

    // The bytes of an entry: a player's map straight from the disk (never a
    // cached copy, so a map saved a moment ago reads as saved), a campaign
    // level from the archive. Nothing when it cannot be read.
    static std::optional<std::string> read(const Entry& entry);

private:
    std::filesystem::path m_root;
    std::vector<Entry> m_entries;
};

} // namespace ironmoat::editor
