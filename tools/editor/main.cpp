// ironmoat-editor [FILE]: the map editor. Started from the game's runtime
// folder, it mounts the game's archives as the game does, draws with the
// game's pictures and saves maps into "maps/", where the game finds them.
#include "engine/gui/Application.hpp"
#include "engine/gui/Desktop.hpp"
#include "game/forms/GameRuntime.hpp"
#include "tools/editor/EditorForm.hpp"
#include "tools/cli/CommandLine.hpp"
#include "tools/editor/MapChecks.hpp"
#include "tools/simulate/ProgramPath.hpp"
#include "tools/simulate/RunPool.hpp"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

namespace {

const char* const Usage =
    "usage: ironmoat-editor [FILE]\n"
    "       ironmoat-editor --help | --version\n"
    "  Run it in the game's folder; FILE is a map to open, e.g. maps/mine.mtc.\n"
    "  -h, --help    this text\n"
    "  --version     the program's version\n";

} // namespace

int main(int argc, char** argv) {
    // The balance simulation's worker processes are this program too; they
    // open no window, and their one argument is no map to open.
    if (argc == 2 && std::string(argv[1]) == "--simulate-worker") {
        return ironmoat::tools::serveWorkerProcess();
    }
    ironmoat::cli::CommandLine line("ironmoat-editor", Usage);
    std::optional<std::string> file;
    line.app().add_option("FILE", file);
    if (const std::optional<int> status = line.parse(argc, argv)) {
        return *status;
    }
    // Terrain pictures pick their variants with rand, as in the game.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    ironmoat::cmn::GameRuntime runtime(ironmoat::editor::EditorForm::Title);
    pyx::gui::Application& application = runtime.application();
    auto form =
        std::make_shared<ironmoat::editor::EditorForm>(&application, application.getDesktop());
    runtime.fillDesktop(form);
    form->setChecker(ironmoat::editor::MapChecks::run);
    // The balance simulation's workers are this program; a system that
    // cannot tell where it is gets no balance panel.
    const std::string self = ironmoat::tools::currentProgramPath();
    if (!self.empty()) {
        form->enableBalance(self);
    }
    // Shortcuts travel up from the focused window; the form must be on that
    // path before the first click.
    application.setFocus(form);
    if (file) {
        form->openPath(*file);
    }
    // The close box asks first when there are unsaved changes, like Quit.
    application.onCloseRequest = [&form] { return form->requestQuit(); };

    application.run();

    application.onCloseRequest = nullptr;
    return 0;
}
