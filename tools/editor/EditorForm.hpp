#pragma once

#include "engine/gui/Window.hpp"
#include "tools/editor/MapCatalog.hpp"
#include "tools/editor/MapDocument.hpp"
#include "tools/editor/Tool.hpp"
#include "tools/editor/ToolStroke.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pyx::gui {
class Button;
class EditBox;
} // namespace pyx::gui

namespace ironmoat::editor {

class BalanceRunner;
class ConfirmDialog;
class FieldView;
class Label;
class ListView;
class PaletteButton;
class PlayView;

// The editor's one form: the palette, the view buttons and the drawing
// shapes at the left, the field in the middle, the map's name, the file
// buttons, the map list and the problem list at the right, a status line
// with the pointer's cell below. It owns the open map and carries out
// opening, saving, undo and quitting, asking first where work could be lost.
class EditorForm : public pyx::gui::Window {
public:
    // The title of the editor's window.
    static constexpr const wchar_t* Title = L"IronMoat map editor";

    // A problem found by the map checks, with the cells it concerns.
    struct Problem {
        bool error = false;
        std::wstring text;
        std::vector<sf::Vector2i> cells;
    };
    using Checker = std::function<std::vector<Problem>(const EditorMap&)>;
    // The form's layout, shared by its parts: the width of the left column
    // (palette, view buttons, shapes), the outer margin, the gap between
    // controls and the status line's height.
    static constexpr float LeftColumnWidth = 170.f;
    static constexpr float Margin = 10.f;
    static constexpr float Gap = 6.f;
    static constexpr float StatusHeight = 26.f;

    EditorForm(pyx::gui::Application* application, const std::shared_ptr<pyx::gui::Window>& parent);
    ~EditorForm() override;

    // Builds the children; called by setParent.
    void onAttached() override;
    // Lays the children out for the current size and refreshes the texts.
    void update(float dt) override;
    // While a question is open only the question sees the mouse.
    void processMouse(pyx::gfx::Mouse& mouse) override;
    // The shortcuts: digits pick the palette, G the grid, P L R B F C V the
    // shapes (pencil, line, rectangle, block, fill, copy, paste), M the
    // mirror mode, Escape leaves the name field, Ctrl+Z/Y undo and redo,
    // Ctrl+S saves, Ctrl+Shift+S saves into maps/ (asking when the map has
    // errors), Ctrl+C and Ctrl+V pick Copy and Paste, Ctrl+O opens, Ctrl+N
    // starts a new map, Ctrl+Q quits.
    bool onKeyPressed(const sf::Event::KeyEvent& key) override;

    // Opens the map a command line named: a file that does not exist yet
    // starts a new map under its name.
    void openPath(const std::filesystem::path& file);
    // Opens an entry of the map list, asking first when changes would be lost.
    void openEntry(int index);
    // Saves under the name in the file field: into maps/ when the map has
    // no errors, else as a draft into maps/drafts/, which the game never
    // reads. A draft without errors offers to move into maps/.
    void save();
    // Saves into maps/ even with errors, once the designer has confirmed
    // that the game will play the map as it is.
    void saveToMaps();
    // Starts an empty map, asking first when changes would be lost.
    void newMap();
    // Quits, asking first when changes would be lost; the window's close
    // box comes here too. True when the program may end at once.
    bool requestQuit();

    // Runs the map checks with this function after every change.
    void setChecker(Checker checker) { m_checker = std::move(checker); }
    // Simulates the map in the background after every settled change, with
    // worker processes of `workerProgram` (which answers
    // `--simulate-worker`), and shows its figures beside the campaign's.
    void enableBalance(const std::string& workerProgram);

    // Plays the map as drawn inside this window (F5 one player, F6 two,
    // F7 Watch: the simulator's bots in both human slots); Escape or the end
    // of the match comes back with the map and its history untouched.
    void testPlay(int mode);
    bool testPlaying() const;

    void selectTool(Tool tool);
    Tool tool() const { return m_tool; }
    // Chooses how the field paints (see ToolStroke).
    void selectShape(Shape shape);
    // Chooses the mirror mode; every stroke is copied to the other sides.
    void selectMirror(Mirror mirror);
    const MapDocument& document() const { return *m_document; }
    const std::wstring& statusText() const;
    bool statusIsError() const { return m_statusError; }
    const std::shared_ptr<ConfirmDialog>& dialog() const { return m_dialog; }

private:
    void layout();
    void layoutLeftColumn(float height);
    void createShapeButtons();
    bool shapeKey(const sf::Event::KeyEvent& key);
    void setStatus(const std::wstring& text, bool error);
    void guardUnsaved(const std::wstring& question, std::function<void()> action);
    void load(const MapCatalog::Entry& entry);
    bool writeTo(const std::filesystem::path& target, const std::wstring& name);
    bool saveNow(bool mayAsk, bool toMaps = false);
    bool saveTo(const std::filesystem::path& target, const std::wstring& name, bool mayAsk);
    int errorCount() const;
    bool notALevel(const std::string& bytes, const std::wstring& what);
    void watchFolder(float dt);
    void refreshList();
    void runChecks();
    void undo();
    void redo();
    void updateBalance(float dt);

    std::shared_ptr<MapDocument> m_document;
    MapCatalog m_catalog;
    Tool m_tool = Tool::Brick;
    Checker m_checker;
    EditorMap m_checked;
    bool m_checkedOnce = false;
    std::vector<Problem> m_problems;
    bool m_statusError = false;
    std::wstring m_campaignLabel; // the level open read-only, for the texts
    bool m_statusProblem = false; // the status line shows the chosen problem
    float m_sinceListing = 0.f;   // seconds since the folders were last looked at
    std::string m_listingStamp;

    std::array<std::shared_ptr<PaletteButton>, ToolCount> m_palette;
    std::shared_ptr<FieldView> m_field;
    std::vector<std::shared_ptr<PaletteButton>> m_shapeButtons;
    std::shared_ptr<PaletteButton> m_mirrorButton;
    std::shared_ptr<pyx::gui::Button> m_gridButton, m_undoButton, m_redoButton;
    std::shared_ptr<Label> m_nameLabel, m_documentLabel, m_mapsLabel, m_problemsLabel, m_status;
    std::shared_ptr<Label> m_cellLabel;
    std::shared_ptr<pyx::gui::EditBox> m_name;
    std::shared_ptr<pyx::gui::Button> m_newButton, m_openButton, m_saveButton, m_quitButton;
    std::shared_ptr<ListView> m_maps;
    std::shared_ptr<ListView> m_problemList;
    std::shared_ptr<ConfirmDialog> m_dialog;
    std::shared_ptr<pyx::gui::Button> m_playButton, m_playTwoButton, m_watchButton;
    std::shared_ptr<Label> m_balanceLabel, m_referenceLabel;
    std::shared_ptr<PlayView> m_play;
    std::unique_ptr<BalanceRunner> m_balance;
};

} // namespace ironmoat::editor
