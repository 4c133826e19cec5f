#include "tests/gui/XEventQueue.hpp"

#include "tools/xtest/XSession.hpp"

namespace pyx::gui::test {

namespace {

// One connection for the whole test program; events sent through it reach
// the window's own connection in the order they were sent.
ironmoat::xtest::XSession& session() {
    static ironmoat::xtest::XSession connection;
    return connection;
}

} // namespace

bool queueKeyPress(sf::WindowHandle window, unsigned long keysym) {
    return session().connected() && session().queueKeyPress(window, keysym);
}

bool queueCloseRequest(sf::WindowHandle window) {
    return session().connected() && session().sendDeleteWindow(window);
}

} // namespace pyx::gui::test
