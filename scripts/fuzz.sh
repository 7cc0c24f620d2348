#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a short while
# (FUZZ_SECONDS, 20 by default; 0 runs nothing), starting from the seeds in fuzz/seeds/ and
# keeping what it finds in build-fuzz/corpus/. Skips with a message
# when clang or its libFuzzer runtime is missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${FUZZ_SECONDS:-20}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
    echo "fuzz: FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
    exit 2
fi
seconds=$((10#$seconds))
# libFuzzer reads a time limit of 0 as "no limit": here 0 means no fuzzing at all.
if [ "$seconds" -eq 0 ]; then
    echo "fuzz: FUZZ_SECONDS is 0; no fuzz runs"
    exit 0
fi

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed; skipping the fuzz runs"
    exit 0
fi
runtime="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)"
if [ ! -f "$runtime" ] && ! ls "$(dirname "$(clang++ -print-libgcc-file-name --rtlib=compiler-rt 2>/dev/null)")"/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
    echo "fuzz: the libFuzzer runtime (libclang-rt-dev) is not installed; skipping the fuzz runs"
    exit 0
fi

# -O1 with line tables, as libFuzzer's own guide builds its targets: quicker to build than -O2
# with full debug information, and the reports keep their files and lines.
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" >/dev/null
cmake --build build-fuzz

# The longest single run of a target; its seconds are split into runs of at most this length,
# each a fresh process continuing from the corpus. The pack reader interns every file and folder
# name it reads in the process-wide name table, which keeps every name for the life of the
# process and is searched from the front: as the fuzzer invents names a long run slows down
# several times over, so it starts afresh every few seconds.
session_seconds() {
    case "$1" in
    pack_reader) echo 4 ;;
    *) echo "$seconds" ;;
    esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
targets=(bml_decoder pack_reader image_decoder audio_decoder x_file ini_reader field_mesh_cache)

# One target's runs; its lines go to build-fuzz/TARGET.summary, shown when all are done.
fuzz_one() {
    local target="$1"
    local corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzz: $target for ${seconds}s"
    local log="build-fuzz/$target.log"
    : >"$log"
    local session start left run
    session="$(session_seconds "$target")"
    start=$SECONDS
    # Counted on the clock: libFuzzer may overrun a run's limit by a second.
    while left=$((seconds - (SECONDS - start))) && [ "$left" -gt 0 ]; do
        run=$((left < session ? left : session))
        if ! build-fuzz/fuzz_$target -max_total_time="$run" -max_len=8192 -print_final_stats=1 \
            -artifact_prefix=build-fuzz/ "$corpus" "fuzz/seeds/$target" >>"$log" 2>&1; then
            tail -n 60 "$log"
            echo "fuzz: $target failed; the input that failed is in build-fuzz/"
            return 1
        fi
    done
    grep -E "^#[0-9]+.*DONE" "$log" | tail -n 1 || true
    awk '/^stat::number_of_executed_units:/ { runs += $2; n++ }
         END { printf "fuzz: %s: %d inputs in %d run(s)\n", target, runs, n }' target="$target" "$log"
}

# The targets run side by side, one a core: each is single-threaded and runs its whole time.
parallel="$(nproc)"
status=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
    fuzz_one "$target" >"build-fuzz/$target.summary" 2>&1 &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
for target in "${targets[@]}"; do
    cat "build-fuzz/$target.summary"
done
exit "$status"
