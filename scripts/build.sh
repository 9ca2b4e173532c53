#!/usr/bin/env bash
# Configures and builds the player, its tests and benchmarks into build/. The runnable program
# folder is build/program (Zarno, PlugIns/, Readme.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
