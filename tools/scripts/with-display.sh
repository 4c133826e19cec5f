#!/bin/sh
# Runs the given command under a private Xvfb with Mesa's software OpenGL,
# also when DISPLAY is set: tests press keys and move the pointer through
# XTest, and on the caller's own desktop they would type into whatever
# window has the focus.
case "${1:-}" in
-h | --help)
  echo "usage: tools/scripts/with-display.sh COMMAND [ARGUMENT...]"
  echo
  echo "Runs COMMAND under a private Xvfb with Mesa's software OpenGL; the"
  echo "display in DISPLAY, if any, is never used."
  exit 0
  ;;
esac
# xvfb-run sets DISPLAY and XAUTHORITY for the command; nothing of the
# caller's session must reach it.
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
# Scripts that drive the game themselves re-run under this one unless it
# is already their server.
export IRONMOAT_PRIVATE_DISPLAY=1
exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX +render -noreset" "$@"
