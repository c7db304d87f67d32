#!/usr/bin/env python3
"""Checks `delaunay` and `spline` against SciPy: random bead sets (after `seed`) must give the
triangles of scipy.spatial.Delaunay, and `spline eval` must give the points of
scipy.interpolate.BSpline for an open and a closed cubic and a quintic, and `spline length`
its chord sum.

    check_meshes_and_splines.py PLEXORUM

Debian's /usr/bin/python3 runs it (python3-numpy, python3-scipy).
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy
from scipy.interpolate import BSpline
from scipy.spatial import Delaunay

plexorum = os.path.abspath(sys.argv[1])


def run(lines, folder):
    script = "".join(line + "\n" for line in lines) + "stop\n"
    return subprocess.run([plexorum, "-nographics"], input=script, capture_output=True, text=True, cwd=folder,
                          timeout=300).stdout.replace("Plexorum> ", "\n")


def check_delaunay(folder):
    failures = 0
    for seed, n in [(3, 20), (5, 60), (8, 150)]:
        out = run(["seed %d" % seed, "random uniform %d 0 10 0 10 0 1" % n, "verbose=0", "delaunay"], folder)
        vs = [tuple(map(float, m)) for m in re.findall(r"^v (\S+) (\S+) (\S+)$", out, re.M)]
        fs = [tuple(int(i) - 1 for i in m) for m in re.findall(r"^f (\d+) (\d+) (\d+)$", out, re.M)]
        points = numpy.array([(x, y) for x, y, _ in vs])
        ours = {tuple(sorted(f)) for f in fs}
        theirs = {tuple(sorted(map(int, s))) for s in Delaunay(points).simplices}
        if ours != theirs:
            failures += 1
            print("delaunay seed %d: %d triangles, SciPy %d, %d differ" % (seed, len(ours), len(theirs),
                                                                           len(ours ^ theirs)))
    return failures


SPLINES = [
    # name, degree, control points, knots, tMin, tMax
    ("open3", 3, [(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0), (5, -1, 2)], [0, 0, 0, 0, 0.5, 1, 1, 1, 1], 0, 1),
    ("closed3", 3, [(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0), (2, -2, 1)], [0, 1, 2, 3, 4, 5, 6, 7, 8], 3, 5),
    ("quintic", 5, [(i, (i * 7) % 5, (i * 3) % 4) for i in range(9)], list(range(15)), 5, 9),
]


def obj_text(degree, points, knots, t_min, t_max):
    lines = ["v %r %r %r" % p for p in points]
    lines += ["cstype bspline", "deg %d" % degree,
              "curv %r %r %s" % (t_min, t_max, " ".join(str(i + 1) for i in range(len(points)))),
              "parm u " + " ".join(repr(float(k)) for k in knots), "end"]
    return "\n".join(lines) + "\n"


def check_splines(folder):
    failures = 0
    for name, degree, points, knots, t_min, t_max in SPLINES:
        with open(os.path.join(folder, name + ".obj"), "w") as f:
            f.write(obj_text(degree, points, knots, t_min, t_max))
        n = 50
        out = run(["spline centre 0", "spline load %s" % name, "spline eval %d" % n, "spline length",
                   "param nbeads"] + ["bead %d" % i for i in range(n)], folder)
        closed = re.search(r"^closed degree", out, re.M) is not None
        m = n if closed else n - 1
        beads = [tuple(map(float, b)) for b in re.findall(r"^(-?[\d.]+) (-?[\d.]+) (-?[\d.]+)$", out, re.M)]
        spline = BSpline(numpy.array(knots, float), numpy.array(points, float), degree, extrapolate=False)
        ts = [t_min + i * (t_max - t_min) / m for i in range(m)]
        expected = [spline(t) for t in ts]
        if len(beads) < m:
            failures += 1
            print("spline %s: %d beads read, %d expected" % (name, len(beads), m))
            continue
        worst = max(max(abs(a - b) for a, b in zip(bead, e)) for bead, e in zip(beads, expected))
        if worst > 1e-5:
            failures += 1
            print("spline %s: points differ from SciPy by up to %g" % (name, worst))
        mm = 10000 if closed else 9999
        samples = numpy.array([spline(t_min + i * (t_max - t_min) / mm) for i in range(mm)])
        length = float(numpy.sum(numpy.linalg.norm(numpy.diff(samples, axis=0), axis=1)))
        ours = float(re.search(r"^%s: (\S+)$" % name, out, re.M).group(1))
        if abs(ours - length) > 1e-5 * max(1, length):
            failures += 1
            print("spline %s: length %f, SciPy %f" % (name, ours, length))
    return failures


def main():
    with tempfile.TemporaryDirectory() as folder:
        failures = check_delaunay(folder) + check_splines(folder)
    print("%d mismatches" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
