#!/usr/bin/env bash
# Figures of the player's close and of hostile settings, on a private Xvfb server with openbox
# (and a PulseAudio null sink when pulseaudio is installed, as on a desktop):
#   bench/close_and_settings.sh [program folder, default build/program] [runs, default 10]
# - close: time from the window manager's close to the end of the process (median of runs);
# - a 50 MB settings file: time from exec to the window mapped, and the close as above;
# - peak resident memory 3 s after start with the defaults and with hostile geometry keys;
# - tab sets torn by a kill at a random moment of the close (5 tabs of 5,000 rows each).
# Needs Xvfb, openbox, xdotool and wmctrl.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_folder=$(realpath "${1:-$root/build/program}")
runs=${2:-10}
work=$(mktemp -d)
display_file="$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
pulse=""
cleanup() {
  kill "$server" ${wm:-} 2>/dev/null || true
  [ -n "$pulse" ] && pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$display_file")"
openbox >/dev/null 2>&1 &
wm=$!
until wmctrl -m >/dev/null 2>&1; do sleep 0.05; done
export SDL_AUDIODRIVER=dummy
if command -v pulseaudio >/dev/null; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n -L module-null-sink -L module-native-protocol-unix 2>/dev/null \
    && pulse=1 && export SDL_AUDIODRIVER=pulseaudio
fi
echo "display $DISPLAY, audio $SDL_AUDIODRIVER, $runs runs of $source_folder"

folder="$work/program"
fresh_folder() { rm -rf "$folder"; cp -r "$source_folder" "$folder"; mkdir -p "$folder/Data/PlayList"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Starts the player; prints its pid and window id once the window is mapped, and the start time.
start_player() {
  local started pid window=""
  started=$(now_ms)
  "$folder/Zarno" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zarno$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.02
  done
  echo "$pid $window $(( $(now_ms) - started ))"
}

# Whether the process still runs (the player is started from a subshell, so its end may show
# as a zombie that is not ours to reap).
running() { [ -e "/proc/$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# Closes the window; prints the milliseconds from the close to the end of the process.
close_player() {
  local pid=$1 window=$2 asked
  asked=$(now_ms)
  wmctrl -i -c "$window"
  while running "$pid"; do sleep 0.005; done
  echo $(( $(now_ms) - asked ))
}

measure_close() {
  local closes=() starts=()
  for _ in $(seq "$runs"); do
    read -r pid window started < <(start_player)
    starts+=("$started")
    sleep 1
    closes+=("$(close_player "$pid" "$window")")
  done
  echo "start $(printf '%s\n' "${starts[@]}" | median) ms, close $(printf '%s\n' "${closes[@]}" | median) ms (medians)"
}

fresh_folder
read -r pid window _ < <(start_player); sleep 1; close_player "$pid" "$window" >/dev/null  # settings exist
echo "ordinary settings: $(measure_close)"

python3 - "$folder/Data/Zarno.dati" <<'PY'
import sys
with open(sys.argv[1], "ab") as settings:
    settings.write(b"[junk]\r\n")
    line = b"k%07d=" + b"x" * 90 + b"\r\n"
    for n in range(500_000):
        settings.write(line % n)
PY
echo "settings of $(( $(stat -c %s "$folder/Data/Zarno.dati") / 1000000 )) MB: $(measure_close)"

peak_kib() {
  read -r pid window _ < <(start_player)
  sleep 3
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  kill -9 "$pid"
  while running "$pid"; do sleep 0.01; done
  echo "$peak"
}
fresh_folder
echo "peak memory 3 s after start, defaults: $(( $(peak_kib) / 1024 )) MiB"
for keys in "7=2147483647" "7=600000 8=300000"; do
  fresh_folder
  printf '[ColumnWidth]\r\n%s\r\n' "${keys// /$'\r\n'}" > "$folder/Data/Zarno.dati"
  echo "peak memory 3 s after start, $keys: $(( $(peak_kib) / 1024 )) MiB"
done

# Five tabs of 5,000 rows; the close is killed 0 to 30 ms after it was asked for.
fresh_folder
python3 - "$folder/Data" <<'PY'
import sys
data = sys.argv[1]
names = ["Rock", "Jazz", "Folk", "Blues", "Metal"]
with open(f"{data}/Zarno.dati", "wb") as settings:
    settings.write(b"[NameTabSection]\r\nCount=5\r\nSectTab=1\r\n")
    for n, name in enumerate(names, 1):
        settings.write(f"Name{n}={name}\r\n".encode())
for name in names:
    rows = [f"0\x01{name} {i}\x01artist\x011:00\x01/music/{name}/{i}.mp3".encode() for i in range(5000)]
    with open(f"{data}/PlayList/{name}.datl", "wb") as playlist:
        playlist.write(b"\x00".join(rows) + b"\x010\x0110\r\n")
PY
torn=0
kills=${KILLS:-30}
for n in $(seq "$kills"); do
  read -r pid window _ < <(start_player)
  sleep 0.5
  wmctrl -i -c "$window"
  sleep "0.0$(( RANDOM % 30 ))"
  kill -9 "$pid" 2>/dev/null || true
  while running "$pid"; do sleep 0.01; done
  count=$(grep -a -A1 '^\[NameTabSection\]' "$folder/Data/Zarno.dati" | grep -ac '^Count=5' || true)
  names=$(grep -ac '^Name[1-5]=' "$folder/Data/Zarno.dati" || true)
  [ "$count" = 1 ] && [ "$names" = 5 ] || torn=$((torn + 1))
done
echo "torn tab sets after $kills kills during the close: $torn"
