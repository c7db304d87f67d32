#!/usr/bin/env python3
"""Writes the knot files of the Quorvix-X examples page into home/utilities: each is a
3-D graph of table knots that the workbench builds through our Ravelspan constructor
(`tsolver 3drpath`, legacy route) and saves. The page shows a button for every file it
finds; the others stay hidden.
  rpathN.k         the distance-one edges among the first N knots (N digits as labelled)
  neighS-W.k       the neighbourhood of the knot in slot S among the first W + 1 knots
  spathP-Q_R-S_Dd.k  every shortest path from N(P/Q) to N(R/S), d crossing changes long
The graphs are laid out by the graph scripts alone (nothing is relaxed without a
window) from a fixed random seed, so a second run writes the same bytes.

usage: make_examples.py PLEXORUM [SOURCE_DIR [OUTPUT_DIR]]  (home/utilities by default)"""
import os
import shutil
import subprocess
import sys
import tempfile

plexorum = os.path.abspath(sys.argv[1])
source = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
home = os.path.join(source, "home")
utilities = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(home, "utilities")

# (file, request words): small graphs, named as the page's labels name them
EXAMPLES = [
    ("rpath011.k", "11 5"),
    ("rpath022.k", "22 5"),
    ("neigh000-07.k", "neighbours 0 7"),
    ("neigh001-10.k", "neighbours 1 10"),
    ("neigh002-10.k", "neighbours 2 10"),
    ("spath1-1_7-1_D3.k", "shortest 1 1 7 1"),
    ("spath5-4_3-1_D3.k", "shortest 5 4 3 1"),
    ("spath5-3_13-8_D2.k", "shortest 5 3 13 8"),
]

tmp = tempfile.mkdtemp(prefix="pxexamples.")
try:
    lines = ["noclobber = 0", "tsolver legacy 1"]
    for name, words in EXAMPLES:
        # the scripts jitter their first layout: a fixed seed keeps it
        lines += ["seed 1", "tsolver 3drpath " + words, "save " + os.path.join(utilities, name)]
    env = dict(os.environ, PLEXORUM_HOME=home, HOME=tmp, LC_ALL="C")
    subprocess.run([plexorum, "-nographics"], input="\n".join(lines) + "\nstop\n", text=True, cwd=tmp,
                   env=env, check=True, stdout=subprocess.DEVNULL, timeout=600)
finally:
    shutil.rmtree(tmp)
for name, _ in EXAMPLES:
    if not os.path.exists(os.path.join(utilities, name)):
        sys.exit("make_examples.py: %s was not written" % name)
