#!/usr/bin/env python3
"""Writes the reference files of the relaxation force terms (tests/fixtures/forces/).

Each case is a tiny fixed link with its settings. The forces of the first step and the
bead positions after a few damped steps without collision tests are computed here,
term by term, straight from the force laws, with no code shared with the program:

  spring law on d:    F = d * (0 if |d|^2 < 0.01 else mech |d|^2)
  repulsion law on d: F = d * elec / max(0.01, |d|^2)^e
  mech = hooke 0.05, elec = charge 0.1, e = (power + 1) / 2, dt = tinc 0.05

Run from the repository root: python3 tools/make_force_references.py
"""
import math
import os

DEFAULTS = {
    "hooke": 1.0, "charge": 15.0, "power": 5.0, "tinc": 15.0, "max-dr": 0.1,
    "anchor": 0, "ancmag": 1.0, "mechforce": 1, "amechforce": 0, "amfpower": 2.0,
    "spring-length": 1.4, "elecforce": 1, "aelecforce": 0, "aelmag": 0.1,
    "gravity": 0, "grastrength": 0.01, "bendforce": 0, "bencon": 1.0, "endforce": 0,
    "par0": 0.0, "tanforce": 0, "tanmag": 0.1, "symmforce": 0, "syfmag": 1.0,
    "sytmag": 1.0, "syrmag": 1.0,
}


def add(a, b): return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
def sub(a, b): return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
def scale(a, s): return [a[0] * s, a[1] * s, a[2] * s]
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def length(a): return math.sqrt(dot(a, a))


def unit(a):
    n = length(a)
    return scale(a, 1.0 / n) if n > 0 else [0.0, 0.0, 0.0]


class Link:
    def __init__(self, components):
        # components: list of (closed, [points])
        self.pos, self.prev, self.next, self.comps = [], [], [], []
        for closed, points in components:
            first = len(self.pos)
            last = first + len(points) - 1
            for k, p in enumerate(points):
                self.pos.append([float(v) for v in p])
                self.prev.append(last if k == 0 else first + k - 1)
                self.next.append(first if k == len(points) - 1 else first + k + 1)
            self.comps.append((first, last, closed))

    def edges(self):
        for first, last, closed in self.comps:
            for i in range(first, (last if closed else last - 1) + 1):
                yield i


def forces(link, s, anchors):
    n = len(link.pos)
    mech, elec = s["hooke"] * 0.05, s["charge"] * 0.1
    e = (s["power"] + 1) / 2
    p = link.pos
    f = [[0.0, 0.0, 0.0] for _ in range(n)]

    def spring(d):
        r2 = dot(d, d)
        return [0.0, 0.0, 0.0] if r2 < 0.01 else scale(d, mech * r2)

    def repulsion(d):
        return scale(d, elec / max(0.01, dot(d, d)) ** e)

    if s["anchor"]:
        for i in range(n):
            f[i] = add(f[i], scale(spring(sub(anchors[i], p[i])), s["ancmag"]))
    if s["mechforce"]:
        for i in link.edges():
            j = link.next[i]
            F = spring(sub(p[j], p[i]))
            f[i], f[j] = add(f[i], F), sub(f[j], F)
    if s["amechforce"]:
        for i in link.edges():
            j = link.next[i]
            d = sub(p[j], p[i])
            L = length(d) - s["spring-length"]
            F = scale(d, mech * abs(L) ** (s["amfpower"] - 1))
            if L < 0:
                F = scale(F, -1)
            f[i], f[j] = add(f[i], F), sub(f[j], F)
    for on, cutoff in (("elecforce", None), ("aelecforce", s["aelmag"] ** 2)):
        if not s[on]:
            continue
        for i in range(n):
            for j in range(i + 1, n):
                if j == link.next[i] or j == link.prev[i]:
                    continue
                d = sub(p[i], p[j])
                if cutoff is not None and dot(d, d) > cutoff:
                    continue
                F = repulsion(d)
                f[i], f[j] = add(f[i], F), sub(f[j], F)
    if s["gravity"]:
        for i in range(n):
            f[i] = add(f[i], [0.0, -s["grastrength"], 0.0])
    if s["bendforce"]:
        for i in range(n):
            m = scale(add(p[link.prev[i]], p[link.next[i]]), 0.5)
            f[i] = add(f[i], scale(spring(sub(p[i], m)), s["bencon"]))
    if s["endforce"]:
        ends = sorted({b for first, last, closed in link.comps if not closed for b in (first, last)})
        for a in range(len(ends)):
            for b in range(a + 1, len(ends)):
                X, E = ends[a], ends[b]
                F = scale(unit(spring(sub(p[X], p[E]))), s["par0"])
                f[E], f[X] = add(f[E], F), sub(f[X], F)
                G = repulsion(sub(p[E], p[X]))
                f[E], f[X] = sub(f[E], G), add(f[X], G)
    if s["tanforce"]:
        for i in link.edges():
            f[i] = add(f[i], scale(unit(sub(p[link.next[i]], p[i])), s["tanmag"]))
    if s["symmforce"]:
        for i in range(n):
            for j in range(n):
                if i == j:
                    continue
                q0, q1 = symmetry(p[i], p[link.next[i]], p[j], p[link.next[j]], s)
                f[j] = add(f[j], q0)
                nj = link.next[j]
                f[nj] = add(f[nj], q1)
    return f


def symmetry(P0, P1, Q0, Q1, s):
    zero = [0.0, 0.0, 0.0]
    r = sub(scale(add(Q0, Q1), 0.5), scale(add(P0, P1), 0.5))
    rho = length(r)
    dc, fe = sub(P1, P0), sub(Q1, Q0)
    if rho < 1e-10 or length(dc) < 1e-10 or length(fe) < 1e-10:
        return zero, zero
    rhat, dch, feh = scale(r, 1 / rho), unit(dc), unit(fe)
    ca = dot(dch, rhat)
    sa2 = 1 - ca * ca
    if sa2 < 1e-4:
        return zero, zero
    K = length(dc) * math.sqrt(sa2) * length(fe) * s["syfmag"] / rho ** 2
    c = scale(rhat, s["sytmag"] * K / rho)
    o0, o1 = c, c
    cb = dot(feh, rhat)
    if abs(cb) >= 1e-5:
        up = cross(rhat, feh)
        t = cross(up, feh) if cb < 0 else cross(feh, up)
        cb = abs(cb)
        if max(abs(v) for v in t) > 1e-5:
            c = scale(unit(t), K * cb * s["syrmag"])
            o1, o0 = add(o1, c), sub(o0, c)
    return scale(o0, 0.01), scale(o1, 0.01)


def run(link, s, steps):
    dt, max_dr = s["tinc"] * 0.05, s["max-dr"]
    anchors = [list(q) for q in link.pos]  # taken at the first step (ancauto)
    first = None
    for _ in range(steps):
        f = forces(link, s, anchors)
        if first is None:
            first = f
        for i, F in enumerate(f):
            d = scale(F, dt)
            L = length(d)
            if L > max_dr:
                d = scale(d, max_dr / L)
            link.pos[i] = add(link.pos[i], d)
    return first


def trefoil(n, scale_by, z_amp):
    pts = []
    for k in range(n):
        t = 2 * math.pi * k / n
        pts.append((scale_by * (math.sin(t) + 2 * math.sin(2 * t)),
                    scale_by * (math.cos(t) - 2 * math.cos(2 * t)),
                    -z_amp * math.sin(3 * t)))
    return pts


CASES = {
    # the default forces (springs and the repulsion) on a small trefoil
    "trefoil_default": ({}, [(True, trefoil(12, 0.6, 0.6))], 3),
    # the repulsion laws for other exponents: e = 1.5 and a general power
    "trefoil_power2": ({"power": 2.0}, [(True, trefoil(12, 0.6, 0.6))], 3),
    "trefoil_power4_3": ({"power": 4.3, "charge": 9.0}, [(True, trefoil(12, 0.6, 0.6))], 3),
    # the linear terms on an open chain beside a closed triangle
    "open_chain_terms": ({"mechforce": 0, "amechforce": 1, "amfpower": 2.5, "bendforce": 1, "bencon": -0.7,
                          "endforce": 1, "par0": 0.3, "tanforce": 1, "gravity": 1, "grastrength": 0.05,
                          "elecforce": 0, "aelecforce": 1, "aelmag": 1.3, "anchor": 1, "ancmag": 2.0},
                         [(False, [(0, 0, 0), (1.1, 0.2, 0), (2.0, 0.9, 0.3), (2.4, 2.0, 0.1), (1.5, 2.6, -0.4)]),
                          (True, [(0.5, 1.0, 1.2), (1.4, 1.3, 1.0), (0.9, 0.4, 1.5)])], 4),
    # the symmetry interaction between two skew rings
    "symmetry_rings": ({"mechforce": 0, "elecforce": 0, "symmforce": 1, "syfmag": 1.5, "sytmag": 0.8,
                        "syrmag": 1.2},
                       [(True, [(1, 0, 0), (0, 1, 0.1), (-1, 0, 0), (0, -1, -0.1)]),
                        (True, [(0.5, 0.2, 1.0), (1.4, 0.3, 0.2), (2.3, 0.1, 1.0), (1.4, 0.0, 1.8)])], 3),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "forces")
    os.makedirs(out, exist_ok=True)
    for name, (settings, comps, steps) in CASES.items():
        s = dict(DEFAULTS)
        s.update(settings)
        link = Link(comps)
        first = run(link, s, steps)
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write("# written by tools/make_force_references.py\n")
            for k, v in settings.items():
                f.write("set %s %r\n" % (k, v))
            for closed, points in comps:
                f.write("component %s\n" % ("closed" if closed else "open"))
                for p in points:
                    f.write("bead %.17g %.17g %.17g\n" % tuple(p))
            f.write("steps %d\n" % steps)
            for i, F in enumerate(first):
                f.write("force %d %.17g %.17g %.17g\n" % (i, F[0], F[1], F[2]))
            for i, q in enumerate(link.pos):
                f.write("position %d %.17g %.17g %.17g\n" % (i, q[0], q[1], q[2]))


if __name__ == "__main__":
    main()
