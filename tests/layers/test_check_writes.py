#!/usr/bin/env python3
"""Runs check_writes.py over a small source tree and compares the writes it names with
the writes the tree holds: each kind of write is found, and members, shadowing names,
comments, literals, slots, parameters, the bead store and src/app are not; a variable in
its library's namespace is written through `lib::` or a `using namespace` line."""
import os
import subprocess
import sys
import tempfile

FILES = {
    "src/core/state.h": """#pragma once
extern int quiet_mode;
extern int counter, limit[4];
extern void (*draw_hook)();
using Sink = void (*)(const char*);
extern Sink text_sink;
struct Slots {
    void (*a)();
    int (*b)(int x, void (*done)());
};
extern Slots slots;
struct Settings { int width; };
extern Settings settings;
namespace prm {
extern int i;
extern double par0;
}
int own_function(int x);
namespace core {
extern int verbose_level;
}
""",
    "src/core/state.cpp": """int quiet_mode = 0;
void own() { quiet_mode = 1; ++counter; }
""",
    "src/model/store.h": "extern int bead_count;\nextern int store_epoch;\n",
    "src/app/reset.cpp": "void reset() { quiet_mode = 0; store_epoch = 0; }\n",
    "src/render/draw.cpp": """// quiet_mode = 1;
const char* text = "quiet_mode = 1";
struct Local { int quiet_mode; };
void writes() {
    quiet_mode = 1;
    counter += 2;
    ++counter;
    limit[counter]--;
    settings.width = 3;
    ::quiet_mode <<= 1;
}
void not_writes(Local& l, Local* p) {
    if (quiet_mode == 1) l.quiet_mode = 2;
    p->quiet_mode = quiet_mode != 0;
    Local::quiet_mode;
    draw_hook = nullptr;
    text_sink = nullptr;
    slots.a = nullptr;
    prm::i = 3;
    prm::par0 += 1;
    bead_count = 0;
}
void shadows(int counter) {
    counter = 4;
    int quiet_mode = 0;
    quiet_mode = 5;
    for (int k = 0, limit = 2; k < limit; k++) limit--;
}
void after_shadow() { store_epoch++; }
void through_namespace() {
    core::verbose_level = 2;
    core::verbose_level += 1;
    other::verbose_level = 1;
    verbose_level = 0;
}
""",
    "src/model/uses.cpp": """using namespace core;
void set_level() { verbose_level = 1; }
""",
}

EXPECTED = [
    "src/model/uses.cpp:2 writes verbose_level of core",
    "src/render/draw.cpp:5 writes quiet_mode of core",
    "src/render/draw.cpp:6 writes counter of core",
    "src/render/draw.cpp:7 writes counter of core",
    "src/render/draw.cpp:8 writes limit of core",
    "src/render/draw.cpp:9 writes settings of core",
    "src/render/draw.cpp:10 writes quiet_mode of core",
    "src/render/draw.cpp:29 writes store_epoch of model",
    "src/render/draw.cpp:31 writes verbose_level of core",
    "src/render/draw.cpp:32 writes verbose_level of core",
]

with tempfile.TemporaryDirectory() as root:
    for name, text in FILES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_writes.py")
    run = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    found = [line for line in run.stdout.splitlines() if " writes " in line]
    if found != EXPECTED or run.returncode == 0:
        print("expected:\n  " + "\n  ".join(EXPECTED))
        print("found (exit %d):\n  %s" % (run.returncode, "\n  ".join(found)))
        print(run.stderr)
        sys.exit(1)
print("the write check finds exactly the writes of the fixture")
