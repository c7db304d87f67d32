#include "io/sequence.h"

#include "core/commands.h"
#include "core/conditions.h"

bool sequence_at_end = false;

void register_sequence_commands() {
    add_until_condition(
        "seqend", [](int, double) { return sequence_at_end; }, 200);
}
