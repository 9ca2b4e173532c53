#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the player and its tests need and the
# machine lacks. Safe to run again: it asks apt only for packages that are not installed yet.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6dbus6 libgl-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libmpg123-dev libsoxr-dev libopenmpt-dev libtag1-dev libsdl2-dev libpulse-dev
  libbenchmark-dev libx11-dev libxext-dev
  ffmpeg xvfb xdotool x11-utils wmctrl openbox tint2 lirc python3 python3-mutagen dbus-daemon
  playerctl desktop-file-utils pulseaudio pulseaudio-utils
  fonts-liberation2 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
