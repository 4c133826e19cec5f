#pragma once

namespace ironmoat::tools {

// Whether pictures can be drawn with OpenGL: on X11 (DisplayX11.cpp) when an
// X display can be opened, and it says why on standard error when it
// cannot; on Windows (DisplayWin32.cpp) always. Only --png and --sheet need
// one: SFML ends the process when it asks for a context without a display,
// so this is asked first.
bool canDraw();

} // namespace ironmoat::tools
