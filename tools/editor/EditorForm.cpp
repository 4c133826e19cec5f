/*
 * The map editor's main window. onAttached creates every child once. On each frame, update resizes
 * the form to its parent and lays it out, reruns the checker when the map has changed, and
 * refreshes the labels and the background balance run. Edits reach the shared MapDocument through
 * the field view; the document also holds undo, the file and the modified state. While the
 * ConfirmDialog is shown it gets all the mouse input and keys. A test match runs in a separate
 * PlayView, with the form inactive until it ends.
 */
#include "tools/editor/EditorForm.hpp"

#include "engine/core/Utf8.hpp"
#include "engine/graphics/Mouse.hpp"
#include "engine/gui/Application.hpp"
#include "engine/gui/Button.hpp"
#include "engine/gui/EditBox.hpp"
#include "tools/editor/BalanceRunner.hpp"
#include "tools/editor/ConfirmDialog.hpp"
#include "tools/editor/FieldView.hpp"
#include "tools/editor/Label.hpp"
#include "tools/editor/ListView.hpp"
#include "tools/editor/MapName.hpp"
#include "tools/editor/PaletteButton.hpp"
#include "tools/editor/PlayView.hpp"
#include "tools/simulate/CampaignReference.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace ironmoat::editor {

namespace {

// The tag colour is transparent for most tools and tells apart the two spawn tools, which share
// one picture.
struct PaletteEntry {
    Tool tool;
    const wchar_t* caption;
    const wchar_t* picture;
    sf::Color tag;
};

// The palette in the order of the digit keys 1 to 9.
const std::array<PaletteEntry, ToolCount> Palette = {{
    {Tool::Empty, L"1  Empty", L"ironmoat/background_tileset.png", sf::Color::Transparent},
    {Tool::Brick, L"2  Brick", L"ironmoat/brick_tileset.png", sf::Color::Transparent},
    {Tool::Metal, L"3  Metal", L"ironmoat/metal_tileset.png", sf::Color::Transparent},
    {Tool::Tree, L"4  Tree", L"ironmoat/tree_tileset.png", sf::Color::Transparent},
    {Tool::Water, L"5  Water", L"ironmoat/water_tileset.png", sf::Color::Transparent},
    {Tool::Wood, L"6  Wood", L"ironmoat/wood_tileset.png", sf::Color::Transparent},
    {Tool::Base, L"7  Base", L"ironmoat/bunker_thing.png", sf::Color::Transparent},
    {Tool::HumanSpawn, L"8  Human spawn", L"ironmoat/spawn_tileset.png", sf::Color(60, 200, 90)},
    {Tool::EnemySpawn, L"9  Enemy spawn", L"ironmoat/spawn_tileset.png", sf::Color(230, 60, 50)},
}};

// "1 error", "2 errors".
std::wstring counted(int count, const std::wstring& noun) {
    return std::to_wstring(count) + L" " + noun + (count == 1 ? L"" : L"s");
}

} // namespace

// The document exists before onAttached, which hands it to the field view; the form then reads its
// map, undo state and file.
EditorForm::EditorForm(pyx::gui::Application* application,
                       const std::shared_ptr<pyx::gui::Window>& parent)
    : Window(application, parent), m_document(std::make_shared<MapDocument>()) {}

EditorForm::~EditorForm() = default;

// The field marks an earlier attach, so a second attach creates nothing.
void EditorForm::onAttached() {
    if (m_field) {
        return;
    }
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        auto button = createChild<PaletteButton>();
        button->caption = Palette[i].caption;
        const bool background = Palette[i].tool == Tool::Empty;
        // The second argument is 80 for Empty and for entries 6 to 8 (Base and both spawns) and 40
        // for entries 1 to 5.
        button->icon.load(Palette[i].picture, background ? 80 : (i >= 6 ? 80 : 40));
        button->tag = Palette[i].tag;
        const Tool tool = Palette[i].tool;
        button->onClick = [this, tool] { selectTool(tool); };
        m_palette[i] = button;
    }
    m_gridButton = createChild<pyx::gui::Button>();
    // Only the flag flips here; update rewrites the caption from it on every frame.
    m_gridButton->onClick = [this] { m_field->showGrid = !m_field->showGrid; };
    m_undoButton = createChild<pyx::gui::Button>();
    m_undoButton->text = L"Undo";
    m_undoButton->onClick = [this] { undo(); };
    m_redoButton = createChild<pyx::gui::Button>();
    m_redoButton->text = L"Redo";
    m_redoButton->onClick = [this] { redo(); };

    m_field = createChild<FieldView>(m_document);
    // Checks rerun as soon as the field is edited; update also reruns them whenever the map
    // differs from the one last checked, which covers undo and redo.
    m_field->onEdit = [this] { runChecks(); };
    createShapeButtons();

    m_nameLabel = createChild<Label>();
    m_nameLabel->text = L"Map name";
    m_nameLabel->bold = true;
    m_name = createChild<pyx::gui::EditBox>();
    m_name->setPlaceholder(L"Type a name, e.g. river-crossing");
    m_name->setMaxLength(MapName::MaxLength);
    m_name->onEnter = [this] { save(); };
    m_documentLabel = createChild<Label>();
    m_documentLabel->size = 14;

    m_newButton = createChild<pyx::gui::Button>();
    m_newButton->text = L"New";
    m_newButton->onClick = [this] { newMap(); };
    m_openButton = createChild<pyx::gui::Button>();
    m_openButton->text = L"Open";
    m_openButton->onClick = [this] { openEntry(m_maps->selected()); };
    m_saveButton = createChild<pyx::gui::Button>();
    m_saveButton->text = L"Save";
    m_saveButton->onClick = [this] { save(); };
    m_quitButton = createChild<pyx::gui::Button>();
    m_quitButton->text = L"Quit";
    m_quitButton->onClick = [this] { requestQuit(); };

    m_mapsLabel = createChild<Label>();
    m_mapsLabel->text = L"Maps (double-click to open)";
    m_mapsLabel->bold = true;
    m_maps = createChild<ListView>();
    m_maps->onActivate = [this](int row) { openEntry(row); };
    // The row is used directly as an index into the catalog's entries, so the list's rows must
    // follow the catalog's order; a campaign entry offers a copy, and any other entry shows its
    // path.
    m_maps->onSelect = [this](int row) {
        const MapCatalog::Entry& entry = m_catalog.entries()[static_cast<std::size_t>(row)];
        setStatus(entry.campaign ? entry.label + L": double-click or Ctrl+O to open a copy."
                                 : pyx::core::utf8ToWide(entry.file.generic_string()) +
                                       L": double-click or Ctrl+O to open it.",
                  false);
    };

    m_problemsLabel = createChild<Label>();
    m_problemsLabel->bold = true;
    m_problemList = createChild<ListView>();
    m_problemList->wrap = true;
    // The flag is set after setStatus, which clears it; it tells runChecks that the status line
    // shows this problem.
    m_problemList->onSelect = [this](int row) {
        const Problem& problem = m_problems[static_cast<std::size_t>(row)];
        m_field->highlighted = problem.cells;
        setStatus(problem.text, false);
        m_statusProblem = true;
    };

    m_playButton = createChild<pyx::gui::Button>();
    m_playButton->text = L"Play (F5)";
    m_playButton->onClick = [this] { testPlay(0); };
    m_playTwoButton = createChild<pyx::gui::Button>();
    m_playTwoButton->text = L"2 players (F6)";
    m_playTwoButton->onClick = [this] { testPlay(1); };
    m_watchButton = createChild<pyx::gui::Button>();
    m_watchButton->text = L"Watch (F7)";
    m_watchButton->onClick = [this] { testPlay(2); };
    m_balanceLabel = createChild<Label>();
    m_balanceLabel->size = 14;
    m_referenceLabel = createChild<Label>();
    m_referenceLabel->size = 14;
    m_referenceLabel->colour = sf::Color(190, 190, 190);

    // The match is played in a window of its own over the whole editor.
    if (const std::shared_ptr<pyx::gui::Window> parent = getParent()) {
        m_play = std::make_shared<PlayView>(getApplication(), parent);
        m_play->setParent(m_play, parent);
        m_play->onFinished = [this](const std::wstring& how) {
            setActive(true);
            getApplication()->setFocus(getSelf());
            setStatus(how, false);
        };
    }

    m_status = createChild<Label>();
    m_cellLabel = createChild<Label>();
    m_dialog = createChild<ConfirmDialog>();

    refreshList();
    selectTool(Tool::Brick);
    setStatus(L"Left button paints, right button erases. Keys 1-9 pick the palette, P L R B F C V "
              L"the shape, M the mirror, G the grid.",
              false);
}

// Keeps the form's tool, the field's tool and the palette highlight in step; each tool appears
// once in Palette, so a single button is selected.
void EditorForm::selectTool(Tool tool) {
    m_tool = tool;
    m_field->tool = tool;
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        m_palette[i]->selected = Palette[i].tool == tool;
    }
}

const std::wstring& EditorForm::statusText() const {
    return m_status->text;
}

// Every new status clears the problem flag; only the problem list's onSelect sets it again
// afterwards.
void EditorForm::setStatus(const std::wstring& text, bool error) {
    m_status->text = text;
    m_statusError = error;
    m_statusProblem = false;
    m_status->colour = error ? sf::Color(255, 140, 120) : sf::Color(200, 235, 200);
}

void EditorForm::layout() {
    const float w = getWidth();
    const float h = getHeight();
    layoutLeftColumn(h);

    // The field takes what the side columns leave, in whole cells.
    const float fieldLeft = Margin + LeftColumnWidth + 14.f;
    // The side column is 30 % of the width, kept between 300 and 420 px: 1280 px gives 384, 800
    // gives 300 and 1600 gives 420.
    const float sidePanel = std::clamp(w * 0.3f, 300.f, 420.f);
    const float room = std::min(h - StatusHeight - 2.f * Margin, w - fieldLeft - sidePanel);
    // A cell is a whole number of pixels and at least 4, so the field's side is an exact multiple
    // of the map size; in a very small window the 4 px floor can make the field larger than the
    // room.
    const float cell = std::max(4.f, std::floor(room / EditorMap::Size));
    const float side = cell * EditorMap::Size;
    m_field->setRect({fieldLeft, Margin, side, side});

    const float left = fieldLeft + side + 14.f;
    const float width = std::max(120.f, w - left - Margin);
    m_nameLabel->setRect({left, Margin, width, 20.f});
    m_name->setRect({left, Margin + 22.f, width, 30.f});
    m_documentLabel->setRect({left, Margin + 56.f, width, 20.f});
    const float buttonWidth = (width - 3.f * Gap) / 4.f;
    float x = left;
    for (const auto& button : {m_newButton, m_openButton, m_saveButton, m_quitButton}) {
        button->setRect({x, Margin + 82.f, buttonWidth, 34.f});
        x += buttonWidth + Gap;
    }
    const float thirdWidth = (width - 2.f * Gap) / 3.f;
    x = left;
    for (const auto& button : {m_playButton, m_playTwoButton, m_watchButton}) {
        button->setRect({x, Margin + 124.f, thirdWidth, 34.f});
        x += thirdWidth + Gap;
    }
    m_balanceLabel->setRect({left, Margin + 162.f, width, 20.f});
    m_referenceLabel->setRect({left, Margin + 182.f, width, 20.f});
    const float listsTop = Margin + 208.f;
    const float listsBottom = h - StatusHeight - Margin;
    // The two lists split the height between listsTop and the status line, less two 22 px caption
    // rows and one gap; neither is ever under 60 px.
    const float listHeight = std::max(60.f, (listsBottom - listsTop - 2.f * 22.f - Gap) / 2.f);
    m_mapsLabel->setRect({left, listsTop, width, 20.f});
    m_maps->setRect({left, listsTop + 22.f, width, listHeight});
    const float problemsTop = listsTop + 22.f + listHeight + Gap;
    m_problemsLabel->setRect({left, problemsTop, width, 20.f});
    m_problemList->setRect({left, problemsTop + 22.f, width, listHeight});

    // The pointer's cell at the status line's right end.
    const float cellWidth = 110.f;
    // The status line stops one margin short of the cell label, and its width never drops below
    // zero.
    m_status->setRect({Margin, h - StatusHeight - 4.f, std::max(0.f, w - 3.f * Margin - cellWidth),
                       StatusHeight});
    m_cellLabel->setRect({w - Margin - cellWidth, h - StatusHeight - 4.f, cellWidth, StatusHeight});
    // The dialog covers the whole form, so its shade lies over every other child.
    m_dialog->setRect({0.f, 0.f, w, h});
}

void EditorForm::update(float dt) {
    if (const std::shared_ptr<pyx::gui::Window> parent = getParent()) {
        setSize(parent->getWidth(), parent->getHeight());
    }
    layout();
    watchFolder(dt);
    // m_checkedOnce forces a first check even when the map equals m_checked's starting value;
    // after that, checks run only when the document's map differs from the copy last checked.
    if (m_checker && (!m_checkedOnce || !(m_checked == m_document->map()))) {
        runChecks();
    }
    m_gridButton->text = m_field->showGrid ? L"Grid: on (G)" : L"Grid: off (G)";
    m_undoButton->setEnabled(m_document->canUndo());
    m_redoButton->setEnabled(m_document->canRedo());
    updateBalance(dt);

    // The line shows the campaign label for a read-only map, a note for a map without a file, and
    // the path otherwise, with ", not saved" added while the map is modified.
    std::wstring where;
    if (m_document->readOnly()) {
        where = m_campaignLabel + L" (read-only: save a copy)";
    } else if (m_document->file().empty()) {
        where = L"New map, not saved yet";
    } else {
        where = pyx::core::utf8ToWide(m_document->file().generic_string());
    }
    if (m_document->modified()) {
        where += L", not saved";
    }
    m_documentLabel->text = where;
    // Empty when the field reports no cell under the pointer.
    const std::optional<sf::Vector2i> cell = m_field->pointerCell();
    m_cellLabel->text =
        cell ? L"Cell (" + std::to_wstring(cell->x) + L", " + std::to_wstring(cell->y) + L")" : L"";
    Window::update(dt);
}

void EditorForm::processMouse(pyx::gfx::Mouse& mouse) {
    // The field's stroke is finished and the mouse goes only to the dialog, so a drag begun before
    // the question cannot keep painting under it.
    if (m_dialog->isShown()) {
        m_field->finishStroke();
        m_dialog->processMouse(mouse);
        return;
    }
    Window::processMouse(mouse);
}

void EditorForm::runChecks() {
    // The map counts as checked even without a checker; in that case only the caption is set, and
    // the list and highlight stay as they are.
    m_checked = m_document->map();
    m_checkedOnce = true;
    if (!m_checker) {
        m_problemsLabel->text = L"Problems";
        return;
    }
    m_problems = m_checker(m_checked);
    std::vector<ListView::Row> rows;
    int errors = 0;
    for (const Problem& problem : m_problems) {
        errors += problem.error ? 1 : 0;
        rows.push_back({(problem.error ? L"Error: " : L"Warning: ") + problem.text,
                        problem.error ? sf::Color(190, 0, 0) : sf::Color(150, 90, 0)});
    }
    // The chosen problem stays chosen while the map still has it; once it
    // is gone the status line no longer shows it.
    const int previous = m_problemList->selected();
    // The old choice is matched by its row text, prefix included, so a warning that becomes an
    // error counts as gone; when texts are equal, the last match is chosen.
    const std::wstring chosen =
        previous >= 0 ? m_problemList->rows()[static_cast<std::size_t>(previous)].text : L"";
    m_problemList->setRows(std::move(rows));
    int still = -1;
    for (std::size_t i = 0; i < m_problemList->rows().size() && !chosen.empty(); ++i) {
        if (m_problemList->rows()[i].text == chosen) {
            still = static_cast<int>(i);
        }
    }
    if (still >= 0) {
        m_problemList->select(still);
        m_field->highlighted = m_problems[static_cast<std::size_t>(still)].cells;
    } else {
        m_field->highlighted.clear();
        if (m_statusProblem) {
            setStatus(L"The problem chosen is gone; the list shows what is left.", false);
        }
    }
    // For example, one error and two warnings give "Problems: 1 error, 2 warnings (click one)".
    m_problemsLabel->text =
        m_problems.empty() ? std::wstring(L"Problems: none, the map is playable")
                           : L"Problems: " + counted(errors, L"error") + L", " +
                                 counted(static_cast<int>(m_problems.size()) - errors, L"warning") +
                                 L" (click one)";
}

void EditorForm::undo() {
    // The stroke in progress is finished first, so the document never steps back in the middle of
    // one.
    m_field->finishStroke();
    if (!m_document->undo()) {
        setStatus(L"Nothing to undo.", false);
    }
}

void EditorForm::redo() {
    m_field->finishStroke();
    if (!m_document->redo()) {
        setStatus(L"Nothing to redo.", false);
    }
}

// Without this call m_balance stays empty, and the balance line says that the build has no
// figures.
void EditorForm::enableBalance(const std::string& workerProgram) {
    m_balance = std::make_unique<BalanceRunner>(workerProgram);
}

void EditorForm::updateBalance(float dt) {
    const tools::CampaignReference& campaign = tools::CampaignReference::builtIn();
    const auto text = [](float value) { return pyx::core::utf8ToWide(tools::fixed(value, 0)); };
    m_referenceLabel->text = L"Campaign: " + text(campaign.medianBase()) + L" s median (" +
                             text(campaign.lowestBase()) + L"-" + text(campaign.highestBase()) +
                             L" s), cleared " + text(100.f * campaign.clearedShare()) + L" % (" +
                             std::to_wstring(campaign.fewestCleared()) + L"-" +
                             std::to_wstring(campaign.mostCleared()) + L" of " +
                             std::to_wstring(campaign.runsPerLevel) + L")";
    if (!m_balance) {
        m_balanceLabel->text = L"This map: no balance figures in this build";
        return;
    }
    // Only errors stop the simulation, warnings do not, and nothing runs before the first check;
    // setMap gets the serialized map on every frame and ignores it while the bytes and playability
    // are unchanged.
    const bool playable = std::none_of(m_problems.begin(), m_problems.end(),
                                       [](const Problem& problem) { return problem.error; });
    m_balance->setMap(m_document->map().serialize(), playable && m_checkedOnce);
    m_balance->update(dt);
    const BalanceRunner::State state = m_balance->state();
    switch (state.phase) {
    case BalanceRunner::Phase::NotPlayable:
        m_balanceLabel->text = L"This map: fix its errors to see its balance";
        m_balanceLabel->colour = sf::Color(190, 190, 190);
        break;
    case BalanceRunner::Phase::Settling:
    case BalanceRunner::Phase::Running:
        // The count matches the runner's default of 20 runs, which enableBalance keeps.
        m_balanceLabel->text = L"This map: simulating 20 matches...";
        m_balanceLabel->colour = sf::Color(190, 190, 190);
        break;
    case BalanceRunner::Phase::Done: {
        const tools::Figures& f = state.figures;
        m_balanceLabel->text = L"This map: base stood " + text(f.baseMedian) + L" s median (" +
                               text(f.baseMin) + L"-" + text(f.baseMax) + L" s), cleared " +
                               std::to_wstring(f.ends[0]) + L" of " + std::to_wstring(f.runs);
        m_balanceLabel->colour = sf::Color(235, 235, 235);
        break;
    }
    case BalanceRunner::Phase::Failed:
        m_balanceLabel->text =
            L"This map: simulation failed: " + pyx::core::utf8ToWide(state.error);
        m_balanceLabel->colour = sf::Color(255, 140, 120);
        break;
    }
}

void EditorForm::testPlay(int mode) {
    // Does nothing without a play view or while a question is open; the mode is clamped to 0 to 2,
    // and the form stays inactive with the play view focused until onFinished.
    if (!m_play || m_dialog->isShown())
        return;
    m_field->finishStroke();
    const PlayView::Mode modes[] = {PlayView::Mode::OnePlayer, PlayView::Mode::TwoPlayers,
                                    PlayView::Mode::Watch};
    m_play->start(m_document->map().serialize(), modes[std::clamp(mode, 0, 2)]);
    setActive(false);
    getApplication()->setFocus(m_play);
}

bool EditorForm::testPlaying() const {
    return m_play && m_play->playing();
}

bool EditorForm::onKeyPressed(const sf::Event::KeyEvent& key) {
    // While the dialog is shown every key is swallowed here; Alt and system combinations are
    // passed on as unhandled.
    if (m_dialog->isShown() || key.alt || key.system) {
        return m_dialog->isShown();
    }
    const int code = static_cast<int>(key.code);
    // F5 to F7 are consecutive in SFML's key enumeration, so F6 gives mode 1.
    if (!key.control && code >= sf::Keyboard::F5 && code <= sf::Keyboard::F7) {
        testPlay(code - sf::Keyboard::F5);
        return true;
    }
    if (key.control) {
        // Ctrl+Shift+Z is a second redo, and Ctrl+Shift+S calls saveToMaps instead of save; Ctrl
        // with any other key is left unhandled.
        switch (code) {
        case sf::Keyboard::Z:
            key.shift ? redo() : undo();
            return true;
        case sf::Keyboard::Y:
            redo();
            return true;
        case sf::Keyboard::S:
            key.shift ? saveToMaps() : save();
            return true;
        case sf::Keyboard::O:
            openEntry(m_maps->selected());
            return true;
        case sf::Keyboard::N:
            newMap();
            return true;
        case sf::Keyboard::Q:
            requestQuit();
            return true;
        case sf::Keyboard::C:
            selectShape(Shape::Copy);
            return true;
        case sf::Keyboard::V:
            selectShape(Shape::Paste);
            return true;
        default:
            return false;
        }
    }
    // Main-row and numpad digits give the same palette index from 0 to 8: Numpad3 gives 2, which
    // is Metal.
    int digit = -1;
    if (code >= sf::Keyboard::Num1 && code <= sf::Keyboard::Num9) {
        digit = code - sf::Keyboard::Num1;
    } else if (code >= sf::Keyboard::Numpad1 && code <= sf::Keyboard::Numpad9) {
        digit = code - sf::Keyboard::Numpad1;
    }
    if (digit >= 0) {
        selectTool(Palette[static_cast<std::size_t>(digit)].tool);
        return true;
    }
    // Shape keys are tried before G and Escape; shapeKey's result says whether the key was used.
    if (shapeKey(key)) {
        return true;
    }
    if (code == sf::Keyboard::G) {
        m_field->showGrid = !m_field->showGrid;
        return true;
    }
    if (code == sf::Keyboard::Escape) {
        // Leaves the name field (or the lists), so that digits and G are
        // shortcuts again.
        getApplication()->setFocus(getSelf());
        return true;
    }
    return false;
}

} // namespace ironmoat::editor
