#!/usr/bin/env bash
# The web build's toolchain: Debian's emscripten, and SDL2, SDL2_image (PNG and, with
# libwebp, WebP only: the web package's pictures are lossless WebP), SDL2_mixer, SDL2_ttf,
# FreeType and pugixml built for wasm from Debian's own source packages.
# emscripten's ports would download sources from elsewhere, so none is used.
#
# Sourced by scripts/web and scripts/test. `web_libs_prefix` prints the folder holding
# the built libraries, building them first when the cache has none for these source
# versions. The cache lives outside the build tree (PITCREW_WEB_CACHE, default
# ~/.cache/pitcrew-web/), so a second build and a fresh clone reuse it.
set -euo pipefail
declare -F install_packages >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WEB_CACHE="${PITCREW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pitcrew-web}"
WEB_JOBS="${PITCREW_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian source package names, in build order (SDL2_ttf needs FreeType, SDL2_image libwebp,
# the others SDL2).
WEB_SOURCES=(libsdl2 freetype libwebp libsdl2-image libsdl2-mixer libsdl2-ttf pugixml)
WEB_PACKAGES=(emscripten dpkg-dev xz-utils nlohmann-json3-dev fonts-liberation2 python3 python3-brotli python3-pil python3-fonttools)
# What the browser tests and the web benchmarks drive the page with.
WEB_BROWSER_PACKAGES=(chromium chromium-driver python3-selenium nodejs)

# emscripten's JS optimiser needs acorn, which Debian installs where this Node.js does not
# look by itself.
export NODE_PATH=/usr/share/nodejs

web_log() { printf 'web: %s\n' "$*" >&2; }

# Installs what the web build (and the packages named) needs, the way common.sh does.
web_install_packages() {
  local PACKAGES=("${WEB_PACKAGES[@]}" "$@")
  install_packages
}

# A source list of our own with the deb-src line for the archive and suite the machine's
# apt already uses, so the system's apt configuration stays untouched.
web_apt_options() {
  local apt="$WEB_CACHE/apt"
  mkdir -p "$apt/lists/partial"
  if [ ! -s "$apt/sources.list" ]; then
    local uri suite
    uri="$(web_debian_field URIs)"
    suite="$(web_debian_field Suites)"
    echo "deb-src $uri $suite main" >"$apt/sources.list"
  fi
  printf '%s\n' -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null" \
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root"
}

# The first URIs / Suites value of the first stanza of the machine's Debian sources (or the
# first deb line of the old one-line format).
web_debian_field() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -r "$f" ]; then
    awk -v k="$1:" '$1 == k { print $2; exit }' "$f"
  elif [ "$1" = URIs ]; then
    awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list
  else
    awk '$1 == "deb" { print $3; exit }' /etc/apt/sources.list
  fi
}

# Prints "name=version" for each source package, the key of the cached build.
web_source_versions() {
  local opts
  mapfile -t opts < <(web_apt_options)
  local lists="$WEB_CACHE/apt/lists"
  if ! ls "$lists"/*Sources* >/dev/null 2>&1; then
    web_log "reading the Debian source index"
    apt-get "${opts[@]}" update -qq >&2
  fi
  local name version
  for name in "${WEB_SOURCES[@]}"; do
    version="$(apt-cache "${opts[@]}" showsrc "$name" 2>/dev/null |
      awk '/^Package:/ { p = $2 } /^Version:/ && p == "'"$name"'" { print $2; exit }')"
    [ -n "$version" ] || { web_log "no Debian source package $name"; return 1; }
    echo "$name=$version"
  done
}

# Fetches (once) and unpacks one upstream tree; prints its folder.
web_fetch_source() {
  local name="$1" version="$2" opts
  mapfile -t opts < <(web_apt_options)
  local dl="$WEB_CACHE/sources/$name-$version"
  mkdir -p "$dl"
  if ! ls "$dl"/*.orig.tar.* >/dev/null 2>&1; then
    web_log "fetching the source of $name $version"
    (cd "$dl" && apt-get "${opts[@]}" source --download-only -qq "$name=$version" >&2)
  fi
  local tree="$dl/tree"
  if [ ! -d "$tree" ]; then
    local tarball
    tarball="$(ls "$dl"/*.orig.tar.* | grep -v '\.asc$' | head -1)"
    mkdir -p "$tree.tmp"
    tar -xf "$tarball" -C "$tree.tmp" --strip-components=1
    mv "$tree.tmp" "$tree"
  fi
  echo "$tree"
}

# web_cmake_build NAME TREE PREFIX [cmake options...]
web_cmake_build() {
  local name="$1" tree="$2" prefix="$3"
  shift 3
  local out="$WEB_CACHE/work/$name"
  rm -rf "$out"
  mkdir -p "$WEB_CACHE/work"
  web_log "building $name for wasm"
  emcmake cmake -S "$tree" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$out.log" 2>&1 || { tail -30 "$out.log" >&2; return 1; }
  { cmake --build "$out" -j "$WEB_JOBS" && cmake --install "$out"; } >>"$out.log" 2>&1 ||
    { tail -30 "$out.log" >&2; return 1; }
  rm -rf "$out"
}

web_build_one() {
  local name="$1" tree="$2" p="$3"
  case "$name" in
    libsdl2)
      web_cmake_build "$name" "$tree" "$p" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    freetype)
      web_cmake_build "$name" "$tree" "$p" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libwebp)
      # Only the decoder's library; SIMD would need wasm SIMD, which older phones lack.
      web_cmake_build "$name" "$tree" "$p" -DWEBP_ENABLE_SIMD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
        -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
        -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
        -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF ;;
    libsdl2-image)
      web_cmake_build "$name" "$tree" "$p" -DSDL2_DIR="$p/lib/cmake/SDL2" \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
    libsdl2-mixer)
      web_cmake_build "$name" "$tree" "$p" -DSDL2_DIR="$p/lib/cmake/SDL2" \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF ;;
    libsdl2-ttf)
      web_cmake_build "$name" "$tree" "$p" -DSDL2_DIR="$p/lib/cmake/SDL2" \
        -DFREETYPE_LIBRARY="$p/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$p/include/freetype2" \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    pugixml)
      web_cmake_build "$name" "$tree" "$p" -DPUGIXML_BUILD_TESTS=OFF ;;
  esac
}

web_libs_prefix() {
  web_install_packages
  local versions key
  versions="$(web_source_versions)"
  key="$(echo "$versions" | sed 's/=/-/' | tr '\n' '_' | tr -c 'A-Za-z0-9._+-' '_' | sed 's/_$//')"
  local prefix="$WEB_CACHE/libs-$key"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return 0
  fi
  web_log "building the web libraries once into $prefix"
  rm -rf "$prefix"
  local line name version tree
  while read -r line; do
    name="${line%%=*}"
    version="${line#*=}"
    tree="$(web_fetch_source "$name" "$version")"
    web_build_one "$name" "$tree" "$prefix"
  done <<<"$versions"
  echo "$versions" >"$prefix/.complete"
  echo "$prefix"
}
