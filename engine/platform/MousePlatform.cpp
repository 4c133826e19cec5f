/*
 * Answers mouse questions either from functions installed by tests or from the system: Win32
 * helpers on Windows, and an X11 pointer query plus SFML elsewhere. Each query copies the
 * installed function under the shared mutex and calls the copy with the lock released; an empty
 * function falls through to the system answer. Buttons count only while the window is the
 * foreground window. `pointer` uses one X11 query when no cursor or button function is installed,
 * and otherwise combines `cursorPosition`, `screenToClient` and `buttonsDown`.
 */
#include "engine/platform/MousePlatform.hpp"

#include "engine/platform/MousePlatformNative.hpp"
#include "engine/platform/PointerQueryX11.hpp"

#include <SFML/Window/Mouse.hpp>

#include <mutex>

namespace pyx::wrp {

namespace {

// The installed replacement functions and the mutex guarding them; an empty member means the
// system answers that question.
struct Seams {
    std::mutex lock;
    MousePlatform::ButtonPoll button;
    MousePlatform::ForegroundPoll foreground;
    MousePlatform::CursorPoll cursor;
};

// A function-local static, built on first use with thread-safe initialisation and shared by every
// query and setter.
Seams& seams() {
    static Seams s;
    return s;
}

// Copying under the lock and calling outside it means a poll that installs another poll does not
// deadlock on the non-recursive mutex, and the copy stays callable if the seam is replaced
// meanwhile.
template <class F> F copyOf(const F& f) {
    std::lock_guard guard(seams().lock);
    return f;
}

// Outside Windows, codes outside 0 to ButtonCount-1 are answered false before they are cast to the
// enum.
bool systemButtonDown(int button) {
#ifdef _WIN32
    return _impl::nativeButtonDown(button);
#else
    if (button < 0 || button >= sf::Mouse::ButtonCount)
        return false;
    return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
#endif
}

} // namespace

// The foreground is checked first, so not even an installed button poll is consulted for a
// background window.
bool MousePlatform::isButtonDown(int button, const sf::Window& window) {
    if (!isForeground(window))
        return false;
    if (const auto poll = copyOf(seams().button))
        return poll(button);
    return systemButtonDown(button);
}

// Value-initialised to all false, which is also the answer for a background window.
std::array<bool, 3> MousePlatform::buttonsDown(const sf::Window& window) {
    std::array<bool, 3> down{};
    if (!isForeground(window))
        return down;
    if (const auto poll = copyOf(seams().button)) {
        for (int button = 0; button < 3; ++button)
            down[static_cast<unsigned>(button)] = poll(button);
        return down;
    }
#ifndef _WIN32
    // When the query succeeds its flags fill indices 0, 1 and 2; when it fails, each button is
    // asked separately.
    _impl::PointerStateX11 pointer;
    if (_impl::queryPointerX11(0, pointer))
        return {pointer.left, pointer.right, pointer.middle};
#endif
    for (int button = 0; button < 3; ++button)
        down[static_cast<unsigned>(button)] = systemButtonDown(button);
    return down;
}

bool MousePlatform::isForeground(const sf::Window& window) {
    if (const auto poll = copyOf(seams().foreground))
        return poll(window);
#ifdef _WIN32
    return _impl::nativeIsForeground(reinterpret_cast<void*>(window.getSystemHandle()));
#else
    return window.hasFocus();
#endif
}

// On Windows a failed native query reports the origin (0, 0).
sf::Vector2i MousePlatform::cursorPosition() {
    if (const auto poll = copyOf(seams().cursor))
        return poll();
#ifdef _WIN32
    int x = 0, y = 0;
    if (!_impl::nativeCursorPosition(x, y))
        return {0, 0};
    return {x, y};
#else
    return sf::Mouse::getPosition();
#endif
}

// With a test cursor installed the numbers pass through unchanged; on Windows a failed conversion
// also returns them unchanged.
sf::Vector2i MousePlatform::screenToClient(const sf::Window& window, sf::Vector2i screen) {
    if (copyOf(seams().cursor))
        return screen;
#ifdef _WIN32
    int x = screen.x, y = screen.y;
    if (!_impl::nativeScreenToClient(reinterpret_cast<void*>(window.getSystemHandle()), x, y))
        return screen;
    return {x, y};
#else
    // X11 offers no direct conversion for an arbitrary point; the offset
    // between the cursor's desktop and window positions is the window's
    // client origin, whatever decorations a window manager added. One query
    // gives both positions at the same instant.
    _impl::PointerStateX11 pointer;
    // Example: cursor at root (500, 300) and window (100, 50) gives origin (400, 250), so screen
    // (450, 260) becomes client (50, 10).
    if (window.getSystemHandle() &&
        _impl::queryPointerX11(static_cast<unsigned long>(window.getSystemHandle()), pointer))
        return screen -
               sf::Vector2i(pointer.rootX - pointer.windowX, pointer.rootY - pointer.windowY);
    // Fallback from two separate reads, between which the cursor may move.
    const sf::Vector2i offset = sf::Mouse::getPosition() - sf::Mouse::getPosition(window);
    return screen - offset;
#endif
}

MousePlatform::Pointer MousePlatform::pointer(const sf::Window& window) {
    Pointer now;
#ifndef _WIN32
    _impl::PointerStateX11 state;
    // Either installed poll forces the combined path below, so tests see their own cursor and
    // button answers.
    if (!copyOf(seams().cursor) && !copyOf(seams().button) && window.getSystemHandle() &&
        _impl::queryPointerX11(static_cast<unsigned long>(window.getSystemHandle()), state)) {
        now.screen = {state.rootX, state.rootY};
        now.clientOrigin = now.screen - sf::Vector2i(state.windowX, state.windowY);
        // Buttons stay all false unless the window is foreground, which still consults any
        // installed foreground poll.
        if (isForeground(window))
            now.buttons = {state.left, state.right, state.middle};
        return now;
    }
#endif
    // Windows, the test seams, or no X server: the separate answers.
    now.screen = cursorPosition();
    // Origin is screen minus client; with a test cursor `screenToClient` returns its input, so the
    // origin is (0, 0).
    now.clientOrigin = now.screen - screenToClient(window, now.screen);
    now.buttons = buttonsDown(window);
    return now;
}

// Each setter replaces its function under the same lock that `copyOf` takes.
void MousePlatform::setButtonPoll(ButtonPoll poll) {
    std::lock_guard guard(seams().lock);
    seams().button = std::move(poll);
}

void MousePlatform::setForegroundPoll(ForegroundPoll poll) {
    std::lock_guard guard(seams().lock);
    seams().foreground = std::move(poll);
}

void MousePlatform::setCursorPoll(CursorPoll poll) {
    std::lock_guard guard(seams().lock);
    seams().cursor = std::move(poll);
}

} // namespace pyx::wrp
