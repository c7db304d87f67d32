#!/usr/bin/env python3
"""Independent check of a Wavefront OBJ file and its MTL file.

obj_check.py FILE [--vertices N] [--faces N] [--groups G1,G2,...] [--outward] [--stl OUT]

Every face index refers to a vertex of the file (1-based), every vertex line has three
numbers, every `usemtl` names a material of the file given by `mtllib` (read beside
the OBJ file). With --outward the signed volume that the faces enclose must be positive
(the corners turning counter-clockwise seen from outside); --stl writes the faces, cut
into triangles, as an ASCII STL file for an STL checker. Prints "vertices V faces F
groups ..." (and "volume V") and exits 1 on the first failure.
"""
import argparse
import math
import os
import sys

from mesh_vectors import cross, dot, sub


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--vertices", type=int)
    parser.add_argument("--faces", type=int)
    parser.add_argument("--groups")
    parser.add_argument("--outward", action="store_true")
    parser.add_argument("--stl")
    args = parser.parse_args()
    vertices = 0
    points = []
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
            points.append(tuple(float(x) for x in words[1:]))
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
    triangles = [(points[f[0] - 1], points[f[i] - 1], points[f[i + 1] - 1])
                 for _, f in faces for i in range(1, len(f) - 1)]
    volume = sum(dot(a, cross(b, c)) for a, b, c in triangles) / 6
    if args.outward and volume <= 0:
        fail("signed volume %f: the faces turn clockwise seen from outside" % volume)
    if args.stl:
        with open(args.stl, "w") as out:
            out.write("solid obj\n")
            for a, b, c in triangles:
                n = cross(sub(b, a), sub(c, a))
                length = math.sqrt(dot(n, n)) or 1
                out.write("facet normal %f %f %f\nouter loop\n" % tuple(x / length for x in n))
                for p in (a, b, c):
                    out.write("vertex %f %f %f\n" % p)
                out.write("endloop\nendfacet\n")
            out.write("endsolid\n")
    print("vertices %d faces %d groups %s volume %.3f" % (vertices, len(faces), ",".join(groups), volume))


main()
