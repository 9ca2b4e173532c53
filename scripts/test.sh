#!/usr/bin/env bash
# Installs what is missing, checks that every include and link points down the layers, builds,
# and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check-layers.py
bash scripts/build.sh
ctest --test-dir build --output-on-failure
