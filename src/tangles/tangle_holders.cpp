#include "tangles/tangle_holders.h"

#include "core/commands.h"
#include "core/output.h"
#include "tangles/tangle_holder_section.h"

static COMMAND_HANDLER(zangle_command) { load_knot_by_fraction(words[1]); }

void register_tholder_commands() {
    register_tangle_holder_section();
    register_command("zangle", zangle_command);
}

// The holders themselves come with the tangle subsystem.
void allocate_tangle_holders(int n) {
    if (n > 4444) report_formatted_int("!too many tangle holders (%d)", n);
}

// No tangle zoo is loaded yet, so no fraction names a knot.
void load_knot_by_fraction(const char*) {}
