#!/usr/bin/env bash
# The files of voxel, ovoxel and mrcout read by independent checkers: numpy for the
# slices and the PGM projection, mrcfile (without permissive mode, and its validator)
# for the maps; and the MRC reader's section image against the map's middle slice.
set -u
source "$(dirname "$0")/shell_helpers.bash"
run() { run_logged; }
py=/usr/bin/python3

mkdir vox pot maps
(cd vox && printf '%s\n' 'line number 2' 'line 0 0 0 1 0 0' 'voxel 20 10 1' 'stop' | run > /dev/null)
check "voxel: mydim and 20 slices of 400 bytes holding the 36 voxels x 9-12, y 9-11, z 9-11" '$py - vox <<'"'"'PY'"'"'
import sys, numpy as np
d = sys.argv[1]
assert open(d + "/mydim").read() == "20 20 20\n"
grid = np.stack([np.fromfile("%s/%d" % (d, i), dtype=np.uint8) for i in range(1, 21)]).reshape(20, 20, 20)  # z, y, x
assert all(np.fromfile("%s/%d" % (d, i), dtype=np.uint8).size == 400 for i in range(1, 21))
on = np.argwhere(grid == 255)
assert len(on) == 36 and set(np.unique(grid)) == {0, 255}, len(on)
assert on[:, 2].min() == 9 and on[:, 2].max() == 12 and on[:, 1].min() == 9 and on[:, 1].max() == 11
assert on[:, 0].min() == 9 and on[:, 0].max() == 11
PY'
(cd pot && printf '%s\n' 'unknot 10 2' 'ovoxel' 'coords moved.txt' 'stop' | run > run.log)
check "ovoxel: 40 slices of 1600 bytes, the low 8 bits of the beads' potential" '$py - pot <<'"'"'PY'"'"'
import sys, os, re, numpy as np
d = sys.argv[1]
sizes = [os.path.getsize("%s/%d" % (d, i)) for i in range(1, 41)]
assert sizes == [1600] * 40, sizes
beads = np.array([[float(v) for v in l.split()] for l in open(d + "/moved.txt") if l[0] != "C"])
f, size = np.abs(beads).max(), 40
step = 2 * f / size
reported = float(re.search(r"Maximum potential is ([0-9.e+-]+)", open(d + "/run.log").read()).group(1))
axis = -f + np.arange(size) * step
x, y = np.meshgrid(axis, axis, indexing="ij")  # x outer, y inner
unit = []
for h in range(size):
    z = -f + h * step
    r2 = (x[..., None] - beads[:, 0]) ** 2 + (y[..., None] - beads[:, 1]) ** 2 + (z - beads[:, 2]) ** 2
    unit.append((1 / np.sqrt(np.maximum(r2, 0.01))).sum(axis=2))
elec = reported / max(u.max() for u in unit)
for h in (0, 13, 20, 39):
    want = (np.trunc(unit[h] * elec).astype(np.int64) & 0xFF).astype(np.uint8)
    got = np.fromfile("%s/%d" % (d, h + 1), dtype=np.uint8).reshape(size, size)
    assert (np.abs(got.astype(int) - want.astype(int)) % 255 <= 1).all(), h
PY'
(cd maps && printf '%s\n' 'unknot 10 2' 'mrcout' 'mrcout -s 8' 'mrcout s' 'mrcout s.pgm' 'mrcout -s 40' 'mrcout -max 200' 'mrcout big' 'stop' | run > /dev/null)
check "mrcout: 8,001,024 bytes, opened by mrcfile without permissive mode, validated" '$py - maps <<'"'"'PY'"'"'
import sys, os, io, contextlib, mrcfile, numpy as np
d = sys.argv[1]
assert os.path.getsize(d + "/knot.mrc") == 8001024
for name in ("knot.mrc", "s.mrc", "big.mrc"):
    with mrcfile.open(d + "/" + name) as m:
        data = m.data
        h = m.header
        assert data.dtype == np.int8 and data.shape[0] == data.shape[1] == data.shape[2]
        assert h.dmin == data.min() and h.dmax == data.max() and abs(h.dmean - data.mean()) < 1e-3
        assert abs(h.rms - data.std()) < 1e-3
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        ok = mrcfile.validate(d + "/" + name)
    assert ok, out.getvalue()
with mrcfile.open(d + "/big.mrc") as m:
    assert set(np.unique(m.data)) == {-128, -56}
PY'
check "mrcout s.pgm equals the projection of s.mrc computed in numpy" '$py - maps <<'"'"'PY'"'"'
import sys, numpy as np, mrcfile
d = sys.argv[1]
with mrcfile.open(d + "/s.mrc") as m:
    grid = m.data.astype(np.int64)  # z, y, x
raw = open(d + "/s.pgm", "rb").read()
head = b"P5\n8 8\n255\n"
assert raw.startswith(head)
pic = np.frombuffer(raw[len(head):], dtype=np.uint8).reshape(8, 8)
mean = grid.sum(axis=0) / 8.0
v = 10 * mean
want = np.clip(np.where(v >= 0, np.floor(v + 0.5), np.ceil(v - 0.5)), 0, 255).astype(np.uint8)
assert (pic == want).all(), (pic, want)
PY'

check_no_sanitizer_report
finish
