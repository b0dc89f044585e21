#!/usr/bin/env python3
"""The whole game's figures as one table, from the Google Benchmark JSON files that
bench/whole_game.sh leaves in a folder (one per program: NAME.json). Prints the table and
writes it as JSON with the machine and its load. Usage: whole_game_table.py DIR OUT.json

Each row names a program, a benchmark (the start of its run name) and a counter, or works its
value out from several (figure(...)); a row whose run is missing shows "-". Rows are kept in
blocks by the part of the game they measure: add rows to the block they belong to."""
import json
import os
import platform
import sys
import time


def load(folder):
    runs = {}
    for name in os.listdir(folder):
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                runs[name[:-5]] = json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            runs[name[:-5]] = []
    return runs


def counter(runs, program, run_name, key):
    """The counter `key` of the first run of `program` whose name starts with `run_name`."""
    for b in runs.get(program, []):
        if b.get("run_name", b.get("name", "")).startswith(run_name) and key in b:
            return float(b[key])
    return None


def real_time_us(runs, program, run_name):
    for b in runs.get(program, []):
        if b.get("run_name", b.get("name", "")).startswith(run_name) and "real_time" in b:
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
            return float(b["real_time"]) * scale
    return None


def per_extra_car(runs):
    few = real_time_us(runs, "traffic", "BM_TrafficFrame/cars:5")
    many = real_time_us(runs, "traffic", "BM_TrafficFrame/cars:48")
    return None if few is None or many is None else (many - few) / 43.0


def above_floor(runs):
    level = counter(runs, "level_memory", "BM_SceneMemory/video:2/scene:5", "rss_MB")
    floor = counter(runs, "level_memory", "BM_BareWindowMemory/video:2", "rss_MB")
    return None if level is None or floor is None else level - floor


def row(what, value, unit, target=None, good=None):
    """`good(value)` says whether the target is met; None when the row has no target."""
    return {"what": what, "value": value, "unit": unit, "target": target, "good": good}


def rows(r):
    c = lambda *a: counter(r, *a)
    return [
        # ---- the window: drawing, UI, first frame, scene changes, memory ----------------------
        row("frame rate, level, 1280x720, two cores, shadows off", c("render_frame", "BM_RenderScene/scene:5/shadows:0/scale%:100", "fps"),
            "fps", ">= 60", lambda v: v >= 60),
        row("first frame, start-up scene, X11 (xvfb)", c("startup", "BM_Startup/video:2/scene:0", "best_ms"),
            "ms", "<= 100", lambda v: v <= 100),
        row("frame rate, level in play (HUD, no dialog), two cores, shadows off", c("render_frame", "BM_RenderScene/scene:6/shadows:0/scale%:100", "fps"),
            "fps", ">= 60", lambda v: v >= 60),
        row("longest frame, start-up to main menu", c("scene_change", "BM_SceneChange/from:0/to:1", "max_ms"),
            "ms", "<= 50", lambda v: v <= 50),
        row("longest frame, main menu to level", c("scene_change", "BM_SceneChange/from:1/to:5", "max_ms"),
            "ms", "<= 50", lambda v: v <= 50),
        row("longest frame, level to main menu", c("scene_change", "BM_SceneChange/from:5/to:1", "max_ms"),
            "ms", "<= 50", lambda v: v <= 50),
        row("resident memory, windowed level (X11)", c("level_memory", "BM_SceneMemory/video:2/scene:5", "rss_MB"), "MB"),
        row("resident memory, a bare window (X11): the floor", c("level_memory", "BM_BareWindowMemory/video:2", "rss_MB"), "MB"),
        row("resident memory, windowed level above the floor", above_floor(r), "MB", "<= 20", lambda v: v <= 20),
        # ---- end of the window block ------------------------------------------------------------
        # ---- headless: speed, traffic, allocations per frame ------------------------------------
        row("headless allocations per frame, level 10, from 10 s in to the end", c("frame_allocations", "BM_Level10Allocations/window:0", "allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("  frames that allocated (each at an event: a stop, an advert, a save)", c("frame_allocations", "BM_Level10Allocations/window:0", "frames_allocating"),
            "frames"),
        row("  of frames counted", c("frame_allocations", "BM_Level10Allocations/window:0", "frames"), "frames"),
        row("  the autopilot's own allocations per frame", c("frame_allocations", "BM_Level10Allocations/window:0", "pilot_allocs_per_frame"),
            "per frame"),
        row("window, level 10 (30 s): allocations per frame outside drawing", c("frame_allocations", "BM_Level10Allocations/window:1", "non_render_allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("window, level 10 (30 s): allocations per frame while drawing (renderer, UI)", c("frame_allocations", "BM_Level10Allocations/window:1", "drawing_allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("  of them, made by our own code (the renderer, the UI)", c("frame_allocations", "BM_Level10Allocations/window:1", "drawing_own_allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("  of them, made inside the GL driver's draw calls", c("frame_allocations", "BM_Level10Allocations/window:1", "drawing_library_allocs_per_frame"),
            "per frame"),
        row("window, main menu once shown: our own drawing's allocations per frame", c("frame_allocations", "BM_ScreenAllocations/screen:0", "drawing_own_allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("window, level 10's map once shown: our own drawing's allocations per frame", c("frame_allocations", "BM_ScreenAllocations/screen:1", "drawing_own_allocs_per_frame"),
            "per frame", "0", lambda v: v == 0),
        row("headless frame time, level 10: p50", c("frame_allocations", "BM_Level10Allocations/window:0", "frame_p50_us"), "us"),
        row("headless frame time, level 10: p95", c("frame_allocations", "BM_Level10Allocations/window:0", "frame_p95_us"), "us"),
        row("headless frame time, level 10: max", c("frame_allocations", "BM_Level10Allocations/window:0", "frame_max_us"), "us"),
        row("headless play of level 10, one core", c("autoplay", "AutoplayLevel10", "sim_s_per_wall_s"),
            "x real time", ">= 1000", lambda v: v >= 1000),
        row("headless main menu (start-up scene on)", c("headless_speed", "BM_HeadlessSpeed/run:0", "x_realtime"), "x real time"),
        row("headless level 1, nobody driving", c("headless_speed", "BM_HeadlessSpeed/run:1", "x_realtime"), "x real time"),
        row("headless level 1, the autopilot driving", c("headless_speed", "BM_HeadlessSpeed/run:2", "x_realtime"), "x real time"),
        row("cost of one more traffic car, headless", per_extra_car(r), "us per frame", "<= 0.5", lambda v: v <= 0.5),
        # ---- end of the headless block ----------------------------------------------------------
    ]


def fmt(v):
    if v is None:
        return "-"
    return f"{v:.0f}" if abs(v) >= 100 else f"{v:.3g}" if abs(v) < 1 else f"{v:.1f}"


def main(folder, out_file):
    table = rows(load(folder))
    for t in table:
        t["met"] = None if t["good"] is None or t["value"] is None else bool(t["good"](t["value"]))
        del t["good"]
    width = max(len(t["what"]) for t in table)
    print(f"{'what':<{width}}  {'figure':>9}  {'unit':<13} {'target':<8} met")
    for t in table:
        met = "" if t["met"] is None else ("yes" if t["met"] else "NO")
        print(f"{t['what']:<{width}}  {fmt(t['value']):>9}  {t['unit']:<13} {t['target'] or '':<8} {met}")
    with open("/proc/loadavg", encoding="utf-8") as f:
        load_avg = " ".join(f.read().split()[:3])
    doc = {"when": time.strftime("%Y-%m-%d %H:%M:%S"), "machine": platform.node(), "cpu": cpu_name(),
           "cores": os.cpu_count(), "load": load_avg, "rows": table}
    with open(out_file, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print(f"\nload average {load_avg} on {os.cpu_count()} cores; written to {out_file}")


def cpu_name():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
