#!/usr/bin/env python3
"""Independent check of an STL file (ASCII or binary).

stl_check.py FILE [--facets N] [--ordering ccw|cw] [--attribute HEX]

Binary: 84 + 50 x facets bytes, the count in the header being the records that follow.
Both: every normal of unit length, the corners turning counter-clockwise about the
normal (ccw) or clockwise (cw), the signed volume of the closed surface positive when the
corners turn counter-clockwise seen from outside. Prints "facets N volume V" and exits 1
with a message on the first failure.
"""
import argparse
import math
import struct
import sys

from mesh_vectors import cross, dot, sub


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_binary(data):
    if len(data) < 84:
        fail("shorter than the 84-byte header")
    count = struct.unpack_from("<I", data, 80)[0]
    if len(data) != 84 + 50 * count:
        fail("%d bytes for %d facets (expected %d)" % (len(data), count, 84 + 50 * count))
    facets = []
    for i in range(count):
        r = struct.unpack_from("<12fH", data, 84 + 50 * i)
        facets.append((r[0:3], r[3:6], r[6:9], r[9:12], r[12]))
    return facets


def read_ascii(text):
    lines = [line.split() for line in text.splitlines() if line.strip()]
    if not lines or lines[0][0] != "solid" or lines[-1] != ["endsolid"]:
        fail("an ASCII file starts with solid and ends with endsolid")
    facets = []
    i = 1
    while i < len(lines) - 1:
        head = lines[i]
        if head[:2] != ["facet", "normal"] or lines[i + 1] != ["outer", "loop"]:
            fail("facet %d does not start with facet normal / outer loop" % len(facets))
        corners = []
        for k in range(3):
            v = lines[i + 2 + k]
            if v[0] != "vertex" or len(v) != 4:
                fail("facet %d: bad vertex line" % len(facets))
            corners.append(tuple(float(x) for x in v[1:]))
        if lines[i + 5] != ["endloop"] or lines[i + 6] != ["endfacet"]:
            fail("facet %d does not end with endloop / endfacet" % len(facets))
        facets.append((tuple(float(x) for x in head[2:5]), corners[0], corners[1], corners[2], None))
        i += 7
    return facets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--facets", type=int)
    parser.add_argument("--ordering", choices=["ccw", "cw"], default="ccw")
    parser.add_argument("--attribute")
    args = parser.parse_args()
    data = open(args.file, "rb").read()
    facets = read_ascii(data.decode("ascii")) if data.startswith(b"solid") else read_binary(data)
    if args.facets is not None and len(facets) != args.facets:
        fail("%d facets, expected %d" % (len(facets), args.facets))
    volume = 0.0
    for i, (n, a, b, c, attribute) in enumerate(facets):
        if abs(math.sqrt(dot(n, n)) - 1) > 1e-4:
            fail("facet %d: normal %r is not of unit length" % (i, n))
        turn = dot(cross(sub(b, a), sub(c, a)), n)
        if (turn <= 0) if args.ordering == "ccw" else (turn >= 0):
            fail("facet %d: corners do not turn %s about the normal" % (i, args.ordering))
        if args.attribute is not None and attribute != int(args.attribute, 16):
            fail("facet %d: attribute 0x%04x, expected %s" % (i, attribute, args.attribute))
        volume += dot(a, cross(b, c)) / 6
    if (volume <= 0) if args.ordering == "ccw" else (volume >= 0):
        fail("signed volume %f has the wrong sign for %s" % (volume, args.ordering))
    print("facets %d volume %.3f" % (len(facets), volume))


main()
