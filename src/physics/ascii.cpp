// `ascii [W [H]]`, a character picture of the link seen along z; `ooo [N]`, the
// direction offset of its characters; and the developer stub report_not_implemented.
#include <cstdio>

#include "core/commands.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "physics/small_measures.h"

using namespace physics;

namespace {

COMMAND_HANDLER(ascii_command) {
    if (model::component_count == 0) return;
    // in 64 bits: the width's default height may pass the int range
    long long width = 50, height = 22;
    if (nargs == 1) {
        width = ints[0];
        height = width * 11 / 25;
    } else if (nargs >= 2) {
        width = ints[0];
        height = ints[1];
    }
    if (width < 10 || height < 10 || width * height >= 3334) {
        report_message("!bad values");
        return;
    }
    print_output_string(ascii_link_picture((int)width, (int)height));
}

// Writes to the process's standard output, not to the program's output.
COMMAND_HANDLER(ooo_command) {
    ascii_direction_offset = nargs >= 1 ? doubles[0] : 0.0;
    std::printf("--- %.0f ---\n", ascii_direction_offset);
    for (int i = 0; i < model::bead_count; i++) std::printf("%d ", i);
    std::fflush(stdout);
}

}  // namespace

void report_not_implemented() { print_printf("not implemented (%d)\n", 202002); }

void register_ascii_commands() {
    register_command("ascii", ascii_command);
    register_command("ooo", ooo_command);
}
