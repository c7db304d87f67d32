#!/usr/bin/env python3
"""Independent readers of the files of the older exports, one subcommand each; each
prints what it counted and exits 1 on the first failure.

  closed-obj FILE N      N vertex lines, one "g knotNN" group, N quad faces, every index
                         a vertex, every vertex in four faces and every edge in two
  jvx FILE NAME P F      geometry NAME: P points and F faces (as counted and as in num),
                         every face index a point of its geometry
  sdl-patch FILE ROWS COLUMNS   ROWS rows of COLUMNS "cv((" entries
  map-slabs FILE COORDS SCALE   every slab brush of a closed component (scaled by SCALE)
                         holds its edge's midpoint behind each of its planes
  anim FILE COORDS       composing the translations and axes down each chain gives the
                         bead positions of the `coords' file (x y z per line, a line
                         "Component K of N:" before each component) within 1e-5
                         per stick down the chain (the six decimals of the file add up)
"""
import math
import re
import sys
import xml.etree.ElementTree as ET


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def closed_obj(path, n):
    vertices, faces, groups = 0, [], []
    for line in open(path):
        words = line.split()
        if not words:
            continue
        if words[0] == "v":
            vertices += 1
        elif words[0] == "f":
            faces.append([int(w.split("/")[0]) for w in words[1:]])
        elif words[0] == "g" and len(words) > 1:
            groups.append(words[1])
    if vertices != n or len(faces) != n:
        fail("%d vertices and %d faces, expected %d each" % (vertices, len(faces), n))
    if len(groups) != 1 or not re.fullmatch(r"knot\d\d", groups[0]):
        fail("groups %s" % groups)
    uses, edges = {}, {}
    for f in faces:
        if len(f) != 4:
            fail("a face of %d corners" % len(f))
        for i, v in enumerate(f):
            if not 1 <= v <= vertices:
                fail("index %d out of range" % v)
            uses[v] = uses.get(v, 0) + 1
            e = tuple(sorted((v, f[(i + 1) % 4])))
            edges[e] = edges.get(e, 0) + 1
    if any(u != 4 for u in uses.values()) or len(uses) != vertices:
        fail("a vertex not in four faces")
    if any(u != 2 for u in edges.values()):
        fail("an edge not in two faces")
    print("vertices %d faces %d closed" % (vertices, len(faces)))


def jvx(path, name, points, faces):
    root = ET.parse(path).getroot()
    for g in root.iter("geometry"):
        if g.get("name") != name:
            continue
        ps = g.find("pointSet/points")
        fs = g.find("faceSet/faces")
        np, nf = len(ps.findall("p")), len(fs.findall("f"))
        if (np, nf) != (points, faces) or int(ps.get("num")) != np or int(fs.get("num")) != nf:
            fail("%s: %d points (num %s), %d faces (num %s)" % (name, np, ps.get("num"), nf, fs.get("num")))
        for f in fs.findall("f"):
            if any(not 0 <= int(i) < np for i in f.text.split()):
                fail("%s: face %s out of range" % (name, f.text))
        print("%s: %d points, %d faces" % (name, np, nf))
        return
    fail("no geometry %s" % name)


def sdl_patch(path, rows, columns):
    text = open(path).read()
    body = text[text.index("cvs = (") :]
    found = [r.count("cv((") for r in body.split("\n\n") if "cv((" in r]
    if len(found) != rows or any(c != columns for c in found):
        fail("rows %s" % found)
    print("%d rows of %d control vertices" % (rows, columns))


def anim(path, beads_path):
    words = open(path).read().split()
    comps, current = [], []
    for line in open(beads_path).read().split("\n"):
        if line.strip() and not line.startswith("Component"):
            current.append([float(x) for x in line.split()])
        elif current:
            comps.append(current)
            current = []
    if current:
        comps.append(current)
    at = 1
    if words[0] != "1":
        fail("first line")
    if len(comps) > 1:
        if words[1:21] != "begin empty 0 0 0 0 0 0 1 0 0 0 1 0 0 0 1 1 1 1".split():
            fail("root node")
        at = 21
    for beads in comps:
        # the running frame: origin and axes in world coordinates
        origin, axes = [0.0, 0.0, 0.0], [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        sticks = 0
        while at < len(words) and words[at] == "begin":
            nums = [float(w) for w in words[at + 2 : at + 20]]
            t, rot = nums[3:6], nums[6:15]
            # the node's origin: the translation in the parent's axes from its origin
            origin = [origin[i] + sum(t[k] * axes[k][i] for k in range(3)) for i in range(3)]
            bead = beads[sticks % len(beads)]
            if max(abs(origin[i] - bead[i]) for i in range(3)) > 1e-5 * (sticks + 1):
                fail("stick %d at %s, bead at %s" % (sticks, origin, bead))
            axes = [[sum(rot[3 * r + k] * axes[k][i] for k in range(3)) for i in range(3)] for r in range(3)]
            sticks += 1
            at += 20
        for _ in range(sticks):
            if words[at] != "end":
                fail("missing end")
            at += 1
    print("chains of %s sticks meet their beads" % [len(c) for c in comps])


def map_slabs(path, coords_path, scale):
    beads = [[float(x) for x in l.split()] for l in open(coords_path) if l.strip() and not l.startswith("Component")]
    brushes, current, index = {}, None, None
    for line in open(path):
        m = re.match(r"\{ // Brush \d+ \(cylinder (\d+)\)", line)
        if m:
            index, current = int(m.group(1)), []
            continue
        if line.startswith("} // Brush") and current is not None:
            brushes[index] = current
            current = None
            continue
        if current is not None:
            pts = [[int(v) for v in p.split()] for p in re.findall(r"\(([-\d ]+)\)", line)]
            if "nan" in line.lower() or len(pts) != 3:
                fail("plane line " + line)
            current.append(pts)
    n = len(beads)
    if sorted(brushes) != list(range(n)):
        fail("brushes %s" % sorted(brushes))
    for j, planes in brushes.items():
        a, b = beads[j], beads[(j + 1) % n]
        mid = [(a[i] + b[i]) / 2 * scale for i in range(3)]
        for p1, p2, p3 in planes:
            u = [p1[i] - p2[i] for i in range(3)]
            v = [p3[i] - p2[i] for i in range(3)]
            nrm = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            side = sum((mid[i] - p1[i]) * nrm[i] for i in range(3))
            if side > 0:
                fail("brush %d: the edge midpoint lies in front of plane %s" % (j, (p1, p2, p3)))
    print("%d brushes hold their edge midpoints" % len(brushes))


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    if kind == "closed-obj":
        closed_obj(args[0], int(args[1]))
    elif kind == "jvx":
        jvx(args[0], args[1], int(args[2]), int(args[3]))
    elif kind == "sdl-patch":
        sdl_patch(args[0], int(args[1]), int(args[2]))
    elif kind == "map-slabs":
        map_slabs(args[0], args[1], float(args[2]))
    elif kind == "anim":
        anim(args[0], args[1])
    else:
        fail("unknown check " + kind)


if __name__ == "__main__":
    main()
