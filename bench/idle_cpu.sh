#!/usr/bin/env bash
# What the idle game costs against a bare window, scene by scene. Builds the game and
# bench/idle_bare.cpp (a bare SDL2 + OpenGL 3.3 program clearing and presenting an 800x600 window
# 60 times a second) in Release, then, for each video driver, runs the bare window and one game
# per scene side by side, lets them settle, and measures all of them over the same seconds: the
# share of one core each took (all its threads, the GL driver's among them) and the frames it
# showed each second. Side by side, a busy moment of a shared machine weighs on all of them alike.
# Each game runs focused and unpaused, as a player sees it: under Xvfb each program has an X
# server of its own with the pointer over its window (which then has the input focus), under
# SDL's offscreen driver the window counts as focused. Run by hand.
#
#   bench/idle_cpu.sh [--drivers xvfb,offscreen] [--scenes LIST] [--rounds N] [--seconds N]
#                     [--settle N] [--cores LIST]
#
#   --drivers   the video drivers, in turn (both by default; xvfb needs Xvfb, which the script
#               installs with the project's other packages when it is missing)
#   --scenes    any of menu (the main menu of a returning player: a profile exists), newplayer
#               (the first start's new-player page), level1, level100 (a level started by
#               "/level N", the player idle), worldmap (the map scene a solved puzzle loads: its
#               dialog over a still map) and relax (the map as a player sees it through the main
#               menu's Relax, ten buildings won: under Xvfb only, where the script clicks Relax)
#               and level100play (level 100 played: the game's self-test player swaps a ball
#               with a neighbour whenever the field is at rest), comma-separated (all)
#   --rounds    measure this many times and print the medians with the lowest and highest (3)
#   --seconds   how long each round is measured (10)
#   --settle    seconds the programs run before they are measured (20): the intro, its fades and
#               the loading of the menu take about 11 s, a level's spawn-in a few more
#   --cores     run every program on these cores only (taskset), e.g. 0,1 for a two-core player:
#               the bare window's GL driver (Mesa's llvmpipe) starts one thread a core it may use,
#               the game draws in its own thread
# Environment: BUILD_DIR (build-idle), GAME and BARE (programs to measure instead of building,
# e.g. another revision's game: GAME's folder must hold its data, as a build folder does).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

drivers=xvfb,offscreen
scenes=menu,newplayer,level1,level100,worldmap,relax,level100play
rounds=3
seconds=10
settle=20
cores=""
usage() {
    echo "usage: $0 [--drivers xvfb,offscreen] [--scenes menu,newplayer,level1,level100,worldmap,relax,level100play]" \
        "[--rounds N] [--seconds N] [--settle N] [--cores LIST]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || usage
    case "$1" in
    --drivers) drivers="$2" ;;
    --scenes) scenes="$2" ;;
    --rounds) rounds="$2" ;;
    --seconds) seconds="$2" ;;
    --settle) settle="$2" ;;
    --cores) cores="$2" ;;
    *) usage ;;
    esac
    shift 2
done
for n in "$rounds" "$seconds" "$settle"; do
    case "$n" in '' | *[!0-9]* | 0) echo "not a positive whole number: $n" >&2; exit 2 ;; esac
done
IFS=, read -r -a driver_list <<<"$drivers"
IFS=, read -r -a scene_list <<<"$scenes"
for d in "${driver_list[@]}"; do
    case "$d" in xvfb | offscreen) ;; *) echo "unknown driver: $d" >&2; exit 2 ;; esac
done
for s in "${scene_list[@]}"; do
    case "$s" in menu | newplayer | level1 | level100 | worldmap | relax | level100play) ;; *) echo "unknown scene: $s" >&2; exit 2 ;; esac
done

build="${BUILD_DIR:-build-idle}"
game="${GAME:-}"
bare="${BARE:-}"
scripts/install-deps.sh
if [ -z "$game" ] || [ -z "$bare" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHON_TESTS=OFF -DZEPHON_BENCH=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target zephon idle_bare xml2lbm >/dev/null
fi
game="$(realpath "${game:-$build/zephon}")"
bare="$(realpath "${bare:-$build/bench/idle_bare}")"
# The converter that writes each run's options and profile: the one given, else the one beside
# the game (a build folder holds both), else one built here.
xml2lbm="${XML2LBM:-}"
if [ -z "$xml2lbm" ] && [ -x "$(dirname "$game")/xml2lbm" ]; then
    xml2lbm="$(dirname "$game")/xml2lbm"
fi
if [ -z "$xml2lbm" ]; then
    xml2lbm="$build/xml2lbm"
    if [ ! -x "$xml2lbm" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHON_TESTS=OFF -DZEPHON_BENCH=ON >/dev/null
        cmake --build "$build" --target xml2lbm >/dev/null
    fi
fi
xml2lbm="$(realpath "$xml2lbm")"
if [[ " ${driver_list[*]} " == *" xvfb "* ]] && { ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; }; then
    echo "Installing Xvfb and xdotool for the runs on an X display"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends xvfb xdotool >/dev/null
fi

scratch="$(mktemp -d)"
pids=()
servers=()
stop_all() {
    local p
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    for p in "${servers[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${servers[@]}"; do wait "$p" 2>/dev/null || true; done
    pids=()
    servers=()
}
cleanup() {
    stop_all
    rm -rf "$scratch"
}
trap cleanup EXIT

# The CPU time of process $1 in nanoseconds: the run time of each of its threads from the
# scheduler (exact, where the kernel keeps it), else user + system time in clock ticks.
tick="$(getconf CLK_TCK)"
cpu_ns() {
    if [ -r "/proc/$1/schedstat" ]; then
        cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'
    else
        awk -v hz="$tick" '{ printf "%.0f", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
    fi
}

# A game's own folder (its program copied, its data linked: each run writes its own debug log
# beside the program) and a fresh HOME: an 800x600 window, the debug log at level 3 (the frame
# rate a second), and for every scene but the new-player page a player's profile.
prepare_game() {
    local run="$1" scene="$2"
    local exe="$run/exe" home="$run/home"
    mkdir -p "$exe" "$home/config/Tarvik Games/Zephon Puzzle" "$home/data/Tarvik Games/Zephon Puzzle/Profiles"
    cp "$game" "$exe/zephon"
    local item
    for item in "$(dirname "$game")"/*; do
        case "$(basename "$item")" in
        ZephonPuzzle.grp | Localisation.lbm | Video | Levels | Scenes) ln -s "$item" "$exe/" ;;
        esac
    done
    printf 'FullScreen=0\nWidth=800\nHeight=600\n' >"$home/config/Tarvik Games/Zephon Puzzle/settings.ini"
    printf '<Options Version="1"><bFirstLaunch Value="false"/><iDebugInfoLevel Value="3"/></Options>\n' \
        >"$run/options.xml"
    "$xml2lbm" "$run/options.xml" "$home/data/Tarvik Games/Zephon Puzzle/Options.lbm" >/dev/null
    if [ "$scene" = level100play ]; then
        # The field's own self-test player, switched on by a loose copy of the field's entity
        # file (loose files come before the pack's).
        mkdir -p "$exe/Entities/Game"
        sed 's|<bMegaSelfTest Value="false"/>|<bMegaSelfTest Value="true"/>|' data/Entities/Game/Field.xml \
            >"$run/Field.xml"
        "$xml2lbm" "$run/Field.xml" "$exe/Entities/Game/Field.lbm" >/dev/null
    fi
    if [ "$scene" = relax ]; then
        # A player who has won ten buildings: the map behind the menu has something to show.
        local buildings="" i
        for i in $(seq 10); do buildings+="$(printf '<bBuilding%02iUnlocked Value="true"/>' "$i")"; done
        printf '<Profiles sLastActiveProfile="Bench" Version="1"><Profile Name="Bench" iLevel="51" sTime="01/01/26"><Game><Buildings>%s</Buildings></Game></Profile></Profiles>\n' \
            "$buildings" >"$run/profiles.xml"
        "$xml2lbm" "$run/profiles.xml" "$home/data/Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm" >/dev/null
    elif [ "$scene" != newplayer ]; then
        printf '<Profiles sLastActiveProfile="Bench" Version="1"><Profile Name="Bench" iLevel="1" sTime="01/01/26"/></Profiles>\n' \
            >"$run/profiles.xml"
        "$xml2lbm" "$run/profiles.xml" "$home/data/Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm" >/dev/null
    fi
}

scene_args() {
    case "$1" in
    level1) echo "/level 1" ;;
    level100 | level100play) echo "/level 100" ;;
    worldmap) echo "/scene ZAxis.xml" ;;
    *) echo "" ;;
    esac
}

# An X server of its own for a run, on the first free display from 90 on; its number goes to
# xvfb_display. Called as it is, not in a command substitution: a subshell's servers+=() would not
# reach the list that stop_all ends, and the server would outlive the script.
next_display=90
xvfb_display=""
start_xvfb() {
    local d="$next_display"
    while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
    next_display=$((d + 1))
    Xvfb ":$d" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    servers+=("$!")
    local i
    for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
    xvfb_display="$d"
}

# Starts one program of a round ("bare" or a scene) under the driver; its process id goes to pids.
start_run() {
    local driver="$1" name="$2"
    local run="$scratch/$driver-$name"
    rm -rf "$run"
    mkdir -p "$run/home"
    local program=("$bare" --width 800 --height 600) home="$run/home" dir="$run"
    if [ "$name" != bare ]; then
        prepare_game "$run" "$name"
        # shellcheck disable=SC2207 # the scene's arguments, one word each
        program=("$run/exe/zephon" $(scene_args "$name"))
        dir="$run/exe"
    fi
    local env=(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy
        ZEPHON_NO_BROWSER=1)
    if [ "$driver" = xvfb ]; then
        start_xvfb
        env+=(DISPLAY=":$xvfb_display")
        display_of[$name]="$xvfb_display"
    else
        env+=(SDL_VIDEODRIVER=offscreen)
    fi
    local pin=()
    [ -n "$cores" ] && pin=(taskset -c "$cores")
    (cd "$dir" && exec env "${env[@]}" "${pin[@]}" "${program[@]}" >"$run/output.log" 2>&1) &
    pids+=("$!")
}

# Frames a second of a run over the measured seconds (from t0 to t1, local times HH:MM:SS.mmm):
# the game's debug log and the bare window's output say so once a second.
fps_of() {
    local driver="$1" name="$2" t0="$3" t1="$4" run="$scratch/$1-$2"
    local files=("$run/output.log")
    [ "$name" != bare ] && files=("$run"/exe/DebugLogs/*.log)
    cat "${files[@]}" 2>/dev/null | awk -v a="$t0" -v b="$t1" '
        match($0, /[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9][0-9]/) && /fps/ {
            t = substr($0, RSTART, RLENGTH)
            if (t >= a && t <= b && match($0, /[0-9.]+ fps/)) { s += substr($0, RSTART, RLENGTH - 4); n++ }
        }
        END { if (n) printf "%.1f", s / n; else printf "nan" }'
}

# Relax, as a player clicks it: once the menu has come in, a click on its button (at 662,550 of
# the 800x600 window: 530,440 of the game's 640x480) slides the menu away; the pointer then rests
# where the button was.
declare -A display_of
click_relax() {
    local d="${display_of[relax]}" window
    window="$(DISPLAY=":$d" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1)"
    if [ -z "$window" ]; then
        echo "relax: the game's window was not found" >&2
        return 1
    fi
    DISPLAY=":$d" xdotool mousemove --window "$window" 662 550 mousedown 1 sleep 0.2 mouseup 1
}

spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%s..%s", low, high }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A cpu fps
echo "Idle CPU, ${seconds} s a round after ${settle} s, ${rounds} rounds; share of one core (all threads) and frames a second"
[ -n "$cores" ] && echo "Every program runs on cores $cores only."
for driver in "${driver_list[@]}"; do
    case "$driver" in
    xvfb) echo "Under Xvfb (an X server for each program, 1024x768, the game in an 800x600 window, focused):" ;;
    offscreen) echo "Under SDL's offscreen driver (800x600, the window focused):" ;;
    esac
    # The offscreen driver takes no input from outside: the map through Relax is measured under
    # Xvfb only.
    runs=(bare)
    relax_at=""
    for name in "${scene_list[@]}"; do
        if [ "$name" = relax ] && [ "$driver" != xvfb ]; then
            echo "  (relax is measured under Xvfb only)"
            continue
        fi
        [ "$name" = relax ] && relax_at="${#runs[@]}"
        runs+=("$name")
    done
    for ((round = 1; round <= rounds; ++round)); do
        for name in "${runs[@]}"; do start_run "$driver" "$name"; done
        if [ -n "$relax_at" ]; then
            # The intro and the menu's slide take about 11 s; the menu is there well before 15.
            waited=$((settle < 15 ? settle : 15))
            sleep "$waited"
            click_relax "${pids[$relax_at]}" || exit 1
            sleep "$((settle - waited))"
        else
            sleep "$settle"
        fi
        for i in "${!pids[@]}"; do
            if ! kill -0 "${pids[$i]}" 2>/dev/null; then
                echo "${runs[$i]} ended early:" >&2
                cat "$scratch/$driver-${runs[$i]}/output.log" >&2
                exit 1
            fi
        done
        t0=()
        for p in "${pids[@]}"; do t0+=("$(cpu_ns "$p")"); done
        s0="$(date +%s.%N)"
        w0="$(date +%H:%M:%S.%3N)"
        sleep "$seconds"
        t1=()
        for p in "${pids[@]}"; do t1+=("$(cpu_ns "$p")"); done
        s1="$(date +%s.%N)"
        w1="$(date +%H:%M:%S.%3N)"
        stop_all
        line=""
        for i in "${!runs[@]}"; do
            share="$(awk -v a="${t0[$i]}" -v b="${t1[$i]}" -v c="$s0" -v d="$s1" 'BEGIN { printf "%.2f", (b - a) / 1e7 / (d - c) }')"
            rate="$(fps_of "$driver" "${runs[$i]}" "$w0" "$w1")"
            cpu[$driver-${runs[$i]}]+=" $share"
            fps[$driver-${runs[$i]}]+=" $rate"
            line+="  ${runs[$i]} $share % $rate fps"
        done
        echo "  round $round:$line"
    done
    # shellcheck disable=SC2086 # the figures of a run, one word each
    bare_cpu="$(median ${cpu[$driver-bare]})"
    for name in "${runs[@]}"; do
        # shellcheck disable=SC2086
        c="$(median ${cpu[$driver-$name]})"
        # shellcheck disable=SC2086
        f="$(median ${fps[$driver-$name]})"
        ratio="$(awk -v g="$c" -v b="$bare_cpu" 'BEGIN { if (b > 0) printf "%.1f", g / b; else print "inf" }')"
        # shellcheck disable=SC2086
        printf '  %-10s %6s %% of a core (%s)  %5s fps (%s)  %s x the bare window\n' "$name" "$c" \
            "$(spread ${cpu[$driver-$name]})" "$f" "$(spread ${fps[$driver-$name]})" "$ratio"
    done
done
