/*
 * Probes for an X display by opening one and closing it again. On failure it explains on standard
 * error, naming DISPLAY's value when it is set, and returns false.
 */
#include "tools/mapcheck/Display.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

namespace ironmoat::tools {

bool canDraw() {
    const char* name = std::getenv("DISPLAY");
    // XOpenDisplay(nullptr) reads DISPLAY itself; name is used only for the message.
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
        XCloseDisplay(display);
        return true;
    }
    std::cerr << "ironmoat-mapcheck: --png and --sheet draw with OpenGL and need an X display, "
              << (name != nullptr && *name != '\0'
                      ? "but the one in DISPLAY (" + std::string(name) + ") cannot be opened"
                      : std::string("but DISPLAY is not set"))
              << "; run under one, for example with xvfb-run\n";
    return false;
}

} // namespace ironmoat::tools
