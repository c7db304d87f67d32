/*
 * Binds each construction word to the handler declared in one of the included headers; no geometry
 * is built here. The words are unknown to the interpreter until this has run. A name with a comma
 * gives one handler two spellings.
 */
#include "construct/shape_commands.h"

#include "construct/coordinate_transforms.h"
#include "construct/helices.h"
#include "construct/hopf_chains.h"
#include "construct/lines.h"
#include "construct/lissajous.h"
#include "construct/lorenz.h"
#include "core/commands.h"

void register_shape_commands() {
    register_command("arc", arc_command);
    register_command("spool", spool_command);
    register_command("line", line_command);
    register_command("trform", trform_command);
    register_command("hopf", hopf_command);
    register_command("hedgehog", hedgehog_command);
    register_command("helix", helix_command);
    register_command("nlorenz,nlor", nlorenz_command);
    register_command("2lissa,2lissajous", two_mode_lissajous_command);
    register_command("lissa,lissajous", lissajous_command);
    register_command("chain", chain_command);
}
