#!/usr/bin/env bash
# Builds soundgen without CMake and, with "run", regenerates assets/Sounds and assets/Music.
#   tools/soundgen/build.sh        -> build/soundgen/soundgen
#   tools/soundgen/build.sh run    -> also writes the files
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
OUT="$ROOT/build/soundgen"
mkdir -p "$OUT"
FLAGS=()
LIBS=()
if pkg-config --exists vorbisenc vorbis ogg 2>/dev/null; then
  FLAGS+=(-DSOUNDGEN_HAVE_VORBIS $(pkg-config --cflags vorbisenc vorbis ogg))
  LIBS+=($(pkg-config --libs vorbisenc vorbis ogg))
fi
g++ -std=c++20 -O2 -Wall -Wextra -Werror "${FLAGS[@]}" "$HERE"/*.cpp -o "$OUT/soundgen" -pthread "${LIBS[@]}"
if [ "${1:-}" = "run" ]; then
  "$OUT/soundgen" --assets "$ROOT/assets"
fi
