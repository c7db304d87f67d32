// The tangle holders' part of the knot file: the THOL section, the holders a load
// keeps or drops, and the check of the loaded holders.
#pragma once

// Enters the THOL reader, the commit and after-load listeners and the listener that
// drops the holders when a load replaces the beads. Called from the tangle holders'
// registration function.
void register_tangle_holder_section();
