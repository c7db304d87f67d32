#!/usr/bin/env python3
"""Writes the polyhedron template knot files of Conway's notation (home/utilities):
from the 4-valent planar graph of each basic polyhedron, one tangle holder per vertex,
its four slots the ends of the edges leaving it, counter-clockwise NE, NW, SW, SE (seen
in its own frame: clockwise on the page for a left-handed holder), and
open polyline strands along the edges. The slot offset of every vertex is chosen so
that the tangle 1 in every holder gives the alternating diagram; holder i is vertex i
and takes the i-th tangle from the top of the calculator's stack (the last one of the
notation). The workbench itself turns each drawing into a knot file:
  tools/make_polyhedron_templates.py PLEXORUM [OUTPUT_DIR]  (home/utilities by default)
A second run writes the same bytes."""
import math
import os
import subprocess
import sys
import tempfile

HOME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "home", "utilities")
SLOT_RADIUS = 0.3
STEP = 0.25


def antiprism(n, outer):
    """The n-gonal antiprism: inner and outer n-gons, each inner vertex joined to two
    outer ones. Vertices 0..n-1 inner, n..2n-1 outer."""
    pts = [(math.cos(2 * math.pi * k / n + math.pi / 2), math.sin(2 * math.pi * k / n + math.pi / 2))
           for k in range(n)]
    pts += [(outer * math.cos(2 * math.pi * (k + 0.5) / n + math.pi / 2),
             outer * math.sin(2 * math.pi * (k + 0.5) / n + math.pi / 2)) for k in range(n)]
    edges = []
    for k in range(n):
        edges.append((k, (k + 1) % n, []))
        edges.append((n + k, n + (k + 1) % n, []))
        edges.append((k, n + k, []))
        edges.append((k, n + (k - 1) % n, []))
    return pts, edges


def trefoil_shadow():
    """Three vertices, each pair joined by a chord through the middle and by an outer lobe."""
    pts = [(math.cos(math.pi / 2 + 2 * math.pi * k / 3), math.sin(math.pi / 2 + 2 * math.pi * k / 3))
           for k in range(3)]
    edges = []
    for k in range(3):
        a, b = k, (k + 1) % 3
        edges.append((a, b, []))
        # the lobe bulges out beyond the side opposite the third vertex
        mx, my = (pts[a][0] + pts[b][0]) / 2, (pts[a][1] + pts[b][1]) / 2
        ln = math.hypot(mx, my)
        out = (-mx / ln * 1.0, -my / ln * 1.0)  # away from the centre... through the far side
        ox, oy = -pts[(k + 2) % 3][0], -pts[(k + 2) % 3][1]
        edges.append((a, b, [(pts[a][0] + 1.1 * ox, pts[a][1] + 1.1 * oy), (2.2 * ox, 2.2 * oy),
                             (pts[b][0] + 1.1 * ox, pts[b][1] + 1.1 * oy)]))
    return pts, edges


def three_triangles(inner, middle, outer, bulge):
    """9*: an inner triangle, three middle vertices each joined to two inner ones, and an
    outer triangle whose vertices are each joined to two middle ones. Vertices 0..2
    inner, 3..5 middle, 6..8 outer."""
    def at(r, degrees):
        return (r * math.cos(math.radians(degrees)), r * math.sin(math.radians(degrees)))
    pts = [at(inner, 90 + 120 * k) for k in range(3)]
    pts += [at(middle, 150 + 120 * k) for k in range(3)]
    pts += [at(outer, 210 + 120 * k) for k in range(3)]
    edges = []
    for k in range(3):
        edges.append((k, (k + 1) % 3, []))
        edges.append((3 + k, k, []))
        edges.append((3 + k, (k + 1) % 3, []))
        edges.append((3 + k, 6 + k, []))
        edges.append((3 + k, 6 + (k + 2) % 3, []))
        edges.append((6 + k, 6 + (k + 1) % 3, [at(bulge, 270 + 120 * k)]))
    return pts, edges


def renumbered(graph, order):
    """The same drawing with its vertices taken in another order: new vertex i is the
    graph's vertex order[i]."""
    pts, edges = graph
    new_of = {old: new for new, old in enumerate(order)}
    return [pts[old] for old in order], [(new_of[a], new_of[b], via) for a, b, via in edges]


def octahedron_entered_elsewhere():
    """6**: the octahedron of 6* entered at another vertex. Holders 5 and 4 (the first two
    tangles of ".a.b") sit on adjacent vertices, holder 3 beside 4 and opposite 5, holder
    2 beside 5 and 3 and opposite 4."""
    return renumbered(antiprism(3, 2.2), (2, 3, 0, 1, 4, 5))


# (file, drawing, the holders whose frame is left-handed). A left-handed holder reflects
# its tangle in the NE-SW diagonal: the tangle 1 stays 1 (the diagram stays alternating)
# while 2 becomes the vertical twist 20, so that ".2.2" is 8_17 and ".2.20" 8_16 as the
# standard tables have them.
POLYHEDRA = [
    ("3stpoly.k", trefoil_shadow),
    ("6stpoly.k", lambda: antiprism(3, 2.2)),
    ("6sstpoly.k", octahedron_entered_elsewhere, (5, 3)),
    ("8stpoly.k", lambda: antiprism(4, 2.2)),
    ("9stpoly.k", lambda: three_triangles(0.9, 1.9, 3.2, 4.4)),
    ("10stpoly.k", lambda: antiprism(5, 2.2)),
]


def unit(x, y):
    n = math.hypot(x, y)
    return x / n, y / n


def build(pts, edges):
    """Components (open polylines) and the holders' slot beads."""
    ends = {v: [] for v in range(len(pts))}  # v -> [(angle, edge, which end)]
    for e, (a, b, via) in enumerate(edges):
        path = [pts[a]] + via + [pts[b]]
        da = unit(path[1][0] - path[0][0], path[1][1] - path[0][1])
        db = unit(path[-2][0] - path[-1][0], path[-2][1] - path[-1][1])
        ends[a].append((math.atan2(da[1], da[0]) % (2 * math.pi), e, 0, da))
        ends[b].append((math.atan2(db[1], db[0]) % (2 * math.pi), e, 1, db))
    for v in ends:
        assert len(ends[v]) == 4, v
        ends[v].sort()
    # the offset parity: an edge is over at one end (even slot) and under at the other
    position = {}
    for v, lst in ends.items():
        for j, (_, e, which, _) in enumerate(lst):
            position[(e, which)] = (v, j)
    parity = {0: 0}
    todo = [0]
    while todo:
        v = todo.pop()
        for (_, e, which, _) in ends[v]:
            w, jw = position[(e, 1 - which)]
            _, jv = position[(e, which)]
            want = (jv + jw + 1 + parity[v]) % 2
            if w in parity:
                assert parity[w] == want, "no alternating offsets"
            else:
                parity[w] = want
                todo.append(w)
    comps = []
    for e, (a, b, via) in enumerate(edges):
        da = next(d for (_, ee, wh, d) in ends[a] if ee == e and wh == 0)
        db = next(d for (_, ee, wh, d) in ends[b] if ee == e and wh == 1)
        path = [(pts[a][0] + SLOT_RADIUS * da[0], pts[a][1] + SLOT_RADIUS * da[1])] + via + \
               [(pts[b][0] + SLOT_RADIUS * db[0], pts[b][1] + SLOT_RADIUS * db[1])]
        beads = [path[0]]
        for p, q in zip(path, path[1:]):
            n = max(1, math.ceil(math.hypot(q[0] - p[0], q[1] - p[1]) / STEP))
            for i in range(1, n + 1):
                beads.append((p[0] + (q[0] - p[0]) * i / n, p[1] + (q[1] - p[1]) * i / n))
        comps.append(beads)
    first = []
    at = 0
    for c in comps:
        first.append(at)
        at += len(c)
    holders = []
    for v in range(len(pts)):
        k = parity[v]
        slots = []
        for s in range(4):
            _, e, which, _ = ends[v][(s + k) % 4]
            slots.append(first[e] if which == 0 else first[e] + len(comps[e]) - 1)
        holders.append(slots)
    return comps, holders


def main():
    plexorum = os.path.abspath(sys.argv[1])
    out_dir = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.abspath(HOME)
    tmp = tempfile.mkdtemp(prefix="pxpoly.")
    lines = []
    for name, graph, *rest in POLYHEDRA:
        left_handed = rest[0] if rest else ()
        comps, holders = build(*graph())
        vect = os.path.join(tmp, name + ".vect")
        with open(vect, "w") as f:
            f.write("VECT\n%d %d 0\n" % (len(comps), sum(len(c) for c in comps)))
            f.write(" ".join(str(len(c)) for c in comps) + "\n")
            f.write(" ".join("0" for _ in comps) + "\n")
            for c in comps:
                for x, y in c:
                    f.write("%.6f %.6f 0\n" % (x, y))
        lines += ["tholder init", "load %s" % vect, "name init", "meta -init"]
        for i, h in enumerate(holders):
            if i in left_handed:
                # the slots clockwise from NE: NE, SE, SW, NW of the right-handed order
                lines.append("tholder %d %d %d %d L" % (h[0], h[3], h[2], h[1]))
            else:
                lines.append("tholder %d %d %d %d" % tuple(h))
        lines += ["save %s" % os.path.join(out_dir, name)]
    script = "\n".join(["noclobber = 0", "auto-colour = 0"] + lines) + "\n"
    subprocess.run([plexorum, "-nographics"], input=script, text=True, check=True, cwd=tmp,
                   env=dict(os.environ, PLEXORUM_HOME=os.path.abspath(os.path.join(HOME, ".."))))


main()
