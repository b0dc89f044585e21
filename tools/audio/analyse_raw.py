#!/usr/bin/env python3
"""Figures of a raw recording of the game's sound (SDL's disk audio driver: float32 little-endian,
stereo interleaved, 44100 Hz): peak, clipped samples, and per window the RMS level and the
repetition rate (the engine's firing frequency, 20..200 Hz, by autocorrelation).

Usage: analyse_raw.py FILE.raw [--window SECONDS] [--rate HZ] [--probe PROBE.txt]
A probe file (lines "seconds rpm km/h load") is matched to the windows and the correlation of
frequency with rpm and with speed is printed. Standard library only."""
import argparse
import array
import math
import sys


def read(path):
    data = array.array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    return data


def fundamental(x, rate, lo=20.0, hi=200.0):
    """The shortest lag whose autocorrelation is within 10% of the best; 0 in silence."""
    min_lag, max_lag = int(rate / hi), int(rate / lo)
    n = len(x) - max_lag - 2
    if n <= 0:
        return 0.0
    energy = sum(v * v for v in x[:n])
    if energy < 1e-9:
        return 0.0
    r = [0.0] * (max_lag + 2)
    for lag in range(min_lag, max_lag + 2):
        r[lag] = sum(x[i] * x[i + lag] for i in range(0, n))
    best = max(r[min_lag:max_lag + 1])
    if best <= 0.2 * energy:
        return 0.0  # nothing repeats: noise or a mix without a clear engine
    for lag in range(min_lag + 1, max_lag + 1):
        if r[lag] >= 0.9 * best and r[lag] >= r[lag - 1] and r[lag] >= r[lag + 1]:
            return rate / lag
    return 0.0


def pearson(a, b):
    n = len(a)
    if n < 3:
        return float("nan")
    ma, mb = sum(a) / n, sum(b) / n
    sa = math.sqrt(sum((v - ma) ** 2 for v in a))
    sb = math.sqrt(sum((v - mb) ** 2 for v in b))
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / (sa * sb) if sa and sb else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("raw")
    ap.add_argument("--window", type=float, default=0.25)
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--probe")
    a = ap.parse_args()
    s = read(a.raw)
    frames = len(s) // 2
    peak = max((abs(v) for v in s), default=0.0)
    clipped = sum(1 for v in s if abs(v) >= 1.0)
    print(f"{frames / a.rate:.1f} s, peak {peak:.4f} ({20 * math.log10(max(peak, 1e-9)):.2f} dBFS), "
          f"samples at or beyond full scale: {clipped}")
    # Mono, decimated by 16 (2756 Hz) with a box filter: enough for 20..200 Hz.
    dec = 16
    mono = [sum(s[2 * i + c] for i in range(j, j + dec) for c in (0, 1)) / (2 * dec)
            for j in range(0, frames - dec, dec)]
    rate = a.rate / dec
    win = int(a.window * a.rate)
    rows = []
    for start in range(0, frames - win, win):
        block = s[2 * start:2 * (start + win)]
        rms = math.sqrt(sum(v * v for v in block) / len(block))
        d0 = start // dec
        hz = fundamental(mono[d0:d0 + int(0.5 * rate)], rate)
        rows.append((start / a.rate, rms, hz))
    probe = []
    if a.probe:
        with open(a.probe) as f:
            probe = [tuple(map(float, line.split())) for line in f if line.strip()]
    print(" time s   RMS dBFS   firing Hz" + ("   rpm   km/h  load" if probe else ""))
    pairs = []
    for t, rms, hz in rows:
        line = f"{t:7.2f}  {20 * math.log10(max(rms, 1e-9)):8.1f}  {hz:9.1f}"
        if probe:
            p = min(probe, key=lambda q: abs(q[0] - t))
            line += f"  {p[1]:5.0f}  {p[2]:5.1f}  {p[3]:4.2f}"
            if hz > 0:
                pairs.append((hz, p[1], p[2], rms, p[3]))
        print(line)
    if pairs:
        hz, rpm, kmh, rms, load = zip(*pairs)
        print(f"correlation firing Hz ~ rpm: {pearson(hz, rpm):.3f}; firing Hz ~ km/h: {pearson(hz, kmh):.3f}; "
              f"RMS ~ load: {pearson(rms, load):.3f}; mean Hz / (rpm/20): "
              f"{sum(h / (r / 20) for h, r in zip(hz, rpm)) / len(hz):.3f}")


if __name__ == "__main__":
    main()
