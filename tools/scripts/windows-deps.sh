#!/bin/sh
# Cross-builds the libraries the Windows build needs and that Debian does not
# package for mingw-w64: FreeType and SFML (system, window, graphics), both
# static, from Debian's own source packages of the versions the Linux build
# uses. Usage: windows-deps.sh BUILD_DIR
#
# Result: BUILD_DIR/deps/prefix (headers, static libraries, CMake packages),
# a link to a build kept outside the clone, in
# ${XDG_CACHE_HOME:-~/.cache}/ironmoat/windows-deps-KEY, where KEY hashes the
# source versions, this script and the toolchain file: every clone and every
# fresh build folder of the same versions uses the one build, and a change
# of any of them builds a new one beside it.
#
# apt-get source needs deb-src lines, which the machine's apt set-up may not
# have. The build gives apt a private configuration of its own, derived from
# the machine's enabled "deb" entries, with its own lists and cache, so the
# machine's apt state stays as it is.
set -eu
case "${1:-}" in
-h | --help)
  echo "usage: tools/scripts/windows-deps.sh BUILD_DIR"
  echo
  echo "Cross-builds static FreeType and SFML for mingw-w64 from Debian's source"
  echo "packages, once per version into ~/.cache/ironmoat (or XDG_CACHE_HOME), and"
  echo "links BUILD_DIR/deps/prefix to that build."
  exit 0
  ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${JOBS:-2}

# The source packages and versions of the Linux build's own libraries.
source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}
sfml_src=$(source_of libsfml-dev)
freetype_src=$(source_of libfreetype-dev)
stamp="$sfml_src $freetype_src $(cat "$0" "$toolchain" | sha256sum | cut -c1-16)"

key=$(printf '%s\n' "$stamp" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ironmoat
prefix=$cache/windows-deps-$key

use_prefix() {
  mkdir -p "$build/deps"
  rm -rf "$build/deps/prefix"
  ln -s "$prefix" "$build/deps/prefix"
}

# Two clones building at once: the second waits for the first, then finds
# its build done.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp" ]; then
  echo "windows-deps: cached in $prefix ($stamp)"
  use_prefix
  exit 0
fi
echo "windows-deps: building $sfml_src and $freetype_src for Windows into $prefix"
rm -rf "$prefix"
# Sources, apt's private state and intermediate objects: gone afterwards.
deps=$(mktemp -d "$prefix.work.XXXXXX")
trap 'rm -rf "$deps"' EXIT
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" \
  "$deps/apt/sources.list.d" "$deps/src"

# deb-src twins of every enabled "deb" source of the machine.
: >"$deps/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$deps/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$deps/apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$deps/apt/sources.list.d/$(basename "$f")"
done

apt_private() {
  "$@" -o Dir::Etc::SourceList="$deps/apt/sources.list" \
    -o Dir::Etc::SourceParts="$deps/apt/sources.list.d" \
    -o Dir::State::Lists="$deps/apt/lists" \
    -o Dir::Cache="$deps/apt/cache" \
    -o APT::Sandbox::User=root
}
apt_private apt-get -qq update
(cd "$deps/src" && apt_private apt-get -qq source "$sfml_src" "$freetype_src")

freetype_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'freetype-*' | head -n1)
sfml_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libsfml-*' | head -n1)

# Runs a build step with its output in a log, shown only when the step fails.
logged() {
  log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "windows-deps: failed: $*" >&2
    exit 1
  fi
}

launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# FreeType: TrueType fonts from memory are all the game needs, so none of its
# optional codecs (the game's fonts carry no compressed or colour glyphs).
# Its gzip stream support goes too: with no system zlib it compiles a copy
# of zlib of its own whose symbols (inflate, crc32_z...) clash with the
# mingw zlib the game links, and which copy a program got depended on the
# order of its objects.
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
  "$freetype_dir/include/freetype/config/ftoption.h"
grep -q '^#define FT_CONFIG_OPTION_USE_ZLIB' "$freetype_dir/include/freetype/config/ftoption.h" &&
  { echo "windows-deps: could not turn off FreeType's gzip support" >&2; exit 1; }
# shellcheck disable=SC2086
logged "$deps/freetype.log" cmake -S "$freetype_dir" -B "$deps/build-freetype" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE $launcher
logged "$deps/freetype.log" cmake --build "$deps/build-freetype" -j "$jobs"
logged "$deps/freetype.log" cmake --install "$deps/build-freetype"

# SFML: static, with the C++ runtime linked in, so the game needs no DLL
# beside it. stb_image comes with SFML's sources; FreeType from above.
# shellcheck disable=SC2086
logged "$deps/sfml.log" cmake -S "$sfml_dir" -B "$deps/build-sfml" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DIRONMOAT_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DSFML_USE_STATIC_STD_LIBS=ON \
  -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_AUDIO=OFF -DSFML_BUILD_NETWORK=OFF \
  -DSFML_BUILD_DOC=OFF -DSFML_BUILD_EXAMPLES=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF \
  $launcher
logged "$deps/sfml.log" cmake --build "$deps/build-sfml" -j "$jobs"
logged "$deps/sfml.log" cmake --install "$deps/build-sfml"
# SFML names the OpenGL import library as Windows spells it; mingw's is
# lower-case, and this host's file names are case-sensitive.
sed -i 's/"OpenGL32"/"opengl32"/' "$prefix/lib/cmake/SFML/SFMLConfigDependencies.cmake"

echo "$stamp" >"$prefix/.stamp"
use_prefix
echo "windows-deps: done"
