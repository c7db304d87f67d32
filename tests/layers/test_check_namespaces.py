#!/usr/bin/env python3
"""Runs check_namespaces.py over a small source tree and compares the variables it names
with the ones the tree declares outside their library's namespace: mutable variables,
pointers to constants and slots are found; constants, functions, the named parameters,
declarations inside the namespace (export's is `exports`) and src/app are not."""
import os
import subprocess
import sys
import tempfile

FILES = {
    "tools/layers.txt": "core\nrender\nexport\napp\n",
    "src/core/state.h": """#pragma once
extern int quiet_mode;
extern const char* build_name;
extern const char* const end_names[2];
extern const int table[4];
constexpr int kSize = 3;
extern void (*draw_hook)();
int own_function(int x);
extern int counter, limit[4];
namespace prm {
extern double par0;
}
namespace core {
extern int verbose_level;
extern void (*done_hook)();
}  // namespace core
// extern int commented_out;
""",
    "src/render/draw.h": """#pragma once
namespace render {
extern int knot_drawing_mode;
}
namespace core {
extern int placed_in_core;
}
""",
    "src/export/writer.h": """#pragma once
namespace exports {
extern int page_count;
}
extern double line_width;
""",
    "src/app/start.h": "extern int started;\n",
}

EXPECTED = [
    "src/core/state.h:2 declares quiet_mode outside namespace core",
    "src/core/state.h:3 declares build_name outside namespace core",
    "src/core/state.h:7 declares draw_hook outside namespace core",
    "src/core/state.h:9 declares counter outside namespace core",
    "src/core/state.h:9 declares limit outside namespace core",
    "src/export/writer.h:5 declares line_width outside namespace exports",
    "src/render/draw.h:6 declares placed_in_core outside namespace render",
]

with tempfile.TemporaryDirectory() as root:
    for name, text in FILES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_namespaces.py")
    run = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    found = sorted(line for line in run.stdout.splitlines() if " declares " in line)
    if found != EXPECTED or run.returncode == 0:
        print("expected:\n  " + "\n  ".join(EXPECTED))
        print("found (exit %d):\n  %s" % (run.returncode, "\n  ".join(found)))
        print(run.stderr)
        sys.exit(1)
print("the namespace check finds exactly the variables outside their namespace")
