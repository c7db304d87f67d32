#!/usr/bin/env python3
"""Closed alternating strokes drawn bead by bead in sketch mode give the intended knots:
the unit test Sketch.ClosedStrokesGiveAlternatingKnots writes the Dowker code of each
finished stroke, and Regina reads it and compares its Jones polynomial with that of the
knot (or of its mirror image: the stroke decides the handedness)."""
import os
import subprocess
import sys
import tempfile

import regina

unit = sys.argv[1]
expected = {"trefoil": regina.ExampleLink.trefoil(), "figure-eight": regina.ExampleLink.figureEight()}

with tempfile.TemporaryDirectory() as folder:
    codes = os.path.join(folder, "dowker.txt")
    env = dict(os.environ, PLEXORUM_SKETCH_DOWKER=codes)
    run = subprocess.run([unit, "--gtest_filter=Sketch.ClosedStrokesGiveAlternatingKnots"], env=env,
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("the sketch test failed:\n" + run.stdout[-3000:])
    lines = open(codes).read().splitlines()

failures = 0
seen = set()
for line in lines:
    name, *numbers = line.split()
    seen.add(name)
    try:
        link = regina.Link.fromDT([int(n) for n in numbers])
    except Exception as error:  # Regina refuses a code that is no knot diagram
        print(f"{name}: Regina cannot read the Dowker code {numbers}: {error}")
        failures += 1
        continue
    want = expected[name]
    mirror = regina.Link(want)
    mirror.reflect()
    if link.jones() not in (want.jones(), mirror.jones()):
        print(f"{name}: Jones polynomial {link.jones()} of {numbers}, expected {want.jones()}")
        failures += 1
    else:
        print(f"{name}: {numbers} has the Jones polynomial of the {name}")
if seen != set(expected):
    print("strokes missing:", sorted(set(expected) - seen))
    failures += 1
sys.exit(1 if failures else 0)
