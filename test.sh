#!/usr/bin/env bash
# Builds MotoFlip (installing what is missing) and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing_packages
build_release
cd "$BUILD_DIR"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j "${MOTOFLIP_JOBS:-$(nproc 2>/dev/null || echo 2)}" "$@"
