#!/usr/bin/env bash
# Builds the browser version of the game: the libraries once from Debian's source packages into a
# cache outside the build tree, then the game into build/web/ (page build/web/torque-trails.html),
# made an installable offline web app there (tools/web/web-site.sh).
#   tools/web-build.sh [--site DIR]   also copies the page's files, and only those, into DIR for
#                                     a static host (HTTPS, or localhost, for its offline copy)
# Emscripten's own ports download sources while building, which cannot work here, so every library
# is built from the same Debian versions the desktop build links.
#   TT_WEB_CACHE  where the libraries live (default ~/.cache/torque-trails-web)
#   JOBS          parallel compile jobs (default: the number of cores)
set -euo pipefail
site=
if [ "${1:-}" = --site ]; then
  [ -n "${2:-}" ] || { echo "web-build: --site needs a folder" >&2; exit 2; }
  site=$(mkdir -p "$2" && cd "$2" && pwd)
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TT_WEB_CACHE:-$HOME/.cache/torque-trails-web}
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}
out=$root/build/web
# Links at -O1 and above run Node scripts that need Debian's own modules.
export NODE_PATH=/usr/share/nodejs
# Bumped when a recipe below changes, so a cache built by an older one is not used.
recipe=1

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

install_tools() {
  local missing=()
  for p in emscripten dpkg-dev cmake ninja-build tcl fonts-dejavu-core; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
}

# apt-get source needs deb-src lines for the suites the machine already uses.
enable_sources() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/torque-trails-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/torque-trails-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks a source package into $cache/src/NAME and prints that folder. The exact version is asked
# first; a mirror that dropped it (a newer security upload) gets the current candidate.
fetch() {
  local pkg=$1 version=$2 dir=$cache/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && { apt-get source -qq "$pkg=$version" >/dev/null 2>&1 || apt-get source -qq "$pkg" >/dev/null; })
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cmake_lib() {
  local src=$1 name=$2
  shift 2
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$cache/log/$name.configure" 2>&1
  cmake --build "$cache/build/$name" -j "$jobs" >"$cache/log/$name.build" 2>&1
  cmake --install "$cache/build/$name" >"$cache/log/$name.install" 2>&1
}

build_zlib() {
  local src
  src=$(fetch zlib 1:1.2.13.dfsg-1)
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" install) \
    >"$cache/log/zlib" 2>&1
}

build_sdl2() {
  cmake_lib "$(fetch libsdl2 2.26.5+dfsg-1)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON
}

build_box2d() {
  cmake_lib "$(fetch box2d 2.4.1-3)" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

build_freetype() {
  cmake_lib "$(fetch freetype 2.12.1+dfsg-5+deb12u4)" freetype -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_lib "$(fetch libsdl2-ttf 2.20.1+dfsg-2)" sdl2-ttf -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
}

build_sdl2_image() {
  cmake_lib "$(fetch libsdl2-image 2.6.3+dfsg-1)" sdl2-image -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  # PNG and JPEG come from the built-in stb reader, yet the installed config still looks for
  # libpng and libjpeg; with none in the browser it would refuse to be found.
  local config
  for config in "$prefix"/lib/cmake/SDL2_image/*.cmake; do
    sed -i -E 's/^(set\(SDL2IMAGE_(JPG|PNG)[A-Z_]* +)ON\)/\1OFF)/' "$config"
  done
}

# SQLite's source tree makes its single-file amalgamation with host tools; only that file is
# compiled for the browser.
build_sqlite() {
  local src
  src=$(fetch sqlite3 3.40.1-2+deb12u2)
  mkdir -p "$cache/build/sqlite"
  (cd "$cache/build/sqlite" && [ -f sqlite3.c ] || { "$src/configure" >/dev/null && make sqlite3.c; }) \
    >"$cache/log/sqlite" 2>&1
  (cd "$cache/build/sqlite" &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
    >>"$cache/log/sqlite" 2>&1
}

build_json() {
  cmake_lib "$(fetch nlohmann-json3 3.11.2-2)" json -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# Builds one library unless the cache has it; a failure shows the end of its log.
library() {
  local name=$1 stamp=$prefix/.built-$1-$recipe
  [ -f "$stamp" ] && return 0
  echo "web-build: building $name for the browser (once; kept in $cache)"
  local start=$SECONDS
  if ! "build_$name"; then
    echo "web-build: $name failed; its logs are in $cache/log" >&2
    tail -n 30 "$(ls -t "$cache"/log/* | head -n 1)" >&2
    exit 1
  fi
  touch "$stamp"
  echo "web-build: $name took $((SECONDS - start)) s"
}

install_tools
mkdir -p "$prefix/lib" "$prefix/include" "$cache/log" "$cache/src" "$cache/build"
if [ ! -f "$prefix/.built-all-$recipe" ]; then
  enable_sources
  for lib in zlib sdl2 box2d freetype sdl2_ttf sdl2_image sqlite json; do library "$lib"; done
  touch "$prefix/.built-all-$recipe"
fi

# Emscripten's own SDL2 config points at its download-only port: the prefix is named both as the
# place to look and as the root every search stays under.
if ! emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_BUILD_TESTS=OFF \
  -DTT_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  >"$cache/log/game.configure" 2>&1; then
  cat "$cache/log/game.configure" >&2
  exit 1
fi
# Only the page: the tools and tests are desktop programs.
cmake --build "$out" -j "$jobs" --target torque-trails
"$root/tools/web/web-site.sh" "$out" $site
echo "web-build: page $out/torque-trails.html"
