#!/usr/bin/env python3
"""Seeds the harnesses' corpora from the repository's fixtures and script tests.

Usage: seed_corpus.py SOURCE_DIR OUT_DIR   (writes OUT_DIR/<harness>/)
The committed corpora (tests/fuzz/corpus/<harness>/) are these seeds after
`-merge=1` with what the campaigns found; rerun this only to start afresh.
"""
import glob
import hashlib
import os
import sys

source, out = sys.argv[1], sys.argv[2]
seeds = {h: set() for h in ("knot_file", "knot_object", "interpreter", "colour_spec", "time_spec", "word_value",
                            "script_file", "dna_sequence", "text_formats")}

for path in glob.glob(os.path.join(source, "tests/fixtures/knots/*")):
    seeds["knot_file"].add(open(path, "rb").read())
    # the object reader takes the same files, also after other bytes (at most 19)
    seeds["knot_object"].add(open(path, "rb").read())
    seeds["knot_object"].add(b"\x00" * 19 + open(path, "rb").read())

lines = set()
for path in glob.glob(os.path.join(source, "tests/scripts/**/*.pxs"), recursive=True) + \
        glob.glob(os.path.join(source, "tests/fixtures/scripts/*.pxs")):
    seeds["script_file"].add(open(path, "rb").read())
    for line in open(path, "rb").read().splitlines():
        if line.strip():
            lines.add(line[:4096])
seeds["interpreter"] |= lines
for line in lines:
    for word in line.replace(b'"', b" ").replace(b";", b" ").split()[1:]:
        seeds["word_value"].add(word[:258])

seeds["colour_spec"] |= {s.encode() for s in (
    "red", "random", "0", "16777215", "#fff", "#ffff", "#ff8000", "#ff800080", "x0f8", "x00ff00ff",
    "#r0r", "rgb:1/0.5/0", "rgba:1/0.5/0/0.25", "hsv:0.3/1/1", "rgbi:255/128/0", "rgb:2/-1/0",
    "hsv:7/0/1", "light blue", "DarkSeaGreen")}
seeds["time_spec"] |= {s.encode() for s in (
    "90", "90s", "1.5m", "2h", "1d", "14:30", "2:30pm+10", "12am-5", "-i", "", "x",
    "23:59:59\n00:00", "2021-03-04_10h20m30s\n2021:3:4:10:20:31", "2021 3 4", "1:2:3:4:5:6:7:8",
    "99999999999h", "1e308s")}
seeds["word_value"] |= {s.encode() for s in (
    "\\cnb", "\\pverbose", "\\t", "\\Tx", "\\rb", "\\rc", "\\ri3", "\\ri-2:5", "\\rr0:1", "\\rl1:100",
    "\\Ex", "1/3", "1/0", "yes", "of", "1.5", "2147483648", "-1e400", "..", "1e")}
seeds["dna_sequence"] |= {s.encode() for s in (
    "acgt", "ACGTNNacgt\n", ">chr1 header\nacgtacgtacgt\nttttgggg\n", "a" * 300, "", "n\n\n\r\x00g")}
seeds["text_formats"] |= {s.encode() for s in (
    "(0, 0, 0)\n(1, 0, 0)\n(0, 1, 0)\n\n% open\n[5,5,5]\n<6 6 6>\n",
    "4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n5 5 5\n6 6 6\n", "1\n0 0 0\n1 0 0\n", "6\n0 0 0\n1 0 0\n",
    "0 0 0\n1 0 0\nend\n3 0 0\n-5 6\n", "0 0 0\n1 nan 0\n1 0 1e999\n",
    "Component 0 of 2 open\n0 0 0\n1 0 0\nComponent 1 of 2 closed\r\n2 0 0\n3 0 0\n",
    "% cyl-rad 0.35\n0 0 0\n1 0 0\n% closed\n2 0 0\n",
    "VECT\n2 5 1\n2 -3\n1 0\n0 0 0\n1 0 0\n0 0 1\n1 0 1\n0 1 1\n1 0 0 1\n",
    "VECT\n# counts\n1 3 0\n-3\t# closed\n0\n0 0 0\n1 0 0\n0 1 0\n",
    "VECT\n1 2 2\n-2\n2\n0 0 0\n1 1 1\n1 0 0 1\n0 1 0 1\n",
    "VECT\n2 5 0\n3 -3\n0 0\n0 0 0\n1 0 0\n2 0 0\n0 0 1\n1 0 1\n",
    "3\n5\n0 0 0\n1 0 0\n0 1.5 -2\n3 0.25 0\n4 -1 1\n",
    "{3}\n0,\t 0,\t 0\n1,\t 0,\t 0\n0,\t 1.5,\t -2\n")}

for harness, items in seeds.items():
    folder = os.path.join(out, harness)
    os.makedirs(folder, exist_ok=True)
    for data in items:
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print(harness, len(items))
