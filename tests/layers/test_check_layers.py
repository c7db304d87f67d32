#!/usr/bin/env python3
"""The layer check refuses "uses" lines that form a circle, and accepts a chain of them."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
CASES = [
    ("circle of three", ["uses a b", "uses b c", "uses c a"], "the uses lines form a circle: a -> b -> c -> a"),
    ("two using each other", ["uses c b", "uses b c"], "the uses lines form a circle: b -> c -> b"),
    ("chain", ["uses a b", "uses b c"], None),
]
failures = 0
for name, lines, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tools"))
        os.makedirs(os.path.join(root, "src"))
        with open(os.path.join(root, "tools", "layers.txt"), "w") as f:
            f.write("core\na b c\napp\n" + "\n".join(lines) + "\n")
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        said = run.stdout + run.stderr
        if expected is None:
            ok = "circle" not in said
        else:
            ok = run.returncode != 0 and expected in said
        if not ok:
            failures += 1
            print("%s: unexpected result (status %d): %s" % (name, run.returncode, said.strip()))
print("%d cases, %d failed" % (len(CASES), failures))
sys.exit(1 if failures else 0)
