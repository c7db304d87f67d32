#!/usr/bin/env python3
"""Writes the scenery fixtures of the tests: knot files with BLOK sections, a tiny
star catalogue in the binary form of the Yale Bright Star Catalogue, and the seed
corpora of the BLOK and star-catalogue fuzz harnesses.

    make_scenery_fixtures.py [SOURCE_ROOT]   (default: the folder above this tool)

The star catalogue is outside data that Plexorum does not ship; this one is made up:
five stars, one without a class letter, one faint.
"""
import math
import os
import struct
import sys

HEADER = b"Plexorum 1.0  \x0c\n"


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def blok(name, position, size=(1, 1, 1), colour=(0, 1, 0)):
    name = name.encode()
    return b"BLOK" + be32(len(name) + 36) + name + struct.pack(">9f", *position, *size, *colour)


def square():
    points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    payload = b"".join(struct.pack(">3f", *p) for p in points)
    return b"comp" + b"LOCF" + be32(len(payload)) + payload


def knot(*sections):
    return HEADER + b"".join(sections) + square() + b"endf"


def star_entry(number, ra_deg, dec_deg, magnitude, kind):
    return struct.pack("<fdd2sh2f", number, math.radians(ra_deg), math.radians(dec_deg), kind,
                       int(round(magnitude * 100)), 0.0, 0.0)


def catalogue(entries, j2000=True):
    n = len(entries)
    header = struct.pack("<7i", 0, 1, -n if j2000 else n, 1, 1, 1, 32)
    return header + b"".join(entries)


STARS = [
    star_entry(1, 10, 20, 1.25, b"A0"),
    star_entry(2, 45, -30, 3.5, b"G2"),
    star_entry(3, 90, 60, 4.75, b"K5"),
    star_entry(4, 180, 0, 2.0, b"k1"),
    star_entry(5, 270, -89, -1.46, b"B9"),
]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    fixtures = os.path.join(root, "tests", "fixtures", "scenery")
    good = blok("b1", (1, 2, 3))
    blocks = knot(good, blok("wide", (-1, 0, 0.5), (4, 0.5, 2), (1, 0.5, 0)))
    # the last block ends two bytes early: the file ends inside it
    blocks_cut = HEADER + good + blok("b2", (0, 0, 0))[:-2]
    write(os.path.join(fixtures, "blocks.k"), blocks)
    write(os.path.join(fixtures, "blocks_cut.k"), blocks_cut)
    # a length below the fixed 36 bytes
    write(os.path.join(fixtures, "blocks_short.k"), knot(b"BLOK" + be32(20) + bytes(20)))
    write(os.path.join(fixtures, "BSC5"), catalogue(STARS))
    write(os.path.join(fixtures, "BSC5_B1950"), catalogue(STARS, j2000=False))

    corpus = os.path.join(root, "tests", "fuzz", "corpus")
    # the knot-file reader meets the blocks too
    write(os.path.join(corpus, "knot_file", "blocks.k"), blocks)
    write(os.path.join(corpus, "knot_file", "blocks_cut.k"), blocks_cut)
    write(os.path.join(corpus, "blok", "one_block"), good[4:])
    write(os.path.join(corpus, "blok", "long_name"), blok("a block with a long name", (0.1, 0.2, 0.3))[4:])
    write(os.path.join(corpus, "blok", "cut"), good[4:-5])
    write(os.path.join(corpus, "blok", "short_length"), be32(35) + bytes(35))
    write(os.path.join(corpus, "star_catalogue", "j2000"), catalogue(STARS))
    write(os.path.join(corpus, "star_catalogue", "b1950"), catalogue(STARS, j2000=False))
    write(os.path.join(corpus, "star_catalogue", "cut"), catalogue(STARS)[:28 + 32 * 2 + 7])


if __name__ == "__main__":
    main()
