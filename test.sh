#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-test/), runs each fuzz target briefly (scripts/fuzz.sh, FUZZ_SECONDS each; skipped
# without clang), then runs every test, so ctest's summary closes the output. Tests need no
# display and no sound card.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPHON_SANITIZE=ON -DZEPHON_BENCH=ON
cmake --build build-test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/fuzz.sh
cd build-test
ctest --output-on-failure -j "$(nproc)" "$@"
