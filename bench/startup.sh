#!/usr/bin/env bash
# Measures the player's start-up (time to its main window mapped and painted, memory) on a
# private Xvfb server with no window manager:
#   bench/startup.sh [build folder, default build] [runs, default 15]
# The build folder needs the targets Zarno and startup_bench built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
runs=${2:-15}
bench="$build/bench/startup_bench"
program="$build/program/Zarno"
for file in "$bench" "$program"; do
  [ -x "$file" ] || { echo "missing $file: build the targets Zarno and startup_bench" >&2; exit 1; }
done

# Xvfb picks a free display itself and writes its number to descriptor 3 once it accepts
# connections. The black root (-br) keeps a window that is not yet drawn all one colour.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -br 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }

echo "Xvfb on :$(head -n1 "$display_file"), no window manager, $runs runs of $program"
DISPLAY=":$(head -n1 "$display_file")" "$bench" "$program" "$runs"
