// The file side of the editor's form: opening, saving, starting anew and
// quitting, each asking first where unsaved work would be lost.
#include "tools/editor/EditorForm.hpp"

#include "engine/core/Utf8.hpp"
#include "engine/gui/Application.hpp"
#include "engine/gui/EditBox.hpp"
#include "game/world/LevelReader.hpp"
#include "tools/editor/AtomicFile.hpp"
#include "tools/editor/ConfirmDialog.hpp"
#include "tools/editor/FieldView.hpp"
#include "tools/editor/ListView.hpp"
#include "tools/editor/MapName.hpp"
#include "tools/maprules/MapRules.hpp"

namespace ironmoat::editor {

namespace fs = std::filesystem;

namespace {

// Turns a path into wide text with forward slashes, the form every status line and question here
// shows.
std::wstring shown(const fs::path& file) {
    return pyx::core::utf8ToWide(file.generic_string());
}

// An empty path never matches, so a new map that has no file never counts as its own copy. When
// both paths exist, the file system decides, so two spellings of one file match. Otherwise the
// lexically normalised paths are compared, e.g. maps/./a.mtc equals maps/a.mtc.
bool sameFile(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        return fs::equivalent(a, b, error);
    }
    return a.lexically_normal() == b.lexically_normal();
}

// Zero gives an empty string, so it can always be appended. For example, 3 gives " 3 cells held
// bytes …".
std::wstring unknownNotice(int unknown) {
    if (unknown == 0) {
        return {};
    }
    return L" " + std::to_wstring(unknown) +
           L" cells held bytes the game reads as empty ground; they are empty now.";
}

} // namespace

// Rebuilds the map list from a fresh catalog listing: campaign levels are grey, drafts orange, the
// rest black. Recording the stamp tells watchFolder that this listing is current. The open map is
// selected again only when it is writable.
void EditorForm::refreshList() {
    m_catalog.refresh();
    std::vector<ListView::Row> rows;
    for (const MapCatalog::Entry& entry : m_catalog.entries()) {
        const sf::Color colour = entry.campaign ? sf::Color(90, 90, 90)
                                 : entry.draft  ? sf::Color(170, 90, 0)
                                                : sf::Color::Black;
        rows.push_back({entry.label, colour});
    }
    m_listingStamp = m_catalog.stamp();
    m_maps->setRows(std::move(rows));
    if (!m_document->readOnly()) {
        m_maps->select(m_catalog.indexOf(m_document->file()));
    }
}

// Finishing the stroke first lets a half-drawn stroke count toward modified(). With mayAsk false,
// saveNow never opens a second question: it saves or reports on the status line. A failed save
// leaves the action undone, and Cancel does nothing.
void EditorForm::guardUnsaved(const std::wstring& question, std::function<void()> action) {
    m_field->finishStroke();
    if (!m_document->modified()) {
        action();
        return;
    }
    m_dialog->ask(L"The map has unsaved changes. " + question, {{L"Save",
                                                                 [this, action] {
                                                                     if (saveNow(false)) {
                                                                         action();
                                                                     }
                                                                 }},
                                                                {L"Discard", action},
                                                                {L"Cancel", nullptr}});
}

// The name comes from the file name, normalised. A missing file gives an empty map with no file,
// and the name field stays blank when MapName::problem rejects that name.
void EditorForm::openPath(const fs::path& file) {
    std::error_code error;
    const std::wstring name = MapName::normalise(MapName::nameOf(file));
    if (!fs::exists(file, error)) {
        m_document->reset(EditorMap(), {}, false);
        m_name->setText(MapName::problem(name) ? L"" : name);
        setStatus(shown(file) + L" does not exist yet: a new map. Ctrl+S saves it as maps/" + name +
                      L".mtc.",
                  false);
        return;
    }
    // A failed read changes nothing: the open map stays.
    const std::optional<std::string> bytes = AtomicFile::read(file);
    if (!bytes) {
        setStatus(L"Cannot read " + shown(file) + L".", true);
        return;
    }
    // notALevel has already written its own status line.
    if (notALevel(*bytes, shown(file))) {
        return;
    }
    int unknown = 0;
    // fromLayout counts the cells it could not take, and any such count colours the status as an
    // error.
    const EditorMap map = EditorMap::fromLayout(cmn::readLevel(*bytes), &unknown);
    m_document->reset(map, file, false);
    m_name->setText(name);
    m_maps->select(m_catalog.indexOf(file));
    setStatus(L"Opened " + shown(file) + L"." + unknownNotice(unknown), unknown > 0);
}

// An index outside the list, such as the -1 that newMap selects, asks for a choice instead. The
// entry is copied, so the question's callback still holds it after the list is refreshed.
void EditorForm::openEntry(int index) {
    if (index < 0 || index >= static_cast<int>(m_catalog.entries().size())) {
        setStatus(L"Choose a map in the list first, then open it.", true);
        return;
    }
    const MapCatalog::Entry entry = m_catalog.entries()[static_cast<std::size_t>(index)];
    guardUnsaved(L"Open another map anyway?", [this, entry] { load(entry); });
}

void EditorForm::load(const MapCatalog::Entry& entry) {
    const std::optional<std::string> bytes = MapCatalog::read(entry);
    if (!bytes) {
        setStatus(L"Cannot read " + (entry.campaign ? entry.label : shown(entry.file)) + L".",
                  true);
        return;
    }
    if (notALevel(*bytes, entry.campaign ? entry.label : shown(entry.file))) {
        return;
    }
    int unknown = 0;
    const EditorMap map = EditorMap::fromLayout(cmn::readLevel(*bytes), &unknown);
    // Problem cells of the previous map would otherwise stay marked on the new one.
    m_field->highlighted.clear();
    if (entry.campaign) {
        // The label is cut before its first " (", or kept whole when it has none.
        m_campaignLabel = entry.label.substr(0, entry.label.find(L" ("));
        // A campaign level keeps its resource path and is read-only. The empty name makes saveNow
        // refuse until the designer types a name for the copy.
        m_document->reset(map, fs::path(pyx::core::wideToUtf8(entry.resourcePath)), true);
        m_name->setText(L"");
        m_name->setPlaceholder(L"Name for your copy of " + m_campaignLabel);
        setStatus(L"Opened " + m_campaignLabel +
                      L" read-only: type a name for your copy and save." + unknownNotice(unknown),
                  unknown > 0);
    } else {
        m_document->reset(map, entry.file, false);
        m_name->setText(MapName::nameOf(entry.file));
        setStatus(L"Opened " + shown(entry.file) + L"." + unknownNotice(unknown), unknown > 0);
    }
}

void EditorForm::newMap() {
    guardUnsaved(L"Start a new map anyway?", [this] {
        m_document->reset(EditorMap(), {}, false);
        m_field->highlighted.clear();
        m_name->setText(L"");
        m_name->setPlaceholder(L"Type a name, e.g. river-crossing");
        m_maps->select(-1);
        setStatus(L"A new, empty map.", false);
    });
}

// The file buttons and Ctrl+S may ask questions; the Save answer of guardUnsaved may not.
void EditorForm::save() {
    saveNow(true);
}

bool EditorForm::notALevel(const std::string& bytes, const std::wstring& what) {
    // The map checker's own judgement, so that the two tools agree.
    if (const std::optional<std::string> why = maprules::notALevel(cmn::readLevel(bytes))) {
        setStatus(L"Not a level: " + what + L": " + pyx::core::utf8ToWide(*why) +
                      L". Nothing was opened.",
                  true);
        return true;
    }
    return false;
}

// The checks run afresh on the current map. Without a checker the count is zero, so every save
// goes to maps/.
int EditorForm::errorCount() const {
    int errors = 0;
    if (m_checker) {
        for (const Problem& problem : m_checker(m_document->map())) {
            errors += problem.error ? 1 : 0;
        }
    }
    return errors;
}

void EditorForm::saveToMaps() {
    saveNow(true, true);
}

// The outcome is chosen in this order: errors go to drafts, or to maps/ after a question when
// toMaps is set; a clean draft is offered a move to maps/; anything else goes to maps/. Whenever a
// question opens the result is false, because the writing happens later in its callback.
bool EditorForm::saveNow(bool mayAsk, bool toMaps) {
    m_field->finishStroke();
    const std::wstring name = MapName::normalise(m_name->getText());
    // A read-only campaign copy with no name gets its own message before the generic name check.
    if (name.empty() && m_document->readOnly()) {
        setStatus(L"Campaign levels are read-only: type a name for your copy, then save.", true);
        return false;
    }
    if (const std::optional<std::wstring> problem = MapName::problem(name)) {
        setStatus(L"Not saved: " + *problem, true);
        return false;
    }
    // Both places a map of this name can live, e.g. maps/x.mtc and the same name in the drafts
    // folder.
    const fs::path published = MapName::fileFor(name);
    const fs::path draft = MapName::fileFor(name, MapCatalog::DraftsFolder);
    const int errors = errorCount();
    if (errors > 0 && !toMaps) {
        // A map the game would play broken never reaches maps/ unasked.
        return saveTo(draft, name, mayAsk);
    }
    if (errors > 0) {
        m_dialog->ask(
            std::to_wstring(errors) + (errors == 1 ? L" error" : L" errors") +
                L" (see Problems): the game will play the map as it is, and a broken level "
                L"can end a match at once. Put it in maps/ anyway?",
            {{L"Put it in maps/", [this, published, name] { saveTo(published, name, true); }},
             {L"Cancel", nullptr}});
        return false;
    }
    // Without asking, a clean draft stays a draft; the move to maps/ happens only when the
    // designer chooses it.
    if (MapCatalog::isDraft(m_document->file()) && !toMaps) {
        if (!mayAsk) {
            return saveTo(draft, name, false);
        }
        std::error_code error;
        const std::wstring replacing =
            fs::exists(published, error) ? L" (replacing " + shown(published) + L")" : L"";
        m_dialog->ask(
            L"The draft has no errors now. Move it to maps/, where the game plays it" + replacing +
                L"?",
            {{L"Move to maps/", [this, published, name] { saveTo(published, name, true); }},
             {L"Keep as a draft", [this, draft, name] { saveTo(draft, name, true); }},
             {L"Cancel", nullptr}});
        return false;
    }
    return saveTo(published, name, mayAsk);
}

bool EditorForm::saveTo(const fs::path& target, const std::wstring& name, bool mayAsk) {
    // A map and its draft are one map in two places: either may replace
    // the other's older copy without a question.
    const fs::path counterpart = MapCatalog::isDraft(target)
                                     ? MapName::fileFor(name)
                                     : MapName::fileFor(name, MapCatalog::DraftsFolder);
    // For example, a document opened from drafts/x saving to maps/x: the counterpart of maps/x is
    // drafts/x, the document's own file, so it replaces without asking.
    const bool ownCopy =
        sameFile(target, m_document->file()) || sameFile(counterpart, m_document->file());
    std::error_code error;
    // An existing file that belongs to another map is never overwritten unasked; without a
    // question the save fails with a status line.
    if (fs::exists(target, error) && !ownCopy) {
        if (!mayAsk) {
            setStatus(L"Not saved: " + shown(target) +
                          L" is another map. Save again to choose whether to replace it.",
                      true);
            return false;
        }
        m_dialog->ask(
            shown(target) + L" is another map. Replace it?",
            {{L"Replace", [this, target, name] { writeTo(target, name); }}, {L"Cancel", nullptr}});
        return false;
    }
    return writeTo(target, name);
}

bool EditorForm::writeTo(const fs::path& target, const std::wstring& name) {
    std::error_code error;
    // The drafts folder may not exist yet; an error here shows up as a failed write below.
    fs::create_directories(target.parent_path(), error);
    // AtomicFile::write returns a failure text or nothing; on failure the document stays modified.
    if (const std::optional<std::string> failure =
            AtomicFile::write(target, m_document->map().serialize())) {
        setStatus(L"Not saved: " + pyx::core::utf8ToWide(*failure) +
                      L". The file on disk is unchanged.",
                  true);
        return false;
    }
    // Taken before markSaved, which moves the document to the target.
    const fs::path previous = m_document->file();
    m_document->markSaved(target);
    m_name->setText(name);
    std::wstring note;
    if (MapCatalog::isDraft(target)) {
        // The errors are counted again so the note gives the current number.
        const int errors = errorCount();
        note = L" It is a DRAFT: the map has " + std::to_wstring(errors) +
               (errors == 1 ? L" error" : L" errors") +
               L", so the game will not see it. Ctrl+Shift+S puts it in maps/ anyway.";
        const fs::path published = MapName::fileFor(name);
        if (fs::exists(published, error)) {
            note += L" " + shown(published) + L" is unchanged.";
        }
    } else if (MapCatalog::isDraft(previous) && MapName::nameOf(previous) == name &&
               !sameFile(previous, target)) {
        // The draft has moved into maps/: no second copy is left behind (a
        // copy saved under another name leaves its draft, as with any map).
        fs::remove(previous, error);
        // The note says whether the old draft could be removed.
        note = error ? L" The draft " + shown(previous) + L" could not be removed."
                     : L" The draft is gone from " + shown(previous.parent_path()) + L".";
    }
    // Refreshing here also records the new stamp, so watchFolder does not rebuild the list a
    // second time for this save.
    refreshList();
    setStatus(L"Saved " + shown(target) + L"." + note, false);
    return true;
}

// Time adds up across frames; the listing is compared once a second.
void EditorForm::watchFolder(float dt) {
    // A listing of two small folders once a second costs far less than a
    // frame; the list is rebuilt only when it changed.
    m_sinceListing += dt;
    if (m_sinceListing < 1.f) {
        return;
    }
    m_sinceListing = 0.f;
    if (m_catalog.stamp() == m_listingStamp) {
        return;
    }
    const int selected = m_maps->selected();
    // The selection is remembered by path because a new or removed file can shift the indices.
    // Campaign entries are not tracked this way.
    const fs::path chosen =
        selected >= 0 && !m_catalog.entries()[static_cast<std::size_t>(selected)].campaign
            ? m_catalog.entries()[static_cast<std::size_t>(selected)].file
            : fs::path();
    refreshList();
    if (!chosen.empty()) {
        m_maps->select(m_catalog.indexOf(chosen));
    }
    // The open map rewritten by another program: taken in when nothing
    // here would be lost.
    const fs::path& file = m_document->file();
    // A reload happens only with no unsaved changes and no stroke in progress, on a writable map
    // that has a file.
    if (!m_document->readOnly() && !file.empty() && !m_document->modified() &&
        !m_document->inStroke()) {
        const std::optional<std::string> bytes = AtomicFile::read(file);
        if (bytes && !maprules::notALevel(cmn::readLevel(*bytes))) {
            const EditorMap map = EditorMap::fromLayout(cmn::readLevel(*bytes));
            // An identical file, such as one this editor just wrote, neither resets the document
            // nor changes the status.
            if (!(map == m_document->map())) {
                m_document->reset(map, file, false);
                setStatus(shown(file) + L" was changed outside the editor: reloaded.", false);
            }
        }
    }
}

bool EditorForm::requestQuit() {
    // While a question is open the close box does nothing.
    if (m_dialog->isShown()) {
        return false;
    }
    m_field->finishStroke();
    pyx::gui::Application* application = getApplication();
    // Only an unmodified map quits at once and returns true; otherwise the quit comes later, from
    // the chosen answer.
    if (!m_document->modified()) {
        application->quit();
        return true;
    }
    guardUnsaved(L"Quit anyway?", [application] { application->quit(); });
    return false;
}

} // namespace ironmoat::editor
