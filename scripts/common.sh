#!/usr/bin/env bash
# What the play and test commands share: the Debian packages and the CMake build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libfontconfig-dev fonts-liberation2
  libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  openjdk-17-jdk-headless libgoogle-gson-java
  xvfb xauth
  libboost-dev libsqlite3-dev libssl-dev libpqxx-dev postgresql
)

# Installs whatever of PACKAGES is missing (apt-get, through sudo when not root).
install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" "$@"
  cmake --build "$dir" -j "$JOBS"
}

# configure_for_tests BUILD_DIR [cmake options...]: configures a build folder for a test run.
# Every option the run relies on is given, so a folder another command configured (the play
# command turns the tests off) is put back rather than reused as its cache says.
configure_for_tests() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPITCREW_BUILD_TESTS=ON \
      -DPITCREW_SANITIZE=OFF -DPITCREW_TSAN=OFF "$@"
}
