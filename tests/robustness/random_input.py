#!/usr/bin/env python3
"""Feeds fixed-seed streams of random bytes, random words and very long lines to
plexorum -nographics and checks that it never dies of a signal: it must end with
status 0, or with 1022 after "too many bad input lines" once 42 lines were non-ASCII.

usage: random_input.py PLEXORUM SOURCE-DIR
"""
import os, random, re, subprocess, sys, tempfile

plexorum, src = sys.argv[1], sys.argv[2]
SANITIZER_OPTIONS = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")

# Words that really are commands or parameters, so that handlers see odd arguments too.
# Words that end the run on purpose (panic) or start programs are left out.
WORDS = ["param", "par", "init", "cdinfo", "cdclear", "echo", "read", "alias", "unalias", "prompt",
         "tfunc", "timer", "stopwatch", "path", "home", "nop", "joy", "luxo", "cheapo", "zangle",
         "triptych", "gflush", "pzoo", "wand", "nbeads", "cyl-rad", "verbose", "silent",
         "=", "+=", "/=", "\\phstart", "\\rr[1/2]", "\\rr", "\\ri9", "\\cnb", "\\c", "\\t", "\\E",
         "?", ";", "%", '"', "on", "off", "1/0", "-1", "1e99", "3.5.5", ">>"]


def random_line(rng):
    kind = rng.random()
    if kind < 0.15:   # raw bytes, high ones included
        line = bytes(rng.randrange(1, 256) for _ in range(rng.randrange(1, 80)))
    elif kind < 0.25:  # a very long line
        line = bytes(rng.choice(b"abc xyz;%\"=0123456789.") for _ in range(rng.randrange(300, 6000)))
    else:             # random words
        line = " ".join(rng.choice(WORDS) if rng.random() < 0.7 else
                        "".join(chr(rng.randrange(33, 127)) for _ in range(rng.randrange(1, 12)))
                        for _ in range(rng.randrange(1, 60))).encode()
    line = line.replace(b"\n", b" ").replace(b"\r", b" ")
    # no repeats, scripts or recalls, not even after a ";", and no lone ">" word
    line = line.replace(b"#", b"x").replace(b"<", b"x").replace(b"!", b"x")
    words = [b"x" if w == b">" else w for w in line.split(b" ")]
    return b" ".join(words)


def run(seed, lines):
    rng = random.Random(seed)
    data = b"\n".join(random_line(rng) for _ in range(lines)) + b"\n"
    with tempfile.TemporaryDirectory() as tmp:
        env = {"PATH": "/usr/bin:/bin", "HOME": tmp, "USER": "tester", "LC_ALL": "C",
               "PLEXORUM_HOME": os.path.join(src, "home"), "PLEXORUM_OPENER": "/bin/false",
               "PLEXORUM_SPEECH": "none", "PLEXORUM_MIDI": "none"}
        # the sanitizer build's options reach the program
        env.update({k: v for k, v in os.environ.items() if k in SANITIZER_OPTIONS})
        p = subprocess.run([plexorum, "-nographics"], input=data, cwd=tmp, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    out = p.stdout.decode("latin-1")
    if p.returncode < 0:
        return f"seed {seed}: killed by signal {-p.returncode}"
    # the sanitizer build writes its reports to standard error
    report = re.search(r"ERROR: [A-Za-z]+Sanitizer|: runtime error: ", out)
    if report:
        return f"seed {seed}: a sanitizer report:\n{out[max(0, out.rfind(chr(10), 0, report.start())):]}"
    # the program exits with 1022, which a POSIX parent sees modulo 256
    if p.returncode == 1022 % 256:
        if "too many bad input lines" not in out:
            return f"seed {seed}: exit 1022 without the bad-lines message"
    elif p.returncode != 0:
        return f"seed {seed}: exit status {p.returncode}"
    return None


failures = [f for f in (run(seed, 400) for seed in range(1, 41)) if f]
for f in failures:
    print(f)
print(f"{40 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
