#!/usr/bin/env python3
"""Writes home/demos/brunnian4.k: four rubber bands in a closed chain, each folded
through the two end loops of the one before it.

The bead coordinates are made here; the program itself loads them and saves the
knot file (run with the path of the built plexorum). With --check the link is
tested with Regina (/usr/bin/python3 with the regina module): every three of the
bands form an unlink (their group is free on three generators) while all four do
not (a Jones polynomial beyond the unlink's), so the chain is Brunnian and, its
proper sublinks being unlinks, not split. --verify FILE checks a saved knot file
the same way (the program writes its beads as text) and writes nothing.

    tools/make_brunnian4.py build/plexorum [--check]
    tools/make_brunnian4.py build/plexorum --verify home/demos/brunnian4.k
"""
import math
import os
import random
import subprocess
import sys
import tempfile

BANDS = 4
PERIOD = 4.0  # chain length per band
OVERLAP = 0.5  # how far a band's end loops reach past the next band's fold
RADIUS = 10.0  # of the circle the chain lies on
STEP = 0.25

# Cross-sections (radial offset u, height v) of the four strands a1, b1, a2, b2: at the
# fold the strands stand tall and narrow, at the end loops wide and flat, so that the
# fold's two upright bars go through both flat end loops of the band before.
FOLD = {"a1": (-1, 3), "b1": (1, 3), "a2": (-1, -3), "b2": (1, -3)}
ENDS = {"a1": (-2, 1), "b1": (2, 1), "a2": (-2, -1), "b2": (2, -1)}


def section(strand, t):
    # t along the band from its fold (0) to its end loops (PERIOD + OVERLAP)
    w = min(1.0, max(0.0, (t - 1.0) / 2.0))
    (u0, v0), (u1, v1) = FOLD[strand], ENDS[strand]
    return (u0 + w * (u1 - u0), v0 + w * (v1 - v0))


def place(s, u, v):
    angle = 2 * math.pi * s / (BANDS * PERIOD)
    return ((RADIUS + u) * math.cos(angle), (RADIUS + u) * math.sin(angle), v)


def band(k):
    s0, length = k * PERIOD, PERIOD + OVERLAP
    n = int(round(length / STEP))
    ts = [i * STEP for i in range(n + 1)]
    points = []

    def run(strand, forward):
        for t in ts if forward else reversed(ts):
            u, v = section(strand, t)
            points.append((s0 + t, u, v))

    def bar(t, a, b, pieces):
        # straight across the cross-section from strand a to strand b, ends left out
        (ua, va), (ub, vb) = section(a, t), section(b, t)
        for i in range(1, pieces):
            f = i / pieces
            points.append((s0 + t, ua + f * (ub - ua), va + f * (vb - va)))

    run("a1", True)
    bar(length, "a1", "b1", 4)
    run("b1", False)
    bar(0, "b1", "b2", 6)
    run("b2", True)
    bar(length, "b2", "a2", 4)
    run("a2", False)
    bar(0, "a2", "a1", 6)
    return [place(*p) for p in points]


def write_beads(path, bands):
    with open(path, "w") as f:
        for i, b in enumerate(bands):
            if i:
                f.write("\n")
            for x, y, z in b:
                f.write("%.6f %.6f %.6f\n" % (x, y, z))


# ---- the diagram for Regina: a generic projection and its planar diagram code


def rotated(bands, seed=5):
    rng = random.Random(seed)
    a, b, c = (rng.uniform(0, 2 * math.pi) for _ in range(3))
    def rot(p):
        x, y, z = p
        x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        y, z = y * math.cos(b) - z * math.sin(b), y * math.sin(b) + z * math.cos(b)
        x, y = x * math.cos(c) - y * math.sin(c), x * math.sin(c) + y * math.cos(c)
        return (x, y, z)
    return [[rot(p) for p in band] for band in bands]


def pd_code(bands):
    edges = []  # (component, index, p, q)
    for c, pts in enumerate(bands):
        for i in range(len(pts)):
            edges.append((c, i, pts[i], pts[(i + 1) % len(pts)]))
    crossings = []  # (edge e, t, edge f, s, e over)
    for i in range(len(edges)):
        for j in range(i + 1, len(edges)):
            ci, ii, p, q = edges[i]
            cj, jj, r, s_ = edges[j]
            if ci == cj and (abs(ii - jj) <= 1 or abs(ii - jj) == len(bands[ci]) - 1):
                continue
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = s_[0] - r[0], s_[1] - r[1]
            den = dx * ey - dy * ex
            if abs(den) < 1e-12:
                continue
            t = ((r[0] - p[0]) * ey - (r[1] - p[1]) * ex) / den
            u = ((r[0] - p[0]) * dy - (r[1] - p[1]) * dx) / den
            if 0 <= t < 1 and 0 <= u < 1:
                zi = p[2] + t * (q[2] - p[2])
                zj = r[2] + u * (s_[2] - r[2])
                crossings.append((i, t, j, u, zi > zj))
    # passages along every component in order: (edge, t, crossing, is under)
    passages = {}
    for k, (i, t, j, u, i_over) in enumerate(crossings):
        passages.setdefault(edges[i][0], []).append(((edges[i][1], t), k, not i_over))
        passages.setdefault(edges[j][0], []).append(((edges[j][1], u), k, i_over))
    label, arcs = 1, {}
    for c in sorted(passages):
        seq = sorted(passages[c])
        first = label
        for n, (_, k, under) in enumerate(seq):
            into = label + n
            out = label + n + 1 if n + 1 < len(seq) else first
            arcs[(k, under)] = (into, out)
        label += len(seq)
    code = []
    for k, (i, t, j, u, i_over) in enumerate(crossings):
        under_edge, over_edge = (edges[j], edges[i]) if i_over else (edges[i], edges[j])
        du = (under_edge[3][0] - under_edge[2][0], under_edge[3][1] - under_edge[2][1])
        do = (over_edge[3][0] - over_edge[2][0], over_edge[3][1] - over_edge[2][1])
        a, a1 = arcs[(k, True)]
        b, b1 = arcs[(k, False)]
        if du[0] * do[1] - du[1] * do[0] > 0:
            code.append([a, b, a1, b1])
        else:
            code.append([a, b1, a1, b])
    return code


def check(bands):
    import regina
    ok = True
    for drop in range(len(bands)):
        link = regina.Link.fromPD(pd_code(rotated([b for k, b in enumerate(bands) if k != drop])))
        crossings = link.size()
        link.intelligentSimplify()
        g = link.group()
        g.intelligentSimplify()
        print("without band %d: %d crossings, %d after simplifying; group of %d generators and %d relations"
              % (drop, crossings, link.size(), g.countGenerators(), g.countRelations()))
        # an unlink of three: a free group on three generators
        ok = ok and g.countGenerators() == 3 and g.countRelations() == 0
    link = regina.Link.fromPD(pd_code(rotated(bands)))
    print("all four: %d crossings, linking number %d" % (link.size(), link.linking()))
    link.intelligentSimplify()
    jones = link.jones()
    print("after simplifying %d crossings; Jones polynomial %s" % (link.size(), jones))
    # the unlink of four has the Jones polynomial -(x + 1/x)^3, spanning x^-3 to x^3
    ok = ok and link.size() > 0 and jones.maxExp() > 3
    print("Brunnian" if ok else "NOT Brunnian")
    return ok


def read_saved(program, knot_file):
    with tempfile.TemporaryDirectory() as folder:
        text = os.path.join(folder, "beads.txt")
        script = "load %s\nsave %s\n" % (os.path.abspath(knot_file), text)
        subprocess.run([program, "-nographics"], input=script, text=True, check=True, cwd=folder,
                       stdout=subprocess.DEVNULL)
        bands, current = [], []
        with open(text) as f:
            for line in f:
                words = line.split()
                if len(words) == 3:
                    current.append(tuple(float(w) for w in words))
                elif current:
                    bands.append(current)
                    current = []
        if current:
            bands.append(current)
    return bands


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if "--verify" in sys.argv:
        bands = read_saved(program, sys.argv[sys.argv.index("--verify") + 1])
        print("%d components of %s beads" % (len(bands), ", ".join(str(len(b)) for b in bands)))
        sys.exit(0 if len(bands) == BANDS and check(bands) else 1)
    bands = [band(k) for k in range(BANDS)]
    if "--check" in sys.argv and not check(bands):
        sys.exit(1)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, "home", "demos", "brunnian4.k")
    with tempfile.TemporaryDirectory() as folder:
        beads = os.path.join(folder, "brunnian4.txt")
        write_beads(beads, bands)
        script = "load %s\nparam ncomp\nparam nbeads\ncentre\nsave %s\n" % (beads, os.path.join(folder, "brunnian4.k"))
        subprocess.run([program, "-nographics"], input=script, text=True, check=True, cwd=folder,
                       )
        with open(os.path.join(folder, "brunnian4.k"), "rb") as f:
            data = f.read()
    with open(target, "wb") as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (target, len(data)))


if __name__ == "__main__":
    main()
