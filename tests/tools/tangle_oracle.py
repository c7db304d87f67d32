#!/usr/bin/python3
"""Independent check of the tangle calculator against Regina (Debian's regina-normal).

Runs the workbench on a script that builds each case (`tangle PROGRAM` or `conway
NOTATION`) and saves it as a VECT file, then, in this program alone:
- projects every link along a slightly tilted direction (a closure arc may pass
  exactly over a bead in the plain view) and finds the crossings, over and under by
  depth; two segments that meet in space fail the case;
- for an open tangle (copied with "."), computes its fraction from arc colourings
  (2b = a + c at every crossing, over the rationals): F = (NW - NE) / (NW - SW) from the
  colours of the arcs at the four ends;
- for a closed link, writes a PD code (components without crossings as split kinked
  unknots) and compares HOMFLY polynomials with Regina's, for two-component links
  under either orientation of one component.
- CheckAddition(a, b, c, d, e, f) (the table printed by CHECK_ADDITION_TABLE) is 1
  exactly when the closures of "(a/b)(c/d)#" and "(e/f)" have the same HOMFLY
  polynomial (with their chirality; a two-component sum under either orientation of one
  component), a recorded error (0) excepted.
Usage: tangle_oracle.py PLEXORUM SOURCE_TREE [CHECK_ADDITION_TABLE]"""
import csv
import math
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

import regina

BIN, SRC = sys.argv[1], sys.argv[2]
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def read_vect(path):
    words = open(path).read().split()
    assert words[0] == "VECT", path
    ncomp, nverts = int(words[1]), int(words[2])
    ncolours = int(words[3])
    counts = [int(w) for w in words[4:4 + ncomp]]
    at = 4 + 2 * ncomp
    comps = []
    for c in counts:
        n = abs(c)
        pts = []
        for _ in range(n):
            pts.append(tuple(float(words[at + k]) for k in range(3)))
            at += 3
        comps.append((pts, c < 0))
    return comps


# the viewing direction, tilted a little off z; e1, e2 span the picture plane
D = (0.0123, 0.0311, 1.0)
_l = math.sqrt(sum(c * c for c in D))
D = tuple(c / _l for c in D)
E1 = (1.0, 0.0, -D[0] / D[2])
_l = math.sqrt(sum(c * c for c in E1))
E1 = tuple(c / _l for c in E1)
E2 = (D[1] * E1[2] - D[2] * E1[1], D[2] * E1[0] - D[0] * E1[2], D[0] * E1[1] - D[1] * E1[0])


def proj(p):
    return (sum(p[i] * E1[i] for i in range(3)), sum(p[i] * E2[i] for i in range(3)),
            sum(p[i] * D[i] for i in range(3)))


def diagram(comps):
    """Segments per component and the crossings: for each crossing (over seg, t, under
    seg, t). Segments are (component, index)."""
    segs = []
    for ci, (pts, closed) in enumerate(comps):
        q = [proj(p) for p in pts]
        n = len(q)
        for i in range(n - 1 + (1 if closed and n > 2 else 0)):
            segs.append((ci, i, q[i], q[(i + 1) % n]))
    crossings = []
    for a in range(len(segs)):
        ca, ia, p1, p2 = segs[a]
        for b in range(a + 1, len(segs)):
            cb, ib, p3, p4 = segs[b]
            if ca == cb:
                n = len(comps[ca][0])
                if abs(ia - ib) <= 1 or (comps[ca][1] and abs(ia - ib) == n - 1):
                    continue
            dx1, dy1 = p2[0] - p1[0], p2[1] - p1[1]
            dx2, dy2 = p4[0] - p3[0], p4[1] - p3[1]
            den = dx1 * dy2 - dy1 * dx2
            if abs(den) < 1e-15:
                continue
            s = ((p3[0] - p1[0]) * dy2 - (p3[1] - p1[1]) * dx2) / den
            t = ((p3[0] - p1[0]) * dy1 - (p3[1] - p1[1]) * dx1) / den
            if not (0 < s < 1 and 0 < t < 1):
                continue
            za = p1[2] + s * (p2[2] - p1[2])
            zb = p3[2] + t * (p4[2] - p3[2])
            if abs(za - zb) < 1e-6:
                raise ValueError("segments meet in space")
            ua = (dx1, dy1)
            ub = (dx2, dy2)
            if za > zb:
                crossings.append(((ca, ia, s, ua), (cb, ib, t, ub)))
            else:
                crossings.append(((cb, ib, t, ub), (ca, ia, s, ua)))
    return crossings


def passages(comps, crossings):
    """Per component the crossing passages in order: (position, crossing, is_over)."""
    per = [[] for _ in comps]
    for k, (over, under) in enumerate(crossings):
        per[over[0]].append((over[1] + over[2], k, True))
        per[under[0]].append((under[1] + under[2], k, False))
    for p in per:
        p.sort()
    return per


def pd_code(comps):
    crossings = diagram(comps)
    per = passages(comps, crossings)
    label = 0
    ends = {}  # (crossing, is_over) -> [in, out]
    extra = []
    for ci, p in enumerate(per):
        if not p:
            extra.append(ci)
            continue
        base = label
        k = len(p)
        for j, (_, c, over) in enumerate(p):
            incoming = base + (j - 1) % k + 1
            outgoing = base + j + 1
            ends[(c, over)] = (incoming, outgoing)
        label += k
    pd = []
    for c, (over, under) in enumerate(crossings):
        ui, uo = ends[(c, False)]
        oi, oo = ends[(c, True)]
        u, o = under[3], over[3]
        if u[0] * o[1] - u[1] * o[0] > 0:
            pd.append([ui, oi, uo, oo])
        else:
            pd.append([ui, oo, uo, oi])
    for _ in extra:  # a split unknot as a one-crossing kink
        pd.append([label + 1, label + 2, label + 2, label + 1])
        label += 2
    return pd


def homflys(comps):
    """HOMFLY of the link, and for two components also with the second reversed."""
    out = [str(regina.Link.fromPD(pd_code(comps)).homfly())]
    if len(comps) == 2:
        flipped = [comps[0], (list(reversed(comps[1][0])), comps[1][1])]
        out.append(str(regina.Link.fromPD(pd_code(flipped)).homfly()))
    return out


def mirror_poly(link):
    m = regina.Link(link)
    m.changeAll()
    return str(m.homfly())


def fraction_of_open_tangle(comps):
    """F = (NW - NE) / (NW - SW) of the open tangle from arc colourings."""
    crossings = diagram(comps)
    per = passages(comps, crossings)
    # arcs: each component cut at its under-passages; arc ids per (component, piece)
    arc_of = {}
    narcs = 0
    start_arc = {}
    for ci, p in enumerate(per):
        closed = comps[ci][1]
        first = narcs
        narcs += 1
        start_arc[ci] = first
        cur = first
        for j, (_, c, over) in enumerate(p):
            if over:
                arc_of[(c, True)] = cur
            else:
                arc_of[(c, False, 0)] = cur
                narcs += 1
                cur = narcs - 1
                arc_of[(c, False, 1)] = cur
        if closed:  # the last arc is the first one
            last = cur
            for key, v in list(arc_of.items()):
                if v == last and last != first:
                    arc_of[key] = first
        comps_end = cur if not closed else first
        start_arc[(ci, "end")] = comps_end
    rows = []
    for c in range(len(crossings)):
        row = {}
        b = arc_of[(c, True)]
        a = arc_of[(c, False, 0)]
        d = arc_of[(c, False, 1)]
        for k, v in ((b, 2), (a, -1), (d, -1)):
            row[k] = row.get(k, 0) + v
        rows.append(row)
    # the four ends: open components' first and last points
    ends = []
    for ci, (pts, closed) in enumerate(comps):
        if closed:
            continue
        ends.append((proj(pts[0]), start_arc[ci]))
        ends.append((proj(pts[-1]), start_arc[(ci, "end")]))
    if len(ends) != 4:
        raise ValueError("not four ends")
    cx = sum(e[0][0] for e in ends) / 4
    cy = sum(e[0][1] for e in ends) / 4
    corner = {}
    for (x, y, _), arc in ends:
        corner[("N" if y > cy else "S") + ("W" if x < cx else "E")] = arc
    if len(corner) != 4:
        raise ValueError("ends not at four corners")
    # solve the colouring equations (over Q) and take a non-constant solution
    n = max([narcs] + [k + 1 for r in rows for k in r])
    m = [[Fraction(r.get(k, 0)) for k in range(n)] for r in rows]
    pivots, r = [], 0
    for col in range(n):
        piv = next((i for i in range(r, len(m)) if m[i][col] != 0), None)
        if piv is None:
            continue
        m[r], m[piv] = m[piv], m[r]
        inv = 1 / m[r][col]
        m[r] = [v * inv for v in m[r]]
        for i in range(len(m)):
            if i != r and m[i][col] != 0:
                f = m[i][col]
                m[i] = [vi - f * vr for vi, vr in zip(m[i], m[r])]
        pivots.append(col)
        r += 1
    free = [c for c in range(n) if c not in pivots]
    for fc in free:
        sol = [Fraction(0)] * n
        sol[fc] = Fraction(1)
        for i, pc in enumerate(pivots):
            sol[pc] = -m[i][fc]
        nw, ne, sw = sol[corner["NW"]], sol[corner["NE"]], sol[corner["SW"]]
        if nw != ne or nw != sw:
            if nw == sw:
                return None  # infinity
            return (nw - ne) / (nw - sw)
    raise ValueError("only constant colourings")


def run_cases(lines):
    tmp = tempfile.mkdtemp(prefix="pxtangle.")
    script = ["tgas = f"]
    for k, line in enumerate(lines):
        script += ["tangle clear", line, "save case%d.vect" % k]
    env = dict(os.environ, PLEXORUM_HOME=os.path.join(SRC, "home"))
    subprocess.run([BIN, "-nographics"], input="\n".join(script) + "\n", text=True, cwd=tmp, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    out = []
    for k in range(len(lines)):
        path = os.path.join(tmp, "case%d.vect" % k)
        out.append(read_vect(path) if os.path.exists(path) else None)
    return out




def main():
    closed_cases = [
        ("tangle 3", regina.ExampleLink.trefoilLeft(), False),
        ("tangle (3/2)", regina.ExampleLink.trefoilRight(), False),
        ("tangle (3/-1)", regina.ExampleLink.trefoilRight(), False),
        ("tangle 21*", regina.ExampleLink.trefoilRight(), False),
        ("tangle (8/3)", regina.ExampleLink.whitehead(), True),
        ("tangle 2", regina.ExampleLink.hopf(), True),
        ("tangle (5/2)", regina.ExampleLink.figureEight(), True),
        ("tangle (3/5)+", None, None),
    ]
    pd_table = {}
    csv_path = os.path.join(SRC, "tools", "catalogue", "catalogue-pd.csv")
    with open(csv_path) as f:
        for row in csv.DictReader(f):
            if row["pd"]:
                pd_table[row["name"]] = regina.Link.fromPD(eval(row["pd"]))
    for notation, name in (("3,3,2", "8.5"), ("3,21,2-", "8.20"), ("21,21,2-", "8.21"), ("52", "7.2"),
                           ("2212", "7.6"), ("21112", "7.7"), (".2.2", "8.17"), (".2.20", "8.16")):
        closed_cases.append(("conway " + notation, pd_table[name], True))
    # the polyhedron templates with the tangle 1 everywhere: alternating, reduced diagrams
    for notation, link in (("3*", regina.ExampleLink.trefoilLeft()), ("6*", regina.ExampleLink.borromean()),
                           ("6**", regina.ExampleLink.borromean()),
                           ("8*", pd_table["8.18"]), ("9*", pd_table["9.40"]),
                           ("10*", pd_table["10.123"])):
        closed_cases.append(("conway " + notation, link, True))
    # N(p/q) = N(p/q') for q q' = 1 (mod p), the mirror for q q' = -1
    pairs = [("(7/3)", "(7/5)", False), ("(7/2)", "(7/3)", True), ("(11/3)", "(11/4)", False),
             ("(11/2)", "(11/5)", True), ("(13/5)", "(13/8)", False), ("(49/20)", "(49/27)", False),
             ("(49/20)", "(49/22)", True)]
    open_cases = [("tangle (3/5).", Fraction(3, 5)), ("tangle (7/3).", Fraction(7, 3)),
                  ("tangle (-2/5).", Fraction(-2, 5)), ("tangle (2,1,3).", Fraction(11, 4)),
                  ("tangle 21*.", Fraction(3, 2)), ("tangle 1.", Fraction(1)), ("tangle 0.", Fraction(0)),
                  ("tangle i.", None), ("tangle 3.", Fraction(3)),
                  ("tangle (2/3)(1/2)#.", Fraction(2, 3) + Fraction(1, 2)),
                  ("tangle (2/3)(1/2)*.", 1 / Fraction(2, 3) + Fraction(1, 2)),
                  ("tangle (3/5)+.", 1 / (1 / Fraction(3, 5) + 1)), ("tangle (3/5)-.", 1 / (1 / Fraction(3, 5) - 1)),
                  ("tangle (3/5)@.", -1 / Fraction(3, 5)), ("tangle (3/5)x.", -Fraction(3, 5)),
                  ("tangle (3/5)y.", -Fraction(3, 5)), ("tangle (3/5)z.", -Fraction(3, 5)),
                  ("tangle (3/5)Z.", -Fraction(3, 5))]
    # N(49/20) and N(49/13) share their Jones polynomial but not their HOMFLY
    distinct = [("(49/20)", "(49/13)")]
    lines = [c[0] for c in closed_cases] + ["tangle " + p for a, b, _ in pairs for p in (a, b)] + \
        [c[0] for c in open_cases] + ["tangle " + p for a, b in distinct for p in (a, b)]
    # CheckAddition's sweep is the unit tests'; here a few sums against fractions
    links = run_cases(lines)
    k = 0
    for line, expected, either in closed_cases:
        comps = links[k]
        k += 1
        if comps is None:
            fail("%s: no link saved" % line)
            continue
        try:
            ours = homflys(comps)
        except ValueError as e:
            fail("%s: %s" % (line, e))
            continue
        if expected is None:
            continue
        want = {str(expected.homfly())}
        if either:
            want.add(mirror_poly(expected))
        if not want.intersection(ours):
            fail("%s: HOMFLY %s, expected %s" % (line, ours, sorted(want)))
        if line.startswith("conway") and line.endswith("*"):
            # a template's alternating diagram: the Jones span is its vertex count
            jones = regina.Link.fromPD(pd_code(comps)).jones()
            span = (jones.maxExp() - jones.minExp()) / 2
            if span != int(line.split()[1].rstrip("*")):
                fail("%s: Jones span %s" % (line, span))
    for a, b, mirrored in pairs:
        ca, cb = links[k], links[k + 1]
        k += 2
        try:
            ha = regina.Link.fromPD(pd_code(ca))
            hb = regina.Link.fromPD(pd_code(cb))
        except (ValueError, TypeError) as e:
            fail("%s, %s: %s" % (a, b, e))
            continue
        want = mirror_poly(hb) if mirrored else str(hb.homfly())
        if str(ha.homfly()) != want:
            fail("N%s against N%s (%s): %s vs %s" % (a, b, "mirror" if mirrored else "same", ha.homfly(), want))
    for line, expected in open_cases:
        comps = links[k]
        k += 1
        if comps is None:
            fail("%s: no tangle saved" % line)
            continue
        try:
            got = fraction_of_open_tangle(comps)
        except ValueError as e:
            fail("%s: %s" % (line, e))
            continue
        if got != expected:
            fail("%s: fraction %s, expected %s" % (line, got, expected))
    for a, b in distinct:
        ha, hb = (regina.Link.fromPD(pd_code(links[k + j])) for j in (0, 1))
        k += 2
        if str(ha.homfly()) in (str(hb.homfly()), mirror_poly(hb)):
            fail("N%s and N%s have the same HOMFLY" % (a, b))
    cases = len(lines)
    if len(sys.argv) > 3:
        cases += check_addition_sweep(sys.argv[3])
    print("%d cases, %d failed" % (cases, len(failures)))
    sys.exit(1 if failures else 0)


def check_addition_sweep(table_program):
    rows = [tuple(int(w) for w in line.split())
            for line in subprocess.run([table_program], capture_output=True, text=True, check=True).stdout.splitlines()]
    sums = sorted({(a, b, c, d) for a, b, c, d, _, _, _ in rows})
    knots = sorted({(e, f) for _, _, _, _, e, f, _ in rows})
    lines = ["tangle (%d/%d)(%d/%d)#" % s for s in sums] + ["tangle (%d/%d)" % k for k in knots]
    links = run_cases(lines)
    polys = {}
    for key, comps in zip(sums + knots, links):
        if comps is None:
            fail("no link saved for %s" % (key,))
            continue
        polys[key] = homflys(comps)
    for a, b, c, d, e, f, result in rows:
        if result == 0 or (a, b, c, d) not in polys or (e, f) not in polys:
            continue
        same = polys[(e, f)][0] in polys[(a, b, c, d)]
        if same != (result == 1):
            fail("CheckAddition(%d, %d, %d, %d, %d, %d) = %d, but the closures %s" %
                 (a, b, c, d, e, f, result, "agree" if same else "differ"))
    return len(rows)


if __name__ == "__main__":
    main()
