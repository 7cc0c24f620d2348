#!/usr/bin/env bash
# Builds the tests in Release, without the sanitizers, into build-rel/ (RELEASE_BUILD_DIR) and
# runs them as ./test.sh does (arguments go to ctest). Optimised code reuses freed memory at once
# and inlines across calls, so a test that leans on what a Debug build happens to leave (a freed
# address, an uninitialised value) fails here.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${RELEASE_BUILD_DIR:-build-rel}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHON_TESTS=ON -DZEPHON_SANITIZE=OFF \
    -DZEPHON_TSAN=OFF "${launcher[@]}" >/dev/null
cmake --build "$build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZEPHON_NO_BROWSER=1
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
