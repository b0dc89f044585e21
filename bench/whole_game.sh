#!/bin/sh
# The whole game's figures, measured on the built tree, as one table (bench/whole_game_table.py)
# written also as JSON. Usage: bench/whole_game.sh [BUILD_DIR [OUT.json]] (defaults build/ and
# BUILD_DIR/whole_game.json); each program's own output is kept beside the JSON in
# whole_game.d/, with the frame-time plot of a headless level (frame_time.svg).
# Windowed runs use SDL's offscreen driver and, under a virtual X server, X11, on two cores with
# the software renderer (WINDOW_CORES, default 0,1); headless runs one core (HEADLESS_CORES,
# default 0; the game runs one thread, so a list lets it take whichever is free). BLOCKS lists
# the blocks to run (default "window headless"); rows of a block not run show "-".
set -eu
build=${1:-build}
out=${2:-$build/whole_game.json}
here=$(dirname "$0")
runs=$(dirname "$out")/whole_game.d
rm -rf "$runs"
mkdir -p "$runs"
export SDL_AUDIODRIVER=dummy
window_cores=${WINDOW_CORES:-0,1}
headless_cores=${HEADLESS_CORES:-0}
blocks=" ${BLOCKS:-window headless} "

# run NAME COMMAND...: one benchmark program, its JSON into $runs/NAME.json.
run() {
  name=$1
  shift
  echo "== $name" >&2
  "$@" --benchmark_out="$runs/$name.json" --benchmark_out_format=json >"$runs/$name.txt" 2>&1 ||
    echo "whole_game: $name failed (see $runs/$name.txt)" >&2
}

# ---- the window: drawing, UI, first frame, scene changes, memory
case $blocks in *" window "*)
run startup xvfb-run -a "$build/bench/bench_startup"
run level_memory xvfb-run -a "$build/bench/bench_level_memory"
run render_frame env LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c "$window_cores" "$build/bench/bench_render_frame" \
  --benchmark_filter=BM_RenderScene
# Scene 6 is the level in play (objective confirmed, buttons chosen, throttle held).
run scene_change env LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c "$window_cores" "$build/bench/bench_scene_change"
;; esac
# ---- end of the window block

# ---- headless: speed, traffic, allocations per frame
case $blocks in *" headless "*)
run autoplay taskset -c "$headless_cores" "$build/bench/bench_autoplay"
run headless_speed taskset -c "$headless_cores" "$build/bench/bench_headless_speed"
run traffic taskset -c "$headless_cores" "$build/bench/bench_traffic"
run frame_allocations env CITYBUS_FRAME_TIMES="$runs/frame_times.json" SDL_VIDEODRIVER=offscreen taskset -c "$headless_cores" "$build/bench/bench_frame_allocations"
if [ -s "$runs/frame_times.json" ]; then
  python3 "$here/frame_plot.py" "$runs/frame_times.json" "$runs/frame_time.svg"
fi
;; esac
# ---- end of the headless block

python3 "$here/whole_game_table.py" "$runs" "$out"
