#!/usr/bin/env bash
# Installs what is missing, builds the game (Release, into build/) and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHON_TESTS=OFF -DZEPHON_BENCH=OFF
cmake --build build --target zephon
exec build/zephon "$@"
