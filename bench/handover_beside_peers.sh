#!/bin/bash
# handover_beside_peers.sh - a file handed to a running copy, ours beside Audacious: with the
# player already up and idle, the time from starting `PLAYER FILE` to the first audible sample.
#
#   bench/handover_beside_peers.sh BUILD_PROGRAM_FOLDER [ROUNDS]
#
# Runs in the side-by-side benchmark's environment (Xvfb, PulseAudio null sink, session bus), left
# up by that benchmark:  (cd ../shared/bench && ONLY=none KEEP_ENV=1 bash peers.sh)
# Its sndwatch times exec -> first non-silent sample on the null sink's monitor. Each round runs
# both players in rotated order; the medians and the per-round ratio are printed at the end.
set -u -o pipefail
build=$(cd "$1" && pwd); rounds=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
shared=${SHARED_BENCH:-$here/../../shared/bench}
W=${PEERS_WORK:-/tmp/peers-work}
FILE=$W/media/music.mp3
export HOME=$W/home XDG_RUNTIME_DIR=$W/run/xdg DISPLAY=${DISP:-:77}
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0
unset WAYLAND_DISPLAY SESSION_MANAGER

[ -x "$W/sndwatch" ] && [ -f "$FILE" ] && pactl info > /dev/null 2>&1 ||
    { echo "the benchmark's environment is not up: run peers.sh with ONLY=none KEEP_ENV=1 first" >&2; exit 1; }

pf=$W/handover-ours
declare -A IDLE=([aud-gtk]="audacious" [ours]="$pf/Zarno")
declare -A GIVE=([aud-gtk]="audacious $FILE" [ours]="$pf/Zarno $FILE")

# The idle copy: started in its own session, its window waited for, then left to settle.
start_idle() {
    setsid ${IDLE[$1]} > /dev/null 2>&1 &
    idle=$!
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$idle" > /dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 2
}

end_all() {
    kill -TERM -"$idle" 2>/dev/null
    [ -n "${given:-}" ] && kill -TERM -"$given" 2>/dev/null
    wait 2>/dev/null
    given=""
}

results=$(mktemp)
for ((r = 1; r <= rounds; r++)); do
    order="aud-gtk ours"; ((r % 2)) || order="ours aud-gtk"
    for p in $order; do
        rm -rf "$HOME"; mkdir -p "$HOME"; cp -a "$W/home-template/." "$HOME/"
        [ "$p" = ours ] && bash "$shared/ours.sh" prepare "$pf" "$build/Zarno" "$FILE"
        start_idle "$p"
        line=$(timeout 15 "$W/sndwatch" -t 10 -- ${GIVE[$p]})
        given=$(sed -n 's/.* pid=\([0-9]*\).*/\1/p' <<< "$line")
        ms=$(sed -n 's/^sound_ms=\([-0-9.]*\).*/\1/p' <<< "$line")
        echo "round $r $p: ${ms:-none} ms"
        echo "$r $p ${ms:--1}" >> "$results"
        end_all
    done
done

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
by = {}
for r, p, ms in rows:
    by.setdefault(p, {})[r] = float(ms)
for p, runs in by.items():
    heard = [v for v in runs.values() if v >= 0]
    print(f"{p}: median {statistics.median(heard):.1f} ms, min {min(heard):.1f}, max {max(heard):.1f}, "
          f"{len(heard)}/{len(runs)} heard")
ratios = [by["ours"][r] / by["aud-gtk"][r] for r in by["ours"]
          if by["ours"][r] >= 0 and by["aud-gtk"].get(r, -1) > 0]
if ratios:
    print(f"ours / aud-gtk per round: median {statistics.median(ratios):.2f}")
PY
rm -f "$results"
