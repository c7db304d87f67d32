// The `clk' command's services that the other sub-words share.
#pragma once

#include "core/commands.h"

namespace lattice {

// False after a report when there is no knot in the engine, or when the pivot method is
// chosen for a link.
bool bfacf_guard();
// Marks the knot's sites again when an obstacle operation may have cleared them.
void bfacf_refill_if_pending();
// The probabilities of z into the panel values and into every component (component_id
// < 0) or the one with that id; announcing prints them when verbose.
void bfacf_apply_z(int component_id, bool announce);
// Refill if pending, then the knot back into the link.
void bfacf_copy_back();

}  // namespace lattice

DECLARE_COMMAND_HANDLER(bfacf_command);
