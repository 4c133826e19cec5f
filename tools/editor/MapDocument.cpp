/*
 * Holds the map being edited, the last saved copy, the undo history, the file and the read-only
 * flag. Edits are grouped into strokes: beginStroke snapshots the map, paint and strokeTo change
 * it, and endStroke records the start and end maps in the history as one step. paint and strokeTo
 * open a stroke themselves when none is open. undo and redo close an open stroke first, so it is
 * recorded before they step.
 */
#include "tools/editor/MapDocument.hpp"

#include <utility>

namespace ironmoat::editor {

MapDocument::MapDocument() = default;

// A reset drops the history and any open stroke without recording it.
void MapDocument::reset(const EditorMap& map, std::filesystem::path file, bool readOnly) {
    m_map = map;
    m_saved = map;
    m_history.clear();
    m_file = std::move(file);
    m_readOnly = readOnly;
    m_inStroke = false;
}

void MapDocument::beginStroke() {
    // A stroke left open is recorded first rather than overwritten.
    endStroke();
    m_strokeStart = m_map;
    m_inStroke = true;
}

bool MapDocument::paint(Tool tool, int x, int y) {
    if (!m_inStroke) {
        beginStroke();
    }
    return m_map.paint(tool, x, y);
}

void MapDocument::strokeTo(const EditorMap& map) {
    if (!m_inStroke) {
        beginStroke();
    }
    m_map = map;
}

bool MapDocument::erase(int x, int y) {
    return paint(Tool::Empty, x, y);
}

void MapDocument::endStroke() {
    if (!m_inStroke) {
        return;
    }
    m_inStroke = false;
    m_history.record(m_strokeStart, m_map);
}

bool MapDocument::undo() {
    endStroke();
    if (std::optional<EditorMap> map = m_history.undo()) {
        m_map = *map;
        return true;
    }
    return false;
}

bool MapDocument::redo() {
    endStroke();
    if (std::optional<EditorMap> map = m_history.redo()) {
        m_map = *map;
        return true;
    }
    return false;
}

// The current map becomes the saved copy, and a read-only map that is saved under a new file
// becomes writable.
void MapDocument::markSaved(std::filesystem::path file) {
    m_saved = m_map;
    m_file = std::move(file);
    m_readOnly = false;
}

} // namespace ironmoat::editor
