#!/usr/bin/env bash
# Installs what is missing, checks that every include and link points down the layers, builds,
# and runs the whole test suite headless; then builds it again with the sanitizers into
# build-sanitize and runs it there, where any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check-layers.py
bash scripts/build.sh
ctest --test-dir build --output-on-failure
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNO_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure
