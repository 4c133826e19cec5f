/*
 * Builds the list of maps the editor can open and reads an entry's bytes. refresh gathers the
 * player's and draft .mtc files under m_root, then appends a fixed set of campaign entries that
 * carry an archive path instead of a file. stamp lists the same two folders with sizes and write
 * times, so comparing two stamps shows whether anything there changed. Filesystem errors are
 * swallowed: a folder that cannot be read just adds nothing.
 */
#include "tools/editor/MapCatalog.hpp"

#include "engine/common/ResourceManager.hpp"
#include "engine/common/ResourceRaw.hpp"
#include "engine/core/WeakSingleton.hpp"
#include "tools/editor/AtomicFile.hpp"
#include "tools/editor/MapName.hpp"

#include <algorithm>
#include <cstdio>

namespace ironmoat::editor {

namespace fs = std::filesystem;

namespace {

// The level files of one folder, sorted by name, as "FOLDER/NAME.mtc".
std::vector<fs::path> levelFiles(const fs::path& root, const fs::path& folder) {
    // The error_code overloads keep a missing or unreadable folder from throwing. The loop stops
    // at the first error, so such a folder gives an empty list.
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(root / folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".mtc") {
            files.push_back(root / folder / it->path().filename());
        }
    }
    // Every path in one call shares the same folder, so sorting the full paths orders them by file
    // name.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Only the two folders above the file are checked, so any root works and the extension is not
// looked at.
bool MapCatalog::isDraft(const fs::path& file) {
    return file.parent_path().filename() == "drafts" &&
           file.parent_path().parent_path().filename() == "maps";
}

std::string MapCatalog::stamp() const {
    std::string text;
    // Each file gives one line holding its path, size and write-time count. Any change in the set
    // of files or in one file's size or time changes the text.
    for (const fs::path& folder : {fs::path("maps"), fs::path(DraftsFolder)}) {
        for (const fs::path& file : levelFiles(m_root, folder)) {
            std::error_code error;
            const auto size = fs::file_size(file, error);
            const auto time = fs::last_write_time(file, error);
            text += file.string() + ' ' + std::to_string(size) + ' ' +
                    std::to_string(time.time_since_epoch().count()) + '\n';
        }
    }
    return text;
}

void MapCatalog::refresh() {
    m_entries.clear();
    for (const fs::path& file : levelFiles(m_root, "maps")) {
        m_entries.push_back(Entry{MapName::nameOf(file), file, {}, false, false});
    }
    for (const fs::path& file : levelFiles(m_root, DraftsFolder)) {
        m_entries.push_back(Entry{MapName::nameOf(file) + L" (draft)", file, {}, false, true});
    }
    // The campaign entries are made from numbers, not from the archive: n = 7 becomes "07" in both
    // path and label. The narrow strings are widened char by char, which holds for this ASCII
    // text.
    for (int n = 1; n <= 35; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "ironmoat/maps/Dunmark-level-%02d.mtc", n);
        char label[64];
        std::snprintf(label, sizeof label, "Campaign level %02d (read-only)", n);
        const std::string p(path), l(label);
        m_entries.push_back(Entry{
            std::wstring(l.begin(), l.end()), {}, std::wstring(p.begin(), p.end()), true, false});
    }
}

int MapCatalog::indexOf(const fs::path& file) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Campaign entries are skipped; their file is empty and never matches a player's map.
        if (!m_entries[i].campaign && m_entries[i].file == file) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<std::string> MapCatalog::read(const Entry& entry) {
    if (!entry.campaign) {
        return AtomicFile::read(entry.file);
    }
    pyx::core::WeakSingleton<pyx::cmn::ResourceManager> manager;
    const std::shared_ptr<pyx::cmn::ResourceRaw> raw = manager->getRaw(entry.resourcePath);
    const std::vector<std::uint8_t>& bytes = pyx::cmn::resourceValue(raw);
    // An empty result counts as unreadable, so an empty campaign file is treated like a missing
    // one.
    if (bytes.empty()) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace ironmoat::editor
