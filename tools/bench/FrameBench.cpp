/*
 * Measures frame times of the game's real forms at 1280x720, first at the main menu and then
 * during scripted two-player matches, each beside a floor of frames that only clear and present.
 * GameForms builds the window tree once, and every phase reuses it. Its frame() runs one pass of
 * the loop and can add the update, draw and present slices into caller-owned Figure totals.
 * runFrameBench takes half the floor samples before the menu and game phases and the rest after
 * them, so one floor covers both ends of the run. addFrameFigures turns each set of samples into
 * median, p95 and fps figures.
 */
#include "tools/bench/Bench.hpp"
#include "tools/simulate/QuietStdout.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/gui/Application.hpp"
#include "engine/gui/Desktop.hpp"
#include "game/forms/GameForm.hpp"
#include "game/forms/MainMenuForm.hpp"
#include "game/forms/SwitchingWindow.hpp"
#include "game/objects/Player.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdio>

namespace ironmoat::bench {

namespace {

// Untimed frames run before the first floor half and again before the menu samples, so that timing
// starts only after the forms have already drawn.
constexpr int WarmUpFrames = 30;
// Frames run untimed after a match (re)starts, so that tanks have left
// their spawn points and shells fly before anything is measured.
constexpr int MatchRunInFrames = 240;

// The game's window tree as the executable builds it: desktop, switching
// window, the menu (shown) and the game form (hidden), the menu holding the
// game form. Only the frame limit differs: it is off.
struct GameForms {
    // The order of construction is fixed: the Application needs the window, and the switching
    // window needs the Application and its desktop. The forms are added only after the switching
    // window has been sized to the desktop and attached to it.
    GameForms() {
        window =
            std::make_shared<sf::RenderWindow>(sf::VideoMode(1280, 720, 32), "IronMoat frame bench",
                                               sf::Style::Default, sf::ContextSettings());
        // With no frame limit and no vertical sync, display() does not wait out the rest of a
        // frame, so frame() times the work and not the limiter.
        window->setFramerateLimit(0);
        window->setVerticalSyncEnabled(false);
        application = std::make_unique<pyx::gui::Application>(window);
        const std::shared_ptr<pyx::gui::Desktop>& desktop = application->getDesktop();
        switching = std::make_shared<cmn::SwitchingWindow>(application.get(), desktop);
        switching->setPoint(0.f, 0.f);
        switching->setSize(desktop->getWidth(), desktop->getHeight());
        switching->setParent(switching, desktop);
        menu = switching->addShown<MainMenuForm>("menu");
        game = switching->addHidden<GameForm>("game");
        menu->setGameForm(game);
    }

    // Everything built on the window is released in reverse order of construction, and the window
    // is closed only at the end.
    ~GameForms() {
        game.reset();
        menu.reset();
        switching.reset();
        application.reset();
        window->close();
    }

    // One pass of the Application's loop: events, update, draw, present.
    // Returns the time it took in milliseconds.
    double frame(Figure* update = nullptr, Figure* draw = nullptr, Figure* present = nullptr) {
        // start is taken before events are polled, so the returned total includes event handling,
        // while the update slice begins at now.
        const auto start = BenchClock::now();
        sf::Event event;
        // Closed events are not passed to the application, so a close request does not reach the
        // forms during the run.
        while (window->pollEvent(event))
            if (event.type != sf::Event::Closed)
                application->handleEvent(event);
        const auto now = BenchClock::now();
        // dt is the wall time since the previous frame's post-event point, and the first frame
        // measures from when GameForms was built. At about 500 frames per second, dt is about
        // 0.002 s.
        const float dt = static_cast<float>(std::chrono::duration<double>(now - previous).count());
        previous = now;
        application->updateFrame(dt, *window);
        const auto updated = BenchClock::now();
        application->getDesktop()->draw(*application->getCamera());
        const auto drawn = BenchClock::now();
        window->display();
        const auto end = BenchClock::now();
        // The slices add up over frames, and split() later divides them by the frame count to give
        // means.
        if (update)
            update->value += millis(updated - now);
        if (draw)
            draw->value += millis(drawn - updated);
        if (present)
            present->value += millis(end - drawn);
        return millis(end - start);
    }

    // Starts a two-player match from the menu, as its button does, with
    // both players' keyboards replaced by scripted firing controllers.
    void startMatch(std::uint32_t seed) {
        menu->startGame(true);
        cmn::World* world = game->getWorld();
        // The world's lock is held from here until the function returns, which covers every
        // controller replacement.
        auto lock = world->acquireLock();
        // Only players with team 2 are changed. Each of their controllers gets its own seed,
        // counting up from the argument: with seed 4242 and two controllers, they get 4242 and
        // 4243. The caller's seed is unchanged because it is passed by value.
        for (const auto& player : world->players())
            if (player->team == 2)
                for (auto& controller : player->controllers)
                    controller = makeFiringController(seed++);
    }

    std::shared_ptr<sf::RenderWindow> window;
    std::unique_ptr<pyx::gui::Application> application;
    std::shared_ptr<cmn::SwitchingWindow> switching;
    std::shared_ptr<MainMenuForm> menu;
    std::shared_ptr<GameForm> game;
    // Set when GameForms is built, so the first frame's dt also covers the warm-up setup.
    BenchClock::time_point previous = BenchClock::now();
};

// Events are drained outside the timed part. Only clear and display are timed, and the clear uses
// the desktop's grey (55, 55, 55).
void floorFrames(GameForms& forms, int count, std::vector<double>& samples) {
    sf::RenderWindow& window = *forms.window;
    for (int i = 0; i < count; ++i) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        const auto start = BenchClock::now();
        window.clear(sf::Color(55, 55, 55, 255));
        window.display();
        samples.push_back(millis(BenchClock::now() - start));
    }
}

// Only the median figure carries the note, and only p95 has a target (<= 14.3 ms). fps comes from
// the medians, so a median of 4 ms gives 250 per second. A zero median gives 0 instead of dividing
// by zero.
void addFrameFigures(std::vector<Figure>& figures, const std::string& name,
                     const std::vector<double>& samples, const std::vector<double>& floor,
                     const std::string& note) {
    const double median = percentile(samples, 50);
    const double p95 = percentile(samples, 95);
    const double floorMedian = percentile(floor, 50);
    const double floorP95 = percentile(floor, 95);
    figures.push_back({name + ".median", "ms", median, true, floorMedian, "", 0.0, note});
    figures.push_back({name + ".p95", "ms", p95, true, floorP95, "<=", 14.3, ""});
    figures.push_back({name + ".fps", "1/s", median > 0 ? 1000.0 / median : 0.0, true,
                       floorMedian > 0 ? 1000.0 / floorMedian : 0.0, "", 0.0, "from the medians"});
}

// Where the time of a frame went: update, draw (the CPU side of drawing)
// and present (where the software renderer rasterises and copies).
std::string split(const Figure& update, const Figure& draw, const Figure& present,
                  std::size_t frames) {
    // With zero frames, n is 1, so the means print as the totals (all zero) and no division by
    // zero happens.
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    // snprintf cuts the text short rather than overrunning the 128 bytes.
    char text[128];
    std::snprintf(text, sizeof text, "; mean update %.2f ms, draw %.2f ms, present %.2f ms",
                  update.value / n, draw.value / n, present.value / n);
    return text;
}

} // namespace

// The floor samples are split around the other phases: with frames = 601, 300 floor frames come
// first and 301 come last. The menu and game phases each keep exactly `frames` timed samples.
std::vector<Figure> runFrameBench(int frames) {
    GameForms forms;
    std::vector<double> floorSamples;
    std::vector<double> menuSamples;
    std::vector<double> gameSamples;
    Figure menuUpdate, menuDraw, menuPresent, gameUpdate, gameDraw, gamePresent;

    for (int i = 0; i < WarmUpFrames; ++i)
        forms.frame();
    floorFrames(forms, frames / 2, floorSamples);

    for (int i = 0; i < WarmUpFrames; ++i)
        forms.frame();
    for (int i = 0; i < frames; ++i)
        menuSamples.push_back(forms.frame(&menuUpdate, &menuDraw, &menuPresent));

    long tankSum = 0;
    long shellSum = 0;
    int matches = 0;
    {
        // The whole game phase runs inside a QuietStdout scope, which ends before the second floor
        // half.
        tools::QuietStdout quiet;
        std::uint32_t seed = 4242;
        // Frames spent starting a match and running it in are not pushed, so only frames of a
        // match already in play count toward `frames`.
        while (static_cast<int>(gameSamples.size()) < frames) {
            cmn::World* world = forms.game->getWorld();
            // A new match starts when there is no world yet, when the current match has an end
            // time, or when the game form is not active.
            if (!world || forms.game->endTime() > 0.0f || !forms.game->isActive()) {
                forms.startMatch(seed);
                // Each match starts its controllers 17 seeds after the previous one: 4242, then
                // 4259, then 4276.
                seed += 17;
                ++matches;
                for (int i = 0; i < MatchRunInFrames; ++i)
                    forms.frame();
                continue;
            }
            gameSamples.push_back(forms.frame(&gameUpdate, &gameDraw, &gamePresent));
            // Live tanks and shells are counted after each timed frame and then averaged over
            // gameSamples.size() further down.
            tankSum += countLiveTanks(*world);
            shellSum += countLiveShells(*world);
        }
    }
    floorFrames(forms, frames - frames / 2, floorSamples);

    std::vector<Figure> figures;
    addFrameFigures(figures, "frame.menu", menuSamples, floorSamples,
                    std::to_string(menuSamples.size()) + " frames at 1280x720, the real forms" +
                        split(menuUpdate, menuDraw, menuPresent, menuSamples.size()));
    // An empty sample set divides by 1 instead of 0, so the averages print as 0.
    const double n = gameSamples.empty() ? 1.0 : static_cast<double>(gameSamples.size());
    // snprintf truncates the load text if it would pass 96 bytes.
    char load[96];
    std::snprintf(load, sizeof load, "; two players, tanks avg %.1f, shells avg %.1f, matches %d",
                  static_cast<double>(tankSum) / n, static_cast<double>(shellSum) / n, matches);
    addFrameFigures(figures, "frame.game", gameSamples, floorSamples,
                    std::to_string(gameSamples.size()) + " frames, the game form" + load +
                        split(gameUpdate, gameDraw, gamePresent, gameSamples.size()));
    return figures;
}

} // namespace ironmoat::bench
