#!/usr/bin/env bash
# The playing soak (bench/soak_playing.cpp): the shown main window playing sixteen formats from two
# tabs for ten minutes under a seeded random stream of user operations, audio through SDL's dummy
# driver, on the DISPLAY given, else on a private Xvfb when it is installed, else on Qt's offscreen
# platform:
#   bench/soak.sh [build folder, default build-sanitize] [--seconds N] [--seed N]
# The build folder needs the target soak_playing: cmake --build build-sanitize --target soak_playing
#
# A sanitizer build runs with the test suite's options: leaks checked at the end with the
# suppressions of tests/sanitizers/leaks.supp, and any finding ends the run with an error. Its
# quarantine of freed blocks is held to 16 MiB (256 MiB by default, which would fill for the
# whole soak); a use after free is still caught while the block is among the last 16 MiB freed.
# Its resident memory is mostly the sanitizer's own (free blocks it cannot hand back, a record of
# every allocation stack) and rises with the program's heap flat, so there the growth goal is
# held by the program's live heap, the sanitizer's count of allocated bytes; a plain build
# (bench/soak.sh build) holds it by its resident memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-sanitize
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$(realpath "$1")
  shift
fi
program=$build/bench/soak_playing
[ -x "$program" ] || { echo "missing $program: build the target soak_playing" >&2; exit 1; }

export SDL_AUDIODRIVER=dummy ZARNO_PLUGINS_DIR=$build/program/PlugIns
sanitized=false
if grep -q '^ZARNO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  sanitized=true
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:quarantine_size_mb=16
  export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/leaks.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  echo "ASAN_OPTIONS=$ASAN_OPTIONS"
fi

run=("$program" "$@")
if [ -z "${DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "${run[@]}")
    export QT_QPA_PLATFORM=xcb
  else
    export QT_QPA_PLATFORM=offscreen
  fi
fi
status=0
"${run[@]}" || status=$?
if $sanitized && [ $status -eq 0 ]; then
  echo "sanitizers: no finding"
fi
exit $status
