#!/usr/bin/python3
"""The tangle-equation solver against Regina (Debian's regina-normal): for a sample of
knot pairs, in the Quorvix-X and the Quorvix-R variant, the solver's constructor program
presents a solution as two equations; the workbench builds each picture with the tangle
calculator (the left ones in the two-holder template `s'), and every left picture must
have the HOMFLY polynomial, by Regina from its PD code, of the right one and of the knot
of its equation: N(A/B) for the upper equation, N(Z/V) for the lower.
Usage: quorvix_solver_oracle.py PLEXORUM SOURCE_TREE"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tangle_oracle as t  # noqa: E402  (reads PLEXORUM and SOURCE_TREE from the arguments)

PAIRS = [(1, 1, 3, 1), (3, 1, 5, 2), (7, 3, 5, 1), (5, 2, 7, 2), (9, 2, 7, 2), (11, 3, 13, 5),
         (13, 5, 9, 2), (3, 1, 1, 1), (17, 5, 13, 3), (19, 7, 11, 4)]
VARIANTS = {"Quorvix-X": 0x4D, "Quorvix-R": 0x48}


def equations(a, b, z, v, flags):
    program = os.path.join(t.SRC, "home", "resource", "linux", "PX-cons-Quorvix")
    out = subprocess.run([program, "/tmp/unused", "1", "10221022", str(a), str(b), str(z), str(v), "0", "1",
                          "2", "1", "0", "0", "0", str(flags)], capture_output=True, text=True, timeout=60).stdout
    return re.findall(r'^tsolver eqbox "([^"]*)" "([^"]*)"$', out, re.M)


def main():
    cases = []
    for name, flags in VARIANTS.items():
        for a, b, z, v in PAIRS:
            boxes = equations(a, b, z, v, flags)
            if len(boxes) != 2:
                continue
            for (left, right), (p, q) in zip(boxes, ((a, b), (z, v))):
                cases.append(("%s %d/%d %d/%d" % (name, a, b, z, v), left, right, p, q))
    if len(cases) < 10:
        t.fail("only %d equations presented" % len(cases))
    lines = ["tsolver legacy 0"]
    for _, left, right, p, q in cases:
        lines += ["tangle " + left, "tangle " + right, "tangle (%d/%d)" % (p, q)]
    links = t.run_cases(lines)[1:]
    for k, (what, left, right, p, q) in enumerate(cases):
        built = links[3 * k:3 * k + 3]
        if any(c is None for c in built):
            t.fail("%s: %s, %s or N(%d/%d) not built" % (what, left, right, p, q))
            continue
        polys = [t.homflys(c) for c in built]
        if not set(polys[0]).intersection(polys[1]) or not set(polys[0]).intersection(polys[2]):
            t.fail("%s: %s gives %s, %s gives %s, N(%d/%d) %s" % (what, left, polys[0], right, polys[1], p, q,
                                                                  polys[2]))
    print("%d equations checked against Regina" % len(cases))
    sys.exit(1 if t.failures else 0)


main()
