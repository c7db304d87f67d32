#!/usr/bin/env python3
"""Writes the edge skeletons of the six regular four-dimensional polytopes that the 4-D
scene draws (home/special/<cells>cell.ascii) from their standard coordinates. An edge is
a pair of vertices at the least distance between any two vertices.

The file: the vertex count, one line per vertex with w first and then x, y, z, the edge
count, one line per edge with the two vertex indices counted from 0.

  python3 tools/gen_polytopes.py [--out FOLDER]   (default: the source tree)
"""
import itertools
import math
import pathlib
import sys

PHI = (1 + math.sqrt(5)) / 2


def signs(p):
    """Every choice of signs of the non-zero entries of p."""
    choices = [(v,) if v == 0 else (v, -v) for v in p]
    return set(itertools.product(*choices))


def permutations(p, even_only=False):
    out = set()
    for perm in itertools.permutations(range(4)):
        if even_only and parity(perm):
            continue
        out.add(tuple(p[i] for i in perm))
    return out


def parity(perm):
    odd = 0
    for i in range(len(perm)):
        for j in range(i + 1, len(perm)):
            if perm[i] > perm[j]:
                odd ^= 1
    return odd


def all_of(p, even_only=False):
    """Every signed (even) permutation of p, each point once."""
    out = set()
    for q in signs(p):
        out |= permutations(q, even_only)
    return out


def simplex():
    r10, r6, r3 = math.sqrt(10), math.sqrt(6), math.sqrt(3)
    return [(1 / r10, 1 / r6, 1 / r3, 1.0), (1 / r10, 1 / r6, 1 / r3, -1.0), (1 / r10, 1 / r6, -2 / r3, 0.0),
            (1 / r10, -math.sqrt(1.5), 0.0, 0.0), (-2 * math.sqrt(0.4), 0.0, 0.0, 0.0)]


def tesseract():
    return sorted(all_of((1.0, 1.0, 1.0, 1.0)))


def orthoplex():
    return sorted(all_of((1.0, 0.0, 0.0, 0.0)))


def icositetrachoron():
    return sorted(all_of((1.0, 1.0, 0.0, 0.0)))


def hecatonicosachoron():
    s5, p, q = math.sqrt(5), PHI, 1 / PHI
    points = set()
    points |= all_of((0.0, 0.0, 2.0, 2.0))
    points |= all_of((1.0, 1.0, 1.0, s5))
    points |= all_of((q * q, p, p, p))
    points |= all_of((q, q, q, p * p))
    points |= all_of((0.0, q * q, 1.0, p * p), even_only=True)
    points |= all_of((0.0, q, p, s5), even_only=True)
    points |= all_of((q, 1.0, p, 2.0), even_only=True)
    return sorted(points)


def hexacosichoron():
    points = set()
    points |= all_of((0.5, 0.5, 0.5, 0.5))
    points |= all_of((1.0, 0.0, 0.0, 0.0))
    points |= all_of((PHI / 2, 0.5, 1 / (2 * PHI), 0.0), even_only=True)
    return sorted(points)


POLYTOPES = [(5, simplex), (8, tesseract), (16, orthoplex), (24, icositetrachoron), (120, hecatonicosachoron),
             (600, hexacosichoron)]


def edges_of(vertices):
    def distance(a, b):
        return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))

    pairs = [(distance(vertices[i], vertices[j]), i, j) for i, j in itertools.combinations(range(len(vertices)), 2)]
    least = min(d for d, _, _ in pairs)
    return [(i, j) for d, i, j in pairs if d < least * (1 + 1e-9)]


def number(v):
    text = "%.17g" % v
    return "0" if text in ("0", "-0") else text


def text_of(vertices):
    lines = [str(len(vertices))]
    # w first, then x, y, z
    lines += [" ".join(number(c) for c in (v[3], v[0], v[1], v[2])) for v in vertices]
    edges = edges_of(vertices)
    lines.append(str(len(edges)))
    lines += ["%d %d" % e for e in edges]
    return "\n".join(lines) + "\n"


def main():
    out = pathlib.Path(__file__).resolve().parents[1]
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        out = pathlib.Path(sys.argv[2])
    folder = out / "home" / "special"
    folder.mkdir(parents=True, exist_ok=True)
    for cells, build in POLYTOPES:
        (folder / ("%dcell.ascii" % cells)).write_text(text_of(build()))


if __name__ == "__main__":
    main()
