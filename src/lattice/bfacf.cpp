#include "lattice/bfacf.h"

#include "core/commands.h"
#include "core/output.h"
#include "core/registration.h"

// Placeholder body: no lattice knot can be loaded yet.
bool bfacf_knot_is_tight() {
    report_message("!nothing loaded to check, do a `bfacf load' first");
    return false;
}

void register_bfacf_commands() {}
