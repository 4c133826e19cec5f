#pragma once

// A connection to the X server of DISPLAY through which a test or the
// benchmark talks to a running program as a user and a window manager
// would: finds its window by title, reads its pixels back from the screen,
// sends keys and clicks through XTest and asks it to close with
// WM_DELETE_WINDOW. Every wait is bounded.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct _XDisplay;

namespace ironmoat::xtest {

// An X window id (Xlib's Window), kept apart from Xlib's macros, which
// clash with the test framework.
using WindowId = unsigned long;

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return m_display != nullptr; }
    _XDisplay* display() const { return m_display; }

    // Waits at most the timeout for a viewable top-level window with this
    // exact title (WM_NAME or _NET_WM_NAME), of the process `pid` when one
    // is given (by _NET_WM_PID); 0 when none appeared. A zero timeout looks
    // once.
    WindowId findWindow(const std::string& title, std::chrono::milliseconds timeout, pid_t pid = 0);
    // The window's title (_NET_WM_NAME, else WM_NAME).
    std::string title(WindowId window);
    // The window's size in pixels.
    std::pair<int, int> size(WindowId window);
    // Asks the window to close, as a window manager does for its close box.
    bool sendDeleteWindow(WindowId window);
    // Puts a key press straight into the window's event queue, as the
    // server would deliver it, without the keyboard's focus.
    bool queueKeyPress(WindowId window, unsigned long keysym);
    // The colour of a pixel of the window's content.
    std::optional<sf::Color> pixel(WindowId window, int x, int y);
    // The colours at the points of the window; nothing when it is gone.
    std::optional<std::vector<sf::Color>> pixels(WindowId window,
                                                 const std::vector<std::pair<int, int>>& at);
    // A rectangle of the window's content, read back from the screen.
    std::optional<sf::Image> area(WindowId window, int x, int y, int width, int height);
    // The window's whole content, read back from the screen.
    std::optional<sf::Image> shot(WindowId window);
    // Takes shots until one satisfies the predicate or the time is up.
    std::optional<sf::Image> waitForShot(WindowId window,
                                         const std::function<bool(const sf::Image&)>& pred,
                                         std::chrono::milliseconds timeout);
    // Saves the window's content as a PNG.
    bool savePng(WindowId window, const std::filesystem::path& file);
    // Moves the pointer to (x, y) of the window and clicks the left button.
    void click(WindowId window, int x, int y);
    // Moves the pointer to (x, y) of the window.
    void moveTo(WindowId window, int x, int y);
    // Holds (or releases) a mouse button (1 left, 3 right) where the pointer is.
    void setButton(unsigned button, bool down);
    // Types plain ASCII text key by key (Shift where the character needs it).
    void typeText(const std::string& text);
    // Presses and releases the key with this X key symbol.
    void tapKey(unsigned long keysym);
    // Holds (or releases) the key with this X key symbol.
    void setKey(unsigned long keysym, bool down);
    // Moves the window's top-left corner to (x, y) of the screen and waits
    // (bounded) until the server reports it there, so that all of it can be
    // read back (the game opens partly below a 1080-pixel screen).
    bool place(WindowId window, int x, int y);
    // Gives the window the input focus (no window manager does it here).
    void focus(WindowId window);

private:
    _XDisplay* m_display = nullptr;
};

} // namespace ironmoat::xtest
