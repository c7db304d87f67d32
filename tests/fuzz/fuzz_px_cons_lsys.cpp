// The rules file that the L-system constructor reads in its second pass: any text gives
// an axiom and rules, which the shared engine rewrites (within a small size limit) and
// the turtle walks, the drawing staying inside the turtle's limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lsystem_core.h"
#include "rules_file.h"

struct FuzzPoint {
    double x, y, z;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LSystemText l;
    if (!parse_rules_text(text, l)) return 0;
    for (long long generations : {1LL, 4LL}) {
        std::string production;
        if (!lsystem_core::rewrite(l.axiom, l.rules, 20000, generations, production)) continue;
        if (production.size() > 20000) std::abort();
        lsystem_core::Turtle<FuzzPoint> turtle;
        turtle.edge_limit = 5000, turtle.filament_limit = 500;
        lsystem_core::walk_turtle(turtle, production, 90, 60);
        if (turtle.success && (turtle.edges > 5000 || turtle.lines.size() > 500)) std::abort();
        if (!turtle.success && !turtle.lines.empty()) std::abort();
    }
    return 0;
}
