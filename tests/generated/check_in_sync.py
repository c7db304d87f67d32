#!/usr/bin/env python3
"""Runs the generators of tools/ into a temporary folder and fails on any difference from
the committed files they write, so a hand edit of a generated file or a list row that no
longer matches its source shows in the build's tests. Prints a diff of each difference."""
import difflib
import pathlib
import subprocess
import sys
import tempfile

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
generators = {
    "tools/gen_registration.py": ["src/app/registration.h", "src/app/registration.cpp"],
    "tools/gen_parameters.py": ["src/core/parameter_table.h", "src/core/parameter_table.inc"],
    "tools/gen_polytopes.py": ["home/special/%dcell.ascii" % n for n in (5, 8, 16, 24, 120, 600)],
}
failed = False
with tempfile.TemporaryDirectory() as out:
    for script, files in generators.items():
        run = subprocess.run([sys.executable, str(root / script), "--out", out], capture_output=True, text=True)
        if run.returncode != 0:
            print(f"{script} failed:\n{run.stderr}")
            failed = True
            continue
        for name in files:
            made = (pathlib.Path(out) / name).read_text().splitlines(keepends=True)
            committed = (root / name).read_text().splitlines(keepends=True)
            if made != committed:
                failed = True
                sys.stdout.writelines(difflib.unified_diff(committed, made, name, f"{name} as {script} writes it"))
sys.exit(1 if failed else 0)
