#!/bin/sh
# Packs the Windows release: EXE DATA_DIR ZIP [TOOL_EXE...].
# The zip holds one folder, IronMoat/, laid out as the game expects its
# working directory: ironmoat.exe (linked statically, so no DLL beside it),
# the tools given after ZIP beside it (the map editor and the map checker,
# which run in the same folder), data/ with both archives, empty maps/ and
# logs/, and README.txt.
set -eu
case "${1:-}" in
-h | --help)
  echo "usage: tools/scripts/windows-package.sh EXE DATA_DIR ZIP [TOOL_EXE...]"
  echo
  echo "Packs the Windows release: the game, the tools named after ZIP (such as"
  echo "ironmoat-editor.exe and ironmoat-mapcheck.exe), the two archives, empty"
  echo "maps/ and logs/ folders and README.txt, in one IronMoat/ folder inside ZIP."
  exit 0
  ;;
esac

exe=$1
data=$2
zip=$3
shift 3

for f in "$exe" "$data/core.dat" "$data/ironmoat.dat" "$@"; do
  if [ ! -f "$f" ]; then
    echo "windows-package: missing $f" >&2
    exit 1
  fi
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
top=$stage/IronMoat
mkdir -p "$top/data" "$top/maps" "$top/logs"
# The build keeps its debugging symbols; players get the program without.
x86_64-w64-mingw32-strip -o "$top/ironmoat.exe" "$exe"
for tool in "$@"; do
  x86_64-w64-mingw32-strip -o "$top/$(basename "$tool")" "$tool"
done
cp "$data/core.dat" "$data/ironmoat.dat" "$top/data/"

# Notepad wants CRLF line ends.
sed 's/$/\r/' >"$top/README.txt" <<'EOF'
IronMoat
========

A top-down tank battle for one or two players sharing one keyboard.

Playing
-------
Keep this folder together and start ironmoat.exe from it. It needs
64-bit Windows with OpenGL graphics drivers.

Click "Single player" or "Two players" in the menu.

  Player 1: arrow keys to move, Right Ctrl to fire.
  Player 2: W A S D to move, Left Ctrl to fire.

There is no pause and no quit key; close the window to quit.

The goal
--------
Defend your base, the building inside a ring of brick, against the enemy's
tanks. Every level brings 20 enemy tanks, at most five on the field at a
time, and they grow stronger from level to level. A level ends a little
over 3 seconds after its last enemy tank is gone, and the next one begins.
The levels come in a random order.

The match ends when the base is destroyed, or when every player has lost
all lives. GAME OVER then appears over the field, and the game returns to
its menu 10 seconds later.

Lives and score
---------------
Each player has 5 tanks (the count beside the player's tank in the panel
on the right). A lost tank costs one, and a new tank appears at a spawn
point as long as one is left. What is left carries over to the next level.
A player with none left shows GAME OVER in the panel; in a two-player
match the other player fights on.

One shell destroys your tank unless it is shielded (then hits do nothing)
or has a boat or an upgrade: a hit takes the boat first, then one upgrade
level. Enemy tanks work the same way, and some of them need two or more
hits besides. Holding the fire key heats the gun (the gauge
on the tank); once it is full the gun rests for a few seconds.

Each enemy tank destroyed scores 100 points, and each hit on a red tank
50 more.

Red tanks and bonuses
---------------------
Enemy tanks that flash red carry a bonus. Every hit on one drops a bonus
at a random place on the field. Only one bonus lies on the field at a
time (a new one replaces it), and it stays until a tank drives onto it.
Enemy tanks pick bonuses up too.

  Picked up by you              Picked up by an enemy tank
  your tank is shielded 10 s    every enemy tank is upgraded
  enemy tanks freeze 5 s        your tanks freeze 5 s
  the base's ring is metal      the base's ring is destroyed
    for 10 s
  your tank is upgraded         that tank is upgraded
  every enemy tank on the       every one of your tanks on the
    field is destroyed            field is destroyed
  one more tank (a life)        every enemy tank on the field turns red
                                  and drops a bonus when hit
  your tank gains two upgrades  that tank gains two upgrades
  a boat: your tank can         a boat for that tank
    cross water

An upgraded tank fires faster; from the second upgrade its shells break
metal, at the third they also cut through trees.

Your own maps
-------------
  maps\   your own levels (*.mtc files). They join the 35 campaign levels
          in the shuffled order.

A level is a text file of 26 lines of 26 characters, one a cell:
"b" brick, "x" metal, "f" trees, "-" water, "s" wood, a blank open
ground. Digits mark the top-left cell of 2 x 2 cells: "1" the base (ring
it with 12 bricks), "0" an enemy spawn point, "2" a players' spawn point.

ironmoat-editor.exe draws levels with the mouse and saves them into
maps\. Start it from this folder.

ironmoat-mapcheck.exe checks level files before they are played. Run it
from a command prompt in this folder, for example

  ironmoat-mapcheck maps\mine.mtc

It prints the level and every problem; its exit status is 0 when the
level is fine and 1 when it has errors. "ironmoat-mapcheck --help" tells
what it checks and what else it can do.

Folders
-------
  data\   the game's two archives; leave them as they are.
  maps\   your own levels.
  logs\   one log file per run; send the newest one with any report.
EOF

mkdir -p "$(dirname "$zip")"
rm -f "$zip"
zip_abs=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
(cd "$stage" && zip -q -r -X "$zip_abs" IronMoat)
echo "windows-package: $zip"
