/*
 * Drives and inspects windows on an X display through one Xlib connection. Windows are found by
 * polling the root's children for a title and optionally an owning pid. Colours are read back from
 * the root window at the window's screen position. Input goes two ways: XSendEvent delivers client
 * messages and key presses to a window, and XTest fakes pointer and key events as if they came
 * from the devices. Requests are followed by XSync, so each reaches the server before the method
 * returns. Waiting methods poll with short sleeps until a deadline or retry count.
 */
#include "tools/xtest/XSession.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

namespace ironmoat::xtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A failed request (a window that went away meanwhile) must fail the
// caller's check, not end the program.
int ignoreXError(Display*, XErrorEvent*) {
    // Returning lets Xlib carry on, and the failing call's own return value reports the error.
    return 0;
}

// Reads a part of the screen where the window lies; the root window is read
// because a GL window's own content cannot always be fetched directly.
XImage* grab(Display* display, WindowId window, int x, int y, unsigned w, unsigned h) {
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    // Converts the window-relative point to root coordinates; a zero return, meaning a different
    // screen, gives no image.
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                              &child) == 0) {
        return nullptr;
    }
    // The caller owns the image and must free it with XDestroyImage.
    return XGetImage(display, DefaultRootWindow(display), rootX, rootY, w, h, AllPlanes, ZPixmap);
}

// Reads one 32-bit CARDINAL. Xlib hands format-32 data back as an array of long, hence the
// unsigned long read. Returns nullopt if the property is missing, has another type, or holds a
// count other than 1; the data is freed in every case.
std::optional<unsigned long> cardinalProperty(Display* display, ::Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

} // namespace

// The handler is set for the whole process. m_display may be null if the display cannot be opened;
// the destructor checks for that.
XSession::XSession() : m_display(XOpenDisplay(nullptr)) {
    XSetErrorHandler(ignoreXError);
}

XSession::~XSession() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

// Prefers _NET_WM_NAME as UTF8_STRING, reading up to 1024 32-bit units (4096 bytes). If that is
// empty, it falls back to XFetchName. Returns an empty string if neither gives a name.
std::string XSession::title(WindowId window) {
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && count > 0) {
        result.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (result.empty()) {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) != 0 && name != nullptr) {
            result = name;
            XFree(name);
        }
    }
    return result;
}

// Each pass lists the root's direct children, 50 ms apart, and returns the first viewable one
// whose title matches exactly. A pid of 0 turns off the owner check. At least one pass runs even
// with a zero timeout, and 0 is returned once the time is up.
WindowId XSession::findWindow(const std::string& wanted, std::chrono::milliseconds timeout,
                              pid_t pid) {
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children,
                       &count) != 0) {
            // The list is copied so it can be freed before any further requests are made.
            std::vector<::Window> windows(children, children + count);
            if (children != nullptr) {
                XFree(children);
            }
            for (::Window w : windows) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, w, &attributes) == 0 ||
                    attributes.map_state != IsViewable) {
                    continue;
                }
                // A window without the property may still be the program's.
                const std::optional<unsigned long> owner = cardinalProperty(m_display, w, pidAtom);
                // A window is skipped only when it states a different owner. With pid 1234, a
                // window naming pid 99 is passed over, while one without the property is still
                // judged by its title.
                if (pid != 0 && owner && static_cast<pid_t>(*owner) != pid) {
                    continue;
                }
                if (title(w) == wanted) {
                    return w;
                }
            }
        }
        if (std::chrono::steady_clock::now() >= end) {
            return 0;
        }
        std::this_thread::sleep_for(50ms);
    }
}

// {0, 0} on failure, which area then turns into nullopt.
std::pair<int, int> XSession::size(WindowId window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, window, &attributes) == 0) {
        return {0, 0};
    }
    return {attributes.width, attributes.height};
}

// Asks the program to close, the way a window manager's close button does, through a WM_PROTOCOLS
// message. The result only shows that the event was sent, not that the window closed.
bool XSession::sendDeleteWindow(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
    return sent != 0;
}

// Sends a KeyPress with no matching release, marked as sent by a client. The keycode is looked up
// in the current keyboard map.
bool XSession::queueKeyPress(WindowId window, unsigned long keysym) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = m_display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(m_display);
    event.xkey.subwindow = 0;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(m_display, keysym);
    event.xkey.state = 0;
    const Status sent = XSendEvent(m_display, window, True, KeyPressMask, &event);
    XSync(m_display, False);
    return sent != 0;
}

std::optional<sf::Color> XSession::pixel(WindowId window, int x, int y) {
    XImage* image = grab(m_display, window, x, y, 1, 1);
    if (image == nullptr) {
        return std::nullopt;
    }
    // Channels are taken as 8 bits each, with red in bits 16 to 23, so 0xFF8000 gives (255, 128,
    // 0).
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return sf::Color(static_cast<sf::Uint8>((value >> 16) & 0xFF),
                     static_cast<sf::Uint8>((value >> 8) & 0xFF),
                     static_cast<sf::Uint8>(value & 0xFF));
}

// One grab per point. Any failed point gives nullopt for all, and an empty list gives an empty
// vector.
std::optional<std::vector<sf::Color>> XSession::pixels(WindowId window,
                                                       const std::vector<std::pair<int, int>>& at) {
    std::vector<sf::Color> colours;
    for (const auto& [x, y] : at) {
        const std::optional<sf::Color> colour = pixel(window, x, y);
        if (!colour) {
            return std::nullopt;
        }
        colours.push_back(*colour);
    }
    return colours;
}

std::optional<sf::Image> XSession::area(WindowId window, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    XImage* image =
        grab(m_display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) {
        return std::nullopt;
    }
    // RGBA rows, top first, with alpha fixed at 255. Pixel (column, row) starts at (row * width +
    // column) * 4; with width 2, pixel (1, 1) starts at byte 12.
    std::vector<sf::Uint8> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                4);
    std::size_t at = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long v = XGetPixel(image, column, row);
            rgba[at++] = static_cast<sf::Uint8>((v >> 16) & 0xFF);
            rgba[at++] = static_cast<sf::Uint8>((v >> 8) & 0xFF);
            rgba[at++] = static_cast<sf::Uint8>(v & 0xFF);
            rgba[at++] = 255;
        }
    }
    XDestroyImage(image);
    sf::Image out;
    out.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
    return out;
}

// The whole window, from its own origin and at its current size.
std::optional<sf::Image> XSession::shot(WindowId window) {
    const auto [w, h] = size(window);
    return area(window, 0, 0, w, h);
}

// Takes at least one shot even with a zero timeout, then retries every 100 ms. Returns the first
// image the predicate accepts.
std::optional<sf::Image> XSession::waitForShot(WindowId window,
                                               const std::function<bool(const sf::Image&)>& pred,
                                               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (std::optional<sf::Image> image = shot(window); image && pred(*image)) {
            return image;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool XSession::savePng(WindowId window, const fs::path& file) {
    const std::optional<sf::Image> image = shot(window);
    // The image format is chosen by SFML from the file's extension.
    return image && image->saveToFile(file.string());
}

// Checks up to 100 times, 20 ms apart, whether the window's origin sits at (x, y) in root
// coordinates. It reissues the move on every tenth check.
bool XSession::place(WindowId window, int x, int y) {
    for (int i = 0; i < 100; ++i) {
        // A program that is still placing its new window itself (Wine
        // centres it) may move it after us: ask again now and then.
        if (i % 10 == 0) {
            XMoveWindow(m_display, window, x, y);
            XSync(m_display, False);
        }
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &rootX,
                                  &rootY, &child) != 0 &&
            rootX == x && rootY == y) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void XSession::focus(WindowId window) {
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
}

void XSession::click(WindowId window, int x, int y) {
    // The pointer is warped relative to the window, then button 1 is pressed and released through
    // XTest at wherever the pointer now is.
    XWarpPointer(m_display, None, window, 0, 0, 0, 0, x, y);
    XSync(m_display, False);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
    // Two frames at 70 per second, so the game sees the button held.
    std::this_thread::sleep_for(40ms);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

void XSession::moveTo(WindowId window, int x, int y) {
    XWarpPointer(m_display, None, window, 0, 0, 0, 0, x, y);
    XSync(m_display, False);
    // Two frames, so the program sees the pointer there before what follows.
    std::this_thread::sleep_for(30ms);
}

void XSession::setButton(unsigned button, bool down) {
    XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
    XSync(m_display, False);
    // The pause gives the program time to see the new button state.
    std::this_thread::sleep_for(40ms);
}

// Letters and digits map through their keysym names, and the four punctuation characters through
// explicit keysyms. Upper-case letters are typed with left Shift held; for 'A' that is Shift down,
// then a tap of XK_A, then Shift up.
void XSession::typeText(const std::string& text) {
    for (const char c : text) {
        const std::string name(1, c);
        KeySym keysym = XStringToKeysym(name.c_str());
        if (c == '-') {
            keysym = XK_minus;
        } else if (c == '/') {
            keysym = XK_slash;
        } else if (c == ' ') {
            keysym = XK_space;
        } else if (c == '.') {
            keysym = XK_period;
        }
        const bool shift = c >= 'A' && c <= 'Z';
        if (shift) {
            setKey(XK_Shift_L, true);
        }
        tapKey(keysym);
        if (shift) {
            setKey(XK_Shift_L, false);
        }
    }
}

void XSession::setKey(unsigned long keysym, bool down) {
    // The keysym maps to the current keyboard map's keycode, and XTest fakes the event as coming
    // from the keyboard.
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XSession::tapKey(unsigned long keysym) {
    setKey(keysym, true);
    // The key is held 40 ms so the program sees it down before the release.
    std::this_thread::sleep_for(40ms);
    setKey(keysym, false);
}

} // namespace ironmoat::xtest
