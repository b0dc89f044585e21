#!/bin/sh
# The whole game's targets, measured on the built tree (default build/): launch to first frame,
# resident memory per scene, the game's scenes drawn at 1280x720 on the software renderer with
# two cores, and headless speed. Windowed runs use SDL's offscreen driver and, under a virtual
# X server, X11. Targets: first frame within 150 ms, the level under 80 MB resident, 30 fps or
# more with shadows off, headless at 300 times real time or more.
set -eu
build=${1:-build}
export SDL_AUDIODRIVER=dummy
echo "== launch to first frame (ms)"
xvfb-run -a "$build/bench/bench_startup"
echo "== resident memory after 150 frames (rss_MB, hwm_MB)"
xvfb-run -a "$build/bench/bench_level_memory"
echo "== the game's scenes at 1280x720, two cores, llvmpipe (fps)"
LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 0,1 "$build/bench/bench_render_frame" --benchmark_filter=BM_RenderScene
echo "== headless speed (x_realtime)"
"$build/bench/bench_headless_speed"
# ---- windowed frame, allocations and scene changes (bench_render_frame, bench_scene_change) ----
# Scene 6 is the level in play (objective confirmed, buttons chosen, throttle held); allocs is
# the heap allocations per frame of drawing (UI layout and tessellation, renderer): target 0.
echo "== the level in play at 1280x720, two cores, llvmpipe, shadows off (fps, allocs)"
LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 0,1 "$build/bench/bench_render_frame" \
  --benchmark_filter='BM_RenderScene/scene:(5|6)/shadows:0/scale%:100'
echo "== the longest frame around each scene change (max_ms; target 50)"
LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 0,1 "$build/bench/bench_scene_change"
# ---- end of the windowed block ----
