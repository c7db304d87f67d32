#!/usr/bin/env python3
"""Packs one-line inputs of the interpreter harness into lines of several commands.

Usage: pack_lines.py OUT_DIR IN_DIR...   (each file of IN_DIR is one command line)
Commands joined by ";" run one after the other, so a corpus of packed lines keeps the
coverage of its single lines in a few hundred files once merged (-merge=1). Lines that
cannot share a line stay alone: the repeat and script forms ("#", "<" first), and lines
with "%" (the rest of the line is a comment), ";" or quotes.
"""
import hashlib
import os
import sys

GROUP = 6
out, sources = sys.argv[1], sys.argv[2:]
os.makedirs(out, exist_ok=True)
alone, packable = [], []
for folder in sources:
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), "rb").read().split(b"\n")[0].split(b"\0")[0].strip()
        if not data:
            continue
        if data[:1] in (b"#", b"<") or any(c in data for c in (b"%", b";", b'"')):
            alone.append(data)
        else:
            packable.append(data)
packed = [b" ; ".join(packable[k:k + GROUP]) for k in range(0, len(packable), GROUP)]
for data in alone + packed:
    with open(os.path.join(out, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)
print(len(alone), "alone,", len(packed), "packed")
