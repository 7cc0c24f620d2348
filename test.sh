#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-test/), then runs the tests (arguments go to ctest, e.g. -R Xml), so ctest's
# summary closes the output. Tests need no display and no sound card. With FUZZ_SECONDS set to
# more than 0 (CI sets it), each fuzz target first runs that long (scripts/fuzz.sh; skipped
# without clang). With TSAN_TESTS=1 (CI sets it), the threaded tests then run once more under
# ThreadSanitizer (scripts/tsan.sh, its own build folder); with RELEASE_TESTS=1, the tests run
# once more in a Release build (scripts/release-tests.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
# Line tables only (-g1): the sanitizers' reports name every file, line and function, and the
# build takes less time and space than with full debug information.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZEPHON_SANITIZE=ON \
    -DZEPHON_BENCH=ON
cmake --build build-test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ "${FUZZ_SECONDS:-0}" != 0 ]; then
    scripts/fuzz.sh
fi
cd build-test
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
cd ..
if [ "$status" = 0 ] && [ "${TSAN_TESTS:-0}" = 1 ]; then
    scripts/tsan.sh || status=$?
fi
if [ "$status" = 0 ] && [ "${RELEASE_TESTS:-0}" = 1 ]; then
    scripts/release-tests.sh "$@" || status=$?
fi
exit "$status"
