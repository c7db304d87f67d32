#!/usr/bin/env python3
"""Makes the known-fugacity cells of src/lattice/fugacity_values.inc with our own engine.

For each prime knot type the catalogue knot is put on the lattice (`load N.M`, `scale`,
`embed clk`, `save T.txt`), then lattice_fugacity_runs samples its length histogram at a
few fugacities z. Within one knot type BFACF samples pi(w) ~ |w| z^|w|, so the histograms
are joined by multiple-histogram reweighting into one density g(n), and <n>(z) =
sum n g(n) z^n / sum g(n) z^n is solved for each tabled length L. Only lengths between
the mean lengths of the lowest and the highest z run are filled; the given cells are
kept exactly, everything else stays unknown.

  tools/fugacity/make_table.py BUILD_DIR [--jobs 4] [--attempts 100000000]
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(SRC, "src", "lattice", "fugacity_values.inc")

LENGTHS = [56, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110, 115, 120, 124, 125] + \
    list(range(130, 201, 5)) + [300]
PRIME8 = ["3_1", "4_1", "5_1", "5_2"] + ["6_%d" % i for i in range(1, 4)] + \
    ["7_%d" % i for i in range(1, 8)] + ["8_%d" % i for i in range(1, 22)]
NINE = ["9_%d" % i for i in range(1, 50)]
GIVEN = {(56, "3_1"): "0.196565", (56, "4_1"): "0.183241", (56, "5_1"): "0.173507",
         (100, "3_1"): "0.207998", (100, "8c_5"): "0.182283789063", (200, "3_1"): "0.211842",
         (300, "3_1"): "0.21258205671", (300, "4_1"): "0.212185642961", (300, "5_1"): "0.211782493672"}
Z_PRIME8 = [0.150, 0.165, 0.178, 0.188, 0.195, 0.200, 0.204, 0.207, 0.209, 0.211, 0.2118, 0.2124]
Z_NINE = [0.190, 0.197, 0.202, 0.206, 0.209, 0.2115]


def start_file(build, work, knot):
    """The lattice start of a catalogue knot, or None."""
    name = os.path.join(work, knot + ".txt")
    for scale in (2, 3, 4):
        script = "load %s\nscale %d\nembed clk\nsave %s\nstop\n" % (knot.replace("_", "."), scale, name)
        env = dict(os.environ, PLEXORUM_HOME=os.path.join(SRC, "home"))
        out = subprocess.run([os.path.join(build, "plexorum"), "-nographics"], input=script, text=True,
                             capture_output=True, cwd=work, env=env).stdout
        # the engine refuses a start whose embedding meets itself: a larger scale then
        if os.path.exists(name) and histograms(build, name, [0.1], 1000, 1):
            return name
    return None


def histograms(build, start, zs, attempts, seed):
    out = subprocess.run([os.path.join(build, "bench", "lattice_fugacity_runs"), start, str(seed), str(attempts),
                          "1000"] + ["%.6f" % z for z in zs], text=True, capture_output=True).stdout
    runs = {}
    for line in out.split("\n"):
        if line.strip():
            z, n, c = line.split()
            runs.setdefault(float(z), {})[int(n)] = int(c)
    return runs


def reweight(runs):
    """log g(n) from histograms {z: {n: count}} (multiple-histogram equations)."""
    zs = sorted(runs)
    lengths = sorted({n for h in runs.values() for n in h})
    total = {z: sum(runs[z].values()) for z in zs}
    counts = {n: sum(runs[z].get(n, 0) for z in zs) for n in lengths}
    logf = {z: 0.0 for z in zs}
    logg = {}
    for _ in range(500):
        for n in lengths:
            terms = [math.log(total[z]) + n * math.log(z) - logf[z] for z in zs]
            m = max(terms)
            logg[n] = math.log(counts[n]) - (m + math.log(sum(math.exp(t - m) for t in terms)))
        new = {}
        for z in zs:
            terms = [logg[n] + n * math.log(z) for n in lengths]
            m = max(terms)
            new[z] = m + math.log(sum(math.exp(t - m) for t in terms))
        shift = new[zs[0]]
        new = {z: v - shift for z, v in new.items()}
        done = max(abs(new[z] - logf[z]) for z in zs) < 1e-9
        logf = new
        if done:
            break
    return logg


def mean_length(logg, z):
    terms = {n: lg + n * math.log(z) for n, lg in logg.items()}
    m = max(terms.values())
    w = {n: math.exp(t - m) for n, t in terms.items()}
    return sum(n * x for n, x in w.items()) / sum(w.values())


def solve(logg, runs, length):
    zs = sorted(runs)
    lo, hi = zs[0], zs[-1]
    if not (mean_length(logg, lo) <= length <= mean_length(logg, hi)):
        return None
    for _ in range(60):
        mid = (lo + hi) / 2
        if mean_length(logg, mid) < length:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def one_type(args, work, knot, seed):
    start = start_file(args.build, work, knot)
    if not start:
        return knot, {}, "no lattice start"
    nine = knot in NINE
    runs = histograms(args.build, start, Z_NINE if nine else Z_PRIME8, args.attempts // (2 if nine else 1), seed)
    if not runs:
        return knot, {}, "no runs"
    logg = reweight(runs)
    cells = {}
    for length in ([100, 150] if nine else LENGTHS[:-1]):
        z = solve(logg, runs, length)
        if z is not None:
            cells[length] = z
    return knot, cells, ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--attempts", type=int, default=100000000)
    parser.add_argument("--types", nargs="*", default=PRIME8 + NINE)
    parser.add_argument("--minutes", type=float, default=1e9, help="start no type after this many minutes")
    parser.add_argument("--out", default=OUT, help="the file written (default: the source tree's)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    began = time.time()
    made = {}

    def one(kt):
        if (time.time() - began) / 60 > args.minutes:
            return kt[1], {}, "not started (time budget)"
        return one_type(args, work, kt[1], 1000 + kt[0])

    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(args.jobs) as pool:
        for knot, cells, why in pool.map(one, enumerate(args.types)):
            print("%s: %d cells %s" % (knot, len(cells), why), file=sys.stderr, flush=True)
            for length, z in cells.items():
                made[(length, knot)] = "%.6f" % z
                if (length, knot) in GIVEN:
                    print("  %s at %d: %.6f, given %s" % (knot, length, z, GIVEN[(length, knot)]), file=sys.stderr)
            # written after every type, so that a stopped run keeps what it made
            write_cells(made, args, (time.time() - began) / 60)
    print("%d cells made in %.1f minutes" % (len(made), (time.time() - began) / 60), file=sys.stderr)


def write_cells(made, args, minutes):
    with open(args.out, "w") as f:
        f.write("// The known cells of the fugacity table: length, knot type, z; cells not listed are\n")
        f.write("// unknown. The given cells are kept as they are; the others were made by\n")
        f.write("// tools/fugacity/make_table.py (%d attempts a fugacity, %.1f minutes on %d cores).\n"
                % (args.attempts, minutes, args.jobs))
        order = {t: i for i, t in enumerate(PRIME8 + NINE + ["8c_5"])}
        cells = dict(made)
        cells.update(GIVEN)
        for (length, knot) in sorted(cells, key=lambda c: (c[0], order.get(c[1], 999))):
            f.write('{%d, "%s", %s},\n' % (length, knot, cells[(length, knot)]))

if __name__ == "__main__":
    main()
