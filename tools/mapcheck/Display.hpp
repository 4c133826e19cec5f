#pragma once

namespace ironmoat::tools {

// Whether an X display can be opened, so that pictures can be drawn with
// OpenGL. Says why on standard error when it cannot. Only --png and --sheet
// need one: SFML ends the process when it asks for a context without a
// display, so this is asked first.
bool canDraw();

} // namespace ironmoat::tools
