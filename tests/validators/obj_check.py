#!/usr/bin/env python3
"""Independent check of a Wavefront OBJ file and its MTL file.

obj_check.py FILE [--vertices N] [--faces N] [--groups G1,G2,...]

Every face index refers to a vertex of the file (1-based), every vertex line has three
numbers, every `usemtl` names a material of the file given by `mtllib` (read beside
the OBJ file). Prints "vertices V faces F groups ..." and exits 1 on the first failure.
"""
import argparse
import os
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--vertices", type=int)
    parser.add_argument("--faces", type=int)
    parser.add_argument("--groups")
    args = parser.parse_args()
    vertices = 0
    faces = []
    groups = []
    used = []
    library = None
    for number, line in enumerate(open(args.file), 1):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "v":
            if len(words) != 4:
                fail("line %d: a vertex has three coordinates" % number)
            [float(x) for x in words[1:]]
            vertices += 1
        elif words[0] == "f":
            if len(words) < 4:
                fail("line %d: a face has at least three corners" % number)
            faces.append((number, [int(x) for x in words[1:]]))
        elif words[0] == "g":
            groups.append(words[1])
        elif words[0] == "usemtl":
            used.append(words[1])
        elif words[0] == "mtllib":
            library = words[1]
        else:
            fail("line %d: unknown statement %s" % (number, words[0]))
    for number, indices in faces:
        for i in indices:
            if i < 1 or i > vertices:
                fail("line %d: index %d outside 1..%d" % (number, i, vertices))
    if used:
        if library is None:
            fail("usemtl without mtllib")
        defined = set()
        for line in open(os.path.join(os.path.dirname(args.file), library)):
            words = line.split()
            if words and words[0] == "newmtl":
                defined.add(words[1])
        for name in used:
            if name not in defined:
                fail("material %s is used but not defined in %s" % (name, library))
    if args.vertices is not None and vertices != args.vertices:
        fail("%d vertices, expected %d" % (vertices, args.vertices))
    if args.faces is not None and len(faces) != args.faces:
        fail("%d faces, expected %d" % (len(faces), args.faces))
    if args.groups is not None and groups != args.groups.split(","):
        fail("groups %s, expected %s" % (",".join(groups), args.groups))
    print("vertices %d faces %d groups %s" % (vertices, len(faces), ",".join(groups)))


main()
