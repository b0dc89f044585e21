#!/usr/bin/env python3
"""Draws frame time over a level as an SVG: each frame's time against game time (the slowest
frame of every 0.2 s, so that no spike is lost) on a logarithmic scale, with the p50, p95 and
max of all frames as lines. Reads the JSON that bench_frame_allocations writes with CITYBUS_FRAME_TIMES=FILE.
Usage: frame_plot.py FRAMES.json OUT.svg"""
import json
import math
import sys

W, H = 900, 360
LEFT, RIGHT, TOP, BOTTOM = 70, 20, 40, 50


def percentile(values, p):
    s = sorted(values)
    return s[int(p * (len(s) - 1) + 0.5)] if s else 0.0


def main(src, dst):
    with open(src, encoding="utf-8") as f:
        doc = json.load(f)
    frames = doc["frame_us"]
    step = doc.get("step_s", 0.02)
    if not frames:
        sys.exit("frame_plot: no frames in " + src)
    p50, p95, top = percentile(frames, 0.5), percentile(frames, 0.95), max(frames)
    bucket = max(1, round(0.2 / step))
    points = [(i * step, max(frames[i:i + bucket])) for i in range(0, len(frames), bucket)]
    span_s = len(frames) * step
    lo = 10 ** math.floor(math.log10(max(1e-3, min(frames))))
    hi = top * 1.5
    x_of = lambda t: LEFT + (W - LEFT - RIGHT) * t / span_s
    y_of = lambda us: H - BOTTOM - (H - TOP - BOTTOM) * math.log(max(us, lo) / lo) / math.log(hi / lo)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="12">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{LEFT}" y="22" font-size="14">{doc.get("what", "frame time")}: '
           f'{len(frames)} frames, p50 {p50:.0f} µs, p95 {p95:.0f} µs, max {top:.0f} µs</text>']
    # Axes with a few ticks.
    out.append(f'<line x1="{LEFT}" y1="{H - BOTTOM}" x2="{W - RIGHT}" y2="{H - BOTTOM}" stroke="black"/>')
    out.append(f'<line x1="{LEFT}" y1="{TOP}" x2="{LEFT}" y2="{H - BOTTOM}" stroke="black"/>')
    for k in range(6):
        t = span_s * k / 5
        out.append(f'<text x="{x_of(t):.1f}" y="{H - BOTTOM + 18}" text-anchor="middle">{t:.0f} s</text>')
    tick = lo
    while tick <= hi:
        for us in (tick, tick * 3):
            if us <= hi:
                out.append(f'<text x="{LEFT - 6}" y="{y_of(us) + 4:.1f}" text-anchor="end">{us:g}</text>')
                out.append(f'<line x1="{LEFT}" y1="{y_of(us):.1f}" x2="{W - RIGHT}" y2="{y_of(us):.1f}" stroke="#dddddd"/>')
        tick *= 10
    out.append(f'<text x="{(LEFT + W - RIGHT) / 2}" y="{H - 12}" text-anchor="middle">game time</text>')
    out.append(f'<text x="16" y="{(TOP + H - BOTTOM) / 2}" transform="rotate(-90 16 {(TOP + H - BOTTOM) / 2})" '
               f'text-anchor="middle">frame time, µs (slowest of each 0.2 s)</text>')
    path = " ".join(f"{x_of(t):.1f},{y_of(us):.1f}" for t, us in points)
    out.append(f'<polyline points="{path}" fill="none" stroke="#2e6fd0" stroke-width="1"/>')
    for label, us, colour in (("p50", p50, "#27ae60"), ("p95", p95, "#e67e22"), ("max", top, "#c0392b")):
        out.append(f'<line x1="{LEFT}" y1="{y_of(us):.1f}" x2="{W - RIGHT}" y2="{y_of(us):.1f}" '
                   f'stroke="{colour}" stroke-dasharray="6 4"/>')
        out.append(f'<text x="{W - RIGHT - 4}" y="{y_of(us) - 4:.1f}" text-anchor="end" fill="{colour}">'
                   f'{label} {us:.0f} µs</text>')
    out.append("</svg>")
    with open(dst, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
