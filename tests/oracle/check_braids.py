#!/usr/bin/env python3
"""Checks closed braids against Regina: each word is built with `braid -closed`, turned to a
generic view, and the Jones polynomial of the diagram of our `gauss` code must equal that of a
PD code made here from the braid word itself (strands running down, slots left to right, a
lowercase generator's strand from the right slot passing over). Random braids come from
`random braid` after `seed`. With --mirror the word's PD code is mirrored: the check must then
fail on the chiral words, which shows that it tells a braid from its mirror image.

    check_braids.py PLEXORUM SOURCE_DIR [--mirror]
"""
import os
import re
import subprocess
import sys
import tempfile

import regina

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_invariants import Diagram, Unreadable, laurent  # noqa: E402

plexorum, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
MIRROR = "--mirror" in sys.argv[3:]
MARK = "@@braid"
WORDS = ["aaa", "AAA", "aaaaa", "aa", "aaaa", "abab", "aBaB", "aaabAb", "abcabc", "aBcaBc", "aabAbbCbc",
         "abbbaaabbb"]
SEEDS = [3, 5, 8, 13, 21]


def braid_pd(word):
    """PD code of the closure: X[incoming under, ..., counter-clockwise] as Regina reads it."""
    strands = max(ord(c.lower()) - ord("a") + 2 for c in word)
    labels = list(range(1, strands + 1))
    nxt = strands + 1
    crossings = []
    for c in word:
        i = ord(c.lower()) - ord("a")
        left_in, right_in = labels[i], labels[i + 1]
        left_out, right_out = nxt, nxt + 1
        nxt += 2
        over_right = c.islower() != MIRROR
        if over_right:
            # the strand from the right slot passes over, down to the left
            crossings.append([left_in, left_out, right_out, right_in])
        else:
            # the strand from the left slot passes over, down to the right
            crossings.append([right_in, left_in, left_out, right_out])
        labels[i], labels[i + 1] = left_out, right_out
    final = {labels[p]: p + 1 for p in range(strands)}  # the closure joins each bottom to its top
    return [[final.get(e, e) for e in x] for x in crossings], strands


def renumber(pd):
    """Edge labels made consecutive along each component, as fromPD wants them."""
    seen = sorted({e for x in pd for e in x})
    index = {e: k + 1 for k, e in enumerate(seen)}
    return [[index[e] for e in x] for x in pd]


def reference_jones(word):
    pd, _ = braid_pd(word)
    link = regina.Link.fromPD(renumber(pd))
    return laurent(link.jones())


def run_script(lines):
    with tempfile.TemporaryDirectory() as folder:
        script = "".join(line + "\n" for line in lines) + "stop\n"
        out = subprocess.run([plexorum, "-nographics"], input=script, capture_output=True, text=True, cwd=folder,
                             timeout=300).stdout
    return out


def main():
    lines = []
    for word in WORDS:
        lines += ["echo %s word %s" % (MARK, word), "braid -closed %s" % word, "about x 17", "about y 13", "gauss"]
    for seed in SEEDS:
        lines += ["echo %s seed %d" % (MARK, seed), "seed %d" % seed, "random braid 4 8", "braid -open a",
                  "echo %s seed-end" % MARK]
    out = run_script(lines)
    # the random words first, then their closures in one more run
    randoms = re.findall(r"braid -str \d+ ([A-Za-z]+)", out)
    randoms = list(dict.fromkeys(randoms))
    more = []
    for word in randoms:
        more += ["echo %s word %s" % (MARK, word), "braid -closed %s" % word, "about x 17", "about y 13", "gauss"]
    out += run_script(more)
    failures = 0
    checked = 0
    for block in out.split(MARK + " word ")[1:]:
        lines_of = block.strip().splitlines()
        word = lines_of[0].strip()
        codes = [l.replace("Plexorum>", "").strip() for l in lines_of[1:]]
        codes = [c for c in codes if re.fullmatch(r"(?:[ab]\d+[+-]|\|)+", c)]
        if not codes:
            print("braid %s: no Gauss code in %r" % (word, lines_of[1:]))
            failures += 1
            continue
        try:
            ours = Diagram(codes[-1]).jones()
        except Unreadable as e:
            print("braid %s: %s" % (word, e))
            failures += 1
            continue
        reference = reference_jones(word)
        checked += 1
        if ours != reference:
            failures += 1
            print("braid %s: Jones %s, from the word %s" % (word, ours, reference))
    print("%d closed braids checked, %d mismatches" % (checked, failures))
    if MIRROR:
        return 0 if failures > 0 else 1
    return 1 if failures or checked < len(WORDS) else 0


if __name__ == "__main__":
    sys.exit(main())
