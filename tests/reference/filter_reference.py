#!/usr/bin/python3
"""Reference magnitude responses of standard filter designs on the program's
241-point frequency grid, for the filter curve tests.

Run by hand with Debian's python3 and python3-scipy, from anywhere; it rewrites the CSV files next
to this script. The grid is read from src/model/FreqTables.cpp so that both
sides sample the same frequencies.

Designs (sample rate 96 kHz, magnitudes in dB):
  butterworth.csv     Butterworth high- and low-pass, orders 2..8
                      (12..48 dB/oct) at 100, 1000 and 8000 Hz
  linkwitz_riley.csv  Linkwitz-Riley = squared Butterworth of half the order,
                      12, 24, 36, 48 dB/oct, same corners
  bessel_lowpass.csv  Bessel low-pass normalised to -3 dB at the corner
                      (scipy norm='mag'), orders 2..8, same corners
  peaking.csv         the audio-EQ-cookbook peaking biquad at grid centres
Column names: <kind>_<corner Hz>_<dB/oct>, or pk_<centre index>_<Q index>_<gain>.
"""
import csv
import math
import os
import re

import numpy as np
from scipy import signal

FS = 96000.0
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "src", "model", "FreqTables.cpp")
CORNERS = (100, 1000, 8000)


def read_grid():
    text = open(SOURCE, encoding="utf-8").read()
    body = re.search(r"g_FreqGrid\s*=\s*\{(.*?)\};", text, re.S).group(1)
    grid = [float(v) for v in re.findall(r"[0-9]+(?:\.[0-9]+)?", body)]
    assert len(grid) == 241, len(grid)
    return np.array(grid)


def q_table():
    out = []
    for i in range(296):
        p = 2.0 ** (0.05 + 0.01 * i)
        out.append(math.floor(math.sqrt(p) / (p - 1.0) * 1000 + 0.5) / 1000)
    return out


def sos_db(sos, grid):
    _, h = signal.sosfreqz(sos, worN=grid, fs=FS)
    return 20 * np.log10(np.maximum(np.abs(h), 1e-300))


def write(name, grid, columns):
    path = os.path.join(HERE, name)
    keys = list(columns)
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["freq"] + keys)
        for k, hz in enumerate(grid):
            w.writerow([f"{hz:g}"] + [f"{columns[c][k]:.9f}" for c in keys])
    print("wrote", path)


def main():
    grid = read_grid()

    bw, lr, bessel = {}, {}, {}
    for fc in CORNERS:
        for order in range(2, 9):
            slope = 6 * order
            for btype, tag in (("highpass", "hp"), ("lowpass", "lp")):
                bw[f"{tag}_{fc}_{slope}"] = sos_db(
                    signal.butter(order, fc, btype, fs=FS, output="sos"), grid)
            bessel[f"lp_{fc}_{slope}"] = sos_db(
                signal.bessel(order, fc, "lowpass", norm="mag", fs=FS, output="sos"), grid)
        for slope in (12, 24, 36, 48):
            half = slope // 12
            for btype, tag in (("highpass", "hp"), ("lowpass", "lp")):
                sos = signal.butter(half, fc, btype, fs=FS, output="sos")
                lr[f"{tag}_{fc}_{slope}"] = 2 * sos_db(sos, grid)

    qt = q_table()
    peaks = {}
    for centre, qi, gain in ((124, 60, 6.0), (51, 95, -9.0), (196, 0, 12.0),
                             (240, 295, -12.0), (150, 200, 3.5), (80, 20, -0.5)):
        f0 = grid[centre]
        a = 10 ** (gain / 40)
        w0 = 2 * math.pi * f0 / FS
        alpha = math.sin(w0) / (2 * qt[qi])
        b = [1 + alpha * a, -2 * math.cos(w0), 1 - alpha * a]
        den = [1 + alpha / a, -2 * math.cos(w0), 1 - alpha / a]
        _, h = signal.freqz(b, den, worN=grid, fs=FS)
        peaks[f"pk_{centre}_{qi}_{gain:g}"] = 20 * np.log10(np.abs(h))

    write("butterworth.csv", grid, bw)
    write("linkwitz_riley.csv", grid, lr)
    write("bessel_lowpass.csv", grid, bessel)
    write("peaking.csv", grid, peaks)


if __name__ == "__main__":
    main()
