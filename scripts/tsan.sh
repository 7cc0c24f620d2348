#!/usr/bin/env bash
# Builds only the test programs that hold the threaded code's tests (the audio mixer with its
# pacing thread, the media graph's video worker) with ThreadSanitizer into build-tsan/ and runs
# those tests. ThreadSanitizer cannot share a build with AddressSanitizer, hence a folder of its
# own; light optimisation keeps the instrumented runs short.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${TSAN_BUILD_DIR:-build-tsan}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 and line tables only: quicker to build than -O2 with full debug information, and enough
# for ThreadSanitizer's speed and for its reports' file, line and function names.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DZEPHON_TSAN=ON -DZEPHON_SANITIZE=OFF -DZEPHON_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target platform_tests media_tests
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZEPHON_NO_BROWSER=1
# A report fails the run; second_deadlock_stack names both sides of a lock-order report.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# The suites that start threads: the mixer and its pacer, the pushed streams, the media graph's
# worker and the players and textures fed by it.
"$build/tests/platform/platform_tests" \
    --gtest_filter='AudioMixerTest.*:AudioPushBufferTest.*:SdlAudioTest.*:MediaGraph*:*VideoFrameSource*'
"$build/tests/media/media_tests" \
    --gtest_filter='MusicManagerTest.*:PlaySoundTest.*:PlayVideoFileTest.*:*Video2Texture*'
