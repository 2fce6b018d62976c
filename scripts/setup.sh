#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds a release tree.
# Sourced by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${MOTOFLIP_BUILD_DIR:-$ROOT/build/release}"

PACKAGES=(build-essential cmake pkg-config
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
          libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev)

# Only for fuzz campaigns (tools/fuzz.sh): the normal build and CI stay on g++.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

install_missing_packages() {
  install_packages "${PACKAGES[@]}"
}

install_fuzz_packages() {
  install_packages "${FUZZ_PACKAGES[@]}"
}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_release() {
  local jobs="${MOTOFLIP_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
  # grep hides the progress lines only; with pipefail the pipeline keeps the build's own status,
  # so a failed build stops us instead of running an old binary or old tests.
  if ! cmake --build "$BUILD_DIR" -j "$jobs" -- --no-print-directory |
       { grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built)' || true; }; then
    echo "The build failed." >&2
    return 1
  fi
}
