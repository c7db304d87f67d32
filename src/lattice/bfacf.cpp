#include "lattice/bfacf.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "core/output.h"

// Placeholder body: no lattice knot can be loaded yet.
bool bfacf_knot_is_tight() {
    report_message("!nothing loaded to check, do a `bfacf load' first");
    return false;
}

void register_bfacf_commands() {
    add_if_condition_word("tight", 5, bfacf_knot_is_tight, 120);
    add_if_condition_word("taut", 4, bfacf_knot_is_tight, 130);
}
