#!/usr/bin/env bash
# Builds MotoFlip (installing what is missing) and starts it. Arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing_packages
build_release
exec "$BUILD_DIR/motoflip" "$@"
