#!/usr/bin/env bash
# What the idle game costs against a bare window. Builds the game and bench/idle_bare.cpp (a bare
# SDL2 + OpenGL 3.3 program clearing and presenting an 800x600 window 60 times a second) in
# Release, runs them side by side under the same video driver, measures them over the same
# seconds and prints the share of one core each took and their ratio: the game's still menu in a
# window and in full screen (its first run's default), and the game in level 1 in a window (started
# by "/level 1", the player idle), each against the bare window. Side by side, a busy moment
# of a shared machine (this one is a virtual machine, where every wake-up's cost varies with the
# host's load) weighs on all of them alike. Run by hand.
#
#   bench/idle_cpu.sh [--display] [--seconds N] [--settle N] [--mode window|fullscreen|level|both|all]
#                     [--rounds N]
#
#   --display   use the current display ($DISPLAY or Wayland) instead of SDL's offscreen driver
#   --seconds   how long the programs are measured (10)
#   --settle    seconds the programs run before they are measured (15): the game's intro (its
#               logo, fades and the loading of the menu) takes about 11 s, and only the still menu
#               after it is idle
#   --mode      which game runs to measure (both: the menu in a window and in full screen; level:
#               level 1 in a window; all: the three)
#   --rounds    measure this many times and print the medians (1); on a machine shared with
#               other work, 3 or 5 give steadier figures
# Environment: BUILD_DIR (build-idle), GAME and BARE (programs to measure instead of building,
# e.g. another revision's game).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=10
settle=15
mode=both
display=0
rounds=1
while [ $# -gt 0 ]; do
    case "$1" in
    --display) display=1 ;;
    --seconds) seconds="$2"; shift ;;
    --settle) settle="$2"; shift ;;
    --mode) mode="$2"; shift ;;
    --rounds) rounds="$2"; shift ;;
    *) echo "usage: $0 [--display] [--seconds N] [--settle N] [--mode window|fullscreen|level|both|all] [--rounds N]" >&2; exit 2 ;;
    esac
    shift
done
case "$mode" in window | fullscreen | level | both | all) ;; *) echo "unknown mode: $mode" >&2; exit 2 ;; esac
case "$rounds" in '' | *[!0-9]* | 0) echo "rounds must be a count: $rounds" >&2; exit 2 ;; esac
case "$settle" in '' | *[!0-9]*) echo "settle must be whole seconds: $settle" >&2; exit 2 ;; esac

build="${BUILD_DIR:-build-idle}"
game="${GAME:-}"
bare="${BARE:-}"
if [ -z "$game" ] || [ -z "$bare" ]; then
    scripts/install-deps.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHON_TESTS=OFF -DZEPHON_BENCH=ON >/dev/null
    cmake --build "$build" -j4 --target zephon idle_bare >/dev/null
    game="${game:-$build/zephon}"
    bare="${bare:-$build/bench/idle_bare}"
fi
game="$(realpath "$game")"
bare="$(realpath "$bare")"

if [ "$display" = 1 ]; then
    unset SDL_VIDEODRIVER
    driver="the current display (${DISPLAY:-${WAYLAND_DISPLAY:-none}})"
else
    export SDL_VIDEODRIVER=offscreen
    driver="SDL's offscreen driver"
fi
# Silent, so that neither program has a sound card's cost; the game's mixer still runs, but on
# the silent device it counts its music through instead of decoding it (with a sound card,
# decoding the menu's music adds about a tenth of a percent of a core).
export SDL_AUDIODRIVER=dummy
export ZEPHON_NO_BROWSER=1

scratch="$(mktemp -d)"
cleanup() {
    stop_all
    rm -rf "$scratch"
}
trap cleanup EXIT

tick="$(getconf CLK_TCK)"
# The CPU time of process $1 in nanoseconds: the run time of each of its threads from the
# scheduler (exact, where the kernel keeps it), else user + system time in clock ticks (which
# charges a whole tick to whichever thread runs when it falls).
cpu_ns() {
    if [ -r "/proc/$1/schedstat" ]; then
        cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'
    else
        awk -v hz="$tick" '{ printf "%.0f", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
    fi
}

# Starts a program in its own folder with a fresh HOME; its process id is appended to $pids.
pids=()
start() {
    local home="$1"; shift
    (cd "$(dirname "$1")" && HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        exec "$@" >"$home/output.log" 2>&1) &
    pids+=("$!")
}

# Runs the round's programs side by side and measures them over the same seconds, so that a busy
# moment of a shared machine weighs on all of them alike; their shares of one core in % go to
# $results, in the order they were started.
results=()
measure_round() {
    sleep "$settle"
    local i t0=() t1=() s0 s1
    for i in "${!pids[@]}"; do
        if ! kill -0 "${pids[$i]}" 2>/dev/null; then
            echo "${runs[$i]} ended early:" >&2; cat "$scratch/${runs[$i]}/output.log" >&2; return 1
        fi
    done
    s0="$(date +%s.%N)"
    for i in "${!pids[@]}"; do t0+=("$(cpu_ns "${pids[$i]}")"); done
    sleep "$seconds"
    for i in "${!pids[@]}"; do t1+=("$(cpu_ns "${pids[$i]}")"); done
    s1="$(date +%s.%N)"
    stop_all
    results=()
    for i in "${!t0[@]}"; do
        results+=("$(awk -v a="${t0[$i]}" -v b="${t1[$i]}" -v c="$s0" -v d="$s1" 'BEGIN { printf "%.2f", (b - a) / 1e7 / (d - c) }')")
    done
}

stop_all() {
    local p
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    pids=()
}

# A fresh HOME for a run; the game's settings there: a window of 800x600, or none at all for full
# screen (the first run's default).
fresh_home() {
    local home="$scratch/$1"
    rm -rf "$home"
    mkdir -p "$home/config/Tarvik Games/Zephon Puzzle"
    if [ "$1" != fullscreen ]; then
        printf 'FullScreen=0\nWidth=800\nHeight=600\n' >"$home/config/Tarvik Games/Zephon Puzzle/settings.ini"
    fi
    echo "$home"
}

# The lowest and the highest of the figures, "low..high".
spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%s..%s", low, high }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

runs=(bare)
case "$mode" in window | both | all) runs+=(window) ;; esac
case "$mode" in fullscreen | both | all) runs+=(fullscreen) ;; esac
case "$mode" in level | all) runs+=(level) ;; esac
declare -A figures
echo "Idle CPU under $driver, ${seconds} s each after ${settle} s (share of one core, all threads)"
for ((round = 1; round <= rounds; ++round)); do
    for run in "${runs[@]}"; do
        if [ "$run" = bare ]; then
            start "$(fresh_home bare)" "$bare" --width 800 --height 600
        elif [ "$run" = level ]; then
            start "$(fresh_home level)" "$game" /level 1
        else
            start "$(fresh_home "$run")" "$game"
        fi
    done
    measure_round
    line=""
    for i in "${!runs[@]}"; do
        figures[${runs[$i]}]+=" ${results[$i]}"
        line+="  ${runs[$i]} ${results[$i]} %"
    done
    [ "$rounds" -gt 1 ] && echo "  round $round:$line"
done

# shellcheck disable=SC2086 # each run's figures, one word each
bare_cpu="$(median ${figures[bare]})"
[ "$rounds" -gt 1 ] && echo "Medians (lowest..highest round):"
# shellcheck disable=SC2086
printf '  %-22s %6s %%   (%s)\n' "bare 800x600 window" "$bare_cpu" "$(spread ${figures[bare]})"
for run in "${runs[@]:1}"; do
    # shellcheck disable=SC2086
    cpu="$(median ${figures[$run]})"
    ratio="$(awk -v g="$cpu" -v b="$bare_cpu" 'BEGIN { if (b > 0) printf "%.1f", g / b; else print "inf" }')"
    # shellcheck disable=SC2086
    printf '  %-22s %6s %%   (%s)   %s x the bare window\n' "game, $run" "$cpu" "$(spread ${figures[$run]})" "$ratio"
done
