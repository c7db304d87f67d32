#!/usr/bin/env python3
"""Writes the knot files of the Quorvix-X examples page into home/utilities: each is a
3-D graph of table knots that the workbench builds through our Ravelspan constructor
(`tsolver 3drpath`, legacy route) and saves. The page shows a button for every file it
finds; the others stay hidden.
  rpathN.k           the distance-one edges among the first N knots (N digits as labelled)
  neighS-W.k         the neighbourhood of the knot in slot S among the slots below S + W
  spathP-Q_R-S_Dd.k  every shortest path from N(P/Q) to N(R/S), d steps long, in the flat
                     layout; "D2" on a pair one step apart, and the "2" of "D1+2", name
                     the flat (2D) layout instead of a distance
Before a shortest-path file is written, the workbench's own answer for the pair (its
"Distance is" line) must equal the distance the file name carries, or nothing is written.
The rpath and neigh graphs are relaxed for a fixed number of steps headless and then
fixed in place; every layout starts from a fixed random seed, so a second run writes the
same bytes.

usage: make_examples.py PLEXORUM [SOURCE_DIR [OUTPUT_DIR]]  (home/utilities by default)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

plexorum = os.path.abspath(sys.argv[1])
source = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
home = os.path.join(source, "home")
utilities = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(home, "utilities")

RPATH = ["011", "022", "033", "044", "055", "066", "077", "088", "099", "126"]
NEIGH = ["000-07", "000-11", "000-20", "000-30", "000-70", "001-10", "001-25", "001-50", "002-10", "002-25",
         "002-50", "003-10", "003-25", "003-50", "004-25", "004-50", "005-25", "006-20", "007-20", "007-99",
         "008-99", "009-89", "010-77", "016-333", "020-200", "020-99", "056-251", "082-43", "096-268", "102-10"]
# (label, P1 Q1 P2 Q2, the distance the label names)
SPATH = [
    ("1-1_3-1_D2", "1 1 3 1", 1),
    ("1-1_3-2_D2", "1 1 3 2", 1),
    ("1-1_5-3_D2", "1 1 5 3", 1),
    ("1-1_7-1_D3", "1 1 7 1", 3),
    ("1-1_7-6_D3", "1 1 7 6", 3),
    ("13-1_13-12_D12", "13 1 13 12", 12),
    ("3-1_5-1_D1+2", "3 1 5 1", 1),
    ("5-1_5-4_D4", "5 1 5 4", 4),
    ("5-3_13-8_D2", "5 3 13 8", 2),
    ("5-4_3-1_D3", "5 4 3 1", 3),
    ("9-1_9-8_D8", "9 1 9 8", 8),
]
RELAX_STEPS = 300

env_base = dict(os.environ, PLEXORUM_HOME=home, LC_ALL="C")


def run(lines, tmp):
    env = dict(env_base, HOME=tmp)
    done = subprocess.run([plexorum, "-nographics"], input="\n".join(lines) + "\nstop\n", text=True, cwd=tmp,
                          env=env, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=900)
    return done.stdout


tmp = tempfile.mkdtemp(prefix="pxexamples.")
try:
    # the workbench's distances: the in-process route prints the graph script
    lines = ["tsolver legacy 0"]
    for label, words, _ in SPATH:
        lines += ["echo @@ " + label, "tsolver 3drpath shortest " + words]
    found = {}
    current = None
    for line in run(lines, tmp).splitlines():
        if "@@ " in line:
            current = line.split("@@ ", 1)[1].strip()
        m = re.search(r'"Distance is (\d+)"', line)
        if m and current is not None and current not in found:
            found[current] = int(m.group(1))
    shipped = []
    for label, words, distance in SPATH:
        if found.get(label) != distance:
            sys.exit("make_examples.py: spath%s: the workbench finds distance %s" % (label, found.get(label)))
        shipped.append(("spath%s.k" % label, "shortest " + words, False))
    examples = [("rpath%s.k" % n, "%d 5" % int(n), True) for n in RPATH]
    for label in NEIGH:
        k, w = label.split("-")
        examples.append(("neigh%s.k" % label, "neighbours %d %d" % (int(k), int(w)), True))
    examples += shipped

    lines = ["noclobber = 0", "tsolver legacy 1"]
    for name, words, relax in examples:
        # the scripts jitter their first layout: a fixed seed keeps it
        lines += ["seed 1", "tsolver 3drpath " + words]
        if relax:
            # relax the chains, then run the graph's own "fix positions" action
            lines += ["go %d" % RELAX_STEPS, "func exec 1"]
        lines += ["save " + os.path.join(utilities, name)]
    run(lines, tmp)
finally:
    shutil.rmtree(tmp)
for name, _, _ in examples:
    if not os.path.exists(os.path.join(utilities, name)):
        sys.exit("make_examples.py: %s was not written" % name)
