#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a short while
# (FUZZ_SECONDS, 20 by default), starting from the seeds in fuzz/seeds/ and keeping what it
# finds in build-fuzz/corpus/. Skips with a message
# when clang or its libFuzzer runtime is missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${FUZZ_SECONDS:-20}"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed; skipping the fuzz runs"
    exit 0
fi
runtime="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)"
if [ ! -f "$runtime" ] && ! ls "$(dirname "$(clang++ -print-libgcc-file-name --rtlib=compiler-rt 2>/dev/null)")"/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
    echo "fuzz: the libFuzzer runtime (libclang-rt-dev) is not installed; skipping the fuzz runs"
    exit 0
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in bml_decoder pack_reader image_decoder audio_decoder; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzz: $target for ${seconds}s"
    log="build-fuzz/$target.log"
    if ! build-fuzz/fuzz_$target -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/ "$corpus" "fuzz/seeds/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target failed; the input that failed is in build-fuzz/"
        exit 1
    fi
    grep -E "^(#[0-9]+.*DONE|Done|stat::number_of_executed_units)" "$log" || tail -n 3 "$log"
done
