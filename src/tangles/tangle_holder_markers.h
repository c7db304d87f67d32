// The tangle holders as the special elements draw them (the show word "tholders").
#pragma once

// Gives the view's holder markers the holders in use: their number and each one's
// centre, radius and frame.
void install_tangle_holder_marker_source();
