#!/usr/bin/env python3
"""Packs one-line inputs of the interpreter harness into lines of several commands.

Usage: pack_lines.py OUT_DIR IN_DIR...   (each file of IN_DIR is one command line)
Commands joined by ";" run one after the other, so a corpus of packed lines keeps the
coverage of its single lines in a few hundred files once merged (-merge=1). A line is
cut where the interpreter ends it (newline, NUL, "%" outside quotes); the repeat and
script forms ("#", "<" first) stay alone, and a line with an open quote ends its group.
"""
import hashlib
import os
import sys

GROUP = 12


def cut(data):
    data = data.split(b"\n")[0].split(b"\0")[0]
    inside = False
    for k, c in enumerate(data):
        if c == ord('"'):
            inside = not inside
        elif c == ord('%') and not inside:
            return data[:k].strip(), False
    return data.strip(), inside


out, sources = sys.argv[1], sys.argv[2:]
os.makedirs(out, exist_ok=True)
results, group = [], []
for folder in sources:
    for name in sorted(os.listdir(folder)):
        line, open_quote = cut(open(os.path.join(folder, name), "rb").read())
        if not line:
            continue
        if line[:1] in (b"#", b"<"):
            results.append(line)
            continue
        group.append(line)
        if open_quote or len(group) == GROUP:
            results.append(b" ; ".join(group))
            group = []
if group:
    results.append(b" ; ".join(group))
for data in results:
    with open(os.path.join(out, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)
print(len(results), "lines")
