/*
 * Registers the bead move, deformation, reshaping and diagram commands, in that order, through one
 * call.
 */
#include "construct/bead_moves.h"
#include "construct/deform.h"
#include "construct/diagrams.h"
#include "construct/reshaping.h"
#include "core/commands.h"

void register_link_modification_commands() {
    register_bead_move_commands();
    register_deform_commands();
    register_reshaping_commands();
    register_diagram_commands();
}
