#!/usr/bin/env python3
"""Checks that the lattice engine keeps the knot type, against Regina.

Each knot is put on the lattice (`embed clk`), loaded into the engine and moved 10^6 times
by BFACF at z = 0.1; before and after, the view is turned (`about x 17`, `about y 29`) and
the extended Gauss code of `gauss` becomes a PD code that Regina reads. The HOMFLY
polynomials of the start and of the end must agree (chirality included) and equal that of
the knot before it went on the lattice; the end's length may not fall below the knot
type's least lattice length.

    check_lattice.py PLEXORUM SOURCE_DIR

Debian's /usr/bin/python3 runs it: Regina's module (Debian package regina-normal) lives there.
"""
import os
import re
import subprocess
import sys
import tempfile

import regina

# Gauss codes become PD codes as in the HOMFLY oracle
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_homfly import pd_of as pd_with_unknots  # noqa: E402


def pd_of(gauss):
    return pd_with_unknots(gauss)[0]


plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MARK = "@@oracle"
# the load line, the least lattice length of the type
CASES = [("torus 2 3", 24), ("torus 2 -3", 24), ("load %s" % os.path.join(source, "tests/fixtures/knots/figure_eight.k"), 30),
         ("torus 2 5", 34)]


def homfly(gauss):
    pd = pd_of(gauss)
    if not pd:
        return "1"
    return regina.Link.fromPD(pd).homflyAZ().str("a", "z")


def main():
    lines = ["seed 23"]
    for k, (load, _) in enumerate(CASES):
        lines += [load, "about x 17", "about y 29", "echo %s %d before" % (MARK, k), "gauss",
                  "embed clk", "bfacf load", "bfacf jitter 0", "about x 17", "about y 29",
                  "echo %s %d start" % (MARK, k), "gauss", "bfacf z 0.1", "bfacf step 1000000",
                  "echo %s %d length" % (MARK, k), "bfacf info", "about x 17", "about y 29",
                  "echo %s %d end" % (MARK, k), "gauss", "bfacf init"]
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C", "PLEXORUM_HOME": os.path.join(source, "home")}
    with tempfile.TemporaryDirectory() as folder:
        env["HOME"] = folder
        out = subprocess.run([plexorum, "-nographics"], input="\n".join(lines) + "\nexit\n", capture_output=True,
                             text=True, cwd=folder, env=env, timeout=100).stdout
    blocks, key = {}, None
    for line in out.replace("Plexorum> ", "").split("\n"):
        if line.startswith(MARK + " "):
            _, k, what = line.split(" ")
            key = (int(k), what)
            blocks[key] = []
        elif key is not None and line and line != "echo":
            blocks[key].append(line)
    failures = []
    for k, (load, least) in enumerate(CASES):
        codes = {}
        for what in ("before", "start", "end"):
            text = [l for l in blocks.get((k, what), []) if re.search(r"[ab]\d+[+-]", l)]
            if not text:
                failures.append("%s: no Gauss code %s" % (load, what))
                continue
            codes[what] = homfly(text[0])
        if len(set(codes.values())) != 1:
            failures.append("%s: HOMFLY changed: %s" % (load, codes))
        info = " ".join(blocks.get((k, "length"), []))
        m = re.search(r"comp #0: (\d+) edges", info)
        if not m or int(m.group(1)) < least:
            failures.append("%s: length %s below %d" % (load, m.group(1) if m else "?", least))
    for f in failures:
        print(f)
    print("%d knots, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
