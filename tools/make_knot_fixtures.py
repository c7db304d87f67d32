#!/usr/bin/env python3
"""Writes the knot-file fixtures of the tests (tests/fixtures/knots/).

Every file is built section by section, so each fixture shows exactly the case it
tests: well-formed files with every section kind, the skipping rule for unknown tags,
and files that a reader must refuse (wrong lengths, sections before the first
component, truncation).

    make_knot_fixtures.py [OUTPUT_FOLDER]   the committed fixtures (default: the
                                            folder beside this tool's tests)
    make_knot_fixtures.py --big FOLDER      the two large unknown-section files
                                            (1000000 and 1000001 bytes of payload),
                                            made at test time instead of committed
"""
import math
import os
import struct
import sys

HEADER = b"Plexorum 1.0  \x0c\n"


class KnotFile:
    """A sectioned knot file under construction; all numbers big-endian."""

    def __init__(self, header=HEADER):
        self.data = bytearray(header)

    def raw(self, b):
        self.data += b
        return self

    def tag(self, t):
        assert len(t) == 4
        return self.raw(t.encode("latin-1"))

    def be32(self, v):
        return self.raw(struct.pack(">i", v))

    def bef(self, v):
        return self.raw(struct.pack(">f", v))

    def section(self, t, payload, length=None):
        """A tag with a length and payload; length overrides the true one."""
        self.tag(t)
        self.be32(len(payload) if length is None else length)
        return self.raw(payload)

    def value(self, t, packed):
        return self.tag(t).raw(packed)

    def comp(self):
        return self.tag("comp")

    def attr(self, closed):
        return self.value("Attr", struct.pack(">i", 1 if closed else 0))

    def name(self, text):
        return self.section("NAME", text.encode())

    def meta(self, key, value, length=None, key_length=None):
        """One key/value pair; length and key_length override the true ones."""
        k, v = key.encode(), value.encode()
        self.tag("META").be32(4 + len(k) + len(v) if length is None else length)
        return self.be32(len(k) if key_length is None else key_length).raw(k + v)

    def namc(self, text):
        return self.section("NAMC", text.encode())

    def colr(self, r, g, b):
        return self.section("COLR", struct.pack(">fff", r, g, b))

    def locf(self, points):
        return self.section("LOCF", b"".join(struct.pack(">fff", *p) for p in points))

    def loci(self, points):
        return self.section("LOCI", b"".join(struct.pack(">iii", *p) for p in points))

    def locd(self, points):
        return self.section("LOCD", b"".join(struct.pack(">ddd", *p) for p in points))

    def locs(self, points):
        """Positions quantised to 16 bits over their box, as the writer stores them."""
        lo = [min(p[i] for p in points) for i in range(3)]
        hi = [max(p[i] for p in points) for i in range(3)]
        scale = max(hi[i] - lo[i] for i in range(3)) / 64000.0
        payload = struct.pack(">ffff", scale, *lo)
        for p in points:
            payload += struct.pack(">HHH", *(int((p[i] - lo[i]) * (1 / scale) + 0.5) & 0xFFFF for i in range(3)))
        return self.section("LOCS", payload)

    def locc(self, first, steps, deltas):
        """The step per axis, the first position and one signed byte per axis per bead."""
        payload = struct.pack(">ffffff", *steps, *first)
        for d in deltas:
            payload += struct.pack(">bbb", *d)
        return self.section("LOCC", payload)

    def endf(self):
        return self.tag("endf").raw(b"\n\n\n\n")

    def write(self, folder, name):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bytes(self.data))


def square(z=0.0, size=1.0):
    return [(0, 0, z), (size, 0, z), (size, size, z), (0, size, z)]


def one_component(kf=None, points=None, closed=True):
    kf = kf or KnotFile()
    return kf.comp().attr(closed).locf(points or square())


def trefoil_points(n=12):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        pts.append((round(math.sin(t) + 2 * math.sin(2 * t), 3) + 0.0, round(math.cos(t) - 2 * math.cos(2 * t), 3) + 0.0,
                    round(-math.sin(3 * t), 3) + 0.0))
    return pts


def curve_points(f, n):
    """n beads along the closed curve f(t), t in [0, 2 pi)."""
    return [f(2 * math.pi * i / n) for i in range(n)]


def figure_eight_points():
    return curve_points(lambda t: (3 * (2 + math.cos(2 * t)) * math.cos(3 * t),
                                   3 * (2 + math.cos(2 * t)) * math.sin(3 * t), 3 * math.sin(4 * t)), 200)


def knot_5_2_points():
    return curve_points(lambda t: (5 * math.cos(3 * t + 0.7), 5 * math.cos(2 * t + 0.2), 5 * math.cos(7 * t)), 300)


def sampler(folder):
    """Every section kind this reader handles, in the order the writer emits them."""
    kf = KnotFile().name("sampler")
    # clusters: beads 1 and 2 in cluster 1, bead 5 next to cluster 1
    kf.section("IDEN", struct.pack(">i", 1) + struct.pack(">Hb", 1, 1) + struct.pack(">Hb", 2, 1) +
               struct.pack(">Hb", 5, -1))
    view = [0.0, 1.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]
    kf.section("VIEW", struct.pack("<16d", *view))
    kf.value("Iter", struct.pack(">i", 42))
    kf.value("Date", struct.pack(">i", 1700000000))
    kf.section("FRAC", struct.pack(">hh", 3, -5))
    # 0: closed, own radius, colour, twist, name; single-precision square
    kf.comp().attr(True).value("Mcyl", struct.pack(">f", 0.5)).colr(1.0, 0.5, 0.25)
    kf.value("Twst", struct.pack(">f", 0.25)).namc("first").locf(square(0.5))
    # 1: open, 16-bit positions over a 64-unit box
    kf.comp().attr(False).namc("second").locs([(0, 0, 0), (64, 0, 0), (64, 32, 16)])
    # 2: closed, byte differences: start (1, 2, 3), steps 0.5 / 0.25 / 1
    kf.comp().attr(True).locc((1, 2, 3), (0.5, 0.25, 1.0), [(2, 0, 0), (0, 4, 0), (-2, 0, 1)])
    # 3: open, integer positions
    kf.comp().attr(False).loci([(-3, 0, 0), (-3, 1, 0), (-3, 2, 0)])
    # 4: closed, double precision
    kf.comp().attr(True).locd([(0.1, 0.2, 0.3), (1.1, 0.2, 0.3), (0.6, 1.2, 0.3)])
    beads = 4 + 3 + 4 + 3 + 3
    kf.section("MASS", b"".join(struct.pack(">f", 1.0 + 0.5 * (i % 3)) for i in range(beads)))
    # one holder on the ends of the two open components (beads 4, 6, 11, 13), left-handed
    kf.section("THOL", struct.pack(">iiii", -4, -6, -11, -13))
    kf.section("COMM", b"hstart = 77")
    kf.section("COMM", b"cd /")
    kf.endf().write(folder, "sampler.k")


def fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    sampler(folder)

    kf = KnotFile().name("trefoil")
    kf.comp().attr(True).locf(trefoil_points())
    kf.endf().write(folder, "trefoil.k")

    # knots of known invariants: the figure-eight (determinant 5) and 5_2 (7)
    kf = KnotFile().name("figure-eight")
    kf.comp().attr(True).locf(figure_eight_points())
    kf.endf().write(folder, "figure_eight.k")
    kf = KnotFile().name("5_2")
    kf.comp().attr(True).locf(knot_5_2_points())
    kf.endf().write(folder, "knot_5_2.k")

    kf = KnotFile().name("square")
    one_component(kf)
    kf.endf().write(folder, "square.k")

    # two closed components for the connected sum
    kf = KnotFile()
    kf.comp().attr(True).locf([(-3, 0, 0), (-2, 1, 0), (-1, 0, 0), (-2, -1, 0)])
    kf.comp().attr(True).locf([(1, 0, 0), (2, 1, 0), (3, 0, 0), (2, -1, 0)])
    kf.endf().write(folder, "two_rings.k")
    kf = KnotFile()
    for x in (0, 4, 8):
        kf.comp().attr(True).locf([(x, 0, 0), (x + 1, 0, 0), (x + 1, 1, 0)])
    kf.endf().write(folder, "three_rings.k")

    # a holder read onto a link that already has beads is shifted by their count
    kf = KnotFile()
    kf.comp().attr(False).locf([(0, 0, 0), (1, 0, 0)])
    kf.comp().attr(False).locf([(0, 1, 0), (1, 1, 0)])
    kf.section("THOL", struct.pack(">iiii", 0, 1, 2, 3))
    kf.endf().write(folder, "holder.k")

    kf = KnotFile().section("FRAC", struct.pack(">ii", 40000, 7))
    one_component(kf)
    kf.endf().write(folder, "frac_long.k")

    KnotFile().endf().write(folder, "empty.k")

    # unknown tags: four upper-case letters with 5 bytes, upper then lower with one
    # value, all lower case with nothing
    kf = KnotFile().section("ABCD", b"\x01\x02\x03\x04\x05")
    kf.value("Abcd", struct.pack(">i", 7)).tag("abcd")
    one_component(kf)
    kf.endf().write(folder, "skip_rule.k")

    kf = KnotFile().tag("AB#D")
    one_component(kf).endf().write(folder, "punct.k")

    KnotFile().name("long names").comp().attr(True).namc("abcdefghijklmnopqrstu").locf(square()).endf().write(
        folder, "namc21.k")

    # metadata: a key read again replaces the earlier pair and moves to the end; an
    # empty value
    kf = KnotFile().name("tagged").meta("Creator", "Ann").meta("note", "").meta("Zeta", "one")
    one_component(kf.meta("Creator", "Bob")).endf().write(folder, "meta.k")

    # refused files
    one_component().write(folder, "truncated.k")
    kf = one_component()
    kf.data = kf.data[:-7]
    kf.write(folder, "cut_payload.k")
    KnotFile().comp().attr(True).section("LOCF", b"\0" * 13).endf().write(folder, "locf13.k")
    KnotFile().locf(square()).endf().write(folder, "loc_before_comp.k")
    KnotFile().attr(True).comp().locf(square()).endf().write(folder, "attr_before_comp.k")
    kf = KnotFile().comp().attr(True).section("COLR", b"\0" * 16)
    kf.locf(square()).endf().write(folder, "colr16.k")
    KnotFile().section("NAME", b"", length=-5).endf().write(folder, "name_negative.k")
    KnotFile().section("NAME", b"abc", length=0x7FFFFFF0).endf().write(folder, "name_huge.k")
    KnotFile().comp().attr(True).section("LOCS", b"\0" * 10).endf().write(folder, "locs_short.k")
    KnotFile().section("IDEN", b"\0" * 5).endf().write(folder, "iden5.k")
    one_component().section("THOL", b"\0" * 8).endf().write(folder, "thol8.k")
    one_component().section("THOL", b"\0" * 20).endf().write(folder, "thol20.k")
    one_component().section("MASS", b"\0" * 12).endf().write(folder, "mass_wrong.k")
    one_component().section("COMM", b"x" * 181).endf().write(folder, "comm181.k")
    one_component().section("FRAC", b"\0" * 6).endf().write(folder, "frac6.k")
    KnotFile().comp().attr(True).comp().attr(True).locf(square()).endf().write(folder, "null_component.k")
    KnotFile().value("Twst", b"\0\0\0\0").endf().write(folder, "twst_before_comp.k")
    KnotFile(header=b"Plexorum").write(folder, "short_header.k")
    # a good pair, then one whose key is empty
    one_component(KnotFile().meta("kept", "no")).meta("", "x").endf().write(folder, "meta_bad.k")
    # a stored command before a malformed section never runs
    kf = KnotFile().section("COMM", b"hstart = 5")
    kf.comp().attr(True).section("LOCF", b"\0" * 13).endf().write(folder, "comm_then_bad.k")
    # a file whose stored command loads the file again
    one_component(KnotFile().name("again")).section("COMM", b"load again.k").endf().write(folder, "again.k")
    # other formats handed on
    with open(os.path.join(folder, "walk.news"), "wb") as f:
        f.write(b"newsNEWSUD\n")


def closed_curve(n, at):
    return [at(2 * math.pi * k / n) for k in range(n)]


def turned(p, about_x, about_y):
    """p turned about the x axis, then about the y axis (radians)."""
    x, y, z = p
    cx, sx, cy, sy = math.cos(about_x), math.sin(about_x), math.cos(about_y), math.sin(about_y)
    y, z = cx * y - sx * z, sx * y + cx * z
    return (cy * x + sy * z, y, -sy * x + cy * z)


def link_fixtures(folder):
    """Links for the crossing measures: the Borromean rings and a Whitehead link."""
    # three ellipses in the coordinate planes, each through the other two
    kf = KnotFile().name("Borromean rings")
    for ring in (lambda t: (2 * math.cos(t), math.sin(t), 0.0), lambda t: (0.0, 2 * math.cos(t), math.sin(t)),
                 lambda t: (math.sin(t), 0.0, 2 * math.cos(t))):
        kf.comp().attr(True).locd(closed_curve(60, lambda t: turned(ring(t), 0.3, 0.2)))
    kf.endf().write(folder, "borromean.k")
    # a lemniscate with one self-crossing and an ellipse around its waist, alternating
    # along z: the Whitehead link (5 crossings, linking number 0)
    kf = KnotFile().name("Whitehead link")
    kf.comp().attr(True).locd(closed_curve(100, lambda t: (9 * math.cos(t), 4.5 * math.sin(2 * t), -0.9 * math.sin(t))))
    kf.comp().attr(True).locd(closed_curve(60, lambda s: (2.4 * math.cos(s), 7.5 * math.sin(s), -3 * math.sin(2 * s))))
    kf.endf().write(folder, "whitehead.k")


def dnal_payload(length):
    """A DNAL section of one of its layouts: 104 (points and target lengths), 108 (the
    loop state first), 128 (ACN, space writhe, two loop lengths and the sphere radius
    before that); any other length is filler bytes."""
    points = [(0, 0, 1), (1, 0, 0), (0, 1, 0), (0, -1, 0),
              (0, 0.6, 0.8), (0.8, 0, 0.6), (0, 0.8, 0.6), (0.6, -0.8, 0)]
    tail = b"".join(struct.pack(">fff", *p) for p in points) + struct.pack(">ff", 7.2, 14.4)
    if length == 104:
        return tail
    if length == 108:
        return struct.pack(">i", 1) + tail
    if length == 128:
        return struct.pack(">fffff", 0.05, 0.01, 7.25, 14.5, 7.5) + struct.pack(">i", 2) + tail
    return bytes(range(length))


def dna_fixtures(folder, dna_folder):
    """Knot files with a DNAL section of each length (two open loops), and an AFM height
    file that ends after 1000 of its 65536 values."""
    for length in (104, 108, 128, 50):
        kf = KnotFile().name("dnal %d" % length)
        kf.section("DNAL", dnal_payload(length))
        kf.comp().attr(False).locf([(7.5, 0, 0), (8, 1, 0), (7.5, 2, 0)])
        kf.comp().attr(False).locf([(-7.5, 0, 0), (-8, 1, 0), (-7.5, 2, 0)])
        kf.endf().write(folder, "dnal_%d.k" % length)
    os.makedirs(dna_folder, exist_ok=True)
    with open(os.path.join(dna_folder, "h.afm"), "w") as f:
        for r in range(4):
            f.write(" ".join(str((r * 250 + c) % 17 - 8) for c in range(250)) + "\n")


def big_fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    for length in (1000000, 1000001):
        kf = KnotFile().section("BIGS", b"\0" * length)
        one_component(kf).endf().write(folder, "unknown_%d.k" % length)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 3 and sys.argv[1] == "--big":
        big_fixtures(sys.argv[2])
    else:
        folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "fixtures", "knots")
        fixtures(folder)
        link_fixtures(folder)
        dna_fixtures(folder, os.path.join(folder, "..", "dna"))
